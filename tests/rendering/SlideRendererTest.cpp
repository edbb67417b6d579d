#include "rendering/SlideRenderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "SlideRendererFixtures.h"

using namespace SlideRendererFixtures;

namespace {

QImage renderOne(const Slide& slide, const Project& project, QSizeF size, double scale = 1)
{
    const auto image = SlideRenderer().renderPanel(slide, project, {size, scale}, 0, 1);
    EXPECT_TRUE(image.hasValue());
    return image.hasValue() ? *image : QImage();
}

} // namespace

TEST(SlideRenderer, RefusesSizesBelowOnePixelAfterRounding)
{
    const Slide slide = plainSlide("s");
    const Project project = projectWith({slide});
    const SlideRenderer renderer;
    struct Case
    {
        QSizeF size;
        double scale;
        bool valid;
    };
    const Case cases[] = {
        {{0.4, 100}, 1, false},       {{0.5, 100}, 1, true},    {{100, 100}, 0, false},
        {{100, 100}, qQNaN(), false}, {{1e300, 100}, 1, false}, {{2, 3}, 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << "@" << c.scale);
        const auto panel = renderer.renderPanel(slide, project, {c.size, c.scale}, 0, 1);
        const auto strip = renderer.renderPanoramaStrip(slide, project, {c.size, c.scale}, 1);
        ASSERT_EQ(panel.hasValue(), c.valid);
        ASSERT_EQ(strip.hasValue(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(panel.error(), RenderingError::invalidCanvasSize());
            EXPECT_EQ(strip.error(), RenderingError::invalidCanvasSize());
        }
    }
    EXPECT_EQ(renderOne(slide, project, {0.5, 100}).size(), QSize(1, 100));
    EXPECT_EQ(renderOne(slide, project, {2, 3}, 2.5).size(), QSize(5, 8)); // 7.5 rounds up
}

TEST(SlideRenderer, PlaceholderOnlyWhereAPictureWasExpected)
{
    struct Case
    {
        const char* name;
        SlideLayout layout;
        SlideSourceType source;
        bool placeholder;
    };
    const Case cases[] = {
        {"single image without its asset", SlideLayout::singleImage, SlideSourceType::local, false},
        {"collage that draws nothing", SlideLayout::collage, SlideSourceType::local, true},
        {"generated collage", SlideLayout::collage, SlideSourceType::generated, false},
        {"split focus alone", SlideLayout::splitFocus, SlideSourceType::stock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = plainSlide("s", c.layout);
        slide.sourceType = c.source;
        slide.assetId = QStringLiteral("missing");
        const QImage image = renderOne(slide, projectWith({slide}), {200, 100});
        const QRgb centre = image.pixel(100, 50);
        EXPECT_EQ(qRed(centre) < 250, c.placeholder);
        EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255)); // outside the frame
    }
}

TEST(SlideRenderer, WatermarkFollowsTheSlidesMode)
{
    struct Case
    {
        WatermarkMode mode;
        bool projectEnabled;
        std::optional<bool> localEnabled; // none: no local watermark
        bool shown;
    };
    const Case cases[] = {
        {WatermarkMode::inheritProject, true, false, true},
        {WatermarkMode::inheritProject, false, true, false},
        {WatermarkMode::hidden, true, true, false},
        {WatermarkMode::custom, false, true, true},
        {WatermarkMode::custom, true, false, false},
        {WatermarkMode::custom, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << rawValue(c.mode).toStdString() << " project " << c.projectEnabled
                     << " local " << c.localEnabled.value_or(false));
        Slide slide = plainSlide("s");
        slide.watermarkMode = c.mode;
        if (c.localEnabled)
            slide.localWatermark = WatermarkSettings{*c.localEnabled, "@local WWWW", 1.0};
        Project project = projectWith({slide});
        project.watermark = WatermarkSettings{c.projectEnabled, "@project WWWW", 1.0};
        const QImage image = renderOne(slide, project, {400, 300});
        // The band runs from 5 % to 10 % below the top edge; nothing else is drawn.
        EXPECT_EQ(hasDarkPixelInRows(image, 15, 40), c.shown);
        EXPECT_FALSE(hasDarkPixelInRows(image, 60, 300));
        EXPECT_EQ(SlideRenderer::needsSecondPass(slide, project), c.shown);
    }
}

