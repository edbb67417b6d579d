#include "BrelvoMac/AccessibleCurrentRow.h"

#include <QAccessible>
#include <QPointer>

namespace {

// The reader's interface of the list's row `row`.
QAccessibleInterface* rowInterface(QAbstractItemView* list, int row, int column)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    if (!iface)
        return nullptr;
    if (QAccessibleTableInterface* table = iface->tableInterface())
        return table->cellAt(row, column);
    return row < iface->childCount() ? iface->child(row) : nullptr;
}

void announceCurrentRow(QAbstractItemView* list)
{
    if (!QAccessible::isActive() || !list->hasFocus())
        return;
    // The rows may have been made anew since the focus came.
    if (AccessibleCurrentRow::ensureCurrentRow(list))
        return;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return;
    if (QAccessibleInterface* row = rowInterface(list, current.row(), current.column())) {
        QAccessibleEvent focus(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace

namespace AccessibleCurrentRow {

bool ensureCurrentRow(QAbstractItemView* list)
{
    QItemSelectionModel* selection = list->selectionModel();
    if (!selection || !list->model() || list->currentIndex().isValid())
        return false;
    const QModelIndexList selected = selection->selectedIndexes();
    const QModelIndex row =
        selected.isEmpty() ? list->model()->index(0, 0, list->rootIndex()) : selected.first();
    if (!row.isValid())
        return false;
    selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    return true;
}

void announceWhenFocused(QAbstractItemView* list)
{
    if (!QAccessible::isActive())
        return;
    // Qt names the list after its focus event has been delivered: the row comes after that.
    QMetaObject::invokeMethod(
        list,
        [list = QPointer<QAbstractItemView>(list)] {
            if (list)
                announceCurrentRow(list);
        },
        Qt::QueuedConnection);
}

} // namespace AccessibleCurrentRow
