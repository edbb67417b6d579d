/*
 * Checks where a dragged object ends up: clamped to the canvas, snapped to lines, or refused.
 * Single frames go through the helper that calls frameMoveResult directly, while text and group
 * drags build a drag state and go through moveResult or liveMoveResult. Frames are fractions of
 * the canvas and translations are in points, so results are worked out in points and divided by
 * the canvas size.
 */
#include "canvas/CanvasMoveGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"

using namespace CanvasTestFixtures;

namespace {

// With 1000 points a side, a frame value of 0.25 is simply 250 points.
const QSizeF kCanvas(1000, 1000);

// Every text is as tall as it is told to be.
class FixedHeightMeasurer : public CanvasTextMeasuring
{
public:
    explicit FixedHeightMeasurer(double height)
        : m_height(height)
    {}
    double textHeight(const TextBlock&, const Slide&, QSizeF) const override { return m_height; }
    double textHeight(const RichTextBlock&, const Slide&, QSizeF) const override
    {
        return m_height;
    }

private:
    double m_height;
};

// The measurer is passed as a plain pointer, so it must outlive the context. Shape moves go
// without one; only the text test supplies it.
CanvasMoveContext context(bool snap, GuideMode mode = GuideMode::off,
                          const CanvasTextMeasuring* measurer = nullptr)
{
    return CanvasMoveContext{mode, CanvasFormat::portraitFourFive, SafeZonePreset::feedPortrait,
                             snap, measurer};
}

// The moved frame counts as the shape overlay "moving". A slide that holds a shape with this id
// must not offer that shape's lines as snap targets.
CanvasFrameMoveResult moved(const UnitRect& frame, QSizeF translation, bool snap,
                            double rotation = 0, GuideMode mode = GuideMode::off,
                            const Slide& slide = slideWith({}))
{
    return CanvasMoveGeometry::frameMoveResult(
        frame, translation, slide, kCanvas,
        CanvasSnapExclusion{CanvasSnapCandidateKind::shapeOverlay, QStringLiteral("moving")},
        rotation, std::nullopt, context(snap, mode));
}

// The selection is taken from the target, so the two agree. The translation is the whole distance
// from the start frame, not the last step.
CanvasObjectDragState dragOf(const CanvasHitTarget& target, const UnitRect& frame,
                             QSizeF translation)
{
    CanvasObjectDragState state;
    state.dragStart = {target, target.selection(), CanvasInteractionKind::text};
    state.startFrame = frame;
    state.translation = translation;
    return state;
}

} // namespace

TEST(CanvasMoveGeometry, ClampKeepsTheTurnedObjectInsideAndSwapsBoundsForLargeObjects)
{
    // A 100-point square turned 45° reaches the edge with its corner: (√2 − 1) × 50 points in.
    const double margin = (100 * std::sqrt(2.0) - 100) / 2 / 1000;
    // Turned by 45°, the square's bounds are about 141.4 points wide, so they stick out 20.7
    // points on each side and x stops near 0.0207. The direction of the turn makes no difference,
    // and without a turn the edge reaches 0.
    EXPECT_NEAR(moved({0.2, 0.2, 0.1, 0.1}, {-1000, 0}, false, 45).frame.x, margin, 1e-9);
    EXPECT_NEAR(moved({0.2, 0.2, 0.1, 0.1}, {-1000, 0}, false, -45).frame.x, margin, 1e-9);
    EXPECT_DOUBLE_EQ(moved({0.2, 0.2, 0.1, 0.1}, {-1000, 0}, false, 0).frame.x, 0);

    // Wider than the canvas: it can only move so that it keeps covering it.
    const UnitRect wide{-0.1, 0.2, 1.2, 0.1};
    // At 1200 points on a 1000-point canvas, x may run from -0.2 to 0. Starting at -0.1, a move of
    // +500 would give 0.4 and stops at 0, -500 would give -0.6 and stops at -0.2, and +50 stays
    // within the range.
    EXPECT_DOUBLE_EQ(moved(wide, {500, 0}, false).frame.x, 0);
    EXPECT_DOUBLE_EQ(moved(wide, {-500, 0}, false).frame.x, -0.2);
    EXPECT_DOUBLE_EQ(moved(wide, {50, 0}, false).frame.x, -0.05);

    // Width and height never change.
    const CanvasFrameMoveResult result = moved({0.2, 0.3, 0.15, 0.25}, {33, -12}, true);
    EXPECT_DOUBLE_EQ(result.frame.width, 0.15);
    EXPECT_DOUBLE_EQ(result.frame.height, 0.25);
}

