#include "BrelvoMac/ObjectsPanel/ComponentListAccessible.h"

#include <QMenu>
#include <QPointer>

#include "BrelvoMac/ObjectsPanel/ComponentListView.h"

namespace {

// One row, found again by its component id on every question.
class ComponentRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ComponentRowAccessible(ComponentListView* view, QString componentId)
        : m_view(view)
        , m_componentId(std::move(componentId))
    {}

    bool isValid() const override { return row() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const int index = rowIndex();
        if (index < 0)
            return {};
        const QModelIndex model = m_view->listModel()->index(index);
        switch (t) {
        case QAccessible::Name:
            return model.data(Qt::AccessibleTextRole).toString();
        case QAccessible::Description:
            return model.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_view || !row())
            return {};
        const QRect local = m_view->rowRect(m_componentId);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int index = rowIndex();
        s.invalid = index < 0;
        s.selectable = true;
        s.focusable = true;
        if (index >= 0) {
            const QModelIndex model = m_view->listModel()->index(index);
            s.selected = row()->isSelected;
            s.focused = m_view->hasFocus() && m_view->currentIndex() == model;
            s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(model));
            s.editable = m_view->kind() == ComponentListView::Kind::project;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Select, rename where the list renames, and every enabled entry of the row's menu.
    QStringList actionNames() const override
    {
        if (!row())
            return {};
        QStringList names{QAccessibleActionInterface::pressAction()};
        if (m_view->kind() == ComponentListView::Kind::project)
            names << ComponentListView::tr("Rename");
        const std::unique_ptr<QMenu> menu(m_view->buildMenu(m_componentId, nullptr));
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
        const QPointer<ComponentListView> view = m_view;
        const QString id = m_componentId;
        if (name == QAccessibleActionInterface::pressAction()) {
            view->select(id);
            return;
        }
        if (name == ComponentListView::tr("Rename")) {
            view->renameRow(id);
            return;
        }
        const std::unique_ptr<QMenu> menu(view->buildMenu(id, nullptr));
        for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
            if (!action->isSeparator() && action->isEnabled() && action->text() == name) {
                action->trigger();
                return;
            }
        }
    }

private:
    int rowIndex() const { return m_view ? m_view->listModel()->rowOf(m_componentId) : -1; }
    const ComponentListModel::Row* row() const
    {
        const int index = rowIndex();
        return index < 0 ? nullptr : &m_view->listModel()->rows().at(index);
    }

    QPointer<ComponentListView> m_view;
    QString m_componentId;
};

QAccessibleInterface* listFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<ComponentListView*>(object))
        return new ComponentListAccessible(view);
    return nullptr;
}

} // namespace

ComponentListAccessible::ComponentListAccessible(ComponentListView* view)
    : QAccessibleWidget(view, QAccessible::List, view->accessibleName())
{}

ComponentListAccessible::~ComponentListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

ComponentListView* ComponentListAccessible::view() const
{
    return static_cast<ComponentListView*>(widget());
}

int ComponentListAccessible::childCount() const
{
    return view()->listModel()->rowCount();
}

QAccessibleInterface* ComponentListAccessible::child(int index) const
{
    const auto& rows = view()->listModel()->rows();
    if (index < 0 || index >= rows.size())
        return nullptr;
    const QString& id = rows.at(index).component.id;
    auto found = m_children.constFind(id);
    if (found == m_children.cend())
        found = m_children.insert(
            id, QAccessible::registerAccessibleInterface(new ComponentRowAccessible(view(), id)));
    return QAccessible::accessibleInterface(*found);
}

int ComponentListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return view()->listModel()->rowOf(it.key());
    }
    return -1;
}

QAccessibleInterface* ComponentListAccessible::childAt(int x, int y) const
{
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

void ComponentListAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(listFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
