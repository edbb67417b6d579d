#include "model/CarouselPlanAnalysis.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

namespace {

using Status = CarouselPlanEntryStatus;

// One slide per role in the list; a missing role is std::nullopt. Titles avoid every phrase.
Project projectWithRoles(const QList<std::optional<SlideRole>>& roles)
{
    ProjectEnvelope envelope = envelopeWithSlides(roles.size());
    for (qsizetype i = 0; i < roles.size(); ++i) {
        slideAt(envelope, i).role = roles[i];
        slideAt(envelope, i).title = QStringLiteral("Plain %1").arg(i + 1);
    }
    return envelope.state.project;
}

QStringList findingIds(const CarouselPlanAnalysis& analysis)
{
    QStringList ids;
    for (const CarouselPlanFinding& finding : analysis.findings)
        ids << finding.id;
    return ids;
}

QList<Status> statuses(const CarouselPlanAnalysis& analysis)
{
    QList<Status> result;
    for (const CarouselPlanEntry& entry : analysis.entries)
        result << entry.status;
    return result;
}

} // namespace

TEST(CarouselPlanAnalysis, EmptyProjectHasOnlyTheEmptyPlanFinding)
{
    Project project = projectWithRoles({});
    const CarouselPlanAnalysis analysis = CarouselPlanAnalysis::build(project);
    EXPECT_TRUE(analysis.entries.isEmpty());
    EXPECT_EQ(analysis.assignedRoleCount, 0);
    EXPECT_TRUE(analysis.roleCounts.isEmpty());
    ASSERT_EQ(findingIds(analysis), QStringList{"empty-plan"});
    EXPECT_EQ(analysis.findings[0].title, "No slides yet");
    EXPECT_EQ(analysis.findings[0].severity, CarouselPlanFinding::Severity::info);
}

struct PlanCase
{
    const char* name;
    QList<std::optional<SlideRole>> roles;
    QList<Status> statuses;
    QStringList findings;
};

TEST(CarouselPlanAnalysis, StatusesAndFindings)
{
    using R = SlideRole;
    const auto none = std::optional<SlideRole>();
    const PlanCase cases[] = {
        {"no roles",
         {none, none, none},
         {Status::missingRole, Status::missingRole, Status::missingRole},
         {"missing-roles", "missing-hook", "missing-value", "missing-cta"}},
        {"ready",
         {R::hook, R::value, R::cta},
         {Status::planned, Status::planned, Status::planned},
         {"plan-ready"}},
        {"practical info counts as value",
         {R::hook, R::practicalInfo, R::cta},
         {Status::planned, Status::planned, Status::planned},
         {"plan-ready"}},
        {"hook on slide 2",
         {R::value, R::hook, R::cta},
         {Status::planned, Status::needsReview, Status::planned},
         {"hook-not-first"}},
        {"two hooks, one first",
         {R::hook, R::hook, R::value, R::cta},
         {Status::planned, Status::needsReview, Status::planned, Status::planned},
         {"plan-ready"}},
        {"cta not last",
         {R::hook, R::cta, R::value},
         {Status::planned, Status::needsReview, Status::planned},
         {"cta-not-last"}},
        {"last slide without a role",
         {R::hook, R::value, R::cta, none},
         {Status::planned, Status::planned, Status::needsReview, Status::missingRole},
         {"missing-roles", "cta-not-last"}},
        {"single cta", {R::cta}, {Status::planned}, {"missing-hook", "missing-value"}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CarouselPlanAnalysis analysis =
            CarouselPlanAnalysis::build(projectWithRoles(c.roles));
        EXPECT_EQ(statuses(analysis), c.statuses);
        EXPECT_EQ(findingIds(analysis), c.findings);
    }
}

TEST(CarouselPlanAnalysis, EntriesCountsAndMissingRoleMessages)
{
    const CarouselPlanAnalysis one =
        CarouselPlanAnalysis::build(projectWithRoles({SlideRole::hook, std::nullopt}));
    EXPECT_EQ(one.findings[0].message, "1 slide still need a planning role.");
    EXPECT_EQ(one.findings[0].severity, CarouselPlanFinding::Severity::warning);
    EXPECT_EQ(one.assignedRoleCount, 1);
    EXPECT_EQ(one.count(SlideRole::hook), 1);
    EXPECT_EQ(one.count(SlideRole::cta), 0);
    EXPECT_FALSE(one.roleCounts.contains(SlideRole::cta));
    EXPECT_EQ(one.entries[1].id, "slide-2");
    EXPECT_EQ(one.entries[1].index, 2);
    EXPECT_EQ(one.entries[1].title, "Plain 2");

    const CarouselPlanAnalysis three =
        CarouselPlanAnalysis::build(projectWithRoles({std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(three.findings[0].message, "3 slides still need a planning role.");
    EXPECT_EQ(displayName(Status::needsReview), "Needs review");
}

TEST(CarouselPlanAnalysis, RecommendationsFollowTemplateWordingInPlainTextOnly)
{
    ProjectEnvelope envelope = envelopeWithSlides(4);
    slideAt(envelope, 0).role = SlideRole::hook;
    slideAt(envelope, 0).title = QStringLiteral("Hook");
    slideAt(envelope, 1).role = SlideRole::diagram;
    slideAt(envelope, 1).title = QStringLiteral("Our roadmap"); // "map" inside a word
    slideAt(envelope, 2).role = SlideRole::value;
    slideAt(envelope, 2).title = QStringLiteral("Plain");
    TextBlock block;
    block.text = QStringLiteral("VALUE: a line");
    slideAt(envelope, 2).textBlocks.append(block);
    slideAt(envelope, 3).role = SlideRole::cta;
    slideAt(envelope, 3).title = QStringLiteral("Plain");
    RichTextBlock rich;
    rich.text = QStringLiteral("your turn");
    slideAt(envelope, 3).richTextBlocks.append(rich);
    slideAt(envelope, 3).caption = QStringLiteral("Book now");

    const CarouselPlanAnalysis analysis = CarouselPlanAnalysis::build(envelope.state.project);
    EXPECT_EQ(analysis.entries[0].recommendations,
              QStringList{"Make the opening promise specific: name the audience, topic, tension, "
                          "or result."});
    EXPECT_EQ(analysis.entries[1].recommendations,
              QStringList{"Make the visual logic explicit: label the options, steps, or "
                          "tradeoffs."});
    EXPECT_EQ(analysis.entries[2].recommendations.size(), 1);
    EXPECT_TRUE(analysis.entries[3].recommendations.isEmpty()) << "rich text is not read";

    slideAt(envelope, 0).title = QStringLiteral("Why pricing pages win");
    slideAt(envelope, 3).caption = QStringLiteral("Try it today");
    const CarouselPlanAnalysis rewritten = CarouselPlanAnalysis::build(envelope.state.project);
    EXPECT_TRUE(rewritten.entries[0].recommendations.isEmpty());
    EXPECT_EQ(rewritten.entries[3].recommendations.size(), 1) << "the caption is read";
}
