/*
 * Checks how a canvas selection changes and which objects a drag takes along. The selection state
 * keeps separate optional ids for the single selection and, beside them, a set of objects, so the
 * first test looks at both as it goes. The other tests share one slide with a text block, a rich
 * text block, a shape and an icon. One drops the block being edited inline, the other turns
 * selections into move items that carry frame, rotation, lock and text height.
 */
#include "canvas/PreviewCanvasSelection.h"

#include <gtest/gtest.h>

#include "canvas/CanvasTextMeasurer.h"

namespace {

// The shape gets a rotation and a lock because the group move test reads both back from its item.
Slide slideWithObjects()
{
    Slide slide;
    slide.id = "s";
    TextBlock text;
    text.id = "t";
    text.text = "Hello there";
    text.frame = {0.1, 0.1, 0.5, 0.3};
    RichTextBlock rich;
    rich.id = "r";
    rich.text = "Rich";
    rich.frame = {0.1, 0.5, 0.5, 0.2};
    ShapeOverlay shape;
    shape.id = "sh";
    shape.frame = {0.6, 0.6, 0.2, 0.2};
    shape.rotationDegrees = -15;
    shape.isLocked = true;
    IconOverlay icon;
    icon.id = "i";
    icon.frame = {0.2, 0.7, 0.3, 0.1};
    slide.textBlocks = {text};
    slide.richTextBlocks = {rich};
    slide.shapeOverlays = {shape};
    slide.iconOverlays = {icon};
    slide.normalizeCanvasObjectOrder();
    return slide;
}

CanvasSelection object(CanvasObjectReferenceKind kind, const QString& id)
{
    return CanvasSelection::object(kind, "s", id);
}

} // namespace

TEST(PreviewCanvasSelectionTest, SingleToggleAndAloneOperations)
{
    PreviewCanvasSelectionState state;
    state.cellId = "c";
    state.textBlockId = "t";
    // With a cell id and a text block id both set, the cell wins.
    EXPECT_EQ(state.canvasSelection("s"), CanvasSelection::collageCell("s", "c"));
    EXPECT_TRUE(state.canvasSelection(std::nullopt).isNone());

    const CanvasSelection text = object(CanvasObjectReferenceKind::textBlock, "t");
    const CanvasSelection shape = object(CanvasObjectReferenceKind::shapeOverlay, "sh");
    state.setSingle(shape);
    EXPECT_FALSE(state.cellId);
    EXPECT_FALSE(state.textBlockId);
    EXPECT_EQ(state.shapeOverlayId, "sh");

    state.toggle(text);
    // The shape enters the set here, not through setSingle: had it been in already, this toggle
    // would take it out. It is listed first although toggled last, so the list does not follow the
    // order of the calls.
    state.toggle(shape);
    EXPECT_EQ(state.objectSelectionSet.selections, (QList<CanvasSelection>{shape, text}));
    state.toggle(text);
    EXPECT_EQ(state.objectSelectionSet.selections, QList<CanvasSelection>{shape});
    EXPECT_EQ(state.shapeOverlayId, "sh"); // toggling leaves the single selection

    // A collage cell does not join the object set: toggling it empties the set and makes the cell
    // the single selection in place of the shape.
    state.toggle(CanvasSelection::collageCell("s", "c"));
    EXPECT_TRUE(state.objectSelectionSet.isEmpty());
    EXPECT_EQ(state.cellId, "c");
    EXPECT_FALSE(state.shapeOverlayId);

    state.selectAlone(text);
    EXPECT_EQ(state.objectSelectionSet.selections, QList<CanvasSelection>{text});
    // Selecting nothing clears the single ids as well as the set, so the cell chosen above must
    // not come back either.
    state.selectAlone(CanvasSelection::none());
    EXPECT_TRUE(state.objectSelectionSet.isEmpty());
    EXPECT_TRUE(state.canvasSelection("s").isNone());
}