TEST(CanvasMoveGeometry, SnapsWithinEightPointsAndTheFirstPairWins)
{
    const UnitRect frame{0.2, 0.2, 0.1, 0.1}; // centre x 250
    // The left edge, centre and right edge can each catch a line, here the canvas edges or its
    // middle. A distance of exactly 8 still snaps: centre 508 goes to 500, so x becomes 0.45. An
    // empty guide means that no snap is expected.
    const struct
    {
        double dx;
        std::optional<double> guide;
        double x;
    } cases[] = {
        {258, 500, 0.45},    // centre 508: 8 points from the middle line
        {258.5, {}, 0.4585}, // 8.5 points: free
        {242, 500, 0.45},    // from the other side
        {-195, 0, 0},        // left edge 5 points from 0
        {695, 1000, 0.9},    // right edge 5 points from W
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const CanvasFrameMoveResult result = moved(frame, {c.dx, 0}, true);
        EXPECT_NEAR(result.frame.x, c.x, 1e-9);
        if (c.guide) {
            // Has to stop the test on failure, because reading the first entry of an empty list is
            // not allowed.
            ASSERT_EQ(result.guides.size(), 1);
            EXPECT_EQ(result.guides.constFirst(), (SnapGuide{SnapGuideAxis::vertical, *c.guide}));
        } else {
            EXPECT_TRUE(result.guides.isEmpty());
        }
    }

    // Left edge and right edge both 5 points from a line: the earlier anchor (left) wins.
    const CanvasFrameMoveResult tie = moved({0.005, 0.2, 0.49, 0.1}, {0, 0}, true);
    // The frame spans 5 to 495, so the left edge is 5 from 0 and the right edge 5 from 500. Only
    // one guide may come out, and it belongs to the left edge.
    ASSERT_EQ(tie.guides.size(), 1);
    EXPECT_EQ(tie.guides.constFirst().position, 0);
    EXPECT_DOUBLE_EQ(tie.frame.x, 0);

    // Snapping off: the frame follows the pointer and no guide shows.
    const CanvasFrameMoveResult free = moved(frame, {258, 0}, false);
    // The same 258-point move that snapped to 0.45 above now lands at 0.458.
    EXPECT_DOUBLE_EQ(free.frame.x, 0.458);
    EXPECT_TRUE(free.guides.isEmpty());
}

TEST(CanvasMoveGeometry, SafeZoneLinesOnlyInSafeModeAndOtherObjectsSnapToo)
{
    const QRectF safe = CanvasSnapEngine::safeZoneRect(SafeZonePreset::feedPortrait,
                                                       CanvasFormat::portraitFourFive, kCanvas);
    // Keeps the canvas edge at 0 out of snapping reach of the frame below, so that a guide can
    // come only from the safe zone's line.
    ASSERT_GT(safe.left(), 20);
    // The left edge 4 points right of the safe zone's left line.
    const UnitRect frame{(safe.left() + 4) / 1000, 0.3, 0.05, 0.05};
    const CanvasFrameMoveResult off = moved(frame, {0, 0}, true, 0, GuideMode::thirds);
    EXPECT_TRUE(off.guides.isEmpty());
    const CanvasFrameMoveResult inSafe = moved(frame, {0, 0}, true, 0, GuideMode::safe);
    ASSERT_EQ(inSafe.guides.size(), 1);
    EXPECT_DOUBLE_EQ(inSafe.guides.constFirst().position, safe.left());

    // Another object's right edge at 700; the moving object is excluded from its own lines.
    const Slide slide = slideWith({shape(QStringLiteral("other"), {0.6, 0.6, 0.1, 0.1}),
                                   shape(QStringLiteral("moving"), {0.3, 0.3, 0.05, 0.05})});
    const CanvasFrameMoveResult near =
        moved({0.3, 0.3, 0.05, 0.05}, {405, 0}, true, 0, GuideMode::off, slide);
    // The left edge lands at 705, five points from the other shape's right edge, and is pulled
    // back to 700.
    ASSERT_EQ(near.guides.size(), 1);
    EXPECT_DOUBLE_EQ(near.guides.constFirst().position, 700);
    EXPECT_DOUBLE_EQ(near.frame.x, 0.7);
}

