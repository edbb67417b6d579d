/*
 * Checks how text blocks are measured for the preview and how the results are cached. Text, style,
 * width and reference width are turned into a string key, and blocks with equal keys share one
 * layout. The cache is shared by the whole process, so tests that count its entries clear it
 * first. Later tests cover the measuring itself, from empty to very wide text, and the canvas
 * measurer that turns frames in fractions into points.
 */
#include "canvas/TextBlockPreviewTypography.h"

#include <cmath>
#include <gtest/gtest.h>

#include "canvas/CanvasTextMeasurer.h"
#include "rendering/RichTextAttributedStringBuilder.h"

namespace {

namespace Typo = TextBlockPreviewTypography;

TextBlock block(const QString& text, double lineHeight = 1.2)
{
    TextBlock b;
    b.id = QStringLiteral("t1");
    b.text = text;
    b.style.fontSize = 60;
    b.style.lineHeight = lineHeight;
    b.frame = {0.1, 0.1, 0.5, 0.1};
    return b;
}

QStringList fields(const QString& key)
{
    // Works for text without a bar in it; a bar inside the text would shift the indices.
    return key.split(u'|');
}

} // namespace

TEST(TextBlockPreviewTypography, KeyHoldsTheLayoutFieldsInOrder)
{
    TextBlock b = block(QStringLiteral("Hi"));
    b.style.fontName = QStringLiteral("Inter");
    b.style.fontWeight = 600;
    b.style.letterSpacing = -0.5;
    b.style.colorHex = QStringLiteral("#FF0000");
    b.style.alignment = TextAlignment::center;
    // Free text carries its length in front and numbers are stored as rounded hundredths: 540.004
    // becomes 54000, a line height of 1.2 becomes 120 and a spacing of −0.5 becomes −50.
    EXPECT_EQ(Typo::layoutCacheKey(b, 540.004, 1080),
              QStringLiteral("2:Hi|5:Inter|54000|108000|6000|60000|120|-50|7:#FF0000|center"));
    // 53999.6 rounds to 54000 as well, so widths that differ by tiny layout noise share an entry.
    EXPECT_EQ(fields(Typo::layoutCacheKey(b, 539.996, 1080)).at(2), QStringLiteral("54000"));
    // Halves go away from zero.
    EXPECT_EQ(Typo::keyNumber(0.005), QStringLiteral("1"));
    EXPECT_EQ(Typo::keyNumber(-0.005), QStringLiteral("-1"));
}

