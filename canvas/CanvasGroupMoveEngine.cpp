/*
 * Turns one drag translation into new frames for the unlocked members of a selection, and measures
 * upright outlines around turned rectangles. A move builds two group rectangles, one from visual
 * heights for snapping and one from placement heights for the canvas limits. The translation is
 * clamped, corrected by the snap and clamped again, and the shift that remains goes to the
 * members, which are then limited singly. Nothing is kept between calls, so the items must hold
 * their frames from the start of the drag and the translation must be the whole distance since
 * then.
 */
#include "canvas/CanvasGroupMoveEngine.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasHitTestResolver.h"

namespace {

struct TurnedSize
{
    double width;
    double height;
};

// Size of the upright box that encloses a w by h rectangle after a turn. The absolute values make
// the direction of the turn irrelevant: 200 by 100 at 90 or -90 degrees gives 100 by 200.
TurnedSize turned(double w, double h, double degrees)
{
    const double theta = degrees * M_PI / 180;
    const double c = std::abs(std::cos(theta));
    const double s = std::abs(std::sin(theta));
    return {c * w + s * h, s * w + c * h};
}

// QRectF::united skips empty rectangles; a member of zero size still counts here.
QRectF unionOf(const std::optional<QRectF>& sum, const QRectF& rect)
{
    if (!sum)
        return rect;
    const double left = std::min(sum->left(), rect.left());
    const double top = std::min(sum->top(), rect.top());
    const double right = std::max(sum->right(), rect.right());
    const double bottom = std::max(sum->bottom(), rect.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

// The visual height counts only if it was measured and the member asks for it; otherwise the
// frame's height sets the limits.
double CanvasGroupMoveItem::placementHeight() const
{
    return visualHeightRatio && clampsToVisualHeight ? *visualHeightRatio : frame.height;
}

namespace CanvasGroupMoveEngine {

// Locked items are not filtered here, so move() passes in the unlocked ones only. Sizes are raised
// to 1 point before turning, and the centre is taken from the raised size.
std::optional<QRectF> groupRect(const QList<CanvasGroupMoveItem>& items, QSizeF canvasSize,
                                bool usePlacementBounds)
{
    const double W1 = std::max(canvasSize.width(), 1.0);
    const double H1 = std::max(canvasSize.height(), 1.0);
    std::optional<QRectF> result;
    for (const CanvasGroupMoveItem& item : items) {
        const double w = std::max(item.frame.width * W1, 1.0);
        const double ratio = usePlacementBounds ? item.placementHeight() : item.visualHeight();
        const double h = std::max(ratio * H1, 1.0);
        const QPointF centre(item.frame.x * W1 + w / 2, item.frame.y * H1 + h / 2);
        const TurnedSize box = turned(w, h, item.rotationDegrees);
        const QRectF rect(centre.x() - box.width / 2, centre.y() - box.height / 2, box.width,
                          box.height);
        result = unionOf(result, rect);
    }
    return result;
}

// An axis on which the rectangle is larger than the canvas is left as it is. On a canvas 1000
// wide, a rectangle 300 wide at left 800 moves to 700, while one 1200 wide stays where it was
// dragged.
QRectF clampedGroupRect(const QRectF& rect, QSizeF canvasSize)
{
    const double W1 = std::max(canvasSize.width(), 1.0);
    const double H1 = std::max(canvasSize.height(), 1.0);
    QRectF result = rect;
    if (rect.width() <= W1)
        result.moveLeft(std::min(W1 - rect.width(), std::max(rect.left(), 0.0)));
    if (rect.height() <= H1)
        result.moveTop(std::min(H1 - rect.height(), std::max(rect.top(), 0.0)));
    return result;
}

CanvasGroupMoveResult move(const QList<CanvasGroupMoveItem>& items, QSizeF translation,
                           QSizeF canvasSize, bool snapEnabled, const CanvasSnapLines& lines)
{
    QList<CanvasGroupMoveItem> movable;
    for (const CanvasGroupMoveItem& item : items)
        if (!item.isLocked)
            movable.append(item);
    // Both rectangles are absent when no unlocked member remains, and the result is then empty.
    const std::optional<QRectF> visual = groupRect(movable, canvasSize, false);
    const std::optional<QRectF> placement = groupRect(movable, canvasSize, true);
    if (!visual || !placement)
        return {};

    // The floor of 1 point matches the scale used in groupRect and keeps the divisions by W1 and
    // H1 below defined for an empty canvas.
    const double W1 = std::max(canvasSize.width(), 1.0);
    const double H1 = std::max(canvasSize.height(), 1.0);
    const double tx = translation.width();
    const double ty = translation.height();
    QRectF moved = clampedGroupRect(placement->translated(tx, ty), canvasSize);
    double dx = moved.left() - placement->left();
    double dy = moved.top() - placement->top();

    CanvasGroupMoveResult result;
    if (snapEnabled) {
        // Snapping starts from the clamped position, so lines are sought near where the group will
        // really stand and not where the raw translation would put it.
        const QRectF outline = visual->translated(dx, dy);
        double shiftX = 0;
        double shiftY = 0;
        QList<SnapGuide> guides;
        if (const auto snap = CanvasSnapEngine::bestSnap(
                CanvasSnapEngine::rectAnchors(SnapGuideAxis::vertical, outline),
                lines.axisCandidates(SnapGuideAxis::vertical, canvasSize))) {
            // Position minus offset is where the outline's left edge must lie for the chosen
            // anchor to meet the line; the difference from the present edge is the correction.
            shiftX = (snap->position - snap->offset) - outline.left();
            guides.append({SnapGuideAxis::vertical, snap->position});
        }
        if (const auto snap = CanvasSnapEngine::bestSnap(
                CanvasSnapEngine::rectAnchors(SnapGuideAxis::horizontal, outline),
                lines.axisCandidates(SnapGuideAxis::horizontal, canvasSize))) {
            shiftY = (snap->position - snap->offset) - outline.top();
            guides.append({SnapGuideAxis::horizontal, snap->position});
        }
        result.guides = CanvasSnapEngine::uniqueGuides(guides);
        // Clamped again because a snap can pull the group over the canvas edge. It starts from the
        // unmoved placement rectangle, so dx and dy again hold the whole shift and not just the
        // correction.
        moved = clampedGroupRect(placement->translated(dx + shiftX, dy + shiftY), canvasSize);
        dx = moved.left() - placement->left();
        dy = moved.top() - placement->top();
    }

    for (const CanvasGroupMoveItem& item : movable) {
        const double w = std::max(item.frame.width * W1, 1.0);
        const double placementRatio = item.placementHeight();
        const double h = std::max(placementRatio * H1, 1.0);
        const TurnedSize box = turned(w, h, item.rotationDegrees);
        // Half the difference between turned box and frame, as a slide fraction; it may be
        // negative. On a canvas 1000 wide, a 200 by 100 member turned 90 degrees has a box 100
        // wide, so mx is -0.05 and x may run from -0.05 to 0.85 while the box stays inside.
        const double mx = (box.width - w) / (2 * W1);
        const double my = (box.height - h) / (2 * H1);
        const double xA = mx;
        const double xB = 1 - item.frame.width - mx;
        const double yA = my;
        const double yB = 1 - placementRatio - my;
        // A turned box larger than the slide makes xA exceed xB, so the two limits are put in
        // order before clamping.
        const double x =
            std::min(std::max(item.frame.x + dx / W1, std::min(xA, xB)), std::max(xA, xB));
        const double y =
            std::min(std::max(item.frame.y + dy / H1, std::min(yA, yB)), std::max(yA, yB));
        CanvasLiveEdit edit;
        edit.selection = item.selection;
        // The size is the frame's own, even when the visual height set the limits; a move changes
        // the position only.
        edit.frame = UnitRect{x, y, item.frame.width, item.frame.height};
        result.edits.append(edit);
    }
    return result;
}

} // namespace CanvasGroupMoveEngine

namespace CanvasGroupSelectionGeometry {

QRectF visualBoundingRect(const CanvasHitTarget& target)
{
    const QRectF& box = target.selectionRect;
    // Whole turns return the rectangle untouched, free of the rounding that sine and cosine would
    // bring in.
    if (std::fmod(target.rotationDegrees, 360.0) == 0)
        return box;
    const QPointF centre = box.center();
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const QPointF& corner : corners) {
        const QPointF p = rotatedPoint(corner, centre, target.rotationDegrees);
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Locked targets count too, and an empty list gives no rectangle.
std::optional<QRectF> boundingRect(const QList<CanvasHitTarget>& targets)
{
    std::optional<QRectF> result;
    for (const CanvasHitTarget& target : targets) {
        const QRectF rect = visualBoundingRect(target);
        result = unionOf(result, rect);
    }
    return result;
}

} // namespace CanvasGroupSelectionGeometry