TEST(CanvasMoveGeometry, PlainTextClampsByItsMeasuredHeightRichTextByItsBox)
{
    // The measurer gives 300 for both kinds of text, so the different results below come from
    // which kind asks for it.
    const FixedHeightMeasurer measurer(300); // taller than the 50-point boxes
    Slide slide = slideWith({});
    TextBlock text;
    text.id = QStringLiteral("t");
    text.frame = {0.1, 0.1, 0.3, 0.05};
    slide.textBlocks = {text};
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    rich.frame = {0.1, 0.1, 0.3, 0.05};
    slide.richTextBlocks = {rich};
    slide.normalizeCanvasObjectOrder();
    // Snapping is off, so only the clamp decides where the text stops.
    const CanvasMoveContext free = context(false, GuideMode::off, &measurer);

    CanvasHitTarget textTarget{QStringLiteral("t"), CanvasHitTargetKind::textBlock,
                               QStringLiteral("s1")};
    const auto textMove = CanvasMoveGeometry::moveResult(dragOf(textTarget, text.frame, {0, 2000}),
                                                         slide, kCanvas, free);
    ASSERT_TRUE(textMove);
    // The drag goes far past the bottom. With 300 measured points the top can reach 700, while the
    // stored 50-point box would have allowed 950.
    EXPECT_NEAR(textMove->frame.y, 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(textMove->frame.height, 0.05); // the stored height stays

    CanvasHitTarget richTarget{QStringLiteral("r"), CanvasHitTargetKind::richTextBlock,
                               QStringLiteral("s1")};
    const auto richMove = CanvasMoveGeometry::moveResult(dragOf(richTarget, rich.frame, {0, 2000}),
                                                         slide, kCanvas, free);
    ASSERT_TRUE(richMove);
    // Rich text ignores the measured 300 and stops where its 50-point box meets the bottom: 1000 -
    // 50 = 950.
    EXPECT_NEAR(richMove->frame.y, 0.95, 1e-9);

    // Missing, locked and cell targets give no move.
    CanvasHitTarget missing = textTarget;
    // In the three refusals below the start frame and the translation are fine, so the empty
    // result is down to the target alone: an unknown id, a lock, or a kind that does not move this
    // way.
    missing.id = QStringLiteral("gone");
    EXPECT_FALSE(
        CanvasMoveGeometry::moveResult(dragOf(missing, text.frame, {5, 5}), slide, kCanvas, free));
    CanvasHitTarget locked = textTarget;
    locked.isLocked = true;
    EXPECT_FALSE(CanvasMoveGeometry::liveMoveResult(dragOf(locked, text.frame, {5, 5}), slide,
                                                    kCanvas, free));
    CanvasHitTarget cell = textTarget;
    cell.kind = CanvasHitTargetKind::collageCell;
    EXPECT_FALSE(
        CanvasMoveGeometry::moveResult(dragOf(cell, text.frame, {5, 5}), slide, kCanvas, free));
}

TEST(CanvasMoveGeometry, GroupMoveGivesOneEditPerUnlockedMemberInItemOrder)
{
    const Slide slide = slideWith({shape(QStringLiteral("a"), {0.1, 0.1, 0.1, 0.1}),
                                   shape(QStringLiteral("b"), {0.3, 0.1, 0.1, 0.1}),
                                   shape(QStringLiteral("c"), {0.5, 0.1, 0.1, 0.1})});
    CanvasObjectDragState state;
    state.translation = {20, 30};
    // The members share the one translation and bring their own start frames. Only "b" is locked.
    for (const ShapeOverlay& s : slide.shapeOverlays) {
        CanvasGroupMoveItem item;
        item.selection =
            CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, slide.id, s.id);
        item.frame = s.frame;
        item.isLocked = s.id == QStringLiteral("b");
        state.groupMoveItems.append(item);
    }
    // Turns the items to c, b, a, so that the order of the edits can be told apart from the
    // slide's order.
    std::reverse(state.groupMoveItems.begin(), state.groupMoveItems.end());
    const auto result = CanvasMoveGeometry::liveMoveResult(state, slide, kCanvas, context(false));
    ASSERT_TRUE(result);
    // The locked member yields no edit but does not hold back the others.
    ASSERT_EQ(result->edits.size(), 2);
    EXPECT_EQ(result->edits.at(0).selection.objectId, QStringLiteral("c"));
    EXPECT_EQ(result->edits.at(1).selection.objectId, QStringLiteral("a"));
    // 20 and 30 points on a 1000-point canvas add 0.02 and 0.03 to the start at 0.1.
    EXPECT_NEAR(result->edits.at(1).frame.x, 0.12, 1e-9);
    EXPECT_NEAR(result->edits.at(1).frame.y, 0.13, 1e-9);
}
