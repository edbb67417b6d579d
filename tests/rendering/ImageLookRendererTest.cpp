#include "rendering/ImageLookRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

ImageLook lookWith(void (*change)(ImageLook&))
{
    ImageLook look;
    change(look);
    return look;
}

QImage flat(QRgb colour, int width = 16, int height = 12)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

struct EffectiveCase
{
    const char* name;
    void (*change)(ImageLook&);
    bool appliesGrain;
    EffectiveImageLook expected;
};

const EffectiveCase kEffectiveCases[] = {
    {"neutral", [](ImageLook&) {}, true, {}},
    {"brightness 90 adds half a unit",
     [](ImageLook& l) { l.brightness = 90; },
     false,
     {0, 1.5, 1, 1, 0, 0, 0, 0, 0, 0}},
    {"contrast 0 keeps a floor",
     [](ImageLook& l) { l.contrast = 0; },
     false,
     {0, 1, 0.05, 1, 0, 0, 0, 0, 0, 0}},
    {"intensity above 100 counts as 100",
     [](ImageLook& l) {
         l.filterPreset = "x-pro-ii";
         l.filterIntensity = 150;
         l.vignette = 90;
     },
     false,
     {1, 0.96, 1.34, 1.18, 0.18, 0, 8, 0, 100, 0}},
    {"negative intensity disables the preset",
     [](ImageLook& l) {
         l.filterPreset = "x-pro-ii";
         l.filterIntensity = -20;
     },
     false,
     {}},
    {"moon at half intensity",
     [](ImageLook& l) {
         l.filterPreset = "moon";
         l.filterIntensity = 50;
     },
     false,
     {0.5, 1.025, 1.04, 0.5, 0, 0.5, 0, 0, 0, 0}},
    {"temperature clamps",
     [](ImageLook& l) { l.temperature = -250; },
     false,
     {0, 1, 1, 1, 0, 0, -100, 0, 0, 0}},
    {"grain only when applied", [](ImageLook& l) { l.grainAmount = 130; }, false, {}},
    {"grain clamps",
     [](ImageLook& l) { l.grainAmount = 130; },
     true,
     {0, 1, 1, 1, 0, 0, 0, 0, 0, 100}},
};

} // namespace

TEST(ImageLookRenderer, DerivesEffectiveValues)
{
    for (const EffectiveCase& c : kEffectiveCases) {
        SCOPED_TRACE(c.name);
        const EffectiveImageLook e =
            ImageLookRenderer::effectiveLook(lookWith(c.change), c.appliesGrain);
        EXPECT_NEAR(e.intensity, c.expected.intensity, 1e-12);
        EXPECT_NEAR(e.brightness, c.expected.brightness, 1e-12);
        EXPECT_NEAR(e.contrast, c.expected.contrast, 1e-12);
        EXPECT_NEAR(e.saturation, c.expected.saturation, 1e-12);
        EXPECT_NEAR(e.sepia, c.expected.sepia, 1e-12);
        EXPECT_NEAR(e.grayscale, c.expected.grayscale, 1e-12);
        EXPECT_NEAR(e.temperature, c.expected.temperature, 1e-12);
        EXPECT_NEAR(e.fade, c.expected.fade, 1e-12);
        EXPECT_NEAR(e.vignette, c.expected.vignette, 1e-12);
        EXPECT_NEAR(e.grainAmount, c.expected.grainAmount, 1e-12);
    }
}

TEST(ImageLookRenderer, ToneMatrixWorksInLinearLight)
{
    // B = 1.5, C = 0.8: gain 1.2 and bias 0.2 x 128/255 on linear values. Grey 100 is 0.1274
    // in linear light and comes back as 138 (146 if the map ran on encoded values).
    ImageLook look;
    look.brightness = 90;
    look.contrast = 0.8;
    const QImage result =
        ImageLookRenderer::imageApplyingLook(look, flat(qRgb(100, 100, 100)), "k", false);
    EXPECT_EQ(result.pixel(5, 5), qRgb(138, 138, 138));
}

