/*
 * Presents a component list to screen readers, one accessible row per component id. A row keeps no
 * copy of its component: it looks the id up in the list's model when asked something, so it
 * follows a component whose row moves and answers as empty once the component is gone. Most action
 * names come from the row's own menu, built for the question and then thrown away, and doAction()
 * finds the entry again by that same text.
 */
#include "BrelvoMac/ObjectsPanel/ComponentListAccessible.h"

#include <QMenu>
#include <QPointer>

#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"

namespace {

class ComponentRowAccessible : public ListRowAccessible
{
public:
    using ListRowAccessible::ListRowAccessible;

    // A view that is gone and an id the model no longer holds both give -1, which row() turns into
    // null; behind a non-null row(), view() is therefore non-null too.
    int rowIndex() const override { return view() ? view()->listModel()->rowOf(rowId()) : -1; }

    QAccessible::State state() const override
    {
        QAccessible::State s = ListRowAccessible::state();
        if (const ComponentListModel::Row* found = row()) {
            s.selected = found->isSelected;
            s.editable = view()->kind() == ComponentListView::Kind::project;
        }
        return s;
    }

    // Select, rename where the list renames, and every enabled entry of the row's menu.
    QStringList actionNames() const override
    {
        if (!row())
            return {};
        QStringList names{QAccessibleActionInterface::pressAction()};
        if (view()->kind() == ComponentListView::Kind::project)
            names << ComponentListView::tr("Rename");
        // The menu has no parent, so the unique_ptr alone frees it on return. An unknown id gives
        // a null menu, which adds no names.
        const std::unique_ptr<QMenu> menu(view()->buildMenu(rowId(), nullptr));
        for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
            if (!action->isSeparator() && action->isEnabled())
                names << action->text();
        }
        return names;
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == QAccessibleActionInterface::pressAction()
                   ? ComponentListView::tr("Select the component")
                   : name;
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == ComponentListView::tr("Rename"))
            return {QStringLiteral("F2")};
        if (name == ComponentListView::tr("Delete Component") ||
            name == ComponentListView::tr("Delete Global Component"))
            return {QStringLiteral("Delete")};
        return {};
    }
    void doAction(const QString& name) override
    {
        if (!row())
            return;
        const QPointer<ComponentListView> list = view();
        const QString id = rowId();
        // Press and Rename are not menu entries, so they are handled before the menu is searched.
        // A name that matches no enabled entry does nothing.
        if (name == QAccessibleActionInterface::pressAction()) {
            list->select(id);
            return;
        }
        if (name == ComponentListView::tr("Rename")) {
            list->renameRow(id);
            return;
        }
        const std::unique_ptr<QMenu> menu(list->buildMenu(id, nullptr));
        for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
            if (!action->isSeparator() && action->isEnabled() && action->text() == name) {
                action->trigger();
                return;
            }
        }
    }

private:
    ComponentListView* view() const { return static_cast<ComponentListView*>(itemView()); }
    const ComponentListModel::Row* row() const
    {
        const int index = rowIndex();
        // Points into the model's rows, so it must not be kept across a call that can change them,
        // such as triggering an action.
        return index < 0 ? nullptr : &view()->listModel()->rows().at(index);
    }
};

} // namespace

ComponentListAccessible::ComponentListAccessible(ComponentListView* view)
    : IdKeyedListAccessible(view)
{}

ComponentListView* ComponentListAccessible::view() const
{
    return static_cast<ComponentListView*>(widget());
}

QString ComponentListAccessible::rowIdAt(int index) const
{
    // The index must lie within the model's rows; at() has no fallback for others.
    return view()->listModel()->rows().at(index).component.id;
}

ListRowAccessible* ComponentListAccessible::makeRow(const QString& rowId) const
{
    return new ComponentRowAccessible(view(), rowId);
}

void ComponentListAccessible::installFactory()
{
    installListAccessibleFactory<ComponentListView, ComponentListAccessible>();
}
