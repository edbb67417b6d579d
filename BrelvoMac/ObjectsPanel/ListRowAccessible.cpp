#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"

#include <QAbstractItemView>

ListRowAccessible::ListRowAccessible(QAbstractItemView* view, QString rowId)
    : m_view(view)
    , m_rowId(std::move(rowId))
{}

QWindow* ListRowAccessible::window() const
{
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
        return index.data(Qt::AccessibleDescriptionRole).toString();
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
        s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index));
    }
    return s;
}

void* ListRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}
