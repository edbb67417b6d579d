#pragma once

#include <QAccessibleWidget>
#include <QHash>

class ComponentListView;

// A component list for screen readers: one list item per component, named by its name,
// described by its contents, origin and dependencies, selected as the library is, and carrying
// the row's actions.
class ComponentListAccessible : public QAccessibleWidget
{
public:
    explicit ComponentListAccessible(ComponentListView* view);
    ~ComponentListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installs the factory that gives every component list this interface; once per process.
    static void installFactory();

private:
    ComponentListView* view() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};