TEST(PreviewCanvasSelectionTest, LiveSlideLeavesOutTheInlineEditedBlock)
{
    const Slide slide = slideWithObjects();
    EXPECT_TRUE(PreviewCanvasSlide::applyingLiveEdits(slide, {}, QStringLiteral("r"))
                    .richTextBlocks.isEmpty());
    EXPECT_EQ(PreviewCanvasSlide::applyingLiveEdits(slide, {}, std::nullopt), slide);
}

TEST(PreviewCanvasSelectionTest, GroupMoveItems)
{
    const Slide slide = slideWithObjects();
    const CanvasTextMeasurer measurer;
    const QSizeF size(540, 675);
    const CanvasSelection text = object(CanvasObjectReferenceKind::textBlock, "t");
    const CanvasSelection rich = object(CanvasObjectReferenceKind::richTextBlock, "r");
    const CanvasSelection shape = object(CanvasObjectReferenceKind::shapeOverlay, "sh");
    const CanvasSelection icon = object(CanvasObjectReferenceKind::iconOverlay, "i");
    const CanvasSelection gone = object(CanvasObjectReferenceKind::mediaOverlay, "missing");

    // Five selections give four items: the missing media overlay is dropped and the others keep
    // their order, so the icon moves up to index 3.
    const auto items = PreviewCanvasSlide::groupMoveItemsIfDraggingSelectedGroup(
        shape, {{text, shape, rich, gone, icon}}, slide, size, measurer);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].selection, text);
    ASSERT_TRUE(items[0].visualHeightRatio);
    // The ratio is the measured text height over the canvas height of 675, independent of the
    // frame's own height of 0.3.
    EXPECT_EQ(*items[0].visualHeightRatio,
              measurer.textHeight(slide.textBlocks[0], slide, size) / 675.0);
    EXPECT_TRUE(items[0].clampsToVisualHeight);
    EXPECT_EQ(items[0].frame, slide.textBlocks[0].frame);
    EXPECT_FALSE(items[1].visualHeightRatio);
    EXPECT_TRUE(items[1].clampsToVisualHeight);
    // The shape's -15 degrees arrive here as 15.
    EXPECT_DOUBLE_EQ(items[1].rotationDegrees, 15);
    EXPECT_TRUE(items[1].isLocked);
    // Rich text carries a measured height like plain text but is not clamped to it, while the
    // shape is clamped without having one.
    EXPECT_TRUE(items[2].visualHeightRatio);
    EXPECT_FALSE(items[2].clampsToVisualHeight);
    EXPECT_EQ(items[3].frame, slide.iconOverlays[0].frame);

    // A lone selection, or a press outside the set, moves alone.
    EXPECT_TRUE(PreviewCanvasSlide::groupMoveItemsIfDraggingSelectedGroup(shape, {{shape}}, slide,
                                                                          size, measurer)
                    .isEmpty());
    EXPECT_TRUE(PreviewCanvasSlide::groupMoveItemsIfDraggingSelectedGroup(icon, {{text, shape}},
                                                                          slide, size, measurer)
                    .isEmpty());
    EXPECT_FALSE(PreviewCanvasSlide::groupMoveItem(CanvasSelection::collageCell("s", "c"), slide,
                                                   size, measurer));

    // No text still counts one point; a canvas of height 0 divides by 1.
    Slide empty = slide;
    empty.textBlocks[0].text.clear();
    const auto floor = PreviewCanvasSlide::groupMoveItem(text, empty, size, measurer);
    // One point on a canvas 675 high is about 0.0015, the least ratio an empty block may give.
    EXPECT_GE(*floor->visualHeightRatio, 1.0 / 675.0);
    const auto flat = PreviewCanvasSlide::groupMoveItem(text, slide, QSizeF(540, 0), measurer);
    EXPECT_GE(*flat->visualHeightRatio, 1.0);
}
