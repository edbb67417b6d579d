/*
 * Draws selection outlines and resize handles on the canvas, and turns pointer events into handle
 * drags. Handle positions are computed once from a target, and both the drawing and the hit test
 * work from such a list, whose order decides which of two overlapping handles is on top. The input
 * class keeps the grabbed handle and the press point between events, so a drag runs from press
 * through moves to release.
 */
#include "canvas/SelectionAffordancePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "canvas/CanvasAccent.h"
#include "canvas/CanvasGroupMoveEngine.h"
#include "canvas/CanvasHitTestResolver.h"

namespace {

// Moves the painter's origin to the box's centre before turning, so the box rotates about its own
// middle. Save and restore keep the transform and render hint from leaking into later drawing.
void drawRoundedBox(QPainter& painter, const QRectF& box, double rotationDegrees,
                    const QColor& fill, const QPen& pen)
{
    // A flat or empty box still shows as a mark at least 1 point across, centred where the box
    // was.
    const QSizeF size(std::max(box.width(), 1.0), std::max(box.height(), 1.0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.rotate(rotationDegrees);
    const QRectF local(QPointF(-size.width() / 2, -size.height() / 2), size);
    QPainterPath path;
    path.addRoundedRect(local, 5, 5);
    painter.fillPath(path, fill);
    // Stroked after the fill so the outline stays on top; the pen straddles the edge, so half its
    // width falls outside the box.
    painter.strokePath(path, pen);
    painter.restore();
}

} // namespace

QString CanvasObjectResizeHandle::id() const
{
    // The corner suffix tells apart the four handles that share one target.
    return target.selection().storageValue().value_or(target.id) + u'-' + rawValue(corner);
}

namespace SelectionAffordancePainter {

QList<CanvasObjectResizeHandle> resizeHandles(const CanvasHitTarget& target)
{
    QList<CanvasObjectResizeHandle> handles;
    const QRectF& box = target.selectionRect;
    for (CanvasResizeCorner corner : allCanvasResizeCorners()) {
        // The selection rectangle is stored unturned, so each corner is turned about the same
        // centre that the outline is drawn around; otherwise the handles would leave the outline's
        // corners.
        QPointF position = cornerPoint(box, corner);
        if (target.rotationDegrees != 0)
            position = rotatedPoint(position, box.center(), target.rotationDegrees);
        handles.append({target, corner, position});
    }
    return handles;
}

QRectF handleHitRect(QPointF centre)
{
    // The square stays upright even for a turned object and reaches 22 points from the centre each
    // way, well beyond the visible 13-point knob.
    return QRectF(centre.x() - kHandleHitSide / 2, centre.y() - kHandleHitSide / 2, kHandleHitSide,
                  kHandleHitSide);
}

std::optional<CanvasObjectResizeHandle> handleAt(QPointF point,
                                                 const QList<CanvasObjectResizeHandle>& handles)
{
    // Walks backwards because later handles are painted over earlier ones. On a small object the
    // squares overlap, and the topmost handle should win.
    for (auto it = handles.crbegin(); it != handles.crend(); ++it) {
        const QRectF r = handleHitRect(it->position);
        // Left and top edges count, right and bottom do not: a handle centred at x = 100 takes 78
        // but not 122. Squares that merely touch therefore never both claim a point.
        if (r.left() <= point.x() && point.x() < r.right() && r.top() <= point.y() &&
            point.y() < r.bottom())
            return *it;
    }
    return std::nullopt;
}

void drawResizeHandle(QPainter& painter, QPointF centre, const QColor& accent)
{
    const double half = kHandleKnobSide / 2;
    QPainterPath knob;
    knob.addRoundedRect(
        QRectF(centre.x() - half, centre.y() - half, kHandleKnobSide, kHandleKnobSide), 3, 3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(knob, accent);
    // The pale rim sets the knob off from the accent-coloured outline beneath it.
    painter.strokePath(knob, canvasPen(withOpacity(Qt::white, 0.92), 1));
    painter.restore();
}

void drawResizeHandles(QPainter& painter, const QList<CanvasObjectResizeHandle>& handles,
                       const QColor& accent)
{
    // Painting in list order is what the backward search in handleAt() relies on.
    for (const CanvasObjectResizeHandle& handle : handles)
        drawResizeHandle(painter, handle.position, accent);
}

void drawObjectSelection(QPainter& painter, const std::optional<CanvasHitTarget>& target,
                         const QColor& accent)
{
    if (!target)
        return;
    drawRoundedBox(painter, target->selectionRect, target->rotationDegrees,
                   withOpacity(accent, 0.08), canvasPen(withOpacity(accent, 0.9), 1.5));
}

void drawGroupSelection(QPainter& painter, const QList<CanvasHitTarget>& targets,
                        const QColor& accent)
{
    if (targets.size() < 2)
        return;
    const std::optional<QRectF> bounds = CanvasGroupSelectionGeometry::boundingRect(targets);
    if (!bounds)
        return;
    // The bounds already enclose the whole group, so they are drawn without rotation even when
    // single targets are turned.
    drawRoundedBox(painter, *bounds, 0, withOpacity(accent, 0.06),
                   canvasPen(withOpacity(accent, 0.9), 1.5, {5, 4}));
}

QString cornerAccessibilityText(CanvasResizeCorner corner)
{
    switch (corner) {
    case CanvasResizeCorner::topLeading:
        return QStringLiteral("Top left");
    case CanvasResizeCorner::topTrailing:
        return QStringLiteral("Top right");
    case CanvasResizeCorner::bottomLeading:
        return QStringLiteral("Bottom left");
    case CanvasResizeCorner::bottomTrailing:
        return QStringLiteral("Bottom right");
    }
    // Reached only by a value outside the listed corners, which gives an empty text.
    return QString();
}

// The names are lower case because they stand in the middle of a handle's label.
QString kindAccessibilityText(CanvasHitTargetKind kind)
{
    switch (kind) {
    case CanvasHitTargetKind::collageCell:
        return QStringLiteral("collage cell");
    case CanvasHitTargetKind::shapeOverlay:
        return QStringLiteral("shape");
    case CanvasHitTargetKind::iconOverlay:
        return QStringLiteral("icon");
    case CanvasHitTargetKind::mediaOverlay:
        return QStringLiteral("media overlay");
    case CanvasHitTargetKind::textBlock:
        return QStringLiteral("text block");
    case CanvasHitTargetKind::richTextBlock:
        return QStringLiteral("rich text block");
    }
    return QString();
}

QString handleAccessibilityLabel(const CanvasObjectResizeHandle& handle)
{
    // A top leading handle on a shape reads "Top left shape resize handle".
    return cornerAccessibilityText(handle.corner) + u' ' +
           kindAccessibilityText(handle.target.kind) + QStringLiteral(" resize handle");
}

QString handleAccessibilityHint()
{
    return QStringLiteral("Drag to resize the selected object");
}

} // namespace SelectionAffordancePainter

ResizeHandleInput::ResizeHandleInput(QList<CanvasObjectResizeHandle> handles, Callback onChanged,
                                     Callback onEnded)
    : m_handles(std::move(handles))
    , m_onChanged(std::move(onChanged))
    , m_onEnded(std::move(onEnded))
{}

bool ResizeHandleInput::press(const CanvasPointerEvent& event)
{
    // Grabs a copy, so setHandles() can replace the list during a drag without changing the
    // grabbed handle. A press that misses clears any earlier grab.
    m_grabbed = SelectionAffordancePainter::handleAt(event.position, m_handles);
    m_start = event.position;
    return m_grabbed.has_value();
}

bool ResizeHandleInput::move(const CanvasPointerEvent& event)
{
    if (!m_grabbed)
        return false;
    // Reports the press point with the current one, not the step since the last move: after a
    // press at 100, moves to 110 and 120 report 100 to 110, then 100 to 120. The event counts as
    // handled even without a callback.
    if (m_onChanged)
        m_onChanged({m_start, event.position}, *m_grabbed);
    return true;
}

bool ResizeHandleInput::release(const CanvasPointerEvent& event)
{
    // Clears the grab before the callback runs, so isDragging() is already false inside it and a
    // second release reports nothing. The local copy keeps the handle alive for the call.
    const std::optional<CanvasObjectResizeHandle> grabbed = std::exchange(m_grabbed, std::nullopt);
    if (!grabbed)
        return false;
    if (m_onEnded)
        m_onEnded({m_start, event.position}, *grabbed);
    return true;
}
