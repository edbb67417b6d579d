/*
 * Registered steps collect in the open group until endEvent, undo or redo moves it onto the undo
 * stack. Undo and redo share runTopGroup, which takes the top group off one stack, runs it, and
 * pushes the steps registered meanwhile onto the other. m_mode tells registerUndo and
 * setActionName which group to fill, and turns grouping, endEvent, undo, redo and removeAll into
 * no-ops inside a running step.
 */
#include "model/UndoManager.h"

#include <utility>

namespace {

QString menuItemTitle(const QString& verb, const QString& actionName)
{
    return actionName.isEmpty() ? verb : verb + QLatin1Char(' ') + actionName;
}

} // namespace

void UndoManager::registerUndo(Step step)
{
    // Calling an empty std::function throws, so such a step never enters a group.
    if (!step)
        return;
    ++m_revision;
    if (m_mode != Mode::normal) {
        if (!m_inverseGroup)
            m_inverseGroup.emplace();
        m_inverseGroup->steps.append(std::move(step));
        return;
    }
    // Reached in normal mode only: inverse steps must not clear the redo stack, or a second undo
    // would lose what the first one made redoable.
    m_redoStack.clear();
    if (!m_openGroup)
        m_openGroup.emplace();
    m_openGroup->steps.append(std::move(step));
}

void UndoManager::setActionName(const QString& name)
{
    if (m_mode != Mode::normal) {
        if (m_inverseGroup)
            m_inverseGroup->actionName = name;
        return;
    }
    if (m_openGroup)
        m_openGroup->actionName = name;
}

void UndoManager::beginUndoGrouping()
{
    if (m_mode != Mode::normal)
        return;
    // Opening the group now lets setActionName work before the first step arrives.
    if (!m_openGroup)
        m_openGroup.emplace();
    ++m_groupingLevel;
}

void UndoManager::endUndoGrouping()
{
    if (m_mode != Mode::normal || m_groupingLevel == 0)
        return;
    // The group stays open even at level 0; endEvent closes it.
    --m_groupingLevel;
}

void UndoManager::endEvent()
{
    if (m_mode != Mode::normal || m_groupingLevel > 0)
        return;
    closeOpenGroup();
}

void UndoManager::closeOpenGroup()
{
    // Undo may close a group inside an explicit grouping; at level 0 the matching end that comes
    // later is ignored.
    m_groupingLevel = 0;
    if (!m_openGroup)
        return;
    Group group = std::move(*m_openGroup);
    m_openGroup.reset();
    // A group that was named but got no steps is dropped here.
    if (!group.steps.isEmpty())
        m_undoStack.append(std::move(group));
}

bool UndoManager::canUndo() const
{
    return !m_undoStack.isEmpty() || (m_openGroup && !m_openGroup->steps.isEmpty());
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.isEmpty();
}

qsizetype UndoManager::undoCount() const
{
    return m_undoStack.size() + (m_openGroup && !m_openGroup->steps.isEmpty() ? 1 : 0);
}

void UndoManager::undo()
{
    if (m_mode != Mode::normal)
        return;
    closeOpenGroup();
    runTopGroup(m_undoStack, m_redoStack, Mode::undoing);
}

void UndoManager::redo()
{
    if (m_mode != Mode::normal)
        return;
    closeOpenGroup();
    runTopGroup(m_redoStack, m_undoStack, Mode::redoing);
}

void UndoManager::runTopGroup(QList<Group>& from, QList<Group>& to, Mode mode)
{
    if (from.isEmpty())
        return;
    const Group group = from.takeLast();
    ++m_revision;
    m_mode = mode;
    // The inverse group keeps the name unless a step names it anew.
    m_inverseGroup = Group{group.actionName, {}};
    // Steps A, B run as B, A. If each registers its inverse, the inverse group holds B's, then
    // A's, and running that backwards restores the original order.
    for (qsizetype i = group.steps.size() - 1; i >= 0; --i)
        group.steps.at(i)();
    Group inverse = std::move(*m_inverseGroup);
    m_inverseGroup.reset();
    m_mode = Mode::normal;
    if (!inverse.steps.isEmpty())
        to.append(std::move(inverse));
}

QString UndoManager::undoActionName() const
{
    if (m_openGroup && !m_openGroup->steps.isEmpty())
        return m_openGroup->actionName;
    return m_undoStack.isEmpty() ? QString() : m_undoStack.last().actionName;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.isEmpty() ? QString() : m_redoStack.last().actionName;
}

QString UndoManager::undoMenuItemTitle() const
{
    return menuItemTitle(QStringLiteral("Undo"), undoActionName());
}

QString UndoManager::redoMenuItemTitle() const
{
    return menuItemTitle(QStringLiteral("Redo"), redoActionName());
}

void UndoManager::removeAll()
{
    if (m_mode != Mode::normal)
        return;
    ++m_revision;
    m_undoStack.clear();
    m_redoStack.clear();
    m_openGroup.reset();
    m_groupingLevel = 0;
}
