#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

#include "canvas/CanvasHitTarget.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasResizeCorner.h"

class QPainter;

// One corner handle of the object being resized; position is its centre in canvas points.
struct CanvasObjectResizeHandle
{
    CanvasHitTarget target;
    CanvasResizeCorner corner = CanvasResizeCorner::topLeading;
    QPointF position;

    // The target's selection storage string (or its id), "-" and the corner's case name.
    QString id() const;

    bool operator==(const CanvasObjectResizeHandle&) const = default;
};

// The outline of the selected object, the dashed outline of a multi-selection and the resize
// handles, drawn in the accent colour; only the handles take hits.
namespace SelectionAffordancePainter {

constexpr double kHandleKnobSide = 13;
constexpr double kHandleHitSide = 44; // as the hit tester's handle square

// One handle per corner in corner order, at the selection rect's corners turned with it.
QList<CanvasObjectResizeHandle> resizeHandles(const CanvasHitTarget& target);
QRectF handleHitRect(QPointF centre);
// The handle whose 44-point square holds the point, the one drawn last first.
std::optional<CanvasObjectResizeHandle> handleAt(QPointF point,
                                                 const QList<CanvasObjectResizeHandle>& handles);

void drawResizeHandle(QPainter& painter, QPointF centre, const QColor& accent);
void drawResizeHandles(QPainter& painter, const QList<CanvasObjectResizeHandle>& handles,
                       const QColor& accent);
void drawObjectSelection(QPainter& painter, const std::optional<CanvasHitTarget>& target,
                         const QColor& accent);
// Nothing for fewer than two targets.
void drawGroupSelection(QPainter& painter, const QList<CanvasHitTarget>& targets,
                        const QColor& accent);

QString cornerAccessibilityText(CanvasResizeCorner corner);
QString kindAccessibilityText(CanvasHitTargetKind kind);
QString handleAccessibilityLabel(const CanvasObjectResizeHandle& handle);
QString handleAccessibilityHint();

} // namespace SelectionAffordancePainter

// Turns the canvas's forwarded mouse events into handle drags: a press on a handle grabs it,
// every move reports a change, the release reports the end once.
class ResizeHandleInput
{
public:
    using Callback = std::function<void(const CanvasDragValue&, const CanvasObjectResizeHandle&)>;

    ResizeHandleInput(QList<CanvasObjectResizeHandle> handles, Callback onChanged,
                      Callback onEnded);

    void setHandles(QList<CanvasObjectResizeHandle> handles) { m_handles = std::move(handles); }
    // Whether the press grabbed a handle; the canvas then leaves the event to this handler.
    bool press(const CanvasPointerEvent& event);
    bool move(const CanvasPointerEvent& event);
    bool release(const CanvasPointerEvent& event);
    bool isDragging() const { return m_grabbed.has_value(); }

private:
    QList<CanvasObjectResizeHandle> m_handles;
    Callback m_onChanged;
    Callback m_onEnded;
    std::optional<CanvasObjectResizeHandle> m_grabbed;
    QPointF m_start;
};
