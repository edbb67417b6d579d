#include "rendering/IconOverlayImageRenderer.h"

#include <gtest/gtest.h>

#include "icons/SymbolIconMapping.h"

namespace {

IconOverlay iconOf(IconOverlayProvider provider, QString name, QString color = "#FF0000")
{
    IconOverlay icon;
    icon.id = "icon";
    icon.provider = provider;
    icon.symbolName = std::move(name);
    icon.colorHex = std::move(color);
    return icon;
}

QColor strongestPixel(const QImage& image)
{
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}

} // namespace

TEST(IconOverlayImageRenderer, CacheKeysNormaliseNameColourAndSize)
{
    const IconOverlay star = iconOf(IconOverlayProvider::lucide, " star\n", "#ff00aa");
    EXPECT_EQ(IconOverlayImageRenderer::cacheKey(star, {48, 48}), "lucide|star|#FF00AA|4800|4800");
    const auto key = [](const IconOverlay& icon, QSizeF size) {
        return IconOverlayImageRenderer::cacheKey(icon, size);
    };
    const IconOverlay upper = iconOf(IconOverlayProvider::lucide, "star", "#FF00AA");
    EXPECT_EQ(key(star, {48, 48}), key(upper, {48, 48}));
    EXPECT_EQ(key(upper, {48, 48}), key(upper, {48.004, 47.996}));
    EXPECT_NE(key(upper, {48, 48}), key(upper, {48.01, 48}));
    EXPECT_EQ(key(upper, {0.005, 1}), "lucide|star|#FF00AA|1|100"); // halves away from zero
    EXPECT_NE(key(upper, {48, 48}),
              key(iconOf(IconOverlayProvider::heroicons, "star", "#FF00AA"), {48, 48}));
    // The colour is only upper-cased, not trimmed.
    EXPECT_NE(key(upper, {48, 48}),
              key(iconOf(IconOverlayProvider::lucide, "star", " #FF00AA"), {48, 48}));
}

TEST(IconOverlayImageRenderer, RendersOnceAndServesTheCachedImage)
{
    IconOverlayImageRenderer::imageCache().removeAll();
    const IconOverlay star = iconOf(IconOverlayProvider::lucide, " star ", "#00ff00");
    const auto first = IconOverlayImageRenderer::renderedImage(star, {48, 48});
    ASSERT_TRUE(first);
    EXPECT_EQ(IconOverlayImageRenderer::imageCache().count(), 1);
    EXPECT_EQ(IconOverlayImageRenderer::imageCache().totalCost(), 48 * 48);
    const auto second = IconOverlayImageRenderer::renderedImage(
        iconOf(IconOverlayProvider::lucide, "star", "#00FF00"), {48.004, 48});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cacheKey(), first->cacheKey());
    EXPECT_EQ(strongestPixel(*first), QColor(0, 255, 0));

    // Failures give nothing and are not stored.
    EXPECT_FALSE(IconOverlayImageRenderer::renderedImage(
        iconOf(IconOverlayProvider::materialSymbols, "outlined/arrow_right_alt"), {48, 48}));
    EXPECT_FALSE(IconOverlayImageRenderer::renderedImage(
        iconOf(IconOverlayProvider::lucide, "no-such-icon"), {48, 48}));
    EXPECT_FALSE(IconOverlayImageRenderer::renderedImage(iconOf(IconOverlayProvider::emoji, "  "),
                                                         {48, 48}));
    EXPECT_EQ(IconOverlayImageRenderer::imageCache().count(), 1);
}

TEST(IconOverlayImageRenderer, SymbolsDrawThroughTheMappingWithTheQuestionMarkFallback)
{
    const IconOverlay missing = iconOf(IconOverlayProvider::sfSymbols, "no.such.symbol", "#0000FF");
    const auto image = IconOverlayImageRenderer::renderedImage(missing, {40, 40});
    ASSERT_TRUE(image);
    const auto questionMark =
        SymbolIconMapping::renderedImage(SymbolIconMapping::fallbackSymbolName, Qt::blue, {40, 40});
    EXPECT_EQ(*image, *questionMark);

    // An unreadable colour draws in the label colour; eight digits are not a symbol colour.
    for (const char* color : {"blue", "#0000FF80"}) {
        SCOPED_TRACE(color);
        const auto label = IconOverlayImageRenderer::renderedSystemSymbolImage(
            iconOf(IconOverlayProvider::sfSymbols, "heart.fill", color), {40, 40});
        ASSERT_TRUE(label);
        const QColor strongest = strongestPixel(*label);
        EXPECT_EQ(strongest.rgb() & 0xFFFFFF, 0u);
        EXPECT_NEAR(strongest.alphaF(), 0.85, 0.01);
    }
}

TEST(IconOverlayImageRenderer, EmojiIgnoreTheColour)
{
    const auto red = IconOverlayImageRenderer::renderedImage(
        iconOf(IconOverlayProvider::emoji, "⭐", "#FF0000"), {32, 32});
    const auto blue = IconOverlayImageRenderer::renderedImage(
        iconOf(IconOverlayProvider::emoji, "⭐", "#0000FF"), {32, 32});
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(*red, *blue);
}
