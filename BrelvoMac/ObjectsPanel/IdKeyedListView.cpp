/*
 * Handles the keys, the current row, the shown selection and renaming in place for a list whose
 * rows are found by id. A key press first tries to move the current index, then goes through the
 * table from rowKeys(), and is otherwise ignored so that a parent can have it. The current index
 * is only the keyboard's place: it moves with NoUpdate, apart from the selection, which
 * showMarkedRows() sets from a predicate. What a key does to a row is left to virtuals such as
 * selectRowById(), deleteRow() and showRowMenu(). While a name is being edited, keys go straight
 * to QListView.
 */
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "BrelvoMac/ObjectsPanel/IdKeyedListAccessible.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListModel.h"
#include "BrelvoMac/ObjectsPanel/ListRowAccessible.h"
#include "BrelvoMac/ObjectsPanel/ListRowKeys.h"

IdKeyedListView::IdKeyedListView(IdKeyedListModelBase* rows, Options options, QWidget* parent)
    // The factory comes first: with a reader running, setting the model below already asks for
    // the list's interface.
    : AccessibleCurrentRowView((IdKeyedListAccessible::installFactory(), parent))
    , m_rows(rows)
    , m_pageKeysMove(options.pageKeysMove)
    , m_accessibleRows(options.accessibleRows)
{
    setModel(m_rows);
    // QListView may then take the size of one row for all, so a view whose rows differ in height
    // has to turn this off.
    setUniformItemSizes(true);
    // The division drops an odd pixel: a rowSpacing of 4 gives 2, and 5 gives 2 as well.
    setSpacing(options.rowSpacing / 2); // around each row
    setSelectionMode(options.selectionMode);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // F2, Return and double-click, below
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // A row changed in place (its lock or visibility, from a key, the menu or the canvas) tells
    // a reader what changed.
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                // Asking for the list's interface and its children would make items, so without an
                // active reader nothing is looked up.
                if (!QAccessible::isActive() || !m_accessibleRows)
                    return;
                QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
                for (int row = first.row(); list && row <= last.row(); ++row)
                    if (auto* item = dynamic_cast<ListRowAccessible*>(list->child(row)))
                        item->announceChanges();
            });
}

// Empty for an id that has no row. It goes through the virtual visualRect(), so a view that
// narrows its rows' rectangles is followed here too.
QRect IdKeyedListView::rowRect(const QString& rowId) const
{
    const int row = m_rows->rowOf(rowId);
    return row < 0 ? QRect() : visualRect(m_rows->index(row));
}

// Makes the row current without selecting it, calls aboutToRename(), then finds the id again
// before opening the editor. An index taken before that call could point at another row by then,
// and the result is false if the row is gone.
bool IdKeyedListView::renameRow(const QString& rowId)
{
    if (m_rows->rowOf(rowId) < 0 || !isRowRenamable(rowId))
        return false;
    selectionModel()->setCurrentIndex(m_rows->index(m_rows->rowOf(rowId)),
                                      QItemSelectionModel::NoUpdate);
    aboutToRename(rowId);
    // The row may have moved when the owner refreshed.
    const int row = m_rows->rowOf(rowId);
    if (row < 0)
        return false;
    const QModelIndex target = m_rows->index(row);
    scrollTo(target);
    // AllEditTriggers forces the editor open although the constructor set NoEditTriggers; the
    // model's flags must still allow editing.
    return edit(target, QAbstractItemView::AllEditTriggers, nullptr);
}

bool IdKeyedListView::isRowSelected(int row) const
{
    return selectionModel()->isSelected(m_rows->index(row));
}

QString IdKeyedListView::currentRowId() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_rows->idAt(current.row()) : QString();
}

QItemSelection IdKeyedListView::showMarkedRows(const std::function<bool(int row)>& isMarked)
{
    QItemSelection rows;
    int runStart = -1;
    const int count = m_rows->rowCount();
    // Joins neighbouring marked rows into one range. The loop runs one step past the last row,
    // where `marked` is false, to close a run that reaches the end: with five rows and 1, 2 and 4
    // marked, i = 3 selects 1 to 2 and i = 5 selects 4 to 4.
    for (int i = 0; i <= count; ++i) {
        const bool marked = i < count && isMarked(i);
        if (marked && runStart < 0)
            runStart = i;
        if (!marked && runStart >= 0) {
            rows.select(m_rows->index(runStart), m_rows->index(i - 1));
            runStart = -1;
        }
    }
    // With no row marked the range list is empty, and this clears the selection.
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    return rows;
}

