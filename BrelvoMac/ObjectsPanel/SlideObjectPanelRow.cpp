/*
 * Shows one object as a widget row and turns mouse, keyboard and drag input into calls of the
 * callbacks in m_actions, testing each callback first because it may be empty. The constructor
 * builds the child widgets once and ends with setItem(), which is also how later states get in.
 * m_editing guards the name field: focus gain or typing sets it, commitRename() clears it, and in
 * between setItem() leaves the text alone. m_pressPosition links the mouse handlers: a left press
 * sets it, and it is used up by either a drag or a selection, so one press cannot do both.
 */
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelRow.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/Sidebar/ElidingLineEdit.h"
#include "BrelvoMac/SymbolIcons.h"

SlideObjectPanelRow::SlideObjectPanelRow(const SlideObjectPanelItem& item, Actions actions,
                                         QWidget* parent)
    : QFrame(parent)
    , m_item(item)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("objectRow-") + item.id);
    setAcceptDrops(true);
    setMinimumHeight(int(kObjectPanelRowHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    m_icon = new QLabel(this);
    m_icon->setFixedWidth(18);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    m_name = new ElidingLineEdit(this);
    m_name->setObjectName(QStringLiteral("objectRowName"));
    m_name->setPlaceholderText(tr("Object name"));
    m_name->setFrame(false);
    m_name->setMinimumWidth(80);
    m_name->setFont(scaledFont(font(), 0.92, QFont::DemiBold));
    // The field has no background of its own, so the row's fill from paintEvent() shows through
    // it.
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // The focus events of the field go to the field, not to the row; the filter lets eventFilter()
    // see them.
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { commitRename(); });
    // textEdited comes from user edits and not from setText(), so showing a new name from code
    // does not start an editing session.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_editing = true; });
    names->addWidget(m_name);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("objectRowDetail"));
    m_detail->setFont(scaledFont(font(), 0.82, QFont::Normal));
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(m_detail);
    layout->addLayout(names, 1);
    layout->addSpacing(6);

    // Wraps a callback as a click handler. The callback is copied into the handler, while m_item
    // is read at click time, so a button acts on the item last given to setItem() and not on the
    // one from construction.
    const auto run = [this](const std::function<void(const SlideObjectPanelItem&)>& action) {
        return [this, action] {
            if (action)
                action(m_item);
        };
    };
    m_forward = addButton(QStringLiteral("moveForward"), 16);
    m_forward->setIcon(symbolIcon(QStringLiteral("chevron.up")));
    m_forward->setToolTip(tr("Move Forward"));
    connect(m_forward, &QToolButton::clicked, this, run(m_actions.moveForward));
    m_backward = addButton(QStringLiteral("moveBackward"), 16);
    m_backward->setIcon(symbolIcon(QStringLiteral("chevron.down")));
    m_backward->setToolTip(tr("Move Backward"));
    connect(m_backward, &QToolButton::clicked, this, run(m_actions.moveBackward));
    m_visibility = addButton(QStringLiteral("toggleVisibility"), 18);
    connect(m_visibility, &QToolButton::clicked, this, run(m_actions.toggleVisibility));
    m_lock = addButton(QStringLiteral("toggleLock"), 18);
    connect(m_lock, &QToolButton::clicked, this, run(m_actions.toggleLock));
    m_delete = addButton(QStringLiteral("deleteObject"), 18);
    m_delete->setIcon(symbolIcon(QStringLiteral("trash")));
    m_delete->setToolTip(tr("Delete Object"));
    connect(m_delete, &QToolButton::clicked, this, run(m_actions.requestDelete));
    for (QToolButton* button : {m_forward, m_backward, m_visibility, m_lock, m_delete})
        layout->addWidget(button);

    // m_item already equals item here, so setItem() sees no name change; the name is filled in
    // because the field is still empty.
    setItem(item, false);
}

