#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A window's undo and redo stacks of named groups of steps.
//
// Every step registered between two calls of endEvent() (the end of one user event) joins one
// group; beginUndoGrouping()/endUndoGrouping() hold a group open across events, and nested
// groupings fold into the outermost one. A step registered while a group is being undone lands
// in the group that goes onto the redo stack, one registered while redoing in the group that
// goes back onto the undo stack; any other registration clears the redo stack.
class UndoManager
{
public:
    using Step = std::function<void()>;

    // Registers one step in the group being built. Steps of a group run newest first.
    void registerUndo(Step step);
    // Names the group being built: the open group, or while undoing or redoing the group that
    // collects the inverse steps. Without such a group it does nothing.
    void setActionName(const QString& name);

    void beginUndoGrouping();
    // An unmatched end is ignored.
    void endUndoGrouping();
    qsizetype groupingLevel() const { return m_groupingLevel; }
    // Closes the group of the current user event, unless an explicit grouping is still open.
    void endEvent();

    bool canUndo() const;
    bool canRedo() const;
    // Both close an open group first (also an explicit one). Calls made from inside a running
    // step are ignored.
    void undo();
    void redo();
    bool isUndoing() const { return m_mode == Mode::undoing; }
    bool isRedoing() const { return m_mode == Mode::redoing; }

    // Empty when the group has no name or there is nothing to undo or redo.
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo <name>", or "Undo" alone when the group has no name; likewise for redo.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    qsizetype undoCount() const; // closed groups plus an open group with steps
    qsizetype redoCount() const { return m_redoStack.size(); }

    void removeAll();

    // Moves on with every registration, undo, redo and removal: an unchanged revision means the
    // newest group is still the one it was.
    quint64 revision() const { return m_revision; }

private:
    struct Group
    {
        QString actionName;
        QList<Step> steps;
    };
    enum class Mode { normal, undoing, redoing };

    void closeOpenGroup();
    // Runs the top group of `from`; its inverse steps form a group pushed onto `to`.
    void runTopGroup(QList<Group>& from, QList<Group>& to, Mode mode);

    QList<Group> m_undoStack; // last is the top
    QList<Group> m_redoStack;
    std::optional<Group> m_openGroup;
    std::optional<Group> m_inverseGroup; // collects registrations while undoing or redoing
    qsizetype m_groupingLevel = 0;
    Mode m_mode = Mode::normal;
    quint64 m_revision = 0;
};
