/*
 * Checks the texts, icons and counts that the project overview shows, from single formatters up to
 * the fully built content. Most tests build a small project or metrics value, pass it to the text
 * functions and compare exact strings, so a change of wording or rounding shows up here. The plan
 * tests first run CarouselPlanAnalysis::build and feed its result to the Plan functions. That
 * analysis has to be rebuilt after the project changes.
 */
#include "BrelvoMac/Overview/ProjectOverviewContent.h"

#include <gtest/gtest.h>
#include <limits>

#include "model/CarouselPlanAnalysis.h"
#include "model/ProjectEnvelope.h"

namespace Plan = OverviewPlanTexts;

// Seconds round to the nearest whole one before the split, so 59.5 becomes 60 and reads 1:00.
// Minutes never roll over into hours: 5400 s is 90:00. Negative and non-finite input reads 0:00. A
// huge value saturates at the 64-bit maximum, 9223372036854775807, which is 153722867280912930
// minutes and 7 seconds.
TEST(ProjectOverviewContent, DurationText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},
        {59.4, "0:59"},
        {59.5, "1:00"},
        {75, "1:15"},
        {600, "10:00"},
        {3600, "60:00"},
        {5400, "90:00"},
        {-3, "0:00"},
        {-0.4, "0:00"},
        {std::nan(""), "0:00"},
        {inf, "0:00"},
        {-inf, "0:00"},
        {1e300, "153722867280912930:07"},
    };
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(overviewDurationString(seconds), expected);
    }
}

// Halves round away from zero: 92.5 gives 93% and -0.5 gives -1%. Unlike durations, negative
// values keep their sign, and non-finite ones become a dash instead of zero. 1e300 saturates at
// the 64-bit maximum.
TEST(ProjectOverviewContent, PercentAndDecimals)
{
    EXPECT_EQ(overviewPercentText(0.925), "93%");
    EXPECT_EQ(overviewPercentText(0.3), "30%");
    EXPECT_EQ(overviewPercentText(-0.005), "-1%");
    EXPECT_EQ(overviewPercentText(std::nan("")), "\u2014");
    EXPECT_EQ(overviewPercentText(std::numeric_limits<double>::infinity()), "\u2014");
    EXPECT_EQ(overviewPercentText(1e300), "9223372036854775807%");
    EXPECT_EQ(overviewOneDecimal(3), "3.0");
}

TEST(ProjectOverviewContent, VideoAndSetupTexts)
{
    // Without a transition the duration is ignored, even when it is 3.
    EXPECT_EQ(OverviewVideoTexts::transitionSummary(SlideTransition::none, 3), "None");
    EXPECT_EQ(OverviewVideoTexts::transitionSummary(SlideTransition::fade, 0.6),
              displayName(SlideTransition::fade) + " \u00B7 0.6s");
    ProjectOverviewMetrics metrics;
    // Default metrics have audio off, and the fades appear in the text only once it is on.
    EXPECT_EQ(OverviewVideoTexts::audioSummary(metrics), "Off");
    metrics.audioEnabled = true;
    metrics.audioFadeInDuration = 1;
    metrics.audioFadeOutDuration = 2;
    EXPECT_EQ(OverviewVideoTexts::audioSummary(metrics),
              "On \u00B7 fade in 1.0s \u00B7 fade out 2.0s");

    Project project = Project::empty("Launch", ProjectPreset::instagramPortrait);
    // An empty subtitle drops its row, while a single space keeps it: the test is for emptiness,
    // without trimming.
    project.subtitle = QString();
    EXPECT_EQ(OverviewSetupTexts::rows(project).size(), 1);
    project.subtitle = QStringLiteral(" ");
    ASSERT_EQ(OverviewSetupTexts::rows(project).size(), 2);
    EXPECT_EQ(OverviewSetupTexts::rows(project)[1].label, "Subtitle");
    project.jpegQuality = 0.925;
    // The pills are checked by position, so their order matters. 1080x1350 reduces to 4:5, since
    // 1080 / 4 and 1350 / 5 are both 270. The quality goes through the same rounding as above,
    // 0.925 to 93%.
    const QList<OverviewFigure> pills = OverviewSetupTexts::pills(project);
    EXPECT_EQ(pills[0].value, "4:5");
    EXPECT_EQ(pills[1].value, "1080x1350");
    EXPECT_EQ(pills[2].value, "JPEG");
    EXPECT_EQ(pills[3].value, "93%");
}

