/*
 * Checks how an emoji becomes a trimmed icon: the size of the scratch picture, the bounds of its
 * visible pixels, the fitting of those bounds into the requested size, and the finished drawing.
 * The first three are tested with numbers and painted blocks, so their results do not depend on a
 * font. The finished drawings are then measured with the same alpha bounds. The tests that need
 * whole sequences from the colour font skip themselves when it is not installed.
 */
#include "rendering/EmojiIconRenderer.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include "icons/EmojiLibraryCatalog.h"
#include "rendering/EmojiTextRuns.h"

namespace {

// An empty block paints nothing, which gives a fully transparent picture.
QImage imageWithBlock(QSize size, QRect block, int alpha = 255)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(block, QColor(0, 128, 0, alpha));
    return image;
}

} // namespace

TEST(EmojiIconRenderer, ScratchSideIsTwiceTheLargerSideWithinBounds)
{
    // Twice the larger side, held between 128 and 2048: 10 gives 20 and is raised to 128, 1500
    // gives 3000 and is cut to 2048, and 200 by 320 follows the 320 to 640.
    EXPECT_EQ(EmojiIconRenderer::scratchSide(10, 10), 128);
    EXPECT_EQ(EmojiIconRenderer::scratchSide(300, 300), 600);
    EXPECT_EQ(EmojiIconRenderer::scratchSide(1500, 800), 2048);
    EXPECT_EQ(EmojiIconRenderer::scratchSide(200, 320), 640);
}

TEST(EmojiIconRenderer, AlphaBoundsIgnoreNearlyTransparentPixels)
{
    QImage image = imageWithBlock({40, 30}, QRect(5, 7, 10, 3));
    image.setPixel(30, 20, qRgba(0, 0, 0, 8)); // faint: not visible
    EXPECT_EQ(EmojiIconRenderer::alphaBounds(image), QRect(5, 7, 10, 3));
    // Alpha 9 is the first level that counts. The colour channels are 9 as well because
    // premultiplied values may not exceed alpha. The bounds now run from (5, 7) to (30, 20)
    // inclusive, which is 26 by 14.
    image.setPixel(30, 20, qRgba(9, 9, 9, 9));
    EXPECT_EQ(EmojiIconRenderer::alphaBounds(image), QRect(5, 7, 26, 14));
    // With no visible pixel there is no rectangle at all, rather than an empty one.
    EXPECT_FALSE(EmojiIconRenderer::alphaBounds(imageWithBlock({8, 8}, QRect())));
}

