/*
 * Checks slide text by drawing small blocks into images and measuring where coloured pixels land,
 * and by calling the layout, wrapping and colour helpers directly. Most drawing tests start from
 * one red block, change a single property and compare pixel bounds with the block's frame scaled
 * to the canvas. The last test draws a run of frames through one shared layout cache, so its
 * frames depend on their order.
 */
#include "rendering/SlideTextDrawing.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "rendering/AttributedTextLayout.h"
#include "rendering/RichTextAttributedStringBuilder.h"

namespace {

using namespace RenderTestSupport;

// The frame is far flatter than a line of text, so ink below its bottom edge shows that the height
// does not clip.
TextBlock redBlock(const QString& text)
{
    TextBlock block;
    block.text = text;
    block.frame = UnitRect{0.1, 0.5, 0.8, 0.01};
    block.style.fontName = QStringLiteral("DejaVu Sans");
    block.style.fontSize = 40;
    block.style.fontWeight = 900;
    block.style.colorHex = QStringLiteral("#FF0000");
    return block;
}

// The canvas is 200 pixels square, so unit coordinates scale by 200: the frame of `redBlock`
// starts at x 20, y 100 and ends at x 180.
QImage drawn(const TextBlock& block)
{
    return render(QSize(200, 200), [&](QPainter& p) {
        SlideTextDrawing::drawFreeTextBlock(p, block, QSizeF(200, 200), 1080);
    });
}

TEST(SlideTextDrawing, TopAlignsAtTheFrameAndGrowsDownwards)
{
    // Two lines although the stored frame is 2 units high.
    const QRect red = boundsWhere(drawn(redBlock(QStringLiteral("MMMMM MMMMM"))), isReddish);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_GE(red.top(), 100);
    EXPECT_LE(red.top(), 120); // the line-height space sits above the capitals
    EXPECT_GT(red.bottom(), 150);
    EXPECT_GE(red.left(), 20);
    EXPECT_LE(red.right(), 180);
}

TEST(SlideTextDrawing, OpacityIsClampedIntoTheTextColour)
{
    TextBlock block = redBlock(QStringLiteral("MMM"));
    block.opacity = 1.7;
    // An opacity above 1 must still give fully opaque pixels, and one below 0 must leave nothing
    // visible.
    EXPECT_FALSE(boundsWhere(drawn(block), [](QRgb p) { return qAlpha(p) == 255; }).isEmpty());
    block.opacity = -0.2;
    EXPECT_TRUE(boundsWhere(drawn(block), isVisible).isEmpty());
}

TEST(SlideTextDrawing, PositiveRotationTurnsCounterClockwise)
{
    // Red on the left, blue on the right: a quarter turn counter-clockwise puts red below.
    RichTextRunStyle blue;
    blue.colorHex = QStringLiteral("#0000FF");
    // The run covers the last three of the six letters; the first three keep the red of the base
    // style.
    RichTextBlock block{.text = QStringLiteral("MMMMMM"),
                        .runs = {RichTextRun{{3, 3}, blue}},
                        .baseStyle = redBlock({}).style,
                        .frame = UnitRect{0.1, 0.4, 0.8, 0.1},
                        .rotationDegrees = 90};
    const QImage image = render(QSize(200, 200), [&](QPainter& p) {
        SlideTextDrawing::drawRichTextBlock(p, block.normalized(), QSizeF(200, 200), 1080);
    });
    const QRect red = boundsWhere(image, isReddish);
    const QRect blueBounds = boundsWhere(image, isBluish);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blueBounds.isEmpty());
    EXPECT_GT(red.height(), red.width());
    // Image y grows downwards, so the larger centre is the lower one. The height check above would
    // pass for a turn either way; this one fixes the direction.
    EXPECT_GT(red.center().y(), blueBounds.center().y());
}

TEST(SlideTextDrawing, LineHeightHasAFloor)
{
    TextStyle style = redBlock({}).style;
    TextBlock block{.text = QStringLiteral("A\nB\nC"), .style = style};
    const auto heightAt = [&](double lineHeight) {
        block.style.lineHeight = lineHeight;
        return AttributedTextLayout(
                   RichTextAttributedStringBuilder::attributedString(block, 1080, true), 500)
            .height();
    };
    // Equal heights mean 0.3 is raised to at least what 0.6 gives. The doubling from 0.6 to 1.2
    // then shows that 0.6 itself is not raised, which puts the floor at 0.6.
    EXPECT_DOUBLE_EQ(heightAt(0.3), heightAt(0.6));
    EXPECT_NEAR(heightAt(1.2), 2 * heightAt(0.6), 1e-6);
}

