#include "export/ProjectOverview.h"

#include <gtest/gtest.h>

namespace {

Project quietProject()
{
    Project project = Project::empty(QStringLiteral("Overview"));
    project.video.frameRate = 30;
    project.jpegQuality = 0.95;
    project.sharpening = 0.3;
    project.video.entryTransition = SlideTransition::none;
    project.video.exitTransition = SlideTransition::none;
    return project;
}

Slide slideLasting(const QString& id, double seconds)
{
    Slide slide;
    slide.id = id;
    slide.layout = SlideLayout::title;
    slide.timing.duration = seconds;
    return slide;
}

QStringList idsOf(const QList<ProjectOverviewInsight>& insights)
{
    QStringList ids;
    for (const ProjectOverviewInsight& insight : insights)
        ids.append(insight.id);
    return ids;
}

} // namespace

TEST(ProjectOverview, MetricsFollowTheTimeline)
{
    Project project = quietProject();
    project.slides = {slideLasting("a", 2), slideLasting("b", 3)};
    project.video.exitTransition = SlideTransition::fade;
    project.video.exitTransitionDuration = 0.5;
    const ProjectOverviewMetrics metrics = ProjectOverviewMetrics::build(project);
    EXPECT_EQ(metrics.slideCount, 2);
    EXPECT_EQ(metrics.panelCount, 2);
    EXPECT_EQ(metrics.frameCount, 60 + 15 + 90 + 15);
    EXPECT_DOUBLE_EQ(metrics.totalDuration, 180.0 / 30);
    EXPECT_DOUBLE_EQ(metrics.stillDuration, 5);
    EXPECT_DOUBLE_EQ(metrics.transitionDuration, 1.0);
    EXPECT_EQ(metrics.transitionCount, 2); // between the slides, and the outro
}

TEST(ProjectOverview, InsightRulesAtTheirThresholds)
{
    struct Case
    {
        const char* name;
        void (*configure)(Project&);
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing to report", [](Project&) {}, {"ready"}},
        {"61 seconds",
         [](Project& p) { p.slides = {slideLasting("a", 61)}; },
         {"story-segment-split"}},
        {"exactly 60 seconds", [](Project& p) { p.slides = {slideLasting("a", 60)}; }, {"ready"}},
        {"24 fps", [](Project& p) { p.video.frameRate = 24; }, {"low-frame-rate"}},
        {"jpeg quality", [](Project& p) { p.jpegQuality = 0.94; }, {"jpeg-quality"}},
        {"png ignores quality",
         [](Project& p) {
             p.jpegQuality = 0.5;
             p.exportFormat = ImageExportFormat::png;
         },
         {"ready"}},
        {"sharpening at the edges", [](Project& p) { p.sharpening = 0.4; }, {"ready"}},
        {"sharpening above", [](Project& p) { p.sharpening = 0.41; }, {"sharpening-range"}},
        {"split focus",
         [](Project& p) {
             Slide slide = slideLasting("a", 2);
             slide.layout = SlideLayout::splitFocus;
             slide.span = 2;
             p.slides = {slide};
         },
         {"panorama-joints"}},
        {"unused asset",
         [](Project& p) {
             p.assets = {
                 Asset::make("lonely", AssetSource::fileReference("/x.png"), MediaType::image)};
         },
         {"unused-assets"}},
        {"background keeps its asset",
         [](Project& p) {
             p.assets = {Asset::make("bg", AssetSource::fileReference("/x.png"), MediaType::image)};
             Slide slide = slideLasting("a", 2);
             slide.background = SlideBackground::asset(QStringLiteral("bg"));
             p.slides = {slide};
         },
         {"ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project = quietProject();
        c.configure(project);
        EXPECT_EQ(idsOf(ProjectOverviewInsight::build(project)), c.expected);
    }

    Project sharp = quietProject();
    sharp.sharpening = 0.51;
    EXPECT_EQ(ProjectOverviewInsight::build(sharp).first().severity,
              ProjectOverviewInsightSeverity::warning);
    Project two = quietProject();
    two.assets = {Asset::make("a", AssetSource::fileReference("/a.png"), MediaType::image),
                  Asset::make("b", AssetSource::fileReference("/b.png"), MediaType::image)};
    EXPECT_EQ(ProjectOverviewInsight::build(two).first().message,
              u"2 assets can be reviewed or deleted from the Library.");

    ProjectOverviewMetrics given;
    given.totalDuration = 200;
    given.frameRate = 30;
    EXPECT_EQ(idsOf(ProjectOverviewInsight::build(quietProject(), given)),
              QStringList({"reel-duration-recommendation"}));
}
