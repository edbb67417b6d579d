/*
 * Checks the slide wording that is built from a template and a brief when plain rules, and not a
 * written text, supply the copy. The central table test runs a template and a brief through the
 * title and caption functions, then passes the resulting caption on to the visible support lines,
 * so the three are checked as one chain. The other tests call single functions directly for the
 * whitespace rule, the hook, value and call-to-action sentences, text styles and item numbers.
 * Nothing is shared between tests, and expected sentences are compared character by character.
 */
#include "model/FrameworkFallbackCopywriter.h"

#include <gtest/gtest.h>

namespace PM = ProjectMutations;

namespace {

// Only the role varies. Because title and caption are fixed, "Template Title" or "Template
// caption." in an expectation shows that the template's own text was kept and nothing was built
// from the brief.
CarouselFrameworkSlideTemplate tmpl(SlideRole role)
{
    return {role, QStringLiteral("Template Title"), QStringLiteral("Template caption.")};
}

// Fields are filled by position: topic, audience, goal, action, proof, tone. The topic carries
// stray spaces and a line break on purpose, so an expectation with "pricing pages" also proves
// that whitespace is collapsed before the text is used.
CarouselFrameworkBrief fullBrief()
{
    return {" pricing \n pages ",          "founders", "grow the list", "Book a call",
            "pilot users booked 12 calls", "Direct"};
}

struct BriefCase
{
    const char* name;
    CarouselFrameworkBrief brief;
    SlideRole role;
    QString title;
    std::optional<QString> caption;
    // Expected lines for the caption that the code under test returned, in order; the lines are
    // not derived from the caption field of the row.
    QStringList visibleLines;
};

} // namespace

TEST(FrameworkFallbackCopywriter, NormalizedBriefValueCollapsesWhitespace)
{
    // The outer spaces go, and the inner run of space, tab, line break and space becomes one
    // space, which gives "a b".
    EXPECT_EQ(PM::normalizedBriefValue(u"  a \t\n b  "), "a b");
    // Blank text gives no value instead of an empty string, so a field with only whitespace counts
    // as missing, just like an empty one.
    EXPECT_EQ(PM::normalizedBriefValue(u" \n\t "), std::nullopt);
    EXPECT_EQ(PM::normalizedBriefValue(u""), std::nullopt);
}

