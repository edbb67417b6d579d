/*
 * Checks the figures behind image looks, grain and background gradients, then draws them into
 * off-screen images and reads pixels back. A look is first folded into effective brightness,
 * contrast, saturation and fade, and the drawing tests confirm that such figures reach the pixels.
 * Colours are compared with margins where blending or antialiasing makes exact values brittle. The
 * last test covers slide layouts for which the legacy copy layer must leave the image untouched.
 */
#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>

#include "canvas/CanvasExportSpace.h"
#include "canvas/LegacyCopyPreviewLayer.h"
#include "canvas/PreviewBackgroundGradient.h"
#include "canvas/PreviewImageLook.h"
#include "rendering/ColorParsing.h"

namespace {

// Starts from a default look and lets the caller change single fields, so each case names just
// what differs from neutral.
ImageLook lookWith(std::function<void(ImageLook&)> change)
{
    ImageLook look;
    change(look);
    return look;
}

} // namespace

TEST(PreviewEffectiveImageLookTest, FoldsThePresetIntoTheAdjustments)
{
    struct Case
    {
        const char* name;
        ImageLook look;
        // Brightness is an offset with 0 as neutral; the other three are factors with 1 as
        // neutral.
        double brightness, contrast, saturation, fadeOpacity;
    };
    // Brightness and fade are divided by 180, so 90 gives 0.5. Brightness is capped at 1 above and
    // -0.95 below. Fade stops at 100, so 200 leaves an opacity of 1 - 100/180, about 0.44, while
    // negative and NaN fades count as none.
    const Case cases[] = {
        {"neutral", ImageLook{}, 0, 1, 1, 1},
        {"original at full intensity", lookWith([](ImageLook& l) { l.filterIntensity = 100; }), 0,
         1, 1, 1},
        {"saturated preset at half", lookWith([](ImageLook& l) {
             l.filterPreset = "lo-fi";
             l.filterIntensity = 50;
         }),
         std::max(1 - 0.01, 0.05) - 1, 1.13, 1.17, 1},
        {"grayscale preset", lookWith([](ImageLook& l) {
             l.filterPreset = "moon";
             l.filterIntensity = 100;
             // The raised saturation must not bring colour back: the grayscale preset still yields
             // 0.
             l.saturation = 1.5;
         }),
         0.05, 1.08, 0, 1},
        {"brightness 90", lookWith([](ImageLook& l) { l.brightness = 90; }), 0.5, 1, 1, 1},
        {"brightness 400", lookWith([](ImageLook& l) { l.brightness = 400; }), 1, 1, 1, 1},
        {"brightness -400", lookWith([](ImageLook& l) { l.brightness = -400; }), -0.95, 1, 1, 1},
        {"fade 90", lookWith([](ImageLook& l) { l.fade = 90; }), 0, 1, 1, 0.5},
        {"fade 200", lookWith([](ImageLook& l) { l.fade = 200; }), 0, 1, 1, 1 - 100.0 / 180},
        {"fade -10", lookWith([](ImageLook& l) { l.fade = -10; }), 0, 1, 1, 1},
        {"fade NaN", lookWith([](ImageLook& l) { l.fade = qQNaN(); }), 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewEffectiveImageLook e = PreviewEffectiveImageLook::of(c.look);
        EXPECT_NEAR(e.brightness, c.brightness, 1e-9);
        EXPECT_NEAR(e.contrast, c.contrast, 1e-9);
        EXPECT_NEAR(e.saturation, c.saturation, 1e-9);
        EXPECT_NEAR(e.fadeOpacity, c.fadeOpacity, 1e-9);
    }
    const PreviewEffectiveImageLook neutral = PreviewEffectiveImageLook::of(ImageLook{});
    EXPECT_EQ(neutral.sepia, 0);
    EXPECT_EQ(neutral.temperature, 0);
    EXPECT_EQ(neutral.vignette, 0);
}

TEST(PreviewImageLookOverlaysTest, TintVignetteAndGrainFigures)
{
    using namespace PreviewImageLookOverlays;
    // The sign of the temperature does not affect the opacity: -50 gives 50/260, about 0.19. At
    // 100 the same division would give 0.38, so the cap of 0.24 applies.
    EXPECT_NEAR(temperatureOpacity(-50), 50.0 / 260, 1e-12);
    EXPECT_NEAR(temperatureOpacity(100), 0.24, 1e-12);
    EXPECT_NEAR(vignetteOpacity(50), 0.41, 1e-12);
    EXPECT_NEAR(vignetteOpacity(50) * 0.34, 0.1394, 1e-12);
    EXPECT_EQ(vignetteOpacity(qQNaN()), 0);

    EXPECT_EQ(PreviewGrainOverlay::sampleCount({540, 675}, 50), 193);
    EXPECT_EQ(PreviewGrainOverlay::sampleCount({860, 1075}, 100), 684);
    // A small box at low grain still gets 120 samples. The next box has some 27 times the area of
    // the 860 by 1075 one, which gets 684, yet stops at 700.
    EXPECT_EQ(PreviewGrainOverlay::sampleCount({100, 100}, 10), 120);
    EXPECT_EQ(PreviewGrainOverlay::sampleCount({5000, 5000}, 100), 700);
    EXPECT_NEAR(PreviewGrainOverlay::baseAlpha(100), 0.24, 1e-12);
    EXPECT_NEAR(PreviewGrainOverlay::baseAlpha(50), 0.1533, 5e-4);
    EXPECT_NEAR(PreviewGrainOverlay::dotDiameter(0), 0.7, 1e-12);
    EXPECT_NEAR(PreviewGrainOverlay::dotDiameter(100), 100.0 / 42 + 0.7, 1e-12);
    // 200/42 + 0.7 would be about 5.5, so the diameter is held at 3.2.
    EXPECT_NEAR(PreviewGrainOverlay::dotDiameter(200), 3.2, 1e-12);
    // The seed depends on nothing but the box and the settings, so the same input repeats the same
    // grain; one point more in width changes it, and all zeros still give 1.
    EXPECT_EQ(PreviewGrainOverlay::seed({540, 675}, 50, 25, 30), 600774492u);
    EXPECT_NE(PreviewGrainOverlay::seed({541, 675}, 50, 25, 30), 600774492u);
    EXPECT_EQ(PreviewGrainOverlay::seed({0, 0}, 0, 0, 0), 1u);
}

TEST(PreviewImageLookDrawingTest, GrainSpreadsOverTheBoxHalfWhite)
{
    QImage layer(400, 400, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter, so drawing is finished before the pixels are read.
        QPainter painter(&layer);
        PreviewGrainOverlay::drawDots(painter, {400, 400}, 100, 0, 50);
    }
    int quadrants[4] = {};
    int white = 0;
    int black = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor p = layer.pixelColor(x, y);
            // Nearly transparent pixels are skipped, as their colour says little once it has been
            // premultiplied and rounded.
            if (p.alpha() < 8)
                continue;
            // Index 0 is the top left, 1 the top right, 2 the bottom left and 3 the bottom right:
            // x = 250, y = 100 gives 1.
            ++quadrants[(y >= 200) * 2 + (x >= 200)];
            (p.red() > 127 ? white : black)++;
        }
    for (int count : quadrants)
        EXPECT_GT(count, 0);
    // This counts pixels, not dots, so a white share from 0.35 to 0.65 passes.
    EXPECT_NEAR(double(white) / double(white + black), 0.5, 0.15);
}