TEST(TextBlockPreviewTypography, KeysOfOutsideNumbersAreFixedTokensOrSaturate)
{
    EXPECT_EQ(Typo::keyNumber(std::nan("")), QStringLiteral("nan"));
    EXPECT_EQ(Typo::keyNumber(INFINITY), QStringLiteral("inf"));
    EXPECT_EQ(Typo::keyNumber(-INFINITY), QStringLiteral("-inf"));
    // A hundred times this is far beyond 64 bits, so the key holds the nearest limit; converting
    // such a double to an integer directly is undefined in C++.
    EXPECT_EQ(Typo::keyNumber(1e300), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(Typo::keyNumber(-1e300), QStringLiteral("-9223372036854775808"));
}

TEST(TextBlockPreviewTypography, FreeTextCannotForgeAnotherKey)
{
    // Without lengths in front these two would both read "a|b|c|...".
    TextBlock first = block(QStringLiteral("a|b"));
    first.style.fontName = QStringLiteral("c");
    TextBlock second = block(QStringLiteral("a"));
    second.style.fontName = QStringLiteral("b|c");
    // With lengths the keys start "3:a|b|1:c" and "1:a|3:b|c", so the bars inside the text no
    // longer matter.
    EXPECT_NE(Typo::layoutCacheKey(first, 500, 1080), Typo::layoutCacheKey(second, 500, 1080));

    RichTextBlock rich;
    rich.text = QStringLiteral("abc");
    rich.runs = {{{0, 1}, {.colorHex = QStringLiteral("#1,2")}}};
    RichTextBlock forged = rich;
    forged.runs = {{{0, 1}, {.colorHex = QStringLiteral("#1")}}};
    EXPECT_NE(Typo::runsCacheKey(rich.runs), Typo::runsCacheKey(forged.runs));
}

TEST(TextBlockPreviewTypography, RichTextKeyEndsWithItsRuns)
{
    RichTextBlock rich;
    rich.text = QStringLiteral("Hello");
    // The runs are the last field, so without runs the key stops right after a separator.
    EXPECT_TRUE(Typo::layoutCacheKey(rich, 500, 1080).endsWith(u'|'));

    rich.runs = {{{0, 2}, {.fontSize = 30, .isItalic = true}},
                 {{3, 2}, {.fontName = QStringLiteral("Inter"), .isUnderlined = false}}};
    // A run is its start and length, then its style fields. An unset field leaves its place empty,
    // which keeps an explicit false apart from "not set". Semicolons separate the runs.
    EXPECT_EQ(Typo::runsCacheKey(rich.runs),
              QStringLiteral("0:2,,3000,,true,,,;3:2,5:Inter,,,,false,,"));
}

TEST(TextBlockPreviewTypography, BlocksDifferingOnlyInPlacementShareOneEntry)
{
    Typo::clearLayoutCache();
    TextBlock a = block(QStringLiteral("Shared words"));
    TextBlock b = a;
    // Id, position, turn, opacity and visibility do not affect the line layout and must stay out
    // of the key; the frame's width reaches it through the width argument.
    b.id = QStringLiteral("other");
    b.frame.x = 0.3;
    b.frame.y = 0.7;
    b.rotationDegrees = 25;
    b.opacity = 0.2;
    b.isVisible = false;
    EXPECT_EQ(Typo::layout(a, 540, 1080), Typo::layout(b, 540, 1080));
    EXPECT_EQ(Typo::layoutCacheCount(), 1);

    RichTextBlock rich;
    rich.text = a.text;
    rich.runs = {{{0, 6}, {.colorHex = QStringLiteral("#FF0000")}}};
    Typo::layout(rich, 540, 1080);
    rich.runs.first().style.colorHex = QStringLiteral("#00FF00");
    Typo::layout(rich, 540, 1080);
    // The plain block's entry plus one for each run colour: colour is part of the key, and the
    // rich block does not share the plain block's entry despite the equal text.
    EXPECT_EQ(Typo::layoutCacheCount(), 3);
}

TEST(TextBlockPreviewTypography, CacheKeepsTheMostRecent512Layouts)
{
    Typo::clearLayoutCache();
    const TextBlock a = block(QStringLiteral("x"));
    // Widths 100 to 612 give 513 different keys, one more than the cache may hold.
    for (int i = 0; i < 513; ++i)
        Typo::layout(a, 100 + i, 1080);
    EXPECT_EQ(Typo::layoutCacheCount(), Typo::kLayoutCacheLimit);
}

TEST(TextBlockPreviewTypography, VisualBoundsFollowLineHeight)
{
    Typo::clearLayoutCache();
    const Typo::Layout loose = Typo::layout(block(QStringLiteral("Hello"), 1.2), 540, 1080);
    EXPECT_GE(loose.lineFragmentSize.width(), 1);
    EXPECT_EQ(loose.lineFragmentSize.height(), std::ceil(loose.lineFragmentSize.height()));
    // At a comfortable line height the line box itself is taken as the visual bounds, starting at
    // the origin.
    EXPECT_EQ(loose.visualBounds, QRectF(QPointF(0, 0), loose.lineFragmentSize));

    // Tight lines push accented capitals above the first line box: the ink path.
    const Typo::Layout tight = Typo::layout(block(QStringLiteral("ÅÉÎ Hello"), 0.7), 540, 1080);
    // Ink above the first line box has a negative y; it is rounded down to a whole point so that
    // the bounds do not cut the accents. The horizontal extent still comes from the line box.
    EXPECT_LT(tight.visualBounds.y(), 0);
    EXPECT_EQ(tight.visualBounds.x(), 0);
    EXPECT_EQ(tight.visualBounds.width(), tight.lineFragmentSize.width());
    EXPECT_EQ(tight.visualBounds.y(), std::floor(tight.visualBounds.y()));
}

TEST(TextBlockPreviewTypography, EmptyAndTinyTextMeasurement)
{
    const AttributedString empty;
    // With no ink to find the scan returns nothing, and the glyph bounds fall back to the given
    // line box.
    EXPECT_FALSE(Typo::inkVerticalBounds(empty, 100, 1));
    EXPECT_EQ(Typo::glyphVerticalBounds(empty, QSizeF(1, 1), 100), QRectF(0, 0, 1, 1));
    // The width is rounded up from 99.2, and the height is kept at 1 so that an empty block still
    // has an area.
    EXPECT_EQ(Typo::textKitLineFragmentSize(empty, 99.2), QSizeF(100, 1));

    TextBlock small = block(QStringLiteral("tiny"));
    small.style.fontSize = 2; // scaled and floored at 8 points
    const AttributedString string =
        RichTextAttributedStringBuilder::attributedString(small, 1080, false);
    EXPECT_DOUBLE_EQ(Typo::maxFontSize(string), 8);
    const QSizeF size = Typo::textKitLineFragmentSize(string, 300);
    EXPECT_GE(size.height(), 1);
    EXPECT_LE(size.width(), 300);
}

TEST(TextBlockPreviewTypography, InkScanOfAHugeTextStaysBounded)
{
    TextBlock huge = block(QStringLiteral("Wide"));
    huge.style.fontSize = 300;
    const AttributedString string =
        RichTextAttributedStringBuilder::attributedString(huge, 1080, false);
    // Past 16,384 points the 0.25 floor would exceed 4,096 pixels; the scan scales down further
    // and still finds the letters.
    const std::optional<QRectF> ink = Typo::inkVerticalBounds(string, 20000, 400);
    ASSERT_TRUE(ink);
    // The range is wide because the exact letter height depends on the font in use.
    EXPECT_GT(ink->height(), 100);
    EXPECT_LT(ink->height(), 800);
    // A width of ten million points (2.5 million pixels at the floor) neither exhausts memory nor
    // gives a number that is not finite.
    if (const std::optional<QRectF> far = Typo::inkVerticalBounds(string, 1.0e7, 400)) {
        // Finding no ink is accepted here: at such a reduction, 300-point letters may be smaller
        // than a pixel.
        EXPECT_TRUE(std::isfinite(far->y()) && std::isfinite(far->height()));
    }
}

TEST(CanvasTextMeasurer, MeasuresAtTheFrameWidthWithOnePanelsFontScale)
{
    const CanvasTextMeasurer measurer;
    const QSizeF canvas(1080, 1350);
    TextBlock b;
    b.text = QStringLiteral("Three words here");
    b.frame = {0.1, 0.1, 0.8, 0.1};
    Slide single;
    const double wide = measurer.textHeight(b, single, canvas);
    EXPECT_GT(wide, 0);
    EXPECT_EQ(wide, std::ceil(wide));

    TextBlock narrow = b;
    narrow.frame.width = 0.05; // every word on its own line
    // The frame is 0.05 × 1080 = 54 points wide, so three words need three lines against the one
    // of the wide frame.
    EXPECT_GT(measurer.textHeight(narrow, single, canvas), 2 * wide);

    // A slide spanning three panels scales its fonts to one panel of the canvas.
    Slide split;
    split.layout = SlideLayout::splitFocus;
    split.span = 3;
    // 1080 / 3 = 360. The frame is as wide as before, so smaller fonts alone lower the text below.
    EXPECT_DOUBLE_EQ(measurer.fontReferenceWidth(split, canvas), 360);
    EXPECT_LT(measurer.textHeight(b, split, canvas), wide);

    // The visible box sits at the frame's top and is as tall as the text, not the frame.
    b.frame.height = 0.9;
    // Changing the frame's height leaves the text height alone: the frame is now 0.9 × 1350 = 1215
    // high, yet the box keeps the height measured at first.
    const QRectF box = measurer.visibleBox(b, single, canvas);
    EXPECT_DOUBLE_EQ(box.x(), 108);
    EXPECT_DOUBLE_EQ(box.y(), 135);
    EXPECT_DOUBLE_EQ(box.width(), 864);
    EXPECT_DOUBLE_EQ(box.height(), wide);
}
