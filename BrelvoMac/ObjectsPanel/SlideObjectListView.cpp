/*
 * Turns mouse, key, menu and drag input on the layer rows into calls of the panel's callbacks in
 * m_actions. The callbacks do the work; the view itself moves only the current row, and the marked
 * rows are set through showSelection. A callback may refresh the model, so rows are looked up by
 * id or index and copied before one is called. A left press is remembered in the press fields and
 * then ends as a button click on release or as a drag on move. Callbacks may be unset, so they are
 * tested before use.
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "BrelvoMac/CommandPopupMenu.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

// Pixels between rows. The layout, the probe in dropTarget and the drop line in paintEvent all
// rely on this one value.
constexpr int kRowSpacing = 4;

// The key text listed beside a row action. The handlers for the bracket keys are in extraRowKeys,
// so a changed binding has to be changed in both places.
QString keysOf(SlideObjectRowDelegate::Button button)
{
    switch (button) {
    case SlideObjectRowDelegate::Button::moveForward:
        return QStringLiteral("Ctrl+]");
    case SlideObjectRowDelegate::Button::moveBackward:
        return QStringLiteral("Ctrl+[");
    case SlideObjectRowDelegate::Button::deleteObject:
        return QStringLiteral("Delete");
    default:
        return {};
    }
}

} // namespace

SlideObjectListView::SlideObjectListView(SlideObjectListModel* model, Actions actions,
                                         QWidget* parent)
    : IdKeyedListView(model, {kRowSpacing, ExtendedSelection, true, true}, parent)
    , m_model(model)
    , m_delegate(new SlideObjectRowDelegate(this))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("slideObjectList"));
    setAccessibleName(tr("Slide Objects"));
    setItemDelegate(m_delegate);
    m_delegate->rename = m_actions.rename;
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false); // painted here, against the fixed row halves
    setDragDropMode(QAbstractItemView::DragDrop);
    // A new order (a move, a drop) keeps the keyboard on the row it was on.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_currentBeforeReset = currentRowId(); });
    // Looks the remembered id up in the new rows. If that row is gone, rowOf gives -1 and the
    // current row is left as the reset made it. NoUpdate moves the current row without touching
    // the selection.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const int row = m_model->rowOf(m_currentBeforeReset);
        if (row >= 0)
            selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    });
}

void SlideObjectListView::showSelection(const QSet<CanvasSelection>& selected)
{
    const QItemSelection rows =
        showMarkedRows([&](int row) { return selected.contains(m_model->rows()[row].selection); });
    // The keyboard's place follows a selection made elsewhere, unless it is already on it.
    const QModelIndex current = currentIndex();
    // A current row that is itself selected stays put, so extending a selection does not throw the
    // keyboard back to the top. Otherwise it goes to the first row of the first marked range.
    if (!rows.isEmpty() && (!current.isValid() || !selectionModel()->isSelected(current)))
        selectionModel()->setCurrentIndex(rows.first().topLeft(), QItemSelectionModel::NoUpdate);
}

// The pointer leads into the model's own list and dangles after the next setRows, so copy the item
// before calling anything that may refresh the model. Null means the id has no row.
const SlideObjectPanelItem* SlideObjectListView::itemOf(const QString& rowId) const
{
    const int row = m_model->rowOf(rowId);
    return row < 0 ? nullptr : &m_model->rows().at(row);
}

void SlideObjectListView::aboutToRename(const QString& rowId)
{
    // Naming a row selects it, as a click on it does.
    const int row = m_model->rowOf(rowId);
    // A row that is already selected is left alone, so renaming one row of a larger selection does
    // not send a plain click for it.
    if (row >= 0 && !selectionModel()->isSelected(m_model->index(row)) && m_actions.select) {
        const SlideObjectPanelItem item = m_model->rows().at(row);
        m_actions.select(item, Qt::NoModifier);
    }
}

// Moves the keyboard's place first and then reports the click through select. NoUpdate keeps the
// view from changing the selection itself; the marks come back through showSelection.
void SlideObjectListView::selectRow(const SlideObjectPanelItem& item,
                                    Qt::KeyboardModifiers modifiers)
{
    const int row = m_model->rowOf(item.id);
    if (row >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    if (m_actions.select) {
        // The item may be a reference into the model, as it is when selectRowById calls, and has
        // to outlive a refresh made by select.
        const SlideObjectPanelItem copy = item;
        m_actions.select(copy, modifiers);
    }
}

void SlideObjectListView::triggerButton(const SlideObjectPanelItem& item, Button button)
{
    if (!SlideObjectRowDelegate::isEnabled(item, button) || !m_actions.trigger)
        return;
    const SlideObjectPanelItem copy = item; // the action refreshes the model
    m_actions.trigger(copy, button);
}

// Asks planOnSelection first and runs the action only if the plan is enabled. Without both
// selection callbacks it falls back to the button's action on this one row. The false passed to
// both callbacks says that a key, not the menu, asked.
void SlideObjectListView::triggerOnSelection(const QString& rowId, Button button)
{
    const SlideObjectPanelItem* item = itemOf(rowId);
    if (!item)
        return;
    if (!m_actions.triggerOnSelection || !m_actions.planOnSelection) {
        triggerButton(*item, button);
        return;
    }
    const SlideObjectPanelItem copy = *item; // the action refreshes the model
    const ObjectRowActionPlan plan = m_actions.planOnSelection(copy, button, false);
    if (!plan.isEnabled()) {
        if (plan.disabledReason) {
            // Passing the row's rectangle ties the tip to that row: it hides once the pointer
            // moves out of it.
            const QRect row = rowRect(rowId);
            QToolTip::showText(viewport()->mapToGlobal(row.center()), *plan.disabledReason,
                               viewport(), row);
        }
        return;
    }
    m_actions.triggerOnSelection(copy, button, false);
}

QString SlideObjectListView::selectActionDescription() const
{
    return tr("Select the object");
}

bool SlideObjectListView::isRowLocked(int row) const
{
    return row >= 0 && row < m_model->rowCount() && m_model->rows().at(row).isLocked;
}

void SlideObjectListView::selectRowById(const QString& rowId)
{
    if (const SlideObjectPanelItem* item = itemOf(rowId))
        selectRow(*item, Qt::NoModifier);
}

// Lists only the actions enabled right now. Each one holds its own copy of the item, so it can
// still run after the model has been refreshed, but it then acts with the state the row had when
// the list was made.
QList<IdKeyedListView::RowAction> SlideObjectListView::rowActions(const QString& rowId)
{
    const SlideObjectPanelItem* found = itemOf(rowId);
    if (!found)
        return {};
    QList<RowAction> actions;
    for (Button button : SlideObjectRowDelegate::kButtons) {
        if (!SlideObjectRowDelegate::isEnabled(*found, button))
            continue;
        const SlideObjectPanelItem item = *found;
        actions.append({SlideObjectRowDelegate::text(item, button), keysOf(button),
                        [this, item, button] { triggerButton(item, button); }});
    }
    return actions;
}

void SlideObjectListView::deleteRow(const QString& rowId)
{
    triggerOnSelection(rowId, Button::deleteObject);
}

QList<IdKeyedListView::RowKey> SlideObjectListView::extraRowKeys()
{
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    return {
        {{QKeyCombination(Qt::ControlModifier, Qt::Key_Space)},
         [this](const QString&) { selectCurrent(Qt::ControlModifier); }},
        {{QKeyCombination(Qt::ControlModifier, Qt::Key_A)},
         [this](const QString&) {
             if (m_model->rowCount() == 0 || !m_actions.select)
                 return;
             // Selecting everything is expressed as a plain click on the first row followed by a
             // Shift click on the last. Both rows are copied up front, since the first click may
             // already replace the model's list.
             const SlideObjectPanelItem first = m_model->rows().first();
             const SlideObjectPanelItem last = m_model->rows().last();
             m_actions.select(first, Qt::NoModifier);
             m_actions.select(last, Qt::ShiftModifier);
         },
         false},
        {{QKeyCombination(Qt::ControlModifier, Qt::Key_BracketRight)},
         [this](const QString& id) { triggerOnSelection(id, Button::moveForward); }},
        {{QKeyCombination(Qt::ControlModifier, Qt::Key_BracketLeft)},
         [this](const QString& id) { triggerOnSelection(id, Button::moveBackward); }},
        {{QKeyCombination(ctrlShift, Qt::Key_L)},
         [this](const QString& id) { triggerOnSelection(id, Button::lock); }},
        {{QKeyCombination(ctrlShift, Qt::Key_H)},
         [this](const QString& id) { triggerOnSelection(id, Button::visibility); }},
    };
}

void SlideObjectListView::selectCurrent(Qt::KeyboardModifiers modifiers)
{
    if (const SlideObjectPanelItem* item = itemOf(currentRowId()); item && m_actions.select) {
        const SlideObjectPanelItem copy = *item;
        m_actions.select(copy, modifiers);
    }
}

// Makes the selection follow the arrow keys. A plain move selects the new row, Shift passes Shift
// on to extend, and Ctrl alone selects nothing. With Ctrl and Shift together the mask drops Ctrl,
// so select sees Shift only.
void SlideObjectListView::currentMovedByKey(Qt::KeyboardModifiers modifiers)
{
    // Ctrl moves the keyboard's place alone; Space then adds or removes the row.
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::ShiftModifier))
        selectCurrent(modifiers & Qt::ShiftModifier);
}

void SlideObjectListView::showRowMenu(const QString& rowId, const QPoint& globalPosition)
{
    const SlideObjectPanelItem* found = itemOf(rowId);
    if (!found)
        return;
    // The menu runs its own event loop inside exec, during which the model may change, so found
    // must not be used past this point.
    const SlideObjectPanelItem item = *found;
    QMenu* menu = rowMenu(item);
    menu->exec(globalPosition);
    delete menu;
}

// Builds the menu without showing it. Rename comes first in either form; after it come the shared
// rows if sharedMenu supplies them, else one item per row button.
QMenu* SlideObjectListView::rowMenu(const SlideObjectPanelItem& item)
{
    auto* menu = new QMenu(this);
    // A disabled item says why it is off when pointed at.
    menu->setToolTipsVisible(true);
    menu->addAction(tr("Rename"), this, [this, id = item.id] { renameRow(id); });
    menu->addSeparator();
    if (const auto shared = m_actions.sharedMenu ? m_actions.sharedMenu(item) : std::nullopt) {
        QMenu* rows = CommandPopupMenu::make(*shared, nullptr);
        for (QAction* action : rows->actions()) {
            // The actions belong to the menu built by CommandPopupMenu; taking them over makes
            // them live exactly as long as the menu that shows them.
            action->setParent(menu);
            menu->addAction(action);
        }
        // That menu was made without a parent, so it is tied to the end of this one or it would
        // leak.
        connect(menu, &QObject::destroyed, rows, &QObject::deleteLater);
        return menu;
    }
    for (Button button : SlideObjectRowDelegate::kButtons) {
        // On a selected row the items act on the whole selection, as the keys do.
        const ObjectRowActionPlan plan = m_actions.planOnSelection
                                             ? m_actions.planOnSelection(item, button, true)
                                             : objectRowActionPlan(button, {item}, m_model->rows());
        // The symbol goes with the text, as on the row's own button.
        SlideObjectPanelItem shown = item;
        // The plan's value is the state the action would set, and the symbol is chosen from the
        // state before it. If the item would hide the row, value is false and shown.isVisible
        // becomes true, which gives the symbol of a visible row. For a mixed selection this can
        // differ from the row's own state.
        if (button == Button::visibility)
            shown.isVisible = !plan.value;
        else if (button == Button::lock)
            shown.isLocked = !plan.value;
        QAction* action =
            menu->addAction(symbolIcon(SlideObjectRowDelegate::symbol(shown, button)), plan.text);
        action->setEnabled(plan.isEnabled());
        if (plan.disabledReason) {
            action->setToolTip(*plan.disabledReason);
            action->setStatusTip(*plan.disabledReason);
        }
        // Takes the selection route under the same condition that chose the plan above, so the
        // item does what its text announced. The true marks the request as coming from the menu.
        connect(action, &QAction::triggered, this, [this, item, button] {
            if (m_actions.triggerOnSelection && m_actions.planOnSelection)
                m_actions.triggerOnSelection(item, button, true);
            else
                triggerButton(item, button);
        });
    }
    return menu;
}

// Clears what an earlier press left behind, then sorts the new one. On a button it only records
// which one, and mouseReleaseEvent decides. Elsewhere on a row it selects at once and stores the
// point from which a drag may start. Other mouse buttons and empty space set up neither.
void SlideObjectListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    m_pressIndex = index;
    m_pressedButton.reset();
    m_pressPosition.reset();
    takePress(event);
    const SlideObjectPanelItem* item = m_model->item(index);
    if (!item || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressedButton = SlideObjectRowDelegate::buttonAt(visualRect(index), point);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (!m_pressedButton) {
        m_pressPosition = point;
        if (m_actions.select) {
            const SlideObjectPanelItem copy = *item;
            m_actions.select(copy, event->modifiers());
        }
    }
    event->accept();
}

void SlideObjectListView::mouseMoveEvent(QMouseEvent* event)
{
    // Being persistent, m_pressIndex goes invalid if the selection made by the press led to a
    // model reset, and then no drag starts. A refresh that keeps the ids in place leaves it valid.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton) && m_pressIndex.isValid() &&
        (event->position().toPoint() - *m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        // Cleared before the drag, which blocks until the drop, so one press starts at most one
        // drag.
        m_pressPosition.reset();
        startRowDrag(m_pressIndex);
        return;
    }
    event->accept();
}

// A button fires only if the left button is released over the same button of the same row; sliding
// off before letting go cancels it. The exchange clears the pressed button whatever the outcome.
void SlideObjectListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressPosition.reset();
    const auto pressed = std::exchange(m_pressedButton, std::nullopt);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (pressed && index == m_pressIndex && event->button() == Qt::LeftButton) {
        if (SlideObjectRowDelegate::buttonAt(visualRect(index), event->position().toPoint()) ==
            pressed) {
            if (const SlideObjectPanelItem* item = m_model->item(index))
                triggerButton(*item, *pressed);
        }
    }
    event->accept();
}

void SlideObjectListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const SlideObjectPanelItem* item = m_model->item(index);
    if (item && event->button() == Qt::LeftButton &&
        !SlideObjectRowDelegate::buttonAt(visualRect(index), event->position().toPoint()))
        renameRow(item->id);
    event->accept();
}

// Draws the row as its own drag picture and runs the drag to its end. The call returns only after
// the drop or a cancel, which is why endDrag can follow directly.
void SlideObjectListView::startRowDrag(const QModelIndex& index)
{
    const SlideObjectPanelItem* found = m_model->item(index);
    if (!found || !m_actions.beginDrag)
        return;
    const SlideObjectPanelItem item = *found;
    const QRect rect = visualRect(index);
    // The pixmap is sized in device pixels but painted in logical ones. A 200 by 40 row at ratio 2
    // gets 400 by 80 pixels and still draws as 200 by 40, so it stays sharp.
    QPixmap picture(rect.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The picture holds this row alone, so the row is painted at the origin and not at its
        // place in the list.
        option.rect = QRect(QPoint(), rect.size());
        option.state |= QStyle::State_Selected;
        m_delegate->paint(&painter, option, index);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(m_actions.beginDrag(item));
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(12, rect.height() / 2));
    drag->exec(Qt::MoveAction);
    if (m_actions.endDrag)
        m_actions.endDrag();
}

std::optional<std::pair<QModelIndex, ObjectPanelDropPlacement>>
SlideObjectListView::dropTarget(const QPoint& point) const
{
    // A point 2 pixels above a row hits nothing at first; the probe 4 pixels lower finds that row,
    // and the placement is then worked out from an offset of -2. Space further below the last row
    // gives no target.
    QModelIndex index = indexAt(point);
    // Between two rows, the row below takes the drop.
    if (!index.isValid())
        index = indexAt(point + QPoint(0, kRowSpacing));
    if (!index.isValid())
        return std::nullopt;
    const QRect rect = visualRect(index);
    return std::pair{index, objectPanelDropPlacement(point.y() - rect.top())};
}

// Judges only the dragged data and its source. Whether the pointer is over a usable row is settled
// on each move.
void SlideObjectListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_actions.acceptsDrop && m_actions.acceptsDrop(event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SlideObjectListView::dragMoveEvent(QDragMoveEvent* event)
{
    const auto target = dropTarget(event->position().toPoint());
    if (!target || !m_actions.acceptsDrop ||
        !m_actions.acceptsDrop(event->mimeData(), event->source())) {
        m_dropIndicator.reset();
        viewport()->update();
        event->ignore();
        return;
    }
    // The persistent index follows its row through model changes and turns invalid if the row goes
    // away, which paintEvent checks before drawing.
    m_dropIndicator = std::pair{QPersistentModelIndex(target->first), target->second};
    viewport()->update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SlideObjectListView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropIndicator.reset();
    viewport()->update();
}

// Works the target out again from the drop's own position and does not rely on the last indicator.
// The event is accepted only if dropObject reports success.
void SlideObjectListView::dropEvent(QDropEvent* event)
{
    m_dropIndicator.reset();
    viewport()->update();
    const auto target = dropTarget(event->position().toPoint());
    const SlideObjectPanelItem* item = target ? m_model->item(target->first) : nullptr;
    if (!item || !m_actions.dropObject) {
        event->ignore();
        return;
    }
    const SlideObjectPanelItem copy = *item;
    if (m_actions.dropObject(copy, target->second, event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The rows are painted first so that the drop line lies on top of them.
void SlideObjectListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (!m_dropIndicator || !m_dropIndicator->first.isValid())
        return;
    const QRect rect = visualRect(m_dropIndicator->first);
    // The line runs through the middle of the gap. For a row with top 40 and height 36, bottom()
    // is 75, so the line is at 38 before it and at 78 after it; if the next row starts at 80, its
    // own "before" line is also at 78.
    const int y = m_dropIndicator->second == ObjectPanelDropPlacement::before
                      ? rect.top() - kRowSpacing / 2
                      : rect.bottom() + 1 + kRowSpacing / 2;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(rect.left() + 4, y, rect.right() - 4, y);
}