TEST(SlideRenderer, PassWhosePainterCannotStartFailsTheRender)
{
    // The text asks for a second pass; a split-focus slide over two panels takes its own path.
    Slide slide = plainSlide("s");
    slide.textBlocks.append(textBlock("t", "Hi", {0.1, 0.1, 0.8, 0.3}));
    Slide split = slide;
    split.layout = SlideLayout::splitFocus;
    split.span = 2;
    const Project project = projectWith({slide, split});
    const RenderOptions options{{60, 40}, 1};
    using Render = std::function<Expected<QImage, RenderingError>(const SlideRenderer&)>;
    const std::pair<const char*, Render> renders[] = {
        {"panel",
         [&](const SlideRenderer& r) { return r.renderPanel(slide, project, options, 1, 2); }},
        {"strip",
         [&](const SlideRenderer& r) { return r.renderPanoramaStrip(slide, project, options, 2); }},
        {"split focus panel",
         [&](const SlideRenderer& r) { return r.renderPanel(split, project, options, 1, 2); }},
    };
    using Pass = SlideRenderer::Pass;
    const std::optional<Pass> failures[] = {std::nullopt, Pass::first, Pass::second};
    for (const auto& [name, render] : renders) {
        for (const std::optional<Pass> failing : failures) {
            SCOPED_TRACE(testing::Message()
                         << name << ", failing pass " << (failing ? int(*failing) : -1));
            SlideRenderer renderer;
            QList<Pass> started;
            QImage unpaintable; // a null bitmap: QPainter::begin refuses it
            renderer.setPassPainterStart([&](QPainter& painter, QImage& bitmap, Pass pass) {
                started.append(pass);
                return painter.begin(pass == failing ? &unpaintable : &bitmap);
            });
            const auto image = render(renderer);
            if (!failing) {
                ASSERT_TRUE(image.hasValue());
                EXPECT_FALSE(image->isNull());
                EXPECT_EQ(started, (QList<Pass>{Pass::first, Pass::second}));
                continue;
            }
            ASSERT_FALSE(image.hasValue());
            EXPECT_EQ(image.error(), RenderingError::contextCreationFailed());
            EXPECT_EQ(started.last(), *failing); // nothing starts after the failing pass
        }
    }
}

TEST(SlideRenderer, CarouselFramesReportProgressAfterEachFrame)
{
    Slide split = plainSlide("b", SlideLayout::splitFocus);
    split.span = 2;
    const Project project = projectWith({plainSlide("a"), split, plainSlide("c")});

    QList<RenderedCarouselProgress> reports;
    QList<qsizetype> framesSeenAtReport;
    const auto frames = SlideRenderer().renderCarouselFrames(
        project, {{40, 50}, 1},
        [&](const RenderedCarouselProgress& progress) { reports.append(progress); });
    ASSERT_TRUE(frames.hasValue());
    ASSERT_EQ(frames->size(), 4);
    const QList<RenderedCarouselProgress> expected = {
        {1, 4, 0, 0, 1}, {2, 4, 1, 0, 2}, {3, 4, 1, 1, 2}, {4, 4, 2, 0, 1}};
    EXPECT_EQ(reports, expected);
    for (qsizetype i = 0; i < frames->size(); ++i) {
        EXPECT_EQ((*frames)[i].globalIndex, i);
        EXPECT_EQ((*frames)[i].image.size(), QSize(40, 50));
    }
    EXPECT_EQ((*frames)[2].slideId, "b");
    EXPECT_EQ((*frames)[2].panelIndex, 1);
}

TEST(SlideRenderer, FailingFrameStopsTheCarouselWithoutReport)
{
    const Project project = projectWith({plainSlide("a"), plainSlide("b")});
    int reports = 0;
    const auto frames = SlideRenderer().renderCarouselFrames(
        project, {{0.2, 50}, 1}, [&](const RenderedCarouselProgress&) { ++reports; });
    ASSERT_FALSE(frames.hasValue());
    EXPECT_EQ(frames.error(), RenderingError::invalidCanvasSize());
    EXPECT_EQ(reports, 0);
}

TEST(SlideRenderer, SeedKeysNamePanelAndStrip)
{
    const Slide slide = plainSlide("s1");
    EXPECT_EQ(SlideRenderer::panelSeedKey(slide, 7, 3), "s1-panel-7-of-3");
    EXPECT_EQ(SlideRenderer::panoramaStripSeedKey(slide, 0), "s1-panorama-strip-1");
}
