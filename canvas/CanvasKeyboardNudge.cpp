/*
 * Turns arrow keys into steps, finds the neighbour in the object stack and works out the frames
 * one arrow press leads to. A press is run through the same move geometry as a drag, then each
 * resulting frame is compared with its start so that the canvas bounds cannot push it against or
 * across the step.
 */
#include "canvas/CanvasKeyboardNudge.h"

#include <algorithm>

namespace CanvasKeyboardNavigation {

std::optional<QSizeF> nudgeStep(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Meta is refused beside Ctrl because Qt on macOS swaps the two: Command arrives as Control,
    // and the Control key as Meta.
    if (held & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    const double step = (held & Qt::ShiftModifier) ? kLargeNudgeStep : kNudgeStep;
    switch (key) {
    case Qt::Key_Left:
        return QSizeF(-step, 0);
    case Qt::Key_Right:
        return QSizeF(step, 0);
    case Qt::Key_Up:
        return QSizeF(0, -step);
    case Qt::Key_Down:
        return QSizeF(0, step);
    default:
        return std::nullopt;
    }
}

std::optional<CanvasHitTarget> adjacentObject(const QList<CanvasHitTarget>& frontToBack,
                                              const CanvasSelection& selection,
                                              CanvasObjectCycleDirection direction)
{
    if (frontToBack.isEmpty())
        return std::nullopt;
    const bool forward = direction == CanvasObjectCycleDirection::next;
    qsizetype index = -1;
    for (qsizetype i = 0; i < frontToBack.size() && index < 0; ++i)
        if (frontToBack.at(i).selection() == selection)
            index = i;
    if (index < 0)
        return forward ? frontToBack.first() : frontToBack.last();
    const qsizetype next = index + (forward ? 1 : -1);
    // In a list of three, next from index 2 gives 3 and previous from index 0 gives -1; both end
    // the walk, where a tap would wrap.
    if (next < 0 || next >= frontToBack.size())
        return std::nullopt;
    return frontToBack.at(next);
}

} // namespace CanvasKeyboardNavigation

namespace {

// A coordinate moved from `from` towards `to` only as far as the step's sign allows.
double along(double from, double to, double step)
{
    // A right step from 0.9 that the bounds cut back to 0.85 stays at 0.9.
    if (step > 0)
        return std::max(from, to);
    if (step < 0)
        return std::min(from, to);
    // With no travel on this axis, a shift made by the bounds is dropped.
    return from;
}

// The frame an object had before the press, sought among the group's items first and then as the
// dragged object itself.
std::optional<UnitRect> startFrame(const CanvasObjectDragState& start,
                                   const CanvasSelection& selection)
{
    for (const CanvasGroupMoveItem& item : start.groupMoveItems)
        if (item.selection == selection)
            return item.frame;
    if (start.dragStart.selection == selection)
        return start.startFrame;
    return std::nullopt;
}

} // namespace

namespace CanvasKeyboardNavigation {

std::optional<CanvasGroupMoveResult> nudged(const CanvasObjectDragState& start, const Slide& slide,
                                            QSizeF canvasSize, QSizeF step,
                                            CanvasMoveContext context)
{
    CanvasObjectDragState moved = start;
    // The step replaces any travel already in the start state; it is not added to it.
    moved.translation = step;
    // The context is a copy, so the caller's snap setting is untouched.
    context.isSnapEnabled = false;
    std::optional<CanvasGroupMoveResult> result =
        CanvasMoveGeometry::liveMoveResult(moved, slide, canvasSize, context);
    if (!result)
        return std::nullopt;
    for (CanvasLiveEdit& edit : result->edits) {
        const std::optional<UnitRect> from = startFrame(start, edit.selection);
        if (!from)
            continue;
        edit.frame.x = along(from->x, edit.frame.x, step.width());
        edit.frame.y = along(from->y, edit.frame.y, step.height());
    }
    return result;
}

} // namespace CanvasKeyboardNavigation
