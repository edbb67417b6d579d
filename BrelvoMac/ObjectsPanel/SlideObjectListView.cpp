#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "BrelvoMac/ObjectsPanel/SlideObjectListAccessible.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

constexpr int kRowSpacing = 4;

bool isKey(const QKeyEvent* event, QKeyCombination key)
{
    // Keypad and group-switch bits never change what a row key means.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return QKeyCombination(modifiers, Qt::Key(event->key())) == key;
}

} // namespace

SlideObjectListView::SlideObjectListView(SlideObjectListModel* model, Actions actions,
                                         QWidget* parent)
    // The factory comes first: with a reader running, setting the model below already asks for
    // the list's interface.
    : QListView((SlideObjectListAccessible::installFactory(), parent))
    , m_model(model)
    , m_delegate(new SlideObjectRowDelegate(this))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("slideObjectList"));
    setAccessibleName(tr("Slide Objects"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    m_delegate->rename = m_actions.rename;
    setUniformItemSizes(true);
    setSpacing(kRowSpacing / 2); // around each row, so 4 between two
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // F2, Return and double-click, below
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false); // painted here, against the fixed row halves
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // A new order (a move, a drop) keeps the keyboard on the row it was on.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const SlideObjectPanelItem* item = currentItem();
        m_currentBeforeReset = item ? item->id : QString();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const int row = m_model->rowOf(m_currentBeforeReset);
        if (row >= 0)
            selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    });
}

void SlideObjectListView::showSelection(const QSet<CanvasSelection>& selected)
{
    QItemSelection rows;
    int runStart = -1;
    const QList<SlideObjectPanelItem>& items = m_model->rows();
    for (int i = 0; i <= items.size(); ++i) {
        const bool isSelected = i < items.size() && selected.contains(items[i].selection);
        if (isSelected && runStart < 0)
            runStart = i;
        if (!isSelected && runStart >= 0) {
            rows.select(m_model->index(runStart), m_model->index(i - 1));
            runStart = -1;
        }
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    // The keyboard's place follows a selection made elsewhere, unless it is already on it.
    const QModelIndex current = currentIndex();
    if (!rows.isEmpty() && (!current.isValid() || !selectionModel()->isSelected(current)))
        selectionModel()->setCurrentIndex(rows.first().topLeft(), QItemSelectionModel::NoUpdate);
}

QRect SlideObjectListView::rowRect(const QString& itemId) const
{
    const int row = m_model->rowOf(itemId);
    return row < 0 ? QRect() : visualRect(m_model->index(row));
}

bool SlideObjectListView::renameRow(const QString& itemId)
{
    const int row = m_model->rowOf(itemId);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // Naming a row selects it, as a click on it does.
    if (!selectionModel()->isSelected(index) && m_actions.select) {
        const SlideObjectPanelItem item = m_model->rows().at(row);
        m_actions.select(item, Qt::NoModifier);
    }
    const QModelIndex target = m_model->index(m_model->rowOf(itemId));
    scrollTo(target);
    return edit(target, QAbstractItemView::AllEditTriggers, nullptr);
}

void SlideObjectListView::selectRow(const SlideObjectPanelItem& item,
                                    Qt::KeyboardModifiers modifiers)
{
    const int row = m_model->rowOf(item.id);
    if (row >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    if (m_actions.select) {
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

void SlideObjectListView::triggerOnSelection(const SlideObjectPanelItem& current, Button button)
{
    if (!m_actions.triggerOnSelection) {
        triggerButton(current, button);
        return;
    }
    const SlideObjectPanelItem copy = current; // the action refreshes the model
    m_actions.triggerOnSelection(copy, button);
}

const SlideObjectPanelItem* SlideObjectListView::currentItem() const
{
    return m_model->item(currentIndex());
}

QItemSelectionModel::SelectionFlags SlideObjectListView::selectionCommand(const QModelIndex&,
                                                                          const QEvent*) const
{
    // Clicks and keys select through the panel's own rules, which then show here.
    return QItemSelectionModel::NoUpdate;
}

bool SlideObjectListView::handlesKey(const QKeyEvent* event) const
{
    if (state() == QAbstractItemView::EditingState)
        return false;
    for (QKeyCombination key : {QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_Backspace),
                                QKeyCombination(Qt::Key_F2), QKeyCombination(Qt::Key_Return),
                                QKeyCombination(Qt::Key_Enter), QKeyCombination(Qt::Key_Space),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_Space),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_BracketRight),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_BracketLeft),
                                QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L),
                                QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_H),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_A)}) {
        if (isKey(event, key))
            return true;
    }
    return false;
}

