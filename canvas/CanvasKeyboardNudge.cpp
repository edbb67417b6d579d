#include "canvas/CanvasKeyboardNudge.h"

namespace CanvasKeyboardNavigation {

std::optional<QSizeF> nudgeStep(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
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
    if (next < 0 || next >= frontToBack.size())
        return std::nullopt;
    return frontToBack.at(next);
}

} // namespace CanvasKeyboardNavigation

namespace {

// A step against the travel so far on either axis.
bool turnsBack(QSizeF travel, QSizeF step)
{
    return travel.width() * step.width() < 0 || travel.height() * step.height() < 0;
}

} // namespace

bool CanvasKeyboardNudge::continues(const Slide& slide, const QList<CanvasSelection>& selection,
                                    QSizeF step) const
{
    return m_run && m_run->selection == selection && m_run->expected == slide &&
           !turnsBack(m_run->drag.translation, step);
}

void CanvasKeyboardNudge::begin(const Slide& slide, QList<CanvasSelection> selection,
                                CanvasObjectDragState start)
{
    start.translation = QSizeF(0, 0);
    m_run = Run{slide, slide, std::move(selection), std::move(start)};
}

std::optional<CanvasGroupMoveResult> CanvasKeyboardNudge::advance(QSizeF step, QSizeF canvasSize,
                                                                  const CanvasMoveContext& context)
{
    if (!m_run)
        return std::nullopt;
    m_run->drag.translation += step;
    return CanvasMoveGeometry::liveMoveResult(m_run->drag, m_run->start, canvasSize, context);
}

void CanvasKeyboardNudge::settle(const Slide& written, bool snapped)
{
    if (!m_run)
        return;
    if (!snapped) {
        m_run.reset();
        return;
    }
    m_run->expected = written;
}
