/*
 * Checks the creative effect stages at the level of pixels and of image identity. A stage takes a
 * CreativeImage, here built from a size alone, and returns another; pixels appear once render is
 * called with an actual picture. The neutral table is therefore checked without rendering, while
 * the other tests render small synthetic pictures and read single pixels back as linear colour.
 * Expected values come from coordinates, known coefficients or a second computation written out in
 * the test, so a changed constant in a stage has to be followed here.
 */
#include "rendering/CreativeEffectStages.h"

#include <QColor>
#include <QPainter>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CreativeEffectRenderer;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Converts just the 1 by 1 rectangle at x, y, which is why the result is read at (0, 0). Rows
// count from the top, as in any QImage, even where a stage measures from the lower edge.
LinearColor linearPixel(const QImage& image, int x, int y)
{
    return FilterImage::fromImage(image, FilterPrecision::float32, QRect(x, y, 1, 1)).pixel(0, 0);
}

// The three weights add up to 1, so a grey pixel yields its own channel value. Alpha is ignored.
double luma(const LinearColor& c)
{
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

struct NeutralCase
{
    const char* name;
    std::function<CreativeImage(const CreativeImage&)> stage;
};

const CreativeEffectDefinition& analogHeat()
{
    // Looked up once and kept as a static copy, so the returned reference stays valid. The result
    // is dereferenced directly, so the id must exist in the catalogue.
    static const CreativeEffectDefinition definition =
        *CreativeEffectCatalog::definition(u"analog-heat");
    return definition;
}

const FilmLegendProfile& portra()
{
    static const FilmLegendProfile profile = *FilmLegendProfile::profile(u"portra-400");
    return profile;
}

// The exposure and contrast rows pass 1 as their last argument, so their neutrality has to come
// from the zeros in this effect.
const CreativeEffect kStill{u"analog-heat"_s, 100, 0, 0, 0, 0, 0, 0};

// Each row sets one neutral value and leaves the remaining arguments active where there are any,
// so that value alone must switch the stage off. The monochrome mix takes no strength at all: it
// is neutral because the profile is a colour stock. A new stage with an off setting belongs in
// this table.
const NeutralCase kNeutral[] = {
    {"exposure 0", [](auto& i) { return imageByApplyingEffectExposure(kStill, i, 1); }},
    {"contrast 0", [](auto& i) { return imageByApplyingEffectContrast(kStill, i, 1); }},
    {"colour grade at 0", [](auto& i) { return imageByApplyingColorGrade(analogHeat(), i, 0); }},
    {"film curve at 0", [](auto& i) { return imageByApplyingFilmLegendCurve(portra(), i, 0); }},
    {"print at 0", [](auto& i) { return imageByApplyingFilmLegendPrint(portra(), i, 0, 0); }},
    {"film vignette at 0",
     [](auto& i) { return imageByApplyingFilmLegendVignette(portra(), i, 0); }},
    {"colour stock mix", [](auto& i) { return imageByApplyingMonochromeMix(portra(), i); }},
    {"halation opacity 0",
     [](auto& i) {
         // The white tint and the radius of 20 would be visible; the closing zero is what disables
         // the stage.
         return imageByApplyingHighlightHalation(i, {1, 1, 1}, 20, 0);
     }},
    {"bloom opacity -1",
     [](auto& i) {
         // An opacity below zero must count as off too, rather than subtract light.
         return imageByApplyingGateBloom(i, {1, 1, 1}, 20, -1);
     }},
    {"skin bloom opacity 0",
     [](auto& i) {
         return imageByApplyingSkinSoftBloom(i, {1, 1, 1}, 20, 0);
     }},
    {"glow 0", [](auto& i) { return imageByApplyingGlow(analogHeat(), i, 0); }},
    {"analog curve at 0", [](auto& i) { return imageByApplyingAnalogHeatToneCurve(i, 0); }},
    {"leaks texture 0", [](auto& i) { return imageByApplyingAnalogHeatLeaks(i, 0, 1, 3); }},
    {"paper wash texture 0", [](auto& i) { return imageByApplyingFinePaperWash(i, 0); }},
    {"warm edges 0", [](auto& i) { return imageByApplyingWarmEdgeDensity(i, 0); }},
    {"night curve at 0", [](auto& i) { return imageByApplyingNightChromeCurve(i, 0); }},
    {"blue edges 0", [](auto& i) { return imageByApplyingBlueEdgeDensity(i, 0); }},
    {"night optics texture 0",
     [](auto& i) { return imageByApplyingNightChromeOptics(i, 0, 1, 3); }},
    {"scanlines texture 0", [](auto& i) { return imageByApplyingFineScanlineWash(i, 0); }},
    {"chromatic offset 0", [](auto& i) { return imageByApplyingChromaticOffset(0, i); }},
    {"chromatic offset negative", [](auto& i) { return imageByApplyingChromaticOffset(-3, i); }},
    {"soft curve at 0", [](auto& i) { return imageByApplyingSoftViralCurve(i, 0); }},
    {"pastel wash texture 0", [](auto& i) { return imageByApplyingSoftPastelWash(i, 0, 1, 3); }},
    {"clean edges 0", [](auto& i) { return imageByApplyingSoftCleanEdges(i, 0); }},
    {"matte curve at 0", [](auto& i) { return imageByApplyingEditorialMatteCurve(i, 0); }},
    {"paper texture 0", [](auto& i) { return imageByApplyingEditorialPaperTexture(i, 0, 1, 3); }},
    {"editorial edges 0", [](auto& i) { return imageByApplyingEditorialEdgeDensity(i, 0); }},
    {"neo curve at 0", [](auto& i) { return imageByApplyingNeoFlashCurve(i, 0); }},
    {"neo optics texture 0", [](auto& i) { return imageByApplyingNeoFlashOptics(i, 0, 1, 3); }},
    {"neo edges 0", [](auto& i) { return imageByApplyingNeoFlashEdgeDensity(i, 0); }},
    {"dream curve at 0", [](auto& i) { return imageByApplyingDreamVHSCurve(i, 0); }},
    {"dream optics texture 0", [](auto& i) { return imageByApplyingDreamVHSOptics(i, 0, 1, 3); }},
    {"tape texture 0", [](auto& i) { return imageByApplyingVHSTexture(i, 0); }},
    {"dream edges 0", [](auto& i) { return imageByApplyingDreamVHSEdgeFade(i, 0); }},
};

TEST(CreativeEffectStages, NeutralSettingsHandBackTheInput)
{
    const CreativeImage input(QSize(30, 20));
    for (const NeutralCase& c : kNeutral) {
        SCOPED_TRACE(c.name);
        // Asks for the input itself, not for an equal-looking result, so a stage that adds a step
        // without effect fails here.
        EXPECT_TRUE(c.stage(input).isSameImage(input));
    }
}

// Positions are measured from the lower edge: the analog-heat leaks light the upper left and
// the warm band the left edge.
TEST(CreativeEffectStages, LeaksFallOnTheUpperLeft)
{
    const QImage grey = filled(QSize(200, 300), QColor(90, 90, 90));
    // A uniform grey picture makes every difference in brightness between the sampled points the
    // work of the leaks.
    const QImage lit =
        imageByApplyingAnalogHeatLeaks(CreativeImage(grey.size()), 1, 0, 0).render(grey);
    // Row 40 of 300 is near the top and row 260 near the bottom. If the stage mixed up the
    // direction of y, the first comparison would turn round.
    const double upperLeft = luma(linearPixel(lit, 5, 40));
    const double lowerLeft = luma(linearPixel(lit, 5, 260));
    const double upperRight = luma(linearPixel(lit, 195, 40));
    EXPECT_GT(upperLeft, lowerLeft);
    EXPECT_GT(upperLeft, upperRight);
    // The amber leak sits low on the right.
    EXPECT_GT(luma(linearPixel(lit, 195, 240)), upperRight);
}

TEST(CreativeEffectStages, PrintWashIsStrongestAtTheLowerLeftCorner)
{
    const QSize picture(100, 50);
    const FilterLayer wash = smoothPrintWash(QRectF(0, 0, 100, 50), picture, {1, 1, 1}, 0.5);
    float lowerLeft[4], upperRight[4], outside[4];
    // Reads a single pixel, hence four floats with alpha last. Row 49 is the bottom row of the 50,
    // where the wash should have its full opacity of 0.5; the opposite corner should have faded to
    // nothing.
    wash.run(0, 49, 1, lowerLeft);
    wash.run(99, 0, 1, upperRight);
    EXPECT_NEAR(lowerLeft[3], 0.5, 0.01);
    EXPECT_NEAR(upperRight[3], 0, 0.01);
    // Measured from the lower edge, a height of 25 covers rows 25 to 49 of the picture, so row 10
    // lies outside and must be exactly transparent.
    const FilterLayer partial = smoothPrintWash(QRectF(0, 0, 50, 25), picture, {1, 1, 1}, 0.5);
    partial.run(10, 10, 1, outside); // above the rectangle, which lies on the lower edge
    EXPECT_EQ(outside[3], 0);
}

TEST(CreativeEffectStages, ChromaticOffsetMovesRedRightAndBlueLeft)
{
    QImage image = filled(QSize(40, 4), Qt::black);
    // A white column one pixel wide makes each shifted copy show up in exactly one column: with an
    // offset of 2, red at 20 + 2 = 22 and blue at 20 - 2 = 18.
    for (int y = 0; y < 4; ++y)
        image.setPixelColor(20, y, Qt::white);
    const CreativeImage source(image.size());
    const QImage fringed = imageByApplyingChromaticOffset(2, source).render(image);
    // Screening onto black leaves the copy's own value, so the expected numbers are the strengths
    // of the two copies: 0.22 for red and 0.18 for blue. The tolerance leaves room for rounding in
    // the stored picture.
    EXPECT_NEAR(linearPixel(fringed, 22, 1).r, 0.22, 0.003);
    EXPECT_EQ(linearPixel(fringed, 22, 1).b, 0);
    EXPECT_NEAR(linearPixel(fringed, 18, 1).b, 0.18, 0.003);
    EXPECT_EQ(linearPixel(fringed, 18, 1).r, 0);
    // Larger amounts stop at six pixels.
    const QImage capped = imageByApplyingChromaticOffset(10, source).render(image);
    // With the limit of six, an amount of 10 puts red at 20 + 6 = 26, and column 27 stays black;
    // without it the copy would land at 30.
    EXPECT_NEAR(linearPixel(capped, 26, 1).r, 0.22, 0.003);
    EXPECT_EQ(linearPixel(capped, 27, 1).r, 0);
    // Screening black copies changes nothing on a pure green picture.
    const QImage green = filled(QSize(12, 3), QColor(0, 255, 0));
    EXPECT_EQ(imageByApplyingChromaticOffset(3, CreativeImage(green.size())).render(green), green);
}

TEST(CreativeEffectStages, HalationLightsAroundHighlights)
{
    const QImage dark = filled(QSize(120, 120), QColor(20, 20, 20));
    QImage spot = dark;
    QPainter painter(&spot);
    painter.fillRect(QRect(50, 50, 20, 20), Qt::white);
    // Painting has to be finished before the picture is handed on and read.
    painter.end();
    const auto halation = [](const QImage& picture) {
        return imageByApplyingHighlightHalation(CreativeImage(picture.size()), {1.0, 0.5, 0.2}, 8,
                                                0.4)
            .render(picture);
    };
    // The tint lies over the whole mask, so a dark picture takes on a faint even wash; dark
    // parts of the mask add nothing beyond it (they never darken).
    const QImage washed = halation(dark);
    EXPECT_GE(qRed(washed.pixel(60, 60)), qRed(dark.pixel(60, 60)));
    const QImage glowing = halation(spot);
    // Column 45 is five pixels left of the white block, within reach of a blur of radius 8.
    // Comparing with the washed picture removes the even tint, so what remains is light spread
    // from the highlight.
    EXPECT_GT(linearPixel(glowing, 45, 60).r, linearPixel(washed, 45, 60).r + 0.01);
    // The tint has red 1.0 and blue 0.2, so the glow must lean to red.
    EXPECT_GT(linearPixel(glowing, 45, 60).r, linearPixel(glowing, 45, 60).b);
    // This corner is 45 pixels from the block in both directions, too far for the blur, so it must
    // match the wash exactly.
    EXPECT_EQ(glowing.pixel(5, 5), washed.pixel(5, 5));
}

// Wide blurs run on a reduced copy; the result must match blurring at full resolution.
TEST(CreativeEffectStages, ReducedBlurMatchesTheFullResolutionBloom)
{
    QImage image = filled(QSize(320, 200), QColor(30, 40, 60));
    QPainter painter(&image);
    painter.fillRect(QRect(100, 60, 60, 40), QColor(250, 240, 200));
    painter.fillRect(QRect(250, 150, 30, 30), QColor(200, 40, 40));
    painter.end();
    const double radius = 24;
    const RGBColor tint{1.0, 0.6, 0.3};
    const QImage reduced =
        imageByApplyingGateBloom(CreativeImage(image.size()), tint, radius, 0.5).render(image);

    // The reference repeats the bloom by hand at full size: blur, tint by soft light at opacity
    // 0.5, reduce to 0.22, then screen over the untouched picture. The order matters, and the
    // factor 0.22 has to keep in step with the stage.
    FilterImage base = FilterImage::fromImage(image);
    // The blur works in place, so it needs its own copy; the base is still wanted sharp for the
    // final screen.
    FilterImage copy = base.copy();
    Filters::gaussianBlur(copy, radius);
    Filters::composite(copy, FilterLayer::constant(layerColor(tint, 0.5)), BlendMode::softLight);
    setOpacity(copy, 0.22);
    Filters::composite(base, FilterLayer::image(copy), BlendMode::screen);
    const QImage full = base.toImage();

    // Keeps the worst difference of any colour channel at any pixel, in steps of 0 to 255, so a
    // local fault cannot hide in an average. Alpha is not compared.
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = reduced.pixel(x, y), b = full.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)),
                                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, 2);
}

