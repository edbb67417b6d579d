#pragma once

#include <QList>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasMoveGeometry.h"

// What the focused canvas does with keys: Tab walks the objects, the arrows move the selection.
namespace CanvasKeyboardNavigation {

inline constexpr double kNudgeStep = 1;       // pixels of the exported slide
inline constexpr double kLargeNudgeStep = 10; // with Shift

// An arrow key's move in pixels of the exported slide, ten with Shift, whatever the zoom. None
// for other keys and with Ctrl, which belongs to the menus.
std::optional<QSizeF> nudgeStep(int key, Qt::KeyboardModifiers modifiers);

// The object Tab (next) or Shift+Tab (previous) selects, in the order the objects are stacked
// from the front: the neighbour of the selected one, the first or last one from a selection
// that is not in the list, and none past either end, where the focus moves on.
std::optional<CanvasHitTarget> adjacentObject(const QList<CanvasHitTarget>& frontToBack,
                                              const CanvasSelection& selection,
                                              CanvasObjectCycleDirection direction);

// The moves of one arrow press of `step` canvas points from `start` (at no travel), as a drag
// moves, except that a press never snaps and moves only along the step: the canvas's edge may
// shorten it, but never turns it back nor pulls the objects along the other axis (an object
// already past the edge stays where it is there). None where the drag would not move.
std::optional<CanvasGroupMoveResult> nudged(const CanvasObjectDragState& start, const Slide& slide,
                                            QSizeF canvasSize, QSizeF step,
                                            CanvasMoveContext context);

} // namespace CanvasKeyboardNavigation
