/*
 * Checks that canvas objects dragged together keep their spacing, stop at the canvas edges and
 * snap as one. Members carry frames in fractions of the canvas, while drags, snap lines and guides
 * are in points, so on the 1000 by 1000 canvas 0.1 stands for 100. Each drag test hands members, a
 * drag and a snapping switch to the engine and reads back edits in member order. The last test
 * covers the turned bounds and their union without the engine.
 */
#include "canvas/CanvasGroupMoveEngine.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QSizeF kCanvas(1000, 1000);

// Each item is a shape reference on slide s1, even where a test treats it as text; what makes it
// text there is the height fields set afterwards.
CanvasGroupMoveItem item(const QString& id, UnitRect frame, double rotation = 0)
{
    CanvasGroupMoveItem result;
    result.selection =
        CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, QStringLiteral("s1"), id);
    result.frame = frame;
    result.rotationDegrees = rotation;
    return result;
}

// Rounding to six decimals lets whole lists be compared with ==, which could otherwise fail on the
// last bits of a sum.
QList<double> xs(const CanvasGroupMoveResult& result)
{
    QList<double> values;
    for (const CanvasLiveEdit& edit : result.edits)
        values.append(std::round(edit.frame.x * 1e6) / 1e6);
    return values;
}

} // namespace

TEST(CanvasGroupMoveEngine, KeepsTheGroupAndEachMemberInside)
{
    using CanvasGroupMoveEngine::move;
    const QList<CanvasGroupMoveItem> three = {item("a", {0.2, 0.1, 0.1, 0.1}),
                                              item("b", {0.3, 0.3, 0.1, 0.1}),
                                              item("c", {0.4, 0.5, 0.1, 0.1})};
    // The group spans 0.2 to 0.5, so the huge drag is cut to -0.2 for all three; clamping them
    // singly would pile them up at 0.
    EXPECT_EQ(xs(move(three, {-1e4, 0}, kCanvas, false, {})), (QList<double>{0, 0.1, 0.2}));

    // A member turned 45° stops where its turned box meets the edge.
    const double overhang = (100 * std::sqrt(2.0) - 100) / 2000;
    // A 100 point square turned 45° is about 141.42 wide, 20.71 more than its frame on each side,
    // so the frame stops at x 0.020711.
    EXPECT_EQ(xs(move({item("t", {0.4, 0.4, 0.1, 0.1}, 45)}, {-1e4, 0}, kCanvas, false, {})),
              (QList<double>{std::round(overhang * 1e6) / 1e6}));

    // Locked members neither move nor get an edit; a locked group gives nothing.
    QList<CanvasGroupMoveItem> withLocked = three;
    withLocked[1].isLocked = true;
    const CanvasGroupMoveResult moved = move(withLocked, {10, 0}, kCanvas, false, {});
    ASSERT_EQ(moved.edits.size(), 2);
    EXPECT_EQ(moved.edits[1].selection.objectId, "c");
    EXPECT_FALSE(moved.edits[0].textFontSize || moved.edits[0].richTextBaseFontSize);
    for (CanvasGroupMoveItem& member : withLocked)
        member.isLocked = true;
    EXPECT_EQ(move(withLocked, {10, 0}, kCanvas, true, {}), CanvasGroupMoveResult{});

    // Wider than the canvas: no group clamp, the members are still kept inside one by one.
    const QList<CanvasGroupMoveItem> wide = {item("l", {-0.1, 0.1, 0.6, 0.1}),
                                             item("r", {0.6, 0.1, 0.6, 0.1})};
    // Together they span -100 to 1200. After 50 points "l" is at -0.05 and goes back to 0, "r" is
    // at 0.65 and goes back to 1 - 0.6 = 0.4, so their spacing is not kept.
    EXPECT_EQ(xs(move(wide, {50, 0}, kCanvas, false, {})), (QList<double>{0, 0.4}));
}

