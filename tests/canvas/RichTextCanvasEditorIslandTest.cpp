#include "canvas/RichTextCanvasEditorIsland.h"

#include <gtest/gtest.h>

namespace I = RichTextCanvasEditorIsland;

namespace {

const QString kId = QStringLiteral("r");

Slide slideWithBlock(UnitRect frame, double rotation = 0)
{
    Slide slide;
    slide.id = QStringLiteral("s1");
    RichTextBlock block;
    block.id = kId;
    block.text = QStringLiteral("Hello");
    block.frame = frame;
    block.rotationDegrees = rotation;
    slide.richTextBlocks = {block};
    return slide;
}

// The text needs as many points as it is told, whatever the width.
I::TextHeightMeasure needs(double height, double* referenceWidth = nullptr)
{
    // Captures by value, so the function may outlive this call, but a non-null pointer must still
    // be valid when the measurement runs.
    return [=](const RichTextBlock&, double, double reference) {
        if (referenceWidth)
            *referenceWidth = reference;
        return height;
    };
}

std::optional<RichTextEditorIslandLayout>
layoutOf(const Slide& slide, QSizeF canvas, double textHeight = 10,
         StoryboardPreviewMode mode = StoryboardPreviewMode::edit)
{
    return I::islandLayout(kId, mode, slide, Project(), 1, canvas, needs(textHeight));
}

} // namespace

TEST(RichTextCanvasEditorIsland, LaysTheTextOverTheBlockAndTheToolbarAboveIt)
{
    const Slide slide = slideWithBlock({0.1, 0.5, 0.5, 0.1});
    // With no border inset, fractions map straight onto the canvas: 0.1 × 400 = 40 and 0.5 × 500 =
    // 250.
    ASSERT_EQ(PreviewBorderInForce::make(slide, Project(), {400, 500}).contentRect,
              QRectF(0, 0, 400, 500));
    const auto layout = layoutOf(slide, {400, 500});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->target.rect, QRectF(40, 250, 200, 50));
    // The 586-point toolbar plus 8 points on each side is 602 wide; centred on x = 200 it starts
    // at −101, which moves the text to 40 + 101 = 141.
    EXPECT_EQ(layout->islandRect, QRectF(-101, 0, 602, 500));
    EXPECT_EQ(layout->textRect, QRectF(141, 250, 200, 50));
    // The text top less the toolbar's height and a gap: 250 − 40 − 8 = 202.
    EXPECT_EQ(layout->toolbarRect.top(), 202);
    // Frames count y upward from the island's bottom: 500 − 250 − 50 = 200 here, 500 − 202 − 40 =
    // 258 for the toolbar.
    EXPECT_EQ(layout->textFrame, QRectF(141, 200, 200, 50));
    EXPECT_EQ(layout->toolbarFrame, QRectF(8, 258, 586, 40));

    // Near the top edge the toolbar stays 8 points down, over the first line.
    EXPECT_EQ(layoutOf(slideWithBlock({0.1, 0.02, 0.5, 0.1}), {400, 500})->toolbarRect.top(), 8);
    // A wide canvas: no overhang, the toolbar centred.
    const auto wide = layoutOf(slide, {800, 500});
    EXPECT_EQ(wide->islandRect, QRectF(0, 0, 800, 500));
    EXPECT_EQ(wide->toolbarRect.left(), 107);
}

TEST(RichTextCanvasEditorIsland, TargetGrowsWithItsTextAndIsCutToTheCanvas)
{
    const Slide slide = slideWithBlock({0.1, 0.5, 0.5, 0.1});
    // Taller text than the frame grows the rect, cut at the bottom edge.
    EXPECT_EQ(layoutOf(slide, {400, 500}, 400)->target.rect, QRectF(40, 250, 200, 250));

    double reference = 0;
    const auto target = I::editingTarget(kId, slide, {900, 500}, 3, needs(10, &reference));
    ASSERT_TRUE(target);
    // One panel of three: 900 / 3 = 300, and the measurer is handed the same width.
    EXPECT_EQ(target->fontReferenceWidth, 300);
    EXPECT_EQ(reference, 300);

    // No id, a missing block, a turned block, final mode: no island.
    EXPECT_FALSE(I::editingTarget(std::nullopt, slide, {400, 500}, 1, needs(10)));
    EXPECT_FALSE(I::editingTarget(QStringLiteral("gone"), slide, {400, 500}, 1, needs(10)));
    EXPECT_FALSE(layoutOf(slideWithBlock({0.1, 0.5, 0.5, 0.1}, 0.001), {400, 500}));
    EXPECT_TRUE(layoutOf(slideWithBlock({0.1, 0.5, 0.5, 0.1}, 0.0009), {400, 500}));
    EXPECT_FALSE(layoutOf(slide, {400, 500}, 10, StoryboardPreviewMode::final));
}

TEST(RichTextCanvasEditorIsland, BlockWhollyOutsideTheCanvasHasNoIslandAndNoToolbar)
{
    // The left edge falls at 1.2 × 400 = 480, past the canvas width.
    const Slide outside = slideWithBlock({1.2, 0.5, 0.3, 0.1});
    EXPECT_FALSE(layoutOf(outside, {400, 500}));
    EXPECT_FALSE(I::containsToolbar({200, 220}, kId, outside, Project(), 1, {400, 500}, needs(10)));
}

TEST(RichTextCanvasEditorIsland, ToolbarHitTestMatchesTheDrawnToolbar)
{
    const Slide slide = slideWithBlock({0.1, 0.5, 0.5, 0.1});
    // Toolbar (−93, 202, 586, 40) in canvas points.
    const struct
    {
        QPointF point;
        bool hits;
    } cases[] = {{{200, 220}, true}, {{-90, 203}, true}, {{200, 243}, false}, {{200, 201}, false}};
    // x = −90 lies left of the canvas yet inside the overhanging toolbar; y = 201 and 243 fall one
    // point outside its span of 202 to 242.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x() * 1000 + c.point.y());
        EXPECT_EQ(I::containsToolbar(c.point, kId, slide, Project(), 1, {400, 500}, needs(10)),
                  c.hits);
    }
    EXPECT_FALSE(
        I::containsToolbar({200, 220}, std::nullopt, slide, Project(), 1, {400, 500}, needs(10)));
}