// One row of the threshold table: the two metrics that vary, then the icon names expected for
// targets 1, 2 and 3.
struct TargetCase
{
    double seconds;
    qint64 fps;
    const char* reels;
    const char* stories;
    const char* feed;
};

// The limits are inclusive, so rows come in pairs around them: 60 and 61 s for stories, 180 and
// 181 s for reels, 3600 and 3601 s for the feed. Reels also depend on the frame rate: 180 s passes
// at 30 fps but warns at 24.
TEST(ProjectOverviewContent, InstagramTargetThresholds)
{
    const TargetCase cases[] = {
        {0, 30, "checkmark.circle", "checkmark.circle", "checkmark.circle"},
        {60, 30, "checkmark.circle", "checkmark.circle", "checkmark.circle"},
        {61, 30, "checkmark.circle", "rectangle.portrait.on.rectangle.portrait",
         "checkmark.circle"},
        {180, 30, "checkmark.circle", "rectangle.portrait.on.rectangle.portrait",
         "checkmark.circle"},
        {180, 24, "exclamationmark.triangle", "rectangle.portrait.on.rectangle.portrait",
         "checkmark.circle"},
        {181, 30, "exclamationmark.triangle", "rectangle.portrait.on.rectangle.portrait",
         "checkmark.circle"},
        {3600, 30, "exclamationmark.triangle", "rectangle.portrait.on.rectangle.portrait",
         "checkmark.circle"},
        {3601, 30, "exclamationmark.triangle", "rectangle.portrait.on.rectangle.portrait",
         "xmark.octagon"},
    };
    const Project project = Project::empty("P", ProjectPreset::instagramPortrait);
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        ProjectOverviewMetrics metrics;
        metrics.totalDuration = c.seconds;
        metrics.frameRate = c.fps;
        const QList<OverviewTarget> targets = OverviewTargetTexts::targets(project, metrics);
        // Asserted, not just expected, because the lines below index into the list.
        ASSERT_EQ(targets.size(), 5);
        EXPECT_EQ(targets[1].systemImage, c.reels);
        EXPECT_EQ(targets[2].systemImage, c.stories);
        EXPECT_EQ(targets[3].systemImage, c.feed);
    }
    EXPECT_EQ(OverviewTargetTexts::targets(project, {})[0].detail, "4:5 \u00B7 1080x1350");
    // Segments round up: 60 s fits in one, 61 s needs two, and 181 s needs four, as three hold
    // only 180.
    EXPECT_EQ(OverviewTargetTexts::storyDetail(60),
              "9:16. Current video fits inside a single 60s story segment.");
    EXPECT_EQ(OverviewTargetTexts::storyDetail(61),
              "9:16. Current video spans about 2 story segments of 60s; keep cuts intentional.");
    EXPECT_TRUE(OverviewTargetTexts::storyDetail(181).contains("about 4 story"));
}

TEST(ProjectOverviewContent, ShortRecommendationsCoverEveryPlanRecommendation)
{
    // One slide per role whose title carries that role's template wording.
    Project project = Project::empty("P", ProjectPreset::instagramPortrait);
    // An empty project already comes with a slide. Clearing it keeps entry i in step with
    // wording[i] and expected[i].
    project.slides.clear();
    const std::pair<SlideRole, const char*> wording[] = {
        {SlideRole::hook, "Hook"},           {SlideRole::proof, "Proof point"},
        {SlideRole::value, "Key idea"},      {SlideRole::practicalInfo, "Step 1"},
        {SlideRole::cta, "Next step"},       {SlideRole::example, "Example"},
        {SlideRole::diagram, "Quick recap"}, {SlideRole::transition, "The shift"},
        {SlideRole::closing, "Lesson"},
    };
    for (const auto& [role, title] : wording) {
        Slide slide;
        // The size is read before the append, so the ids run from slide-1 to slide-9 without
        // duplicates.
        slide.id = QStringLiteral("slide-%1").arg(project.slides.size() + 1);
        slide.title = title;
        slide.role = role;
        project.slides.append(slide);
    }
    const QStringList expected{"Refine hook specificity",
                               "Add concrete proof",
                               "Clarify the core value",
                               "Make the instruction actionable",
                               "Clarify the CTA",
                               "Use a concrete example",
                               "Clarify the diagram logic",
                               "Name the narrative shift",
                               "Extract the reusable lesson"};
    const CarouselPlanAnalysis analysis = CarouselPlanAnalysis::build(project);
    ASSERT_EQ(analysis.entries.size(), 9);
    for (qsizetype i = 0; i < 9; ++i) {
        // Each title must trigger exactly one recommendation; a second would make the comparison
        // by index ambiguous.
        ASSERT_EQ(analysis.entries[i].recommendations.size(), 1);
        EXPECT_EQ(Plan::shortRecommendation(analysis.entries[i].recommendations[0]), expected[i]);
    }
    // Text without a short form comes back unchanged. The count adds up the recommendations of the
    // entries, here nine times one.
    EXPECT_EQ(Plan::shortRecommendation("Something else."), "Something else.");
    EXPECT_EQ(Plan::recommendationCount(analysis), 9);
}

