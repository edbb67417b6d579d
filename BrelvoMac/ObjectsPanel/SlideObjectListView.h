#pragma once

#include <QPoint>
#include <QSet>

#include <functional>
#include <optional>

#include "BrelvoMac/DocumentMenuModel.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectRowDelegate.h"

class QMenu;
class QMimeData;
class SlideObjectListModel;

// The layer list of the objects panel. It draws the visible rows only, through one delegate,
// and turns clicks, keys and drags into the panel's row actions; the selection it shows is the
// window's, set from outside with showSelection().
class SlideObjectListView final : public IdKeyedListView
{
    Q_OBJECT

public:
    using Button = SlideObjectRowDelegate::Button;

    struct Actions
    {
        std::function<void(const SlideObjectPanelItem&, Qt::KeyboardModifiers)> select;
        std::function<void(const SlideObjectPanelItem&, const QString&)> rename;
        std::function<void(const SlideObjectPanelItem&, Button)> trigger;
        // A key's or the row menu's action, given the current row or the menu's: what it would
        // do, and doing it; the panel decides which rows it takes.
        std::function<ObjectRowActionPlan(const SlideObjectPanelItem&, Button, bool fromMenu)>
            planOnSelection;
        std::function<void(const SlideObjectPanelItem&, Button, bool fromMenu)> triggerOnSelection;
        // The rows the window's object menu has for the row, shown after Rename in place of
        // the row's own actions; none keeps those.
        std::function<std::optional<QList<CommandMenuItem>>(const SlideObjectPanelItem&)>
            sharedMenu;
        // The drag's data; the drag runs to its end before endDrag is called.
        std::function<QMimeData*(const SlideObjectPanelItem&)> beginDrag;
        std::function<void()> endDrag;
        std::function<bool(const QMimeData*, QObject* source)> acceptsDrop;
        std::function<bool(const SlideObjectPanelItem&, ObjectPanelDropPlacement, const QMimeData*,
                           QObject* source)>
            dropObject;
    };

    SlideObjectListView(SlideObjectListModel* model, Actions actions, QWidget* parent = nullptr);

    SlideObjectListModel* listModel() const { return m_model; }
    // Marks the rows whose selection is in `selected`, without reporting a click.
    void showSelection(const QSet<CanvasSelection>& selected);
    // Selects the row as a click with these keys held does.
    void selectRow(const SlideObjectPanelItem& item, Qt::KeyboardModifiers modifiers);
    // Runs a row action as its button does (a disabled one does nothing).
    void triggerButton(const SlideObjectPanelItem& item, Button button);
    // The row's menu, as the pointer or the menu key opens it; the caller owns it.
    QMenu* rowMenu(const SlideObjectPanelItem& item);

    QString selectActionDescription() const override;
    bool isRowLocked(int row) const override;
    void selectRowById(const QString& rowId) override;
    QList<RowAction> rowActions(const QString& rowId) override;

protected:
    void deleteRow(const QString& rowId) override;
    void showRowMenu(const QString& rowId, const QPoint& globalPosition) override;
    QList<RowKey> extraRowKeys() override;
    void currentMovedByKey(Qt::KeyboardModifiers modifiers) override;
    void aboutToRename(const QString& rowId) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The row a drop at `point` lands on, and where.
    std::optional<std::pair<QModelIndex, ObjectPanelDropPlacement>>
    dropTarget(const QPoint& point) const;
    const SlideObjectPanelItem* itemOf(const QString& rowId) const;
    void selectCurrent(Qt::KeyboardModifiers modifiers);
    // A key's row action on the selection, the current row standing in without one; an
    // action that cannot run says why at the row.
    void triggerOnSelection(const QString& rowId, Button button);
    void startRowDrag(const QModelIndex& index);

    SlideObjectListModel* m_model = nullptr;
    SlideObjectRowDelegate* m_delegate = nullptr;
    Actions m_actions;
    std::optional<QPoint> m_pressPosition;
    QPersistentModelIndex m_pressIndex;
    std::optional<Button> m_pressedButton;
    std::optional<std::pair<QPersistentModelIndex, ObjectPanelDropPlacement>> m_dropIndicator;
    QString m_currentBeforeReset;
};
