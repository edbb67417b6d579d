#include "BrelvoMac/AccessibleCurrentRow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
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
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return;
    if (QAccessibleInterface* row = rowInterface(list, current.row(), current.column())) {
        QAccessibleEvent focus(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

class FocusWatch final : public QObject
{
public:
    explicit FocusWatch(QAbstractItemView* list)
        : QObject(list)
        , m_list(list)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt names the list after the focus event has been delivered: the row comes after that.
        if (watched == m_list && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                this,
                [list = m_list] {
                    if (list)
                        announceCurrentRow(list);
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractItemView> m_list;
};

} // namespace

namespace AccessibleCurrentRow {

void install(QAbstractItemView* list)
{
    list->installEventFilter(new FocusWatch(list));
}

} // namespace AccessibleCurrentRow
