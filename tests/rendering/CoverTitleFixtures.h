#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>
#include <gtest/gtest.h>

#include "model/Slide.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/SlideTextDrawing.h"
#include "tests/rendering/RenderTestSupport.h"

// A cover title at 1080 × 1350 beside the text block set where the cover puts it, in its font,
// size and colour, each drawn white on black.
namespace CoverTitleFixtures {

struct Drawn
{
    QImage title;
    QImage textBlock;
};

inline Drawn coverTitleBesideTextBlock(const QString& text)
{
    using RenderTestSupport::render;
    const double m = 1080 * 0.14;
    Slide slide;
    slide.layout = SlideLayout::cover;
    slide.title = text;
    const double top = LayoutTextDrawing::layoutTextFrames(slide, 1080, 1080, 1350).title.top();
    Drawn drawn;
    drawn.title = render(
        QSize(1080, 1350),
        [&](QPainter& painter) {
            LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, 1080, 1080, 1350);
        },
        Qt::black);

    TextBlock block;
    block.text = text;
    block.frame = UnitRect{m / 1080, top / 1350, (1080 - 2 * m) / 1080, 0.1};
    block.style.fontSize = 0.072 * 1080;
    block.style.fontWeight = 700;
    block.style.lineHeight = 1;
    block.style.letterSpacing = 0;
    block.style.alignment = TextAlignment::leading;
    block.style.colorHex = QStringLiteral("#FFFFFF");
    drawn.textBlock = render(
        QSize(1080, 1350),
        [&](QPainter& painter) {
            SlideTextDrawing::drawFreeTextBlock(painter, block, QSizeF(1080, 1350), 1080);
        },
        Qt::black);
    return drawn;
}

// The title's ink covers the text block's to a pixel, and its pixels hardly differ.
inline void expectTheSameText(const Drawn& drawn)
{
    using RenderTestSupport::boundsWhere;
    const auto inked = [](QRgb p) { return qGray(p) > 40; };
    const QRect ink = boundsWhere(drawn.textBlock, inked);
    ASSERT_FALSE(ink.isEmpty());
    const QRect titleInk = boundsWhere(drawn.title, inked);
    EXPECT_NEAR(titleInk.left(), ink.left(), 1);
    EXPECT_NEAR(titleInk.right(), ink.right(), 1);
    EXPECT_NEAR(titleInk.top(), ink.top(), 1);
    EXPECT_NEAR(titleInk.bottom(), ink.bottom(), 1);
    qint64 difference = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            difference +=
                std::abs(qGray(drawn.title.pixel(x, y)) - qGray(drawn.textBlock.pixel(x, y)));
    EXPECT_LT(double(difference) / (ink.width() * ink.height()), 1.0);
}

} // namespace CoverTitleFixtures