TEST(CanvasGroupMoveEngine, TextIsPlacedByItsVisualHeightWhenAsked)
{
    CanvasGroupMoveItem text = item("t", {0.1, 0.5, 0.2, 0.1});
    text.visualHeightRatio = 0.3;
    // The flag picks the height that must stay above the bottom edge: the visual one gives 1 - 0.3
    // = 0.7, the frame's own 1 - 0.1 = 0.9.
    text.clampsToVisualHeight = true;
    CanvasGroupMoveItem rich = text;
    rich.clampsToVisualHeight = false;
    const auto yAfterDrop = [](const CanvasGroupMoveItem& member) {
        return CanvasGroupMoveEngine::move({member}, {0, 1e4}, kCanvas, false, {})
            .edits.first()
            .frame.y;
    };
    EXPECT_NEAR(yAfterDrop(text), 0.7, 1e-9);
    EXPECT_NEAR(yAfterDrop(rich), 0.9, 1e-9);

    // The snapping outline is the visual one for both: its bottom (y 500 + 300) meets the
    // candidate at 805.
    CanvasSnapLines lines;
    lines.horizontalCandidates = {805};
    const CanvasGroupMoveResult snapped =
        CanvasGroupMoveEngine::move({rich}, {0, 3}, kCanvas, true, lines);
    // The drag brings the visual bottom to 803 and the snap adds the last 2 points. The frame's
    // own bottom would be at 603, nowhere near the line.
    EXPECT_NEAR(snapped.edits.first().frame.y, 0.505, 1e-9);
    EXPECT_EQ(snapped.guides, (QList<SnapGuide>{{SnapGuideAxis::horizontal, 805}}));
}

TEST(CanvasGroupMoveEngine, SnapsTheGroupOutlineAsOneRectangle)
{
    const QList<CanvasGroupMoveItem> pair = {item("a", {0.1, 0.1, 0.1, 0.1}),
                                             item("b", {0.25, 0.2, 0.1, 0.1})};
    // The outline runs 100…350; moved by 147 its right edge (497) is 3 points from the centre.
    const CanvasGroupMoveResult result =
        CanvasGroupMoveEngine::move(pair, {147, 0}, kCanvas, true, {});
    // The snap adds its 3 points to both members, 147 + 3 = 150, so they stay 0.15 apart.
    EXPECT_EQ(xs(result), (QList<double>{0.25, 0.4}));
    // No candidate lines were passed in, so the canvas centre attracts without being listed.
    EXPECT_EQ(result.guides, (QList<SnapGuide>{{SnapGuideAxis::vertical, 500}}));
    EXPECT_TRUE(CanvasGroupMoveEngine::move(pair, {147, 0}, kCanvas, false, {}).guides.isEmpty());
}

TEST(CanvasGroupSelectionGeometry, TurnedBoundsAndTheirUnion)
{
    CanvasHitTarget target;
    target.selectionRect = QRectF(100, 100, 200, 100);
    for (double turn : {0.0, 360.0, -720.0}) {
        target.rotationDegrees = turn;
        EXPECT_EQ(CanvasGroupSelectionGeometry::visualBoundingRect(target), target.selectionRect);
    }
    // Turned about its centre (200, 150), the 200 by 100 box covers x 150 to 250 and y 50 to 250.
    target.rotationDegrees = 90;
    const QRectF turned = CanvasGroupSelectionGeometry::visualBoundingRect(target);
    EXPECT_NEAR(turned.width(), 100, 1e-9);
    EXPECT_NEAR(turned.height(), 200, 1e-9);
    EXPECT_NEAR(turned.center().x(), 200, 1e-9);

    EXPECT_FALSE(CanvasGroupSelectionGeometry::boundingRect({}));
    CanvasHitTarget other;
    other.selectionRect = QRectF(500, 50, 10, 10);
    const std::optional<QRectF> both = CanvasGroupSelectionGeometry::boundingRect({target, other});
    ASSERT_TRUE(both);
    // The left edge comes from the turned box; its unturned rectangle would give 100.
    EXPECT_NEAR(both->left(), 150, 1e-9);
    EXPECT_NEAR(both->top(), 50, 1e-9);
    EXPECT_NEAR(both->right(), 510, 1e-9);
}