TEST(PreviewImageLookDrawingTest, ToneVignetteAndFadeReachThePixels)
{
    QImage content(200, 200, QImage::Format_ARGB32_Premultiplied);
    content.fill(QColor(255, 0, 0));
    PreviewImageLookDrawing::apply(content, {200, 200},
                                   lookWith([](ImageLook& l) { l.brightness = 90; }));
    // Brightness 90 adds half of 255, so green and blue rise from 0 to 128 while red is already
    // full.
    EXPECT_EQ(content.pixelColor(100, 100), QColor(255, 128, 128));

    // The vignette reaches 620 points whatever the box: a 2000-point box darkens its corners,
    // its centre out to 0.46 of the reach stays clear.
    QImage wide(500, 500, QImage::Format_ARGB32_Premultiplied);
    wide.fill(QColor(200, 200, 200));
    PreviewImageLookDrawing::apply(wide, {2000, 2000},
                                   lookWith([](ImageLook& l) { l.vignette = 100; }));
    EXPECT_EQ(wide.pixelColor(250, 250), QColor(200, 200, 200));
    // The image has one pixel per 4 points. This pixel lies about 1400 points from the centre, far
    // past the reach of 620; the clear part ends near 285 points, or 71 pixels.
    EXPECT_LT(wide.pixelColor(2, 2).red(), 60);

    QImage faded(10, 10, QImage::Format_ARGB32_Premultiplied);
    faded.fill(QColor(0, 0, 255));
    PreviewImageLookDrawing::apply(faded, {10, 10}, lookWith([](ImageLook& l) { l.fade = 90; }));
    EXPECT_NEAR(qAlpha(faded.pixel(5, 5)), 128, 1);
}

