#pragma once

#include <QList>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasMoveGeometry.h"

// What the focused canvas does with keys: Tab walks the objects, the arrows move the selection.
namespace CanvasKeyboardNavigation {

inline constexpr double kNudgeStep = 1;       // canvas points
inline constexpr double kLargeNudgeStep = 10; // with Shift

// An arrow key's move in canvas points, ten with Shift; Alt only switches snapping off, as in a
// drag. None for other keys and with Ctrl, which belongs to the menus.
std::optional<QSizeF> nudgeStep(int key, Qt::KeyboardModifiers modifiers);

// The object Tab (next) or Shift+Tab (previous) selects, in the order the objects are stacked
// from the front: the neighbour of the selected one, the first or last one from a selection
// that is not in the list, and none past either end, where the focus moves on.
std::optional<CanvasHitTarget> adjacentObject(const QList<CanvasHitTarget>& frontToBack,
                                              const CanvasSelection& selection,
                                              CanvasObjectCycleDirection direction);

} // namespace CanvasKeyboardNavigation

// The arrow keys' moves of one selection. Presses add up like the pointer's travel in a drag,
// from the frames where the run began, so a snap holds the objects until they have travelled
// out of its reach, as it does while dragging. A press that ends unsnapped starts the next run
// from where it left the objects, so a clamp at the canvas edge stores no travel, and a turn
// back on an axis starts afresh too.
class CanvasKeyboardNudge
{
public:
    // Whether a press of `step` carries on the run: the same slide and selection, the slide as
    // the last press left it, and no turn back.
    bool continues(const Slide& slide, const QList<CanvasSelection>& selection, QSizeF step) const;
    // A new run from the slide as it is, with the drag state of its selection at no travel.
    void begin(const Slide& slide, QList<CanvasSelection> selection, CanvasObjectDragState start);
    // Adds the step to the run's travel and returns the moves from where the run began; none
    // without a run.
    std::optional<CanvasGroupMoveResult> advance(QSizeF step, QSizeF canvasSize,
                                                 const CanvasMoveContext& context);
    // The slide once the press was written. A snapped run carries on from it; any other ends.
    void settle(const Slide& written, bool snapped);
    void reset() { m_run.reset(); }
    bool isRunning() const { return m_run.has_value(); }

private:
    struct Run
    {
        Slide start;    // the snap lines and start frames come from here
        Slide expected; // the slide as the last press left it
        QList<CanvasSelection> selection;
        CanvasObjectDragState drag;
    };
    std::optional<Run> m_run;
};