TEST(FrameworkFallbackCopywriter, TitlesCaptionsAndVisibleLinesFromTheBrief)
{
    using R = SlideRole;
    const CarouselFrameworkBrief empty;
    // One filled field is enough to leave the template caption behind. With the tone alone, the
    // hook caption is built with neutral words for the missing parts ("this topic", "the
    // audience") and ends in the trimmed "Tone: calm."
    const CarouselFrameworkBrief toneOnly{"", "", "", "", "", " calm\n"};
    const CarouselFrameworkBrief goalOnly{"", "", "grow the list", "", "", ""};
    const CarouselFrameworkBrief topicOnly{"newsletter growth", "", "", "", "", ""};
    // A wholly blank brief keeps the template's title and caption. Otherwise the caption is built,
    // while a title may still fall back if the field it needs is missing: the topic alone titles a
    // value slide but leaves "Template Title" on a cta slide. Visible lines usually open with the
    // caption, but cta replaces it with "Action: the next step." and a proof from the brief
    // replaces it with "Pilot users booked 12 calls."
    const BriefCase cases[] = {
        {"empty hook",
         empty,
         R::hook,
         "Template Title",
         "Template caption.",
         {"Template caption.", "Make it specific: the intended audience + tension + result."}},
        {"blank brief counts as empty",
         {" ", "\n", "\t", "", "", ""},
         R::proof,
         "Template Title",
         "Template caption.",
         {"Template caption.", "Specific evidence turns the idea into something credible."}},
        {"tone only hook",
         toneOnly,
         R::hook,
         "Template Title",
         "Open with a promise about this topic for the audience. Tone: calm.",
         {"Open with a promise about this topic for the audience. Tone: calm.",
          "Make it specific: the intended audience + tension + result."}},
        {"tone only proof",
         toneOnly,
         R::proof,
         "Proof point",
         "Use the strongest available proof point as evidence that the problem, opportunity, or "
         "result is real.",
         {"Use the strongest available proof point as evidence that the problem, opportunity, or "
          "result is real.",
          "Specific evidence turns the idea into something credible."}},
        {"goal only value",
         goalOnly,
         R::value,
         "Value: Grow the list",
         "Explain the one idea that matters most to the audience for the goal “grow the "
         "list”.",
         {"Explain the one idea that matters most to the audience for the goal “grow the "
          "list”.",
          "Reader keeps: one insight that moves the intended audience toward “grow the "
          "list”."}},
        {"goal only transition",
         goalOnly,
         R::transition,
         "The shift",
         "Show the turning point that changes how the audience should think about this topic.",
         {"Show the turning point that changes how the audience should think about this topic.",
          "The sequence moves toward the goal “grow the list”."}},
        {"topic only value",
         topicOnly,
         R::value,
         "The key idea in newsletter growth",
         "Explain the one idea that matters most to the audience.",
         {"Explain the one idea that matters most to the audience.",
          "Reader keeps: one insight that helps the intended audience."}},
        {"topic only cta keeps the template title",
         topicOnly,
         R::cta,
         "Template Title",
         "Close with one clear action: take the next step.",
         {"Action: the next step.", "Reason: remind the reader what they gain next."}},
        {"full hook collapses whitespace",
         fullBrief(),
         R::hook,
         "Pricing pages: why it matters",
         "Open with a promise about pricing pages for founders. Tone: Direct.",
         {"Open with a promise about pricing pages for founders. Tone: Direct.",
          "Make it specific: founders + tension + result."}},
        {"full proof capitalises the first character only",
         fullBrief(),
         R::proof,
         "Proof point",
         "Use the proof point “pilot users booked 12 calls” as evidence that the "
         "problem, opportunity, or result is real.",
         {"Pilot users booked 12 calls.",
          "This gives founders a concrete reason to pursue the goal “grow the list”."}},
        {"full diagram",
         fullBrief(),
         R::diagram,
         "Pricing pages at a glance",
         "Map the key options, steps, or tradeoffs around pricing pages so readers can scan the "
         "logic quickly.",
         {"Map the key options, steps, or tradeoffs around pricing pages so readers can scan the "
          "logic quickly.",
          "Option A", "Option B"}},
        {"full closing",
         fullBrief(),
         R::closing,
         "What to remember",
         "Summarize the reusable lesson and connect it back to the action “Book a "
         "call”.",
         {"Summarize the reusable lesson and connect it back to the action “Book a "
          "call”.",
          "The next action points back to “Book a call”."}},
        {"full practical",
         fullBrief(),
         R::practicalInfo,
         "Grow the list, step by step",
         "Give founders one practical step toward the goal “grow the list”.",
         {"Give founders one practical step toward the goal “grow the list”.",
          "Action rule: verb + condition + expected result."}},
        {"full example",
         fullBrief(),
         R::example,
         "Pricing pages in practice",
         "Show a concrete example of pricing pages so the idea feels usable, not abstract.",
         {"Show a concrete example of pricing pages so the idea feels usable, not abstract.",
          "Show the case: before -> action -> after -> lesson."}},
    };
    for (const BriefCase& c : cases) {
        // Adds the row's name to a failure message; without it a failed check in the loop would
        // not tell which row it came from.
        SCOPED_TRACE(c.name);
        const CarouselFrameworkSlideTemplate t = tmpl(c.role);
        EXPECT_EQ(PM::frameworkTitle(t, c.brief), c.title);
        // The returned caption is kept because the visible lines take it as input. Passing the
        // expected caption instead would hide a mismatch between the two functions.
        const std::optional<QString> caption = PM::frameworkCaption(t, c.brief);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(PM::frameworkVisibleSupportLines(t, caption, c.brief), c.visibleLines);
    }
}

TEST(FrameworkFallbackCopywriter, SupportLinesFallBackToTheTemplateCaption)
{
    const CarouselFrameworkSlideTemplate t = tmpl(SlideRole::diagram);
    // The caption passed in is only whitespace, so it counts as absent and the template's caption
    // takes the first line. The option lines read "Option / step A" here, but "Option A" among the
    // visible lines of the full diagram row.
    EXPECT_EQ(PM::frameworkSupportLines(t, QStringLiteral("  \n"), {}),
              QStringList({"Template caption.", "Option / step A", "Option / step B"}));
    // With a caption neither in the template nor in the call, the closing role supplies its own
    // first sentence, so the list still holds two lines.
    const CarouselFrameworkSlideTemplate bare{SlideRole::closing, "T", std::nullopt};
    EXPECT_EQ(
        PM::frameworkVisibleSupportLines(bare, std::nullopt, {}),
        QStringList({"The core lesson stays easy to remember.", "End on the idea readers keep."}));
}

