#pragma once

#include <QAccessibleWidget>
#include <QHash>

class SlideObjectListView;

// The layer list for screen readers: one list item per row, named by the object's title,
// described by its kind and states (hidden, locked), selected as on the canvas, and carrying
// the row's actions. Items are made when a reader asks for them, so a long list costs nothing
// until it is read.
class SlideObjectListAccessible : public QAccessibleWidget
{
public:
    explicit SlideObjectListAccessible(SlideObjectListView* view);
    ~SlideObjectListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installs the factory that gives every layer list this interface; once per process.
    static void installFactory();

private:
    SlideObjectListView* view() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};
