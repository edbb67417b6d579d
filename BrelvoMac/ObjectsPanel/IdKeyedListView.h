#pragma once

#include <QKeyCombination>
#include <QList>
#include <QListView>

#include <functional>

#include "BrelvoMac/AccessibleCurrentRow.h"

class IdKeyedListModelBase;
class QMenu;

// A list of the objects panel whose rows are known by an id. It selects through its owner only
// (a click or a key reports, and the owner's selection shows), renames a row in place, opens a
// row's menu from the pointer or the keyboard, and takes its row keys before the window's
// shortcuts. Screen readers get one item per row, carrying the row's actions.
class IdKeyedListView : public AccessibleCurrentRowView<QListView>
{
    Q_OBJECT

public:
    struct Options
    {
        int rowSpacing = 4; // between two rows
        SelectionMode selectionMode = SingleSelection;
        bool pageKeysMove = false; // Page Up and Page Down move the keyboard's place too
        bool accessibleRows = true;
    };

    // A key the rows take beyond the shared ones, and what it does to the current row (the id
    // is empty when there is none, for a key that needs no row).
    struct RowKey
    {
        QList<QKeyCombination> keys;
        std::function<void(const QString& rowId)> run;
        bool needsRow = true;
    };

    // What a screen reader offers on a row, beyond selecting and renaming it.
    struct RowAction
    {
        QString name;
        QString keys;
        std::function<void()> run;
    };

    IdKeyedListView(IdKeyedListModelBase* rows, Options options, QWidget* parent = nullptr);

    IdKeyedListModelBase* idKeyedRows() const { return m_rows; }
    bool hasAccessibleRows() const { return m_accessibleRows; }
    QRect rowRect(const QString& rowId) const;
    // Opens the name editor of the row; false where the row cannot be renamed.
    bool renameRow(const QString& rowId);

    // A row as screen readers are told of it, and what they may do with it.
    virtual bool isRowSelected(int row) const;
    virtual bool isRowRenamable(const QString&) const { return true; }
    virtual bool isRowLocked(int) const { return false; }
    virtual QString selectActionDescription() const { return {}; }
    virtual void selectRowById(const QString&) {}
    virtual QList<RowAction> rowActions(const QString&) { return {}; }

protected:
    QString currentRowId() const;
    // Shows the rows for which `isMarked` holds as selected, and only those; returns them.
    QItemSelection showMarkedRows(const std::function<bool(int row)>& isMarked);
    // A row's own menu below its button, deleted when it closes.
    void popUpRowMenu(QMenu* menu, const QRect& button);
    // What a press does first: it closes the name editor, committing the name, and focuses the
    // list.
    void takePress(QMouseEvent* event);

    // The shared row keys: Space selects, F2 renames, Return and Enter do the row's default
    // (renaming, unless the view says otherwise), Delete and Backspace delete, the Menu key and
    // Shift+F10 open the row's menu.
    virtual void returnPressed(const QString& rowId) { renameRow(rowId); }
    virtual void deleteRow(const QString& rowId) = 0;
    // The row's menu at a point of the screen: the pointer's, or the row's centre for a key.
    virtual void showRowMenu(const QString& rowId, const QPoint& globalPosition) = 0;
    virtual QList<RowKey> extraRowKeys() { return {}; }
    // After a key moved the keyboard's place.
    virtual void currentMovedByKey(Qt::KeyboardModifiers) {}
    // Before the name editor of a row opens.
    virtual void aboutToRename(const QString&) {}

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QList<RowKey> rowKeys();
    bool moveCurrent(const QKeyEvent* event);
    void showCurrentRowMenu();

    IdKeyedListModelBase* m_rows = nullptr;
    bool m_pageKeysMove = false;
    bool m_accessibleRows = true;
};