TEST(ProjectOverviewContent, PlanSectionStates)
{
    Project project = Project::empty("P", ProjectPreset::instagramPortrait);
    // Three copies of the same slide share one id, so the next two lines give the copies their
    // own.
    project.slides = {project.slides[0], project.slides[0], project.slides[0]};
    project.slides[1].id = "slide-2";
    project.slides[2].id = "slide-3";
    CarouselPlanAnalysis analysis = CarouselPlanAnalysis::build(project);
    EXPECT_EQ(Plan::subtitle(analysis),
              "Role-based planning is optional and stays quiet until needed.");
    // With no role assigned, the plan shows its notice unless the second argument is true.
    EXPECT_TRUE(Plan::showsNotice(analysis, false));
    EXPECT_FALSE(Plan::showsNotice(analysis, true));
    EXPECT_TRUE(Plan::showsHideButton(analysis));
    EXPECT_EQ(Plan::noticeMetrics(analysis)[0].label, "3 slides");

    // One role is enough to switch the section from optional to active: the notice and its hide
    // button go away and the subtitle changes.
    project.slides[1].role = SlideRole::hook;
    project.slides[1].title = QStringLiteral("Hook"); // template wording: one refinement
    analysis = CarouselPlanAnalysis::build(project);
    EXPECT_FALSE(Plan::showsNotice(analysis, false));
    EXPECT_FALSE(Plan::showsHideButton(analysis));
    EXPECT_EQ(Plan::subtitle(analysis),
              "Audit structure and editorial readiness before design and export.");
    QStringList labels;
    for (const auto& metric : Plan::summaryMetrics(analysis))
        labels << metric.label;
    // Only the second slide has a role, which gives 1/3 assigned and 1 hook. Its template title
    // accounts for the single refinement.
    EXPECT_EQ(labels, QStringList({"3 slides", "1/3 assigned", "1 hook", "0 value", "0 CTA",
                                   "1 refinements"}));
    EXPECT_EQ(Plan::statusText(analysis.entries[1].status), "Needs review");
    // A planned entry has no status text, so only other states can stand out.
    EXPECT_EQ(Plan::statusText(CarouselPlanEntryStatus::planned), "");
    EXPECT_EQ(Plan::roleSystemImage(SlideRole::hook), "scope");
    EXPECT_EQ(Plan::roleSystemImage(std::nullopt), "tag");
    EXPECT_EQ(Plan::editorialSummaryCount(1), "1 item");
    EXPECT_EQ(Plan::editorialSummaryCount(3), "3 items");

    // With no slides there is nothing to plan, so the notice stays away although no role is
    // assigned. The summary also has one metric fewer than the six above.
    project.slides.clear();
    analysis = CarouselPlanAnalysis::build(project);
    EXPECT_FALSE(Plan::showsNotice(analysis, false));
    EXPECT_EQ(Plan::summaryMetrics(analysis).size(), 5);
}

// Even an untitled project with its single default slide fills the sections. Sizes are checked
// rather than texts, which the tests above cover. For the insights only their presence is checked,
// not how many there are.
TEST(ProjectOverviewContent, BuildFillsEverySection)
{
    const Project project = Project::empty("", ProjectPreset::instagramPortrait);
    const ProjectOverviewContent content = ProjectOverviewContent::build(project);
    ASSERT_EQ(content.metricTiles.size(), 6);
    EXPECT_EQ(content.metricTiles[0].value, "1");
    EXPECT_EQ(content.videoPills.size(), 4);
    EXPECT_EQ(content.videoRows.size(), 6);
    EXPECT_EQ(content.setupPills.size(), 5);
    EXPECT_EQ(content.targets.size(), 5);
    EXPECT_FALSE(content.insights.isEmpty());
    EXPECT_EQ(content.plan.entries.size(), 1);
}
