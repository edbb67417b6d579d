/*
 * Presents the object list and its rows to assistive technology through Qt's accessibility
 * classes. The list object turns an index into a row id and creates a row object for that id. A
 * row object keeps the id rather than a position and looks up its place in the model whenever it
 * is asked, so it still finds its object after a reordering. Its actions go to the view's own row
 * operations.
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectListAccessible.h"

#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"

namespace {

class SlideObjectRowAccessible : public ListRowAccessible
{
public:
    using ListRowAccessible::ListRowAccessible;

    // A result of -1 means that the view or the row is gone; the methods below check for a
    // negative index before they read the model.
    int rowIndex() const override { return view() ? view()->listModel()->rowOf(rowId()) : -1; }

    QAccessible::State state() const override
    {
        QAccessible::State s = ListRowAccessible::state();
        s.multiSelectable = true;
        if (const int row = rowIndex(); row >= 0) {
            s.selected = view()->selectionModel()->isSelected(view()->listModel()->index(row));
            s.editable = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        const SlideObjectPanelItem* found = item();
        if (!found)
            return {};
        QStringList names{QAccessibleActionInterface::pressAction(),
                          SlideObjectListView::tr("Rename")};
        // Only buttons enabled for this row are offered, under the text they have in its present
        // state.
        for (SlideObjectRowDelegate::Button button : SlideObjectRowDelegate::kButtons) {
            if (SlideObjectRowDelegate::isEnabled(*found, button))
                names << SlideObjectRowDelegate::text(*found, button);
        }
        return names;
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == QAccessibleActionInterface::pressAction()
                   ? SlideObjectListView::tr("Select the object")
                   : name;
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        // The row is needed because button texts depend on it. Names are compared with the same
        // texts that actionNames gives out, so the two must keep using the same source. Actions
        // not matched below report no key.
        const SlideObjectPanelItem* found = item();
        if (!found)
            return {};
        if (name == SlideObjectListView::tr("Rename"))
            return {QStringLiteral("F2")};
        if (name ==
            SlideObjectRowDelegate::text(*found, SlideObjectRowDelegate::Button::moveForward))
            return {QStringLiteral("Ctrl+]")};
        if (name ==
            SlideObjectRowDelegate::text(*found, SlideObjectRowDelegate::Button::moveBackward))
            return {QStringLiteral("Ctrl+[")};
        if (name ==
            SlideObjectRowDelegate::text(*found, SlideObjectRowDelegate::Button::deleteObject))
            return {QStringLiteral("Delete")};
        return {};
    }
    void doAction(const QString& name) override
    {
        const SlideObjectPanelItem* found = item();
        if (!found)
            return;
        // `found` points into the model's rows, and an action may refresh them while it runs. The
        // copy keeps the id and the state valid throughout.
        const SlideObjectPanelItem copy = *found;
        if (name == QAccessibleActionInterface::pressAction()) {
            view()->selectRow(copy, Qt::NoModifier);
            return;
        }
        if (name == SlideObjectListView::tr("Rename")) {
            view()->renameRow(copy.id);
            return;
        }
        // Matches the text the row has now. A name read before the row changed may match nothing,
        // and then nothing happens.
        for (SlideObjectRowDelegate::Button button : SlideObjectRowDelegate::kButtons) {
            if (name == SlideObjectRowDelegate::text(copy, button)) {
                view()->triggerButton(copy, button);
                return;
            }
        }
    }

private:
    // The cast holds because makeRow passes a SlideObjectListView when it creates the row.
    SlideObjectListView* view() const { return static_cast<SlideObjectListView*>(itemView()); }
    const SlideObjectPanelItem* item() const
    {
        const int row = rowIndex();
        // Points into the model's list, so use it at once and do not keep it across a change of
        // rows.
        return row < 0 ? nullptr : &view()->listModel()->rows().at(row);
    }
};

} // namespace

SlideObjectListAccessible::SlideObjectListAccessible(SlideObjectListView* view)
    : IdKeyedListAccessible(view)
{}

SlideObjectListView* SlideObjectListAccessible::view() const
{
    return static_cast<SlideObjectListView*>(widget());
}

QString SlideObjectListAccessible::rowIdAt(int index) const
{
    // The index must be within the model's rows, as `at` does not accept one outside them.
    return view()->listModel()->rows().at(index).id;
}

ListRowAccessible* SlideObjectListAccessible::makeRow(const QString& rowId) const
{
    return new SlideObjectRowAccessible(view(), rowId);
}

void SlideObjectListAccessible::installFactory()
{
    installListAccessibleFactory<SlideObjectListView, SlideObjectListAccessible>();
}
