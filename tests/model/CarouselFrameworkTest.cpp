#include "model/CarouselFramework.h"

#include <gtest/gtest.h>

#include "model/TextUtilities.h"

namespace {

QStringList idsOf(const QList<CarouselFramework>& frameworks)
{
    QStringList ids;
    for (const CarouselFramework& framework : frameworks)
        ids << rawValue(framework.id);
    return ids;
}

} // namespace

TEST(CarouselFramework, CatalogHoldsSevenFrameworksInOrderWithTheirTemplateCounts)
{
    const QList<CarouselFramework>& catalog = CarouselFramework::catalog();
    ASSERT_EQ(catalog.size(), 7);
    EXPECT_EQ(idsOf(catalog), QStringList({"hook-value-cta", "problem-fix", "comparison",
                                           "tutorial", "compilation", "story", "case-study"}));
    const QList<qsizetype> counts{5, 6, 6, 6, 6, 6, 7};
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        SCOPED_TRACE(rawValue(catalog[i].id).toStdString());
        EXPECT_EQ(catalog[i].slideCount(), counts[i]);
        EXPECT_EQ(catalog[i].templates.first().role, SlideRole::hook);
        EXPECT_EQ(catalog[i].templates.last().role, SlideRole::cta);
        for (const CarouselFrameworkSlideTemplate& slide : catalog[i].templates)
            EXPECT_TRUE(slide.caption.has_value());
        EXPECT_EQ(CarouselFramework::framework(catalog[i].id), catalog[i]);
    }
    EXPECT_EQ(catalog[0].name, "Hook / Value / CTA");
    EXPECT_EQ(CarouselFramework::framework(CarouselFrameworkId::caseStudy)->templates[5].title,
              "Lesson");
}

TEST(CarouselFramework, RawValuesRoundTripAndRejectOthers)
{
    for (CarouselFrameworkIntent intent : allCarouselFrameworkIntents())
        EXPECT_EQ(carouselFrameworkIntentFromRawValue(rawValue(intent)), intent);
    for (CarouselFrameworkId id : allCarouselFrameworkIds())
        EXPECT_EQ(carouselFrameworkIdFromRawValue(rawValue(id)), id);
    EXPECT_EQ(rawValue(CarouselFrameworkIntent::problemSolution), "problem-solution");
    EXPECT_EQ(displayName(CarouselFrameworkIntent::problemSolution), "Problem / Solution");
    EXPECT_FALSE(carouselFrameworkIntentFromRawValue(u"problemSolution"));
    EXPECT_FALSE(carouselFrameworkIdFromRawValue(u"Hook-Value-CTA"));
}

struct SearchCase
{
    const char* name;
    std::optional<CarouselFrameworkIntent> intent;
    const char* query;
    QStringList expected;
};

TEST(CarouselFramework, SearchAndIntentFilter)
{
    const QStringList all{"hook-value-cta", "problem-fix", "comparison", "tutorial",
                          "compilation",    "story",       "case-study"};
    const SearchCase cases[] = {
        {"empty query", std::nullopt, "", all},
        {"adjacent words", std::nullopt, "value cta", {"hook-value-cta"}},
        {"words not adjacent", std::nullopt, "hook cta", {}},
        {"intent display name", std::nullopt, "problem solution", {"problem-fix"}},
        {"template title", std::nullopt, "Step 1", {"tutorial"}},
        {"caption word", std::nullopt, "step", {"hook-value-cta", "tutorial"}},
        {"punctuation only", std::nullopt, " /-!? ", all},
        {"punctuation only within an intent",
         CarouselFrameworkIntent::educational,
         "..",
         {"hook-value-cta", "tutorial"}},
        {"diacritics are not folded", std::nullopt, "café", {}},
        {"case and separators fold", std::nullopt, "THOUGHT—LEADERSHIP", {"hook-value-cta"}},
        {"a piece inside a word", std::nullopt, "ecap", {"compilation", "case-study"}},
        {"a mark stays inside its word", std::nullopt, "hook\u0301", {}},
        {"intent with query", CarouselFrameworkIntent::list, "saving", {"compilation"}},
        {"intent excludes the match", CarouselFrameworkIntent::proof, "saving", {}},
        {"proof intent", CarouselFrameworkIntent::proof, "", {"case-study"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(CarouselFramework::frameworks(c.intent, QString::fromUtf8(c.query))),
                  c.expected);
    }
}

TEST(CarouselFramework, SearchTextIsNormalisedAndStartsWithTheName)
{
    const CarouselFramework& problemFix = CarouselFramework::catalog()[1];
    EXPECT_TRUE(problemFix.searchText().startsWith("problem fix problem solution diagnostic"));
    EXPECT_FALSE(problemFix.searchText().contains('/'));
    EXPECT_TRUE(CarouselFramework::catalog()[0].searchText().contains("practical info"));
}

TEST(CarouselFramework, BriefIsEmptyOnlyWhenEveryFieldIsBlank)
{
    CarouselFrameworkBrief brief;
    EXPECT_TRUE(brief.isEmpty());
    brief = {" ", "\t", "\n", " \r\n ", QString(QChar(0x2028)), ""};
    EXPECT_TRUE(brief.isEmpty());
    brief.tone = " x ";
    EXPECT_FALSE(brief.isEmpty());
}

TEST(CarouselFramework, BriefExampleDropsTheSummary)
{
    const CarouselFrameworkBriefExample example =
        CarouselFramework::briefExample(CarouselFrameworkId::caseStudy);
    EXPECT_EQ(example.summary, "Evidence-led result");
    const CarouselFrameworkBrief brief = example.brief();
    EXPECT_EQ(brief.topic, "Client onboarding redesign");
    EXPECT_EQ(brief.proof, "Close rate rose from 22% to 37%");
    EXPECT_EQ(brief.tone, "Specific and credible");
    EXPECT_EQ(CarouselFramework::catalog()[0].briefExample().offer, "Join the waitlist");
}

TEST(CarouselFramework, MatchTextKeepsMarksAndFoldsCase)
{
    EXPECT_EQ(normalizedMatchText(u"  Caf\u00E9 / Cafe\u0301—ROADMAP! 12 "),
              QString::fromUtf8("caf\u00E9 cafe\u0301 roadmap 12"));
    EXPECT_EQ(normalizedMatchText(u" -- "), "");
}