// Makes a button as a child of the row; the caller adds it to the layout and connects it. The
// button is 4 pixels wider than asked, so 16 becomes 20. With no focus policy, a click on it does
// not take the focus from the name field and so does not end an edit.
QToolButton* SlideObjectPanelRow::addButton(const QString& objectName, int width)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFixedWidth(width + 4);
    button->setIconSize(QSize(14, 14));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SlideObjectPanelRow::setItem(const SlideObjectPanelItem& item, bool isSelected)
{
    // Both comparisons need the old values, so they come before m_item and m_isSelected are
    // overwritten.
    const bool nameChanged =
        item.objectName != m_item.objectName || item.defaultTitle != m_item.defaultTitle;
    const bool selectionChanged = isSelected != m_isSelected;
    m_item = item;
    m_isSelected = isSelected;

    m_icon->setPixmap(symbolIcon(item.systemImage).pixmap(14, 14));
    m_detail->setText(item.objectName ? item.detail + tr(" - Custom name") : item.detail);
    m_forward->setEnabled(item.canMoveForward);
    m_backward->setEnabled(item.canMoveBackward);
    m_visibility->setIcon(
        symbolIcon(item.isVisible ? QStringLiteral("eye") : QStringLiteral("eye.slash")));
    const QString visibilityText = item.isVisible ? tr("Hide Object") : tr("Show Object");
    m_visibility->setToolTip(visibilityText);
    m_visibility->setAccessibleName(visibilityText);
    m_lock->setIcon(
        symbolIcon(item.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open")));
    const QString lockText = item.isLocked ? tr("Unlock Object") : tr("Lock Object");
    m_lock->setToolTip(lockText);
    m_lock->setAccessibleName(lockText);
    // These buttons show just an icon, so their tooltip also serves as the name for assistive
    // tools.
    for (QToolButton* button : {m_forward, m_backward, m_delete})
        button->setAccessibleName(button->toolTip());
    setAccessibleName(item.title + QStringLiteral(", ") + item.detail);

    // An unchanged name is not written again, which keeps the cursor where it is. A name that
    // changes during an edit is not shown here; the commit sets the text afterwards.
    if ((nameChanged || m_name->text().isEmpty()) && !m_editing)
        showDraftFromItem();
    // Selection affects nothing but the fill drawn in paintEvent(); the labels and buttons repaint
    // themselves when their content changes.
    if (selectionChanged)
        update();
}

// Shows the object's own name or, without one, the default title, so an unnamed object has an
// editable text too.
void SlideObjectPanelRow::showDraftFromItem()
{
    const QString text = m_item.objectName.value_or(m_item.defaultTitle);
    if (m_name->text() != text) {
        m_name->setText(text);
        m_name->setCursorPosition(0); // show the start of a long name
    }
}

void SlideObjectPanelRow::commitRename()
{
    // One commit per editing session: Return ends it, and the focus loss after it finds none.
    if (!m_editing)
        return;
    // Cleared before anything else, because clearFocus() below sends a focus loss that comes back
    // into this method through eventFilter(). It also lets a setItem() made during the rename
    // callback update the field.
    m_editing = false;
    const ObjectRowNameCommit commit = commitObjectRowName(m_item, m_name->text());
    m_name->setText(commit.draftName);
    m_name->setCursorPosition(0);
    // The rename callback may lead to setItem(), which overwrites m_item; the copy keeps the
    // argument unchanged while the callback runs.
    const SlideObjectPanelItem item = m_item;
    if (commit.rename && m_actions.rename)
        m_actions.rename(item, *commit.rename);
    if (m_name->hasFocus())
        m_name->clearFocus();
}

// Gaining focus opens an editing session even before a key is typed, and selects the row without
// modifiers if it is not selected yet. Losing focus commits. The event is passed on, so the field
// still handles its own focus.
bool SlideObjectPanelRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name) {
        if (event->type() == QEvent::FocusIn) {
            m_editing = true;
            if (m_actions.select && !m_isSelected)
                m_actions.select(m_item, Qt::NoModifier);
        } else if (event->type() == QEvent::FocusOut) {
            commitRename();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SlideObjectPanelRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill =
        m_isSelected ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    fill.setAlphaF(m_isSelected ? 0.22 : 0.08);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, fill);
    // Drawn last, so that a frame, if one is set, lies over the fill and not under it.
    QFrame::paintEvent(event);
}

void SlideObjectPanelRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

// Starts a drag once the pointer is far enough from the press. The distance is the sum of both
// axes: with a start distance of 10, a move by (4, 5) counts 9 and does nothing, while (6, 5)
// counts 11 and drags.
void SlideObjectPanelRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPosition || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *m_pressPosition).manhattanLength() <
            QApplication::startDragDistance()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Reset before the drag runs, so further moves do not start a second one and the release does
    // not select the row. This holds even when there is no beginDrag callback.
    m_pressPosition.reset();
    if (!m_actions.beginDrag)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(m_actions.beginDrag(m_item));
    drag->setPixmap(grab().scaledToWidth(std::max(1, width() / 2), Qt::SmoothTransformation));
    // Blocks until the drag has ended. The result is not read: endDrag is called after a cancelled
    // drag as well as after a drop.
    drag->exec(Qt::MoveAction);
    if (m_actions.endDrag)
        m_actions.endDrag();
}

// A press that did not become a drag selects the row. The modifiers held at release are passed on,
// so the callback can tell a plain click from a modified one.
void SlideObjectPanelRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressPosition && event->button() == Qt::LeftButton && m_actions.select) {
        m_pressPosition.reset();
        m_actions.select(m_item, event->modifiers());
        return;
    }
    m_pressPosition.reset();
    QFrame::mouseReleaseEvent(event);
}

void SlideObjectPanelRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_actions.acceptsDrop && m_actions.acceptsDrop(event->mimeData(), event->source())) {
        // Sets the move action explicitly and uses accept(), so the action the source proposes
        // does not matter.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void SlideObjectPanelRow::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_actions.acceptsDrop && m_actions.acceptsDrop(event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

// The position is relative to this row, so its y alone decides the placement. acceptsDrop is not
// asked again here; dropObject decides through its return value whether the drop counts.
void SlideObjectPanelRow::dropEvent(QDropEvent* event)
{
    if (!m_actions.dropObject) {
        event->ignore();
        return;
    }
    const ObjectPanelDropPlacement placement = objectPanelDropPlacement(event->position().y());
    // Copied because the drop may reorder the objects and update this row while the callback still
    // uses its target.
    const SlideObjectPanelItem target = m_item;
    if (m_actions.dropObject(target, placement, event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}