TEST(ImageLookRenderer, NeutralLooksReturnTheSourceItself)
{
    const QImage image = flat(qRgb(10, 200, 30));
    ImageLook look;
    look.filterIntensity = 100;
    look.grainAmount = 30;
    EXPECT_EQ(ImageLookRenderer::imageApplyingLook(look, image, "k", false).cacheKey(),
              image.cacheKey());

    // With grain the look runs and its result is reused from the cache.
    const QImage grained = ImageLookRenderer::imageApplyingLook(look, image, "k", true);
    EXPECT_NE(grained.cacheKey(), image.cacheKey());
    EXPECT_EQ(ImageLookRenderer::imageApplyingLook(look, image, "k", true).cacheKey(),
              grained.cacheKey());
}

TEST(ImageLookRenderer, CacheKeyNamesTheImageBySerialAndEveryValue)
{
    const QImage image = flat(qRgb(1, 2, 3), 1080, 4);
    const QImage twin = image.copy(); // same pixels, another image
    ImageLook look;
    look.filterPreset = "clarendon";
    look.filterIntensity = 100;
    look.blurRadius = 0.5;
    look.creativeEffect = CreativeEffect{"portra-400", 80, 1e-5, 0, 50, 50, 50, 0};
    const QString key = ImageLookRenderer::imageLookCacheKey(look, image, "cell-1", false);
    const QStringList parts = key.split('|');
    ASSERT_EQ(parts.size(), 24);
    EXPECT_EQ(parts[0], QStringLiteral("image-%1").arg(image.cacheKey()));
    EXPECT_EQ(parts.mid(1, 5), (QStringList{"1080x4", "", "no-grain", "clarendon", "100.0"}));
    EXPECT_EQ(parts[15], "0.5");
    EXPECT_EQ(parts.mid(16, 3), (QStringList{"portra-400", "80.0", "1e-05"}));

    EXPECT_NE(ImageLookRenderer::imageLookCacheKey(look, twin, "cell-1", false), key);
    // Without grain the seed changes no pixel, so every seed shares the entry; with grain
    // (asked for and with an amount) each seed has its own.
    EXPECT_EQ(ImageLookRenderer::imageLookCacheKey(look, image, "cell-2", false), key);
    EXPECT_EQ(ImageLookRenderer::imageLookCacheKey(look, image, "cell-2", true), key);
    look.grainAmount = 20;
    EXPECT_EQ(ImageLookRenderer::imageLookCacheKey(look, image, "cell-2", false).section('|', 2, 3),
              "|no-grain");
    EXPECT_EQ(ImageLookRenderer::imageLookCacheKey(look, image, "cell-2", true).section('|', 2, 3),
              "cell-2|grain");
    EXPECT_NE(ImageLookRenderer::imageLookCacheKey(look, image, "cell-1", true),
              ImageLookRenderer::imageLookCacheKey(look, image, "cell-2", true));
    look.grainAmount = 0;
    look.creativeEffect.reset();
    EXPECT_EQ(ImageLookRenderer::imageLookCacheKey(look, image, "cell-1", false).section('|', 16),
              QStringLiteral("|0.0|0.0|0.0|0.0|0.0|0.0|0.0"));
}

TEST(ImageLookRenderer, DegradedResultsAreNotCached)
{
    const QImage image = flat(qRgb(90, 120, 150), 64, 64);
    ImageLook look;
    look.fade = 40;
    look.blurRadius = 3;
    const QString key = ImageLookRenderer::imageLookCacheKey(look, image, "k", false);

    const qint64 limit = FilterImage::allocationLimit();
    FilterImage::setAllocationLimit(1024); // no working buffer can be had
    const QImage degraded = ImageLookRenderer::imageApplyingLook(look, image, "k", false);
    FilterImage::setAllocationLimit(limit);
    EXPECT_EQ(degraded, image);
    EXPECT_FALSE(RenderedLookCache::shared().storage.value(key).has_value());

    const QImage looked = ImageLookRenderer::imageApplyingLook(look, image, "k", false);
    EXPECT_NE(looked, image);
    ASSERT_TRUE(RenderedLookCache::shared().storage.value(key).has_value());
    EXPECT_EQ(RenderedLookCache::shared().storage.value(key)->cacheKey(), looked.cacheKey());
}

TEST(ImageLookRenderer, ProjectSharpening)
{
    const QImage image = flat(qRgb(120, 120, 120), 20, 20);
    EXPECT_EQ(ImageLookRenderer::imageByApplyingProjectSharpening(0, image).cacheKey(),
              image.cacheKey());
    // A flat picture has nothing to sharpen, not even at its border.
    EXPECT_EQ(ImageLookRenderer::imageByApplyingProjectSharpening(2, image), image);

    QImage edge = image;
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            edge.setPixel(x, y, qRgb(200, 200, 200));
    const QImage sharpened = ImageLookRenderer::imageByApplyingProjectSharpening(0.3, edge);
    EXPECT_LT(qRed(sharpened.pixel(9, 10)), 120);
    EXPECT_GT(qRed(sharpened.pixel(10, 10)), 200);
    EXPECT_EQ(sharpened.pixel(2, 10), edge.pixel(2, 10));
}

