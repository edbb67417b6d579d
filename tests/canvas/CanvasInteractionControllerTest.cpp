/*
 * Checks how taps and drags pick an object, and how edits made during a gesture are laid over a
 * slide. The controller gets the current selection with each tap and returns a target; the caller
 * turns that into the next selection, so walking down a stack depends on passing it back. Live
 * edits are applied to a copy and matched by slide, kind and id, leaving the stored slide as it
 * was.
 */
#include "canvas/CanvasInteractionController.h"

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"

using namespace CanvasTestFixtures;

namespace {

const QSizeF kCanvas(1000, 1000);

// The slide can be overridden to build a selection that matches in kind and id but belongs
// elsewhere.
CanvasSelection selectionOf(CanvasObjectReferenceKind kind, const QString& id,
                            const QString& slideId = QStringLiteral("s1"))
{
    return CanvasSelection::object(kind, slideId, id);
}

} // namespace

TEST(CanvasInteractionController, RepeatedTapsWalkDownTheStackAndWrap)
{
    const CanvasInteractionController controller;
    // Back to front: A, B, C; C is on top.
    const Slide slide = slideWith({shape(QStringLiteral("A"), {0.4, 0.4, 0.2, 0.2}),
                                   shape(QStringLiteral("B"), {0.45, 0.45, 0.2, 0.2}),
                                   shape(QStringLiteral("C"), {0.3, 0.3, 0.3, 0.3})});
    const QPointF point(500, 500);
    QStringList taps;
    CanvasSelection selected = CanvasSelection::none();
    for (int i = 0; i < 4; ++i) {
        const auto target = controller.targetForTap(point, slide, kCanvas, selected);
        ASSERT_TRUE(target);
        taps.append(target->id);
        // Feeds the result into the next tap. With the selection left at none, each tap would
        // return C again.
        selected = target->selection();
    }
    EXPECT_EQ(taps, (QStringList{"C", "B", "A", "C"}));

    using K = CanvasObjectReferenceKind;
    // The same id on another slide is not under the point.
    EXPECT_EQ(
        controller.targetForTap(point, slide, kCanvas, selectionOf(K::shapeOverlay, "B", "s2"))->id,
        "C");
    // The kind must match too: a text block called "B" is not the shape "B", so the tap starts
    // from the top.
    EXPECT_EQ(controller.targetForTap(point, slide, kCanvas, selectionOf(K::textBlock, "B"))->id,
              "C");
    EXPECT_FALSE(controller.targetForTap({50, 50}, slide, kCanvas, selected));
    // C ends at 600, so the selected object is not under this point and the tap takes B, the one
    // that is.
    EXPECT_EQ(
        controller.targetForTap({610, 610}, slide, kCanvas, selectionOf(K::shapeOverlay, "C"))->id,
        "B");

    // A drag takes the front object and is given no selection, so walking down the stack is left
    // to taps.
    const auto drag = controller.dragStart(point, slide, kCanvas);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->interaction, CanvasInteractionKind::shape);
    EXPECT_EQ(drag->selection, selectionOf(K::shapeOverlay, "C"));
    // One interaction at a time: a drag may start when none is running, but not while another kind
    // is.
    EXPECT_TRUE(canStartDrag(std::nullopt, CanvasInteractionKind::text));
    EXPECT_FALSE(canStartDrag(CanvasInteractionKind::shape, CanvasInteractionKind::text));
    EXPECT_EQ(interactionKind(CanvasHitTargetKind::richTextBlock), CanvasInteractionKind::text);
    // Cells have no interaction kind, so callers must handle an empty result.
    EXPECT_EQ(interactionKind(CanvasHitTargetKind::collageCell), std::nullopt);
}

TEST(CanvasLiveInteractionState, AppliesOnlyThisSlidesEdits)
{
    Slide slide = slideWith({shape(QStringLiteral("sh"), {0.1, 0.1, 0.1, 0.1})});
    TextBlock text;
    text.id = QStringLiteral("t");
    text.style.fontSize = 30;
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    rich.baseStyle.fontSize = 20;
    slide.textBlocks = {text};
    slide.richTextBlocks = {rich};
    slide.cells = {CollageCell{}};
    slide.cells[0].id = QStringLiteral("c");
    using K = CanvasObjectReferenceKind;
    const UnitRect moved{0.5, 0.5, 0.2, 0.2};

    // With no edits the slide comes back equal to the one passed in.
    EXPECT_EQ(CanvasLiveInteractionState{}.applying(slide), slide);
    const CanvasLiveInteractionState elsewhere{
        {{selectionOf(K::shapeOverlay, "sh", "s2"), moved, {}, {}}}, {}};
    EXPECT_EQ(elsewhere.applying(slide), slide);

    CanvasLiveInteractionState state;
    // Edits run in list order, so the second one for "sh" replaces the first and the frame ends at
    // 0.5, not 0.3. The cell and the unknown icon are there to be passed over.
    state.edits = {{selectionOf(K::shapeOverlay, "sh"), {0.3, 0.3, 0.1, 0.1}, {}, {}},
                   {selectionOf(K::shapeOverlay, "sh"), moved, {}, {}},
                   {selectionOf(K::textBlock, "t"), moved, {}, {}},
                   {selectionOf(K::richTextBlock, "r"), moved, {}, 44.0},
                   {CanvasSelection::collageCell("s1", "c"), moved, {}, {}},
                   {selectionOf(K::iconOverlay, "missing"), moved, {}, {}}};
    const Slide live = state.applying(slide);
    EXPECT_EQ(live.shapeOverlays[0].frame, moved);
    EXPECT_EQ(live.textBlocks[0].frame, moved);
    EXPECT_EQ(live.textBlocks[0].style.fontSize, 30); // no live size: the stored one stays
    // The size in the edit's last field goes to the rich block's base style, 20 becoming 44.
    EXPECT_EQ(live.richTextBlocks[0].baseStyle.fontSize, 44);
    EXPECT_EQ(live.cells, slide.cells);
    // The frame list keeps one entry per edit, including the repeated shape, the cell and the
    // missing icon, so it is longer than the set of objects that changed.
    EXPECT_EQ(state.liveFrames().frames.size(), 6);
    EXPECT_EQ(state.liveFrames().frames[1].frame, moved);
}