TEST(BackgroundGradientPreviewTest, TableAndReach)
{
    const auto sunset = PreviewBackgroundGradientDefinition::definition(
        SlideBackgroundGradientPreset::instagramSunsetNeon);
    ASSERT_EQ(sunset.layers.size(), 3);
    EXPECT_EQ(sunset.baseHex, "#24104F");
    // Radii are stored as fractions, here 0.82, which a length of 1350 turns into 1107.
    EXPECT_NEAR(sunset.layers[0].radius * 1350, 1107, 1e-9);
    // Indexed by the preset's enum value, so the counts must stay in enum order and a new preset
    // needs its own entry.
    const int layerCounts[] = {3, 4, 2, 3, 3};
    for (const SlideBackgroundGradientPreset preset : allSlideBackgroundGradientPresets()) {
        const auto d = PreviewBackgroundGradientDefinition::definition(preset);
        SCOPED_TRACE(rawValue(preset).toStdString());
        EXPECT_EQ(d.layers.size(), layerCounts[int(preset)]);
        for (const auto& layer : d.layers) {
            ASSERT_EQ(layer.stops.size(), 3);
            EXPECT_EQ(layer.stops[2].opacity, 0);
            // The last stop repeats the middle stop's colour at opacity 0, so a glow fades out
            // without shifting its hue.
            EXPECT_EQ(layer.stops[2].hex, layer.stops[1].hex);
            EXPECT_EQ(layer.screen, preset != SlideBackgroundGradientPreset::softPastel);
        }
    }

    // Centres are measured from the top: the sunset's orange glow lies low on the right, its
    // purple one at the top left.
    const QSizeF box(540, 675);
    QImage image(box.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        BackgroundGradientPreview::draw(painter, SlideBackgroundGradientPreset::instagramSunsetNeon,
                                        box);
    }
    // The samples lie at (405, 607) and (108, 15). Measured from the bottom instead, the two glows
    // would swap heights and these checks would fail.
    const QColor orange = image.pixelColor(int(0.75 * 540), int(0.90 * 675));
    const QColor purple = image.pixelColor(int(0.20 * 540), int(0.02 * 675) + 2);
    EXPECT_GT(orange.red(), orange.blue() + 60);
    EXPECT_GT(purple.blue(), purple.green() + 60);
}

TEST(LegacyCopyPreviewLayerTest, LayoutsWithoutCopyDrawNothing)
{
    Slide slide;
    // Title and caption are filled in so that an empty image can only come from the layout.
    slide.title = QStringLiteral("Title");
    slide.caption = QStringLiteral("Caption");
    QImage image(540, 675, QImage::Format_ARGB32_Premultiplied);
    const CanvasExportSpace space = CanvasExportSpace::make(slide, Project(), {540, 675}, 1);
    for (const SlideLayout layout :
         {SlideLayout::singleImage, SlideLayout::splitFocus, SlideLayout::collage}) {
        slide.layout = layout;
        // A new QImage has undefined contents, and clearing it each round also keeps one layout's
        // drawing out of the next check.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            LegacyCopyPreviewLayer::draw(painter, slide, space);
        }
        EXPECT_EQ(image, [] {
            QImage clear(540, 675, QImage::Format_ARGB32_Premultiplied);
            clear.fill(Qt::transparent);
            return clear;
        }());
    }
}