bool SlideObjectListView::event(QEvent* event)
{
    // The document window's menu keys (Delete, the layer moves) act on the row here.
    if (event->type() == QEvent::ShortcutOverride && handlesKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void SlideObjectListView::selectCurrent(Qt::KeyboardModifiers modifiers)
{
    if (const SlideObjectPanelItem* item = currentItem(); item && m_actions.select) {
        const SlideObjectPanelItem copy = *item;
        m_actions.select(copy, modifiers);
    }
}

void SlideObjectListView::keyPressEvent(QKeyEvent* event)
{
    if (state() == QAbstractItemView::EditingState) {
        QListView::keyPressEvent(event);
        return;
    }
    const SlideObjectPanelItem* item = currentItem();
    CursorAction move = MoveNext;
    bool moves = true;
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
        moves = false;
    }
    if (moves) {
        const QModelIndex next =
            currentIndex().isValid() ? moveCursor(move, event->modifiers()) : m_model->index(0);
        if (next.isValid()) {
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
            scrollTo(next);
            // Ctrl moves the keyboard's place alone; Space then adds or removes the row.
            if (!(event->modifiers() & Qt::ControlModifier) ||
                (event->modifiers() & Qt::ShiftModifier))
                selectCurrent(event->modifiers() & Qt::ShiftModifier);
        }
        event->accept();
        return;
    }
    if (isKey(event, QKeyCombination(Qt::ControlModifier, Qt::Key_A))) {
        if (m_model->rowCount() > 0 && m_actions.select) {
            const SlideObjectPanelItem first = m_model->rows().first();
            const SlideObjectPanelItem last = m_model->rows().last();
            m_actions.select(first, Qt::NoModifier);
            m_actions.select(last, Qt::ShiftModifier);
        }
        event->accept();
        return;
    }
    if (!item) {
        QListView::keyPressEvent(event);
        return;
    }
    if (isKey(event, Qt::Key_Space) ||
        isKey(event, QKeyCombination(Qt::ControlModifier, Qt::Key_Space))) {
        selectCurrent(event->modifiers() & Qt::ControlModifier);
    } else if (isKey(event, Qt::Key_F2) || isKey(event, Qt::Key_Return) ||
               isKey(event, Qt::Key_Enter)) {
        renameRow(item->id);
    } else if (isKey(event, Qt::Key_Delete) || isKey(event, Qt::Key_Backspace)) {
        triggerOnSelection(*item, Button::deleteObject);
    } else if (isKey(event, QKeyCombination(Qt::ControlModifier, Qt::Key_BracketRight))) {
        triggerButton(*item, Button::moveForward);
    } else if (isKey(event, QKeyCombination(Qt::ControlModifier, Qt::Key_BracketLeft))) {
        triggerButton(*item, Button::moveBackward);
    } else if (isKey(event, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L))) {
        triggerOnSelection(*item, Button::lock);
    } else if (isKey(event, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_H))) {
        triggerOnSelection(*item, Button::visibility);
    } else {
        // Escape and the rest go on to the panel.
        event->ignore();
        return;
    }
    event->accept();
}

void SlideObjectListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    m_pressIndex = index;
    m_pressedButton.reset();
    m_pressPosition.reset();
    if (state() == QAbstractItemView::EditingState)
        QListView::mousePressEvent(event); // closes the editor, committing the name
    setFocus(Qt::MouseFocusReason);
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
    if (m_pressPosition && (event->buttons() & Qt::LeftButton) && m_pressIndex.isValid() &&
        (event->position().toPoint() - *m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        m_pressPosition.reset();
        startRowDrag(m_pressIndex);
        return;
    }
    event->accept();
}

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

void SlideObjectListView::contextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex index =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (!m_model->item(index))
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(visualRect(index).center());
    showRowMenu(index, at);
}

void SlideObjectListView::showRowMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    const SlideObjectPanelItem* found = m_model->item(index);
    if (!found)
        return;
    const SlideObjectPanelItem item = *found;
    QMenu menu(this);
    menu.addAction(tr("Rename"), this, [this, id = item.id] { renameRow(id); });
    menu.addSeparator();
    for (Button button : SlideObjectRowDelegate::kButtons) {
        QAction* action = menu.addAction(symbolIcon(SlideObjectRowDelegate::symbol(item, button)),
                                         SlideObjectRowDelegate::text(item, button));
        action->setEnabled(SlideObjectRowDelegate::isEnabled(item, button));
        connect(action, &QAction::triggered, this,
                [this, item, button] { triggerButton(item, button); });
    }
    menu.exec(globalPosition);
}

void SlideObjectListView::startRowDrag(const QModelIndex& index)
{
    const SlideObjectPanelItem* found = m_model->item(index);
    if (!found || !m_actions.beginDrag)
        return;
    const SlideObjectPanelItem item = *found;
    const QRect rect = visualRect(index);
    QPixmap picture(rect.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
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
    QModelIndex index = indexAt(point);
    // Between two rows, the row below takes the drop.
    if (!index.isValid())
        index = indexAt(point + QPoint(0, kRowSpacing));
    if (!index.isValid())
        return std::nullopt;
    const QRect rect = visualRect(index);
    return std::pair{index, objectPanelDropPlacement(point.y() - rect.top())};
}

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

void SlideObjectListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (!m_dropIndicator || !m_dropIndicator->first.isValid())
        return;
    const QRect rect = visualRect(m_dropIndicator->first);
    const int y = m_dropIndicator->second == ObjectPanelDropPlacement::before
                      ? rect.top() - kRowSpacing / 2
                      : rect.bottom() + 1 + kRowSpacing / 2;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(rect.left() + 4, y, rect.right() - 4, y);
}