TEST(SlideTextDrawing, WrapsWordsGreedilyWithAnEllipsis)
{
    const QFont mono =
        TextFonts::font(QStringLiteral("DejaVu Sans Mono"), 20, TextFontWeight::regular);
    // 2835 dots per metre is about 72 per inch, and the metrics are taken for this device so that
    // the measured width does not depend on the screen's resolution.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const double threeWords = QFontMetricsF(mono, &device).horizontalAdvance("aaa bbb ccc");
    const QString words = QStringLiteral("aaa bbb ccc ddd eee fff ggg hhh iii jjj");

    // A line exactly as wide as the limit still fits. The last permitted line is cut inside a word
    // to make room for the ellipsis.
    EXPECT_EQ(SlideTextDrawing::wrappedLines(words, mono, threeWords, 2),
              (QStringList{"aaa bbb ccc", QStringLiteral("ddd eee f\u2026")}));
    // Ten words at three to a line need four lines, so a limit of nine cuts nothing.
    EXPECT_EQ(SlideTextDrawing::wrappedLines(words, mono, threeWords, 9).size(), 4);
    EXPECT_EQ(SlideTextDrawing::wrappedLines("  \n\t ", mono, 100, 3), QStringList());
    EXPECT_EQ(SlideTextDrawing::wrappedLines(words, mono, 100, 0), QStringList());
    // A word wider than the limit stays whole on a line of its own.
    EXPECT_EQ(SlideTextDrawing::wrappedLines("a verylongword b", mono, 30, 5),
              (QStringList{"a", "verylongword", "b"}));
}

TEST(SlideTextDrawing, LegacyColourFallsBackTwice)
{
    EXPECT_EQ(SlideTextDrawing::legacyTextColor("#102030", "#FFFFFF").rgb(), qRgb(16, 32, 48));
    // An unreadable first colour gives way to the second, and white is used when both are
    // unreadable.
    EXPECT_EQ(SlideTextDrawing::legacyTextColor("bad", "#111827").rgb(), qRgb(17, 24, 39));
    EXPECT_EQ(SlideTextDrawing::legacyTextColor("bad", "worse").rgb(), qRgb(255, 255, 255));
}

} // namespace

TEST(SlideTextDrawing, LayoutCacheDrawsAsUncachedAndKeepsOnlyTheLastFrame)
{
    // Frames of a slide with two blocks; each row is one frame and the layouts it keeps.
    struct Frame
    {
        QString first;
        QString second;
        int layouts;
    };
    // The third frame replaces one text, so the old layout must go or the count would be 3. In the
    // fourth both blocks have the same text and style and share one layout despite their different
    // positions.
    const QList<Frame> frames = {{QStringLiteral("MMM"), QStringLiteral("WW"), 2},
                                 {QStringLiteral("MMM"), QStringLiteral("WW"), 2},
                                 {QStringLiteral("MMMMMMM MMM"), QStringLiteral("WW"), 2},
                                 {QStringLiteral("WW"), QStringLiteral("WW"), 1}};
    SlideTextDrawing::TextLayoutCache cache;
    for (const Frame& frame : frames) {
        TextBlock lower = redBlock(frame.second);
        lower.frame.y = 0.1;
        // Both renders use the same drawing code, so any difference between the images comes from
        // the cache.
        const auto draw = [&](QPainter& p) {
            SlideTextDrawing::drawFreeTextBlock(p, redBlock(frame.first), QSizeF(200, 200), 1080);
            SlideTextDrawing::drawFreeTextBlock(p, lower, QSizeF(200, 200), 1080);
        };
        const QImage uncached = render(QSize(200, 200), draw);
        const QImage cached = render(QSize(200, 200), [&](QPainter& p) {
            const SlideTextDrawing::ScopedTextLayoutCache scope(cache);
            draw(p);
        });
        EXPECT_EQ(cached, uncached) << frame.first.toStdString();
        // The count is read after the scope has ended, when layouts this frame did not use must be
        // gone.
        EXPECT_EQ(cache.layoutCount(), frame.layouts) << frame.first.toStdString();
    }
    cache.clear();
    EXPECT_EQ(cache.layoutCount(), 0);
}