TEST(FrameworkFallbackCopywriter, HookValueCTASentences)
{
    const CarouselFrameworkSlideTemplate hook = tmpl(SlideRole::hook);
    // The goal becomes the headline with its first letter raised, a topic is set into a sentence,
    // and an empty brief leaves the template title. Goal and topic are tried one at a time, so
    // these checks do not settle which wins when both are given.
    EXPECT_EQ(PM::hookValueCTAHeadline(hook, {"", "", "grow the list", "", "", ""}),
              "Grow the list");
    EXPECT_EQ(PM::hookValueCTAHeadline(hook, {"newsletter growth", "", "", "", "", ""}),
              "Make newsletter growth easier to act on");
    EXPECT_EQ(PM::hookValueCTAHeadline(hook, {}), "Template Title");
    EXPECT_EQ(PM::hookValueCTASupport(hook, fullBrief()),
              "What pricing pages can do for founders: a clearer path to the goal “grow the "
              "list”.");
    EXPECT_EQ(PM::hookValueCTASupport(hook, {}), "Template caption.");
    EXPECT_EQ(PM::hookValueCTANote(hook, fullBrief()),
              "The opening promise connects the result to founders.");
    // The cta role has no note even with a full brief; the result is empty text, not a general
    // sentence.
    EXPECT_EQ(PM::hookValueCTANote(tmpl(SlideRole::cta), fullBrief()), "");
    EXPECT_EQ(PM::hookValueCTASupport(tmpl(SlideRole::value), {"", "", "g", "", "", ""}),
              "Show the mechanism that makes “g” easier to believe.");

    EXPECT_EQ(PM::hookValueCTAAfterExample({}), "The reader sees the useful change.");
    EXPECT_EQ(PM::hookValueCTAAfterExample({"", "", "", "Join", "", ""}),
              "The reader sees why “Join” is the next step.");
    EXPECT_EQ(
        PM::hookValueCTAPracticalSteps(hook, {}),
        QStringList({"Identify the friction", "Show the useful shift", "Point to the next step"}));
    // The three steps draw on audience, goal and action in that order. The empty brief before it
    // shows that the list keeps three entries, with general wording in place of the fields.
    EXPECT_EQ(PM::hookValueCTAPracticalSteps(hook, fullBrief()),
              QStringList({"Map the tension for founders", "Name one shift toward “grow the list”",
                           "End on the next step: “Book a call”"}));
    // An action alone does not change the reason, which stays general; the goal does, as the next
    // check shows.
    EXPECT_EQ(PM::hookValueCTACTAReason({"", "", "", "Join", "", ""}),
              "Close with one low-friction action while the promise is fresh.");
    EXPECT_EQ(PM::hookValueCTACTAReason({"", "", "g", "", "", ""}),
              "Give the reader a concrete way to move toward “g”.");
}

TEST(FrameworkFallbackCopywriter, SupportStyles)
{
    const TextStyle option = PM::supportStyle(SlideRole::diagram, 2);
    EXPECT_EQ(option.fontSize, 32);
    EXPECT_EQ(option.fontWeight, 720);
    // Within the diagram role the size depends on the index: 36 at index 0 and 32 at index 2.
    EXPECT_EQ(PM::supportStyle(SlideRole::diagram, 0).fontSize, 36);
    EXPECT_EQ(PM::supportStyle(SlideRole::cta, 0).fontSize, 42);
    const TextStyle later = PM::supportStyle(SlideRole::hook, 1);
    EXPECT_EQ(later.colorHex, "#5C5C5C");
    // The comparison is exact, so the line height has to be stored as 1.12 and not reached through
    // arithmetic that rounds differently.
    EXPECT_EQ(later.lineHeight, 1.12);
    EXPECT_EQ(later.alignment, TextAlignment::leading);
    EXPECT_FALSE(later.fontName.has_value());
}

TEST(FrameworkFallbackCopywriter, ItemIndexOfLikeSlides)
{
    // Results count from zero: "Step 1" gives 0, "Item 12" gives 11 and "Option B" gives 1. Upper
    // and lower case of the leading word do not matter, as "step 3" shows. A number spelled out or
    // a pair of letters gives no index.
    const std::pair<const char*, std::optional<int>> cases[] = {{"Step 1", 0},
                                                                {"step 3", 2},
                                                                {"Option B", 1},
                                                                {"Item 12", 11},
                                                                {"Hook", std::nullopt},
                                                                {"Step One", std::nullopt},
                                                                {"Option AB", std::nullopt}};
    for (const auto& [title, index] : cases) {
        SCOPED_TRACE(title);
        // Role and caption stay the same for every row, so the title alone accounts for the
        // differing results.
        EXPECT_EQ(
            PM::frameworkItemIndex({SlideRole::value, QString::fromUtf8(title), std::nullopt}),
            index);
    }
}