namespace {

// Gradients with a seam, every fourth pixel half transparent and every seventh fully.
QImage lookFixture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            const int a = i % 7 == 3 ? 0 : (i % 4 == 1 ? 140 : 255);
            const auto channel = [&](int v) { return v % 256 * a / 255; };
            image.setPixel(x, y,
                           qRgba(channel(x * 7 + y), channel(y * 5 + (x > width / 2 ? 90 : 0)),
                                 channel((x * y) % 251), a));
        }
    return image;
}

} // namespace

// The looked pixels, pinned: the colour stages and the grain, on partly transparent pictures
// down to a single pixel, must give the same bytes whatever copy of the row loops runs.
TEST(ImageLookRenderer, PixelsStayWhatTheyWere)
{
    const ImageLook warm = ImageLook::make(QStringLiteral("amaro"), 100, 12, 1.1, 1.05, 20, 10, 30,
                                           35, 10, 50, 0, std::nullopt);
    const ImageLook cool = ImageLook::make(QStringLiteral("moon"), 60, -20, 0.9, 1.3, -40, 25, 70,
                                           80, 60, 0, 0, std::nullopt);
    const QImage wide = lookFixture(97, 61);
    const QImage single = lookFixture(1, 1);
    const QImage column = lookFixture(1, 19);
    const QImage row = lookFixture(23, 1);
    struct Case
    {
        const QImage* image;
        const ImageLook* look;
        bool grain;
        quint64 expected;
    };
    const Case cases[] = {
        {&wide, &warm, true, 1655277371621708923ull},
        {&wide, &warm, false, 74011314505142556ull},
        {&wide, &cool, true, 10127661274476482772ull},
        {&wide, &cool, false, 11527990386501807301ull},
        {&single, &warm, true, 5601921054451706482ull},
        {&column, &warm, true, 7223603230372357409ull},
        {&column, &cool, true, 5173525014280259236ull},
        {&row, &warm, true, 3247524200765131822ull},
        {&row, &cool, false, 8611317051107368030ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        RenderedLookCache::shared().storage.removeAll();
        const QImage looked = ImageLookRenderer::imageApplyingLook(
            *c.look, *c.image, QStringLiteral("slide-1-panel-0-of-1"), c.grain);
        EXPECT_EQ(looked.size(), c.image->size());
        EXPECT_EQ(RenderTestSupport::pixelHash(looked), c.expected);
    }
}

// A decoded photo handed over alone is coloured and grained where it lies, with the same pixels
// as a look drawn from a picture the caller keeps, and that picture is left as it was.
TEST(ImageLookRenderer, AHandedOverPictureTakesItsLookInPlace)
{
    const ImageLook warm = ImageLook::make(QStringLiteral("amaro"), 100, 12, 1.1, 1.05, 20, 10, 30,
                                           35, 10, 50, 0, std::nullopt);
    const QImage opaque = lookFixture(97, 61).convertToFormat(QImage::Format_RGB32);
    for (const QImage& source : {lookFixture(97, 61), opaque})
        for (const bool grain : {false, true}) {
            SCOPED_TRACE(testing::Message() << source.format() << " grain " << grain);
            const QImage kept = source.copy();
            RenderedLookCache::shared().storage.removeAll();
            const QImage fromKept =
                ImageLookRenderer::imageApplyingLook(warm, kept, QStringLiteral("k"), grain);
            EXPECT_EQ(kept, source);

            QImage handed = source.copy();
            const uchar* pixels = handed.constBits();
            RenderedLookCache::shared().storage.removeAll();
            const QImage fromHanded = ImageLookRenderer::imageApplyingLook(
                warm, std::move(handed), QStringLiteral("k"), grain);
            EXPECT_EQ(fromHanded.constBits(), pixels);
            EXPECT_EQ(fromHanded.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(RenderTestSupport::pixelHash(fromHanded),
                      RenderTestSupport::pixelHash(fromKept));
        }
}
