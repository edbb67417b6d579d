/*
 * Answers a screen reader's questions about one list row by looking up the row's id in the view on
 * each call, so no position is kept between calls. Text, rectangle, state and actions start from
 * that lookup and give an empty or invalid answer when it yields -1. Text and state also remember
 * the description and lock they last handed out, and announceChanges compares the list with those
 * memories to decide which events to send.
 */
#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"

#include <QCoreApplication>

#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"

ListRowAccessible::ListRowAccessible(IdKeyedListView* view, QString rowId)
    : m_view(view)
    , m_rowId(std::move(rowId))
{}

QString ListRowAccessible::renameAction()
{
    return QCoreApplication::translate("IdKeyedListView", "Rename");
}

int ListRowAccessible::rowIndex() const
{
    // An index of 0 or more also proves the view is alive, which lets the callers below use m_view
    // without a null check of their own.
    return m_view ? m_view->idKeyedRows()->rowOf(m_rowId) : -1;
}

QWindow* ListRowAccessible::window() const
{
    // The handle belongs to the top-level widget and stays null until that window's native window
    // exists.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListRowAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QString ListRowAccessible::text(QAccessible::Text t) const
{
    const int row = rowIndex();
    if (row < 0)
        return {};
    const QModelIndex index = m_view->model()->index(row, 0);
    switch (t) {
    case QAccessible::Name:
        return index.data(Qt::AccessibleTextRole).toString();
    case QAccessible::Description:
        // Only a description that was asked for is remembered, so announceChanges stays silent
        // about one no reader has heard.
        m_toldDescription = index.data(Qt::AccessibleDescriptionRole).toString();
        return *m_toldDescription;
    default:
        return {};
    }
}

QRect ListRowAccessible::rect() const
{
    const int row = rowIndex();
    if (row < 0)
        return {};
    const QRect local = m_view->visualRect(m_view->model()->index(row, 0));
    // visualRect is in viewport coordinates, while accessibility wants screen coordinates; only
    // the corner needs mapping, as the size stays the same.
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State ListRowAccessible::state() const
{
    QAccessible::State s;
    const int row = rowIndex();
    s.invalid = row < 0;
    s.selectable = true;
    s.focusable = true;
    if (row >= 0) {
        const QModelIndex index = m_view->model()->index(row, 0);
        s.focused = m_view->hasFocus() && m_view->currentIndex() == index;
        // A row scrolled out of view has a rectangle outside the viewport's, so no overlap means
        // offscreen.
        s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index));
        s.multiSelectable = m_view->selectionMode() != QAbstractItemView::SingleSelection;
        s.selected = m_view->isRowSelected(row);
        s.editable = m_view->isRowRenamable(m_rowId);
        // A locked object keeps its place and size.
        s.readOnly = m_view->isRowLocked(row);
        m_toldLocked = bool(s.readOnly);
    }
    return s;
}

void ListRowAccessible::announceChanges()
{
    const int row = rowIndex();
    if (row < 0)
        return;
    const QString description =
        m_view->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    if (m_toldDescription && *m_toldDescription != description) {
        // Stored before the event goes out, so a second call with the same description sends
        // nothing.
        m_toldDescription = description;
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    const bool locked = m_view->isRowLocked(row);
    if (m_toldLocked && *m_toldLocked != locked) {
        m_toldLocked = locked;
        QAccessible::State changed;
        // The set bits name the states that changed, not their new values, so this is true for
        // locking and unlocking alike.
        changed.readOnly = true;
        QAccessibleStateChangeEvent stateChanged(this, changed);
        QAccessible::updateAccessibility(&stateChanged);
    }
}

void* ListRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes, the untyped pointer must point at the action
    // interface's part of the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList ListRowAccessible::actionNames() const
{
    if (rowIndex() < 0)
        return {};
    QStringList names{pressAction()};
    if (m_view->isRowRenamable(m_rowId))
        names << renameAction();
    for (const IdKeyedListView::RowAction& action : m_view->rowActions(m_rowId))
        names << action.name;
    return names;
}

QString ListRowAccessible::localizedActionDescription(const QString& name) const
{
    return name == pressAction() && m_view ? m_view->selectActionDescription() : name;
}

QStringList ListRowAccessible::keyBindingsForAction(const QString& name) const
{
    if (rowIndex() < 0)
        return {};
    if (name == renameAction())
        return {QStringLiteral("F2")};
    for (const IdKeyedListView::RowAction& action : m_view->rowActions(m_rowId)) {
        // An action without keys gives an empty list, not a list holding an empty string.
        if (action.name == name)
            return action.keys.isEmpty() ? QStringList() : QStringList{action.keys};
    }
    return {};
}

void ListRowAccessible::doAction(const QString& name)
{
    if (rowIndex() < 0)
        return;
    const QPointer<IdKeyedListView> view = m_view;
    const QString id = m_rowId; // the action may refresh the list, and this item with it
    if (name == pressAction()) {
        view->selectRowById(id);
        return;
    }
    if (name == renameAction()) {
        view->renameRow(id);
        return;
    }
    for (const IdKeyedListView::RowAction& action : view->rowActions(id)) {
        if (action.name == name) {
            action.run();
            // Leaves at once, so the loop does not step on through actions after one that may have
            // changed the list.
            return;
        }
    }
}
