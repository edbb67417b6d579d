#pragma once

#include "BrelvoMac/ObjectsPanel/IdKeyedListAccessible.h"

class ComponentListView;

// A component list for screen readers: one list item per component, named by its name,
// described by its contents, origin and dependencies, selected as the library is, and carrying
// the row's actions.
class ComponentListAccessible : public IdKeyedListAccessible
{
public:
    explicit ComponentListAccessible(ComponentListView* view);

    // Installs the factory that gives every component list this interface; once per process.
    static void installFactory();

private:
    ComponentListView* view() const;
    QString rowIdAt(int index) const override;
    ListRowAccessible* makeRow(const QString& rowId) const override;
};