TEST(EmojiIconRenderer, FitsTheVisiblePartWithASixPercentMargin)
{
    struct Case
    {
        const char* name;
        QRect visible; // in a 200 × 200 source, fully opaque
        QSize size;
        QRect expected; // the covered pixels of the result
    };
    // Six percent on each side of 100 leaves 88. A visible part of 100 by 50 is scaled by 0.88 to
    // 88 by 44 and centred, so its top is (100 - 44) / 2 = 28. At size 10 the margin of 0.6 shows
    // as one whole pixel on each side.
    const Case cases[] = {
        {"square into 100", {50, 50, 50, 50}, {100, 100}, {6, 6, 88, 88}},
        {"square into 10", {50, 50, 50, 50}, {10, 10}, {1, 1, 8, 8}},
        {"wide glyph fills the width", {0, 50, 100, 50}, {100, 100}, {6, 28, 88, 44}},
        {"tall glyph fills the height", {50, 0, 50, 100}, {100, 100}, {28, 6, 44, 88}},
        {"small glyph is scaled up", {0, 0, 10, 10}, {50, 50}, {3, 3, 44, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = imageWithBlock({200, 200}, c.visible);
        const auto fitted =
            EmojiIconRenderer::fittedImage(source, c.visible, c.size.width(), c.size.height());
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->size(), c.size);
        EXPECT_EQ(EmojiIconRenderer::alphaBounds(*fitted), c.expected);
    }
}

TEST(EmojiIconRenderer, DrawsTrimmedEmojiAndNothingForBlanks)
{
    const auto face = EmojiIconRenderer::renderedImage(u"😀", {100, 100});
    ASSERT_TRUE(face);
    EXPECT_EQ(face->size(), QSize(100, 100));
    const auto bounds = EmojiIconRenderer::alphaBounds(*face);
    ASSERT_TRUE(bounds);
    // Within the margin, and touching it along at least one axis.
    EXPECT_GE(bounds->left(), 5);
    // The margin at size 100 is 6, so the drawing should cover pixels 6 to 93; the limits 5 and 94
    // allow one pixel of soft edge.
    EXPECT_GE(bounds->top(), 5);
    EXPECT_LE(bounds->right(), 94);
    EXPECT_LE(bounds->bottom(), 94);
    EXPECT_TRUE(bounds->width() >= 86 || bounds->height() >= 86);
    // Colour emoji keep their own colours.
    const QColor centre = face->pixelColor(bounds->center());
    // The face is yellow, so red exceeds blue; a glyph filled with a single neutral colour would
    // have them equal.
    EXPECT_GT(centre.red(), centre.blue());

    // Surrounding white space must not affect size or position, so the pictures match exactly.
    // Text of nothing but white space gives no picture.
    const auto padded = EmojiIconRenderer::renderedImage(u" \n😀\t", {100, 100});
    ASSERT_TRUE(padded);
    EXPECT_EQ(*padded, *face);
    EXPECT_FALSE(EmojiIconRenderer::renderedImage(u"  \n", {100, 100}));
    // Fractional sizes round up, 10.2 to 11, and a side of 0 becomes 1.
    EXPECT_EQ(EmojiIconRenderer::renderedImage(u"😀", {10.2, 0})->size(), QSize(11, 1));
}

TEST(EmojiIconRenderer, DrawsEveryOfferedEmojiAsOneGlyphOfTheColourFont)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    const QList<EmojiLibraryEntry>& entries = EmojiLibraryCatalog::offeredEntries();
    // Guards against a catalogue that failed to load, with which the loop below would pass without
    // checking anything.
    ASSERT_GT(entries.size(), 3000);
    int split = 0;
    for (const EmojiLibraryEntry& entry : entries) {
        const AttributedTextLayout layout =
            EmojiIconRenderer::emojiLayout(entry.symbolName, 0.82 * 128);
        QList<QGlyphRun> drawn;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // Runs without glyphs draw nothing and would spoil the count of one.
            if (!run.glyphIndexes().isEmpty())
                drawn.append(run);
        }
        // The count is tested first, so first() is not called on an empty list. The family check
        // catches a single glyph supplied by some other font.
        const bool whole = drawn.size() == 1 && drawn.first().glyphIndexes().size() == 1 &&
                           drawn.first().rawFont().familyName() == EmojiTextRuns::emojiFamily();
        // The counter rises for each emoji that is not whole, but only the first ten are reported
        // by name; the total is checked after the loop.
        if (!whole && ++split <= 10)
            ADD_FAILURE() << entry.title.toStdString() << " is drawn in " << drawn.size()
                          << " runs";
    }
    EXPECT_EQ(split, 0);
}

TEST(EmojiIconRenderer, ASequenceWithSelectorsInsideIsDrawnAsOnePicture)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    // In pieces, each part is a smaller picture beside another: the trimmed drawing is then
    // wider than tall, and fitted into a square it no longer fills the height.
    const char* sequences[] = {
        "#\uFE0F\u20E3",
        "\U0001F3F3\uFE0F\u200D\U0001F308",
        "\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468",
        "\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F",
    };
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        const auto image =
            EmojiIconRenderer::renderedImage(QString::fromUtf8(sequence), {100, 100});
        ASSERT_TRUE(image);
        const auto bounds = EmojiIconRenderer::alphaBounds(*image);
        ASSERT_TRUE(bounds);
        // Two square parts side by side would be fitted to 88 wide and only 44 high, well below
        // 70.
        EXPECT_GE(bounds->height(), 70);
    }
}
