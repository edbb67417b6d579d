#include "rendering/CanvasTextMeasurer.h"

#include <gtest/gtest.h>

TEST(CanvasTextMeasurer, MeasuresAtTheFrameWidthWithOnePanelsFontScale)
{
    const CanvasTextMeasurer measurer;
    const QSizeF canvas(1080, 1350);
    TextBlock block;
    block.text = QStringLiteral("Three words here");
    block.frame = {0.1, 0.1, 0.8, 0.1};
    Slide single;
    const double wide = measurer.textHeight(block, single, canvas);
    EXPECT_GT(wide, 0);

    TextBlock narrow = block;
    narrow.frame.width = 0.05; // every word on its own line
    EXPECT_GT(measurer.textHeight(narrow, single, canvas), 2 * wide);

    // A slide spanning three panels scales its fonts to one panel of the canvas.
    Slide split;
    split.layout = SlideLayout::splitFocus;
    split.span = 3;
    EXPECT_DOUBLE_EQ(measurer.fontReferenceWidth(split, canvas), 360);
    EXPECT_LT(measurer.textHeight(block, split, canvas), wide);

    RichTextBlock rich;
    rich.text = block.text;
    rich.frame = block.frame;
    EXPECT_GT(measurer.textHeight(rich, single, canvas), 0);
}
