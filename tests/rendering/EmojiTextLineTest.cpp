/*
 * Checks single lines of text mixed with emoji by the area they cover. Each line is drawn through
 * EmojiTextLine into a small picture, and the bounds of its clearly visible pixels are compared
 * with those of one plain emoji or with the edges of the text rectangle.
 */
#include "rendering/EmojiTextLine.h"

#include <QFont>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "rendering/EmojiTextRuns.h"

using namespace RenderTestSupport;

namespace {

QRect inkOf(const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    const QImage image = render(QSize(300, 60), [&](QPainter& painter) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(Qt::black);
        EmojiTextLine::draw(painter, QRectF(10, 5, 280, 50), flags, text);
    });
    // The threshold leaves out faint antialiased edges, so the bounds follow the solid part of the
    // glyphs.
    return boundsWhere(image, [](QRgb p) { return qAlpha(p) > 100; });
}

} // namespace

TEST(EmojiTextLine, DrawsEachSequenceAsOnePicture)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    // In pieces a sequence is two or more pictures wide; whole it ends within one emoji's
    // width.
    const QRect single = inkOf(QStringLiteral("\U0001F600"));
    // Without any ink the comparisons below would have no meaningful reference.
    ASSERT_FALSE(single.isEmpty());
    const char* sequences[] = {
        "#\uFE0F\u20E3",
        "\U0001F3F3\uFE0F\u200D\U0001F308",
        "\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468",
        "\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F",
    };
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        const QRect ink = inkOf(QString::fromUtf8(sequence));
        EXPECT_GE(ink.left(), single.left() - 3);
        EXPECT_LE(ink.right(), single.right() + 3);
    }
}

TEST(EmojiTextLine, PlacesTextByItsAlignment)
{
    const QRect left = inkOf(QStringLiteral("Name"), Qt::AlignLeft | Qt::AlignTop);
    const QRect right = inkOf(QStringLiteral("Name \U0001F600"), Qt::AlignRight | Qt::AlignBottom);
    const QRect centred = inkOf(QStringLiteral("Name \U0001F600"), Qt::AlignCenter);
    // The rectangle spans x 10 to 290 and y 5 to 55. Its last pixel column is 10 + 280 - 1 = 289
    // and its middle is 150; the tolerance of 3 covers the glyphs' side bearings.
    EXPECT_NEAR(left.left(), 10, 3);
    EXPECT_LT(left.top(), 15);
    EXPECT_NEAR(right.right(), 289, 3);
    EXPECT_GT(right.bottom(), 45);
    EXPECT_NEAR((centred.left() + centred.right()) / 2.0, 150, 3);
}
