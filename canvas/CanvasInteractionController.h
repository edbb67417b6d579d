#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasGroupMoveEngine.h"
#include "canvas/CanvasHitTestResolver.h"

// The overlay family that owns a gesture on a target of this kind; none for cells, on which no
// object drag starts.
std::optional<CanvasInteractionKind> interactionKind(CanvasHitTargetKind kind);
// An object drag may start when nothing is active or the active family is the drag's own.
bool canStartDrag(std::optional<CanvasInteractionKind> active, CanvasInteractionKind drag);

struct CanvasObjectDragStart
{
    CanvasHitTarget target;
    CanvasSelection selection;
    CanvasInteractionKind interaction = CanvasInteractionKind::shape;

    bool operator==(const CanvasObjectDragStart&) const = default;
};

struct CanvasObjectDragState
{
    CanvasObjectDragStart dragStart;
    UnitRect startFrame;
    QSizeF translation;
    CanvasSelection initialSelection;
    QList<CanvasGroupMoveItem> groupMoveItems; // the other members of a dragged selected group

    bool operator==(const CanvasObjectDragState&) const = default;
};

// Picks what a tap selects among stacked targets: repeated taps on one spot walk down the
// stack from the previously selected target and wrap back to the top.
class CanvasInteractionController
{
public:
    explicit CanvasInteractionController(
        const CollagePresetRegistry& collageRegistry = CollagePresetRegistry::shared(),
        CanvasTextHitGeometryCache* textGeometryCache = nullptr);

    std::optional<CanvasHitTarget> targetForTap(QPointF point, const Slide& slide, QSizeF size,
                                                const CanvasSelection& initialSelection) const;
    // What a Shift or Ctrl tap toggles: the front target under the point, whatever is selected.
    std::optional<CanvasHitTarget> targetForToggle(QPointF point, const Slide& slide,
                                                   QSizeF size) const;
    // The drag start for an object target under the point, or none (cells, empty spots).
    std::optional<CanvasObjectDragStart> dragStart(QPointF point, const Slide& slide,
                                                   QSizeF size) const;

    const CanvasHitTestResolver& resolver() const { return m_resolver; }

private:
    CanvasHitTestResolver m_resolver;
};
