/*
 * Gives screen readers the rows of a list through Qt's accessibility tree. A call by row number
 * goes through the model to the row's id, and the id finds or makes the item in m_children, so a
 * row that moves keeps its item. The cache holds the ids that Qt's registry handed out, and the
 * entries stay until the destructor deletes them there.
 */
#include "BrelvoMac/ObjectsPanel/IdKeyedListAccessible.h"

#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"
#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"

IdKeyedListAccessible::IdKeyedListAccessible(IdKeyedListView* view)
    : QAccessibleWidget(view, QAccessible::List, view->accessibleName())
{}

IdKeyedListAccessible::~IdKeyedListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

void IdKeyedListAccessible::installFactory()
{
    // The initialiser of a local static runs on the first call only, so later lists do not add the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* view = qobject_cast<IdKeyedListView*>(object);
                view && view->hasAccessibleRows())
                return new IdKeyedListAccessible(view);
            // Null leaves the object to the other factories.
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

IdKeyedListView* IdKeyedListAccessible::view() const
{
    return static_cast<IdKeyedListView*>(widget());
}

int IdKeyedListAccessible::childCount() const
{
    return view()->idKeyedRows()->rowCount();
}

QAccessibleInterface* IdKeyedListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const QString id = view()->idKeyedRows()->idAt(index);
    auto found = m_children.constFind(id);
    if (found == m_children.cend())
        found = m_children.insert(
            id, QAccessible::registerAccessibleInterface(new ListRowAccessible(view(), id)));
    return QAccessible::accessibleInterface(*found);
}

int IdKeyedListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // The ids are few next to the rows: look the interface up among those handed out.
    for (QAccessible::Id id : std::as_const(m_children)) {
        // Only interfaces found in m_children are known to be row items, so this match has to come
        // before the cast.
        if (QAccessible::accessibleInterface(id) == child)
            return static_cast<const ListRowAccessible*>(child)->rowIndex();
    }
    return -1;
}

QAccessibleInterface* IdKeyedListAccessible::childAt(int x, int y) const
{
    // Readers ask in screen coordinates, while indexAt() takes those of the viewport.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}