void IdKeyedListView::popUpRowMenu(QMenu* menu, const QRect& button)
{
    // popup() returns at once, so the menu has to delete itself on closing; callers must not keep
    // the pointer beyond that. The button's rectangle is in viewport coordinates.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(button.bottomLeft()));
}

void IdKeyedListView::takePress(QMouseEvent* event)
{
    // QListView sees the press only while a name is being edited; otherwise the row under the
    // pointer is left to the caller.
    if (state() == EditingState)
        QListView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
}

QItemSelectionModel::SelectionFlags IdKeyedListView::selectionCommand(const QModelIndex&,
                                                                      const QEvent*) const
{
    // Clicks and keys select through the owner's rules, which then show here.
    return QItemSelectionModel::NoUpdate;
}

QList<IdKeyedListView::RowKey> IdKeyedListView::rowKeys()
{
    // Order matters: keyPressEvent() stops at the first entry it can run, so a shared key wins
    // over an extra one with the same combination, unless there is no current row and the extra
    // one needs none.
    QList<RowKey> keys{
        {{QKeyCombination(Qt::Key_Space)}, [this](const QString& id) { selectRowById(id); }},
        {{QKeyCombination(Qt::Key_F2)}, [this](const QString& id) { renameRow(id); }},
        {{QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)},
         [this](const QString& id) { returnPressed(id); }},
        {{QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_Backspace)},
         [this](const QString& id) { deleteRow(id); }},
        {{QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)},
         [this](const QString&) { showCurrentRowMenu(); }},
    };
    keys.append(extraRowKeys());
    return keys;
}

bool IdKeyedListView::event(QEvent* event)
{
    // The window's menu keys (Delete, F2, ...) act on the row here.
    if (event->type() == QEvent::ShortcutOverride && state() != EditingState) {
        // Accepting the override stops a window shortcut from firing, and Qt then delivers the key
        // as a normal press, which keyPressEvent() runs. During editing this is skipped, so the
        // editor's keys are not claimed for the row.
        const auto* key = static_cast<QKeyEvent*>(event);
        for (const RowKey& rowKey : rowKeys()) {
            for (QKeyCombination combination : rowKey.keys) {
                if (ListRowKeys::matches(key, combination)) {
                    event->accept();
                    return true;
                }
            }
        }
    }
    return QListView::event(event);
}

// True means the key counts as a move and is used up, even where the current index cannot go
// further; false lets the caller try the row keys.
bool IdKeyedListView::moveCurrent(const QKeyEvent* event)
{
    CursorAction move = MoveNext;
    switch (event->key()) {
    case Qt::Key_Up:
        move = MoveUp;
        break;
    case Qt::Key_Down:
        move = MoveDown;
        break;
    case Qt::Key_Home:
        move = MoveHome;
        break;
    case Qt::Key_End:
        move = MoveEnd;
        break;
    case Qt::Key_PageUp:
        move = MovePageUp;
        break;
    case Qt::Key_PageDown:
        move = MovePageDown;
        break;
    default:
        return false;
    }
    if ((move == MovePageUp || move == MovePageDown) && !m_pageKeysMove)
        return false;
    // The first arrow into the list lands on its first row.
    const QModelIndex next =
        currentIndex().isValid() ? moveCursor(move, event->modifiers()) : m_rows->index(0);
    // In an empty list index(0) is invalid, so nothing moves, yet the key is still used up.
    if (next.isValid()) {
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
        scrollTo(next);
        // Called after the index has changed, so an override reads the new row from
        // currentRowId().
        currentMovedByKey(event->modifiers());
    }
    return true;
}

void IdKeyedListView::keyPressEvent(QKeyEvent* event)
{
    if (state() == EditingState) {
        QListView::keyPressEvent(event);
        return;
    }
    if (moveCurrent(event)) {
        event->accept();
        return;
    }
    const QString id = currentRowId();
    for (const RowKey& rowKey : rowKeys()) {
        for (QKeyCombination combination : rowKey.keys) {
            // An entry that needs a row is passed over when there is none, and the search goes on.
            if (!ListRowKeys::matches(event, combination) || (rowKey.needsRow && id.isEmpty()))
                continue;
            rowKey.run(id);
            event->accept();
            return;
        }
    }
    // Escape and the rest go on to the panel.
    event->ignore();
}

void IdKeyedListView::showCurrentRowMenu()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        showRowMenu(m_rows->idAt(current.row()),
                    viewport()->mapToGlobal(visualRect(current).center()));
}

void IdKeyedListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by key belongs to the current row, wherever the pointer happens to be.
    if (event->reason() != QContextMenuEvent::Mouse) {
        showCurrentRowMenu();
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        showRowMenu(m_rows->idAt(index.row()), event->globalPos());
}
