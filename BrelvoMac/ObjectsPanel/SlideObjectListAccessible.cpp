#include "BrelvoMac/ObjectsPanel/SlideObjectListAccessible.h"

#include <QPointer>

#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"

namespace {

// One row, found again by its item id on every question, so it answers for the list as shown.
class SlideObjectRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SlideObjectRowAccessible(SlideObjectListView* view, QString itemId)
        : m_view(view)
        , m_itemId(std::move(itemId))
    {}

    bool isValid() const override { return item() != nullptr; }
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
        const SlideObjectPanelItem* found = item();
        if (!found)
            return {};
        switch (t) {
        case QAccessible::Name:
            return found->title;
        case QAccessible::Description:
            return SlideObjectListModel::accessibleDescription(*found);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_view || !item())
            return {};
        const QRect local = m_view->rowRect(m_itemId);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int row = m_view ? m_view->listModel()->rowOf(m_itemId) : -1;
        s.invalid = row < 0;
        s.selectable = true;
        s.multiSelectable = true;
        s.focusable = true;
        if (row >= 0) {
            const QModelIndex index = m_view->listModel()->index(row);
            s.selected = m_view->selectionModel()->isSelected(index);
            s.focused = m_view->hasFocus() && m_view->currentIndex() == index;
            s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index));
            s.editable = true;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        const SlideObjectPanelItem* found = item();
        if (!found)
            return {};
        QStringList names{QAccessibleActionInterface::pressAction(),
                          SlideObjectListView::tr("Rename")};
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
        const SlideObjectPanelItem copy = *found;
        if (name == QAccessibleActionInterface::pressAction()) {
            m_view->selectRow(copy, Qt::NoModifier);
            return;
        }
        if (name == SlideObjectListView::tr("Rename")) {
            m_view->renameRow(copy.id);
            return;
        }
        for (SlideObjectRowDelegate::Button button : SlideObjectRowDelegate::kButtons) {
            if (name == SlideObjectRowDelegate::text(copy, button)) {
                m_view->triggerButton(copy, button);
                return;
            }
        }
    }

private:
    const SlideObjectPanelItem* item() const
    {
        if (!m_view)
            return nullptr;
        const int row = m_view->listModel()->rowOf(m_itemId);
        return row < 0 ? nullptr : &m_view->listModel()->rows().at(row);
    }

    QPointer<SlideObjectListView> m_view;
    QString m_itemId;
};

QAccessibleInterface* listFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<SlideObjectListView*>(object))
        return new SlideObjectListAccessible(view);
    return nullptr;
}

} // namespace

SlideObjectListAccessible::SlideObjectListAccessible(SlideObjectListView* view)
    : QAccessibleWidget(view, QAccessible::List, view->accessibleName())
{}

SlideObjectListAccessible::~SlideObjectListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

SlideObjectListView* SlideObjectListAccessible::view() const
{
    return static_cast<SlideObjectListView*>(widget());
}

int SlideObjectListAccessible::childCount() const
{
    return view()->listModel()->rowCount();
}

QAccessibleInterface* SlideObjectListAccessible::child(int index) const
{
    const QList<SlideObjectPanelItem>& rows = view()->listModel()->rows();
    if (index < 0 || index >= rows.size())
        return nullptr;
    const QString& id = rows.at(index).id;
    auto found = m_children.constFind(id);
    if (found == m_children.cend())
        found = m_children.insert(
            id, QAccessible::registerAccessibleInterface(new SlideObjectRowAccessible(view(), id)));
    return QAccessible::accessibleInterface(*found);
}

int SlideObjectListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // The ids are few next to the rows: look the interface up among those handed out.
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return view()->listModel()->rowOf(it.key());
    }
    return -1;
}

QAccessibleInterface* SlideObjectListAccessible::childAt(int x, int y) const
{
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

void SlideObjectListAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(listFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
