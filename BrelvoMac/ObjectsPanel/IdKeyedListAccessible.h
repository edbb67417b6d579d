#pragma once

#include <QAccessibleWidget>
#include <QHash>

class IdKeyedListView;

// A list for screen readers with one list item per row. An item is made when a reader first
// asks for its row and kept by the row's id, so a long list costs nothing until it is read and
// a refresh hands out the same item for the same row.
class IdKeyedListAccessible : public QAccessibleWidget
{
public:
    explicit IdKeyedListAccessible(IdKeyedListView* view);
    ~IdKeyedListAccessible() override;

    // Installs, once per process, the factory that gives every id-keyed list with accessible
    // rows this interface.
    static void installFactory();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    IdKeyedListView* view() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};
