#pragma once

#include "BrelvoMac/ObjectsPanel/IdKeyedListAccessible.h"

class SlideObjectListView;

// The layer list for screen readers: one list item per row, named by the object's title,
// described by its kind and states (hidden, locked), selected as on the canvas, and carrying
// the row's actions.
class SlideObjectListAccessible : public IdKeyedListAccessible
{
public:
    explicit SlideObjectListAccessible(SlideObjectListView* view);

    // Installs the factory that gives every layer list this interface; once per process.
    static void installFactory();

private:
    SlideObjectListView* view() const;
    QString rowIdAt(int index) const override;
    ListRowAccessible* makeRow(const QString& rowId) const override;
};
