#pragma once

#include <functional>

#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"

class QMenu;

// The groups of one slide as list rows, in stored order.
class ObjectGroupListModel final : public IdKeyedListModel<ObjectGroupRowModel>
{
    Q_OBJECT

public:
    using IdKeyedListModel::IdKeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

// The groups list of the objects panel: one delegate paints the select mark, the name, the
// member summary and the actions button of each row; the keys reach the same actions.
class ObjectGroupListView final : public IdKeyedListView
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const ObjectGroupRowModel&)> select;
        std::function<void(const ObjectGroupRowModel&, const QString&)> rename;
        std::function<void(const ObjectGroupRowModel&)> remove;
        // The actions menu of a row, owned by the caller of exec.
        std::function<QMenu*(const ObjectGroupRowModel&, QWidget* parent)> makeMenu;
    };

    ObjectGroupListView(ObjectGroupListModel* model, Actions actions, QWidget* parent = nullptr);

    ObjectGroupListModel* listModel() const { return m_model; }
    QRect actionsButtonRect(const QString& groupId) const;
    void showActionsMenu(const QString& groupId);
    // The rows whose group the window's selection is, marked for screen readers.
    void showSelection();
    void selectRowById(const QString& groupId) override;

protected:
    void deleteRow(const QString& groupId) override;
    void showRowMenu(const QString& groupId, const QPoint&) override { showActionsMenu(groupId); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ObjectGroupListModel* m_model = nullptr;
    Actions m_actions;
    QPersistentModelIndex m_pressIndex;
};
