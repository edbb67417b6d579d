#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasHitTarget.h"
#include "canvas/CanvasLiveInteractionState.h"
#include "canvas/CanvasResizeCorner.h"

// One member of a group move, taken when the drag starts.
struct CanvasGroupMoveItem
{
    CanvasSelection selection;
    UnitRect frame;
    // The drawn height as a slide fraction where it differs from the frame's (measured text).
    std::optional<double> visualHeightRatio;
    // Whether the member is kept inside the slide by its visual height instead of its frame's.
    bool clampsToVisualHeight = true;
    double rotationDegrees = 0;
    bool isLocked = false; // locked members do not move

    double visualHeight() const { return visualHeightRatio.value_or(frame.height); }
    double placementHeight() const;

    bool operator==(const CanvasGroupMoveItem&) const = default;
};

struct CanvasGroupMoveResult
{
    QList<CanvasLiveEdit> edits; // one per moving member, in item order
    QList<SnapGuide> guides;

    bool operator==(const CanvasGroupMoveResult&) const = default;
};

// Moves every unlocked member by one drag translation: the group stays inside the canvas, its
// outline snaps as one rectangle, and each member is then kept inside on its own.
namespace CanvasGroupMoveEngine {

CanvasGroupMoveResult move(const QList<CanvasGroupMoveItem>& items, QSizeF translation,
                           QSizeF canvasSize, bool snapEnabled, const CanvasSnapLines& lines);

// The union of the members' rotated boxes in points; absent without items.
std::optional<QRectF> groupRect(const QList<CanvasGroupMoveItem>& items, QSizeF canvasSize,
                                bool usePlacementBounds);
// Moved back inside the canvas on each axis where it fits; the size never changes.
QRectF clampedGroupRect(const QRectF& rect, QSizeF canvasSize);

} // namespace CanvasGroupMoveEngine

// The outline drawn around a multi-selection.
namespace CanvasGroupSelectionGeometry {

// The axis-aligned box of the target's turned selection rectangle.
QRectF visualBoundingRect(const CanvasHitTarget& target);
std::optional<QRectF> boundingRect(const QList<CanvasHitTarget>& targets);

} // namespace CanvasGroupSelectionGeometry
