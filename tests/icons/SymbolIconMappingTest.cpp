/*
 * Checks the symbol table against the shipped icon catalog, then renders icons and inspects the
 * pixels. Lookup through icon() is strict, while renderedImage() trims the name and draws the
 * fallback for an unknown one. The rendering checks therefore compare whole images or scan alpha
 * values instead of only testing that an image came back.
 */
#include "icons/SymbolIconMapping.h"

#include <gtest/gtest.h>

#include "icons/IconVectorCatalog.h"

TEST(SymbolIconMapping, EveryEntryNamesAShippedIcon)
{
    ASSERT_FALSE(SymbolIconMapping::entries().isEmpty());
    for (const auto& [symbol, icon] : SymbolIconMapping::entries()) {
        SCOPED_TRACE(symbol.toStdString());
        EXPECT_TRUE(IconVectorCatalog::definition(icon.provider, icon.name));
    }
    EXPECT_TRUE(SymbolIconMapping::icon(u"heart.fill"));
    EXPECT_TRUE(SymbolIconMapping::icon(u"checkmark")); // the "Copied" buttons
    EXPECT_TRUE(SymbolIconMapping::icon(SymbolIconMapping::fallbackSymbolName));
    // Symbol names are case-sensitive.
    EXPECT_FALSE(SymbolIconMapping::icon(u"Heart.fill"));
}

TEST(SymbolIconMapping, UnknownSymbolsDrawTheQuestionMark)
{
    const QColor blue(0, 0, 255);
    const auto fallback =
        SymbolIconMapping::renderedImage(SymbolIconMapping::fallbackSymbolName, blue, {32, 32});
    const auto unknown = SymbolIconMapping::renderedImage(u"no.such.symbol", blue, {32, 32});
    ASSERT_TRUE(fallback && unknown);
    EXPECT_EQ(*unknown, *fallback);
    // Trimmed before the lookup.
    const auto heart = SymbolIconMapping::renderedImage(u" heart.fill\n", blue, {32, 32});
    ASSERT_TRUE(heart);
    // A failed lookup would also return an image, so only the difference from the fallback proves
    // that the trimmed name was found.
    EXPECT_NE(*heart, *fallback);
}

TEST(SymbolIconMapping, TintsWithOneAlphaAndKeepsTheAspectInWideSizes)
{
    // Overlapping strokes of a translucent colour must not add up.
    const QColor translucent(255, 0, 0, 128);
    const auto image = SymbolIconMapping::renderedImage(u"arrow.right", translucent, {64, 32});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(64, 32));
    int maxAlpha = 0;
    // Start values outside the image, so the first visible pixel replaces both. A blank image
    // would pass both column checks, but its maxAlpha of 0 fails first.
    int leftmost = image->width();
    int rightmost = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const int alpha = qAlpha(image->pixel(x, y));
            maxAlpha = std::max(maxAlpha, alpha);
            if (alpha > 0) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    // Two strokes blended over each other at alpha 128 would reach about 192.
    EXPECT_NEAR(maxAlpha, 128, 1);
    // Square icon centred in 64 × 32: it stays inside the middle 32 columns.
    EXPECT_GE(leftmost, 16);
    // The 32-pixel icon starts at (64 - 32) / 2 = 16 and ends at 16 + 32 - 1 = 47.
    EXPECT_LE(rightmost, 47);
}