TEST(CreativeEffectStages, CurveFollowsItsCoefficients)
{
    // The analog-heat curve has no colour controls: linear red 0.5 becomes 0.53225 at full
    // strength, and half way at intensity 0.5 runs the halved coefficients.
    FilterImage input(1, 1);
    input.setPixel(0, 0, {0.5f, 0.5f, 0.5f, 1});
    const QImage source = input.toImage();
    // Storing 0.5 in a QImage may round it, so the curve is evaluated on the value read back,
    // which is the one the stage receives.
    const double red = linearPixel(source, 0, 0).r;
    const auto cubic = [](double a0, double a1, double a2, double a3, double x) {
        return a0 + a1 * x + a2 * x * x + a3 * x * x * x;
    };
    const QImage full =
        imageByApplyingAnalogHeatToneCurve(CreativeImage(source.size()), 1).render(source);
    EXPECT_NEAR(linearPixel(full, 0, 0).r, cubic(0.014, 1.052, -0.04, 0.018, red), 0.003);
    const QImage half =
        imageByApplyingAnalogHeatToneCurve(CreativeImage(source.size()), 0.5).render(source);
    // Halving moves the coefficients towards the identity curve, not towards zero: the linear one
    // goes from 1.052 to 1 + 0.052 / 2 = 1.026, while the others are simply halved. For red 0.5
    // this gives about 0.516.
    EXPECT_NEAR(linearPixel(half, 0, 0).r, cubic(0.007, 1.026, -0.02, 0.009, red), 0.003);
}

TEST(CreativeEffectStages, MonochromeMixKeepsNeutralGrey)
{
    const QImage grey = filled(QSize(4, 4), QColor(128, 128, 128));
    // Equal channels come out at their own level only if a stock's channel weights add up to 1.
    // The picture is uniform, so one pixel stands for all, and the match is exact.
    for (const char16_t* id :
         {u"hp5-plus-400", u"tri-x-400", u"delta-3200", u"t-max-100", u"neopan-acros-100"}) {
        const auto profile = FilmLegendProfile::profile(id);
        const QImage mixed =
            imageByApplyingMonochromeMix(*profile, CreativeImage(grey.size())).render(grey);
        EXPECT_EQ(mixed.pixel(1, 1), grey.pixel(1, 1));
    }
}

} // namespace
