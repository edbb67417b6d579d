#pragma once

#include <optional>

#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"

class QMenu;

// What the row of one component shows.
struct ComponentRowModel
{
    CanvasComponent component;
    // The texts under the name, as the row shows them.
    QString contents;
    QString origin;
    QString dependencies;
    QString dependencyToolTip;
    bool hasSelectedSlide = false;
    bool hasSelectedObjectGroup = false;
    bool isSelected = false;
    bool isHighlighted = false;
    bool isShowingDetails = false;

    const QString& id() const { return component.id; }
    bool operator==(const ComponentRowModel&) const = default;
};

// The components of one library as list rows, each with what its row shows.
class ComponentListModel final : public IdKeyedListModel<ComponentRowModel>
{
    Q_OBJECT

public:
    using Row = ComponentRowModel;
    using IdKeyedListModel::IdKeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

// A component library in the objects panel: one delegate paints each row's thumbnail, name,
// contents, origin and dependencies, its primary button and its actions button; with the list
// focused the keys reach the same actions. The project list renames in place and drags onto
// the canvas; the global list adds to the project.
class ComponentListView final : public IdKeyedListView
{
    Q_OBJECT

public:
    using Kind = ComponentLibraryRow::Kind;
    enum class Button { primary, menu };

    ComponentListView(Kind kind, QWidget* parent = nullptr);

    // The rows' actions for a component; every action selects it first.
    void setActions(std::function<ComponentLibraryRow::Actions(const QString& id)> actions);
    // What the thumbnails are drawn with.
    void setProject(const Project& project, const ManagedFileMap& managedFiles);

    Kind kind() const { return m_kind; }
    ComponentListModel* listModel() const { return m_model; }
    QRect buttonRect(const QString& componentId, Button button) const;
    // The ⋯ menu of a row, as it pops up; owned by `parent`.
    QMenu* buildMenu(const QString& componentId, QWidget* parent);
    void showActionsMenu(const QString& componentId);
    void triggerPrimary(const QString& componentId);
    void requestDeletion(const QString& componentId);
    void select(const QString& componentId);
    // The height that shows every row without scrolling.
    int contentHeight() const;
    QSize sizeHint() const override;

    // Leaves room `height` high under the row of `componentId` for a card that the list's owner
    // lays over it; an empty id leaves none.
    void setDetailsRoom(const QString& componentId, int height);
    // Where that room lies in the list's coordinates; empty while there is none.
    QRect detailsRoom() const;
    // The height the room adds to the item of a row.
    int roomUnder(const QModelIndex& index) const;
    // A row's own rectangle, without the room under it.
    QRect visualRect(const QModelIndex& index) const override;

    // Delegate's access to the thumbnails; a miss repaints the row when it lands.
    std::optional<QImage> thumbnail(const CanvasComponent& component) const;

    bool isRowSelected(int row) const override;
    bool isRowRenamable(const QString&) const override { return m_kind == Kind::project; }
    QString selectActionDescription() const override;
    void selectRowById(const QString& componentId) override { select(componentId); }
    // The enabled entries of the row's menu.
    QList<RowAction> rowActions(const QString& componentId) override;

signals:
    // The room moved or the list's width changed, after a layout of the rows.
    void detailsRoomMoved();

protected:
    void updateGeometries() override;
    // The global rows cannot be renamed: Return adds them, as a double click does.
    void returnPressed(const QString& componentId) override;
    void deleteRow(const QString& componentId) override { requestDeletion(componentId); }
    void showRowMenu(const QString& componentId, const QPoint&) override
    {
        showActionsMenu(componentId);
    }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ComponentLibraryRow::Actions actionsFor(const QString& id) const;
    void showSelection();

    Kind m_kind;
    ComponentListModel* m_model = nullptr;
    std::function<ComponentLibraryRow::Actions(const QString&)> m_actions;
    Project m_project;
    ManagedFileMap m_managedFiles;
    QString m_roomRowId;
    int m_roomHeight = 0;
    QPersistentModelIndex m_pressIndex;
    QPoint m_pressPosition;
    bool m_dragStarted = false;
};
