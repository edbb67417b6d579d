#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/Sidebar/ElidingLineEdit.h"
#include "BrelvoMac/SymbolIcons.h"

ObjectGroupRow::ObjectGroupRow(const ObjectGroupRowModel& model, Actions actions, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("groupRow-") + model.group.id);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 5, 6, 5);
    layout->setSpacing(8);

    m_select = new QToolButton(this);
    m_select->setObjectName(QStringLiteral("selectGroup"));
    m_select->setAutoRaise(true);
    m_select->setFixedWidth(22);
    m_select->setToolTip(tr("Select Group"));
    m_select->setAccessibleName(tr("Select Group"));
    m_select->setFocusPolicy(Qt::NoFocus);
    connect(m_select, &QToolButton::clicked, this, [this] {
        if (m_actions.select)
            m_actions.select(m_model);
    });
    layout->addWidget(m_select);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_name = new ElidingLineEdit(this);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setPlaceholderText(tr("Group Name"));
    m_name->setFrame(false);
    m_name->setFont(scaledFont(font(), 0.95, QFont::Medium));
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_name->setText(model.group.name);
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { commitName(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_editing = true; });
    column->addWidget(m_name);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("groupSummary"));
    m_summary->setFont(scaledFont(font(), 0.85, QFont::Normal));
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_summary);
    layout->addLayout(column, 1);
    layout->addSpacing(8);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("groupActions"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menuButton->setToolTip(tr("Group Actions"));
    m_menuButton->setAccessibleName(tr("Group Actions"));
    m_menuButton->setMenu(new QMenu(m_menuButton));
    layout->addWidget(m_menuButton);

    setModel(model);
}

void ObjectGroupRow::setModel(const ObjectGroupRowModel& model)
{
    const bool nameChanged = model.group.name != m_model.group.name;
    m_model = model;
    m_select->setIcon(symbolIcon(model.isSelected ? QStringLiteral("checkmark.circle.fill")
                                                  : QStringLiteral("scope")));
    m_summary->setText(model.memberSummary());
    // The field follows the stored name, typing or not.
    if (nameChanged && m_name->text() != model.group.name)
        m_name->setText(model.group.name);
    rebuildMenu();
    update();
}

void ObjectGroupRow::rebuildMenu()
{
    QMenu* menu = m_menuButton->menu();
    menu->clear();
    const auto run = [this](const std::function<void(const ObjectGroupRowModel&)>& action) {
        return [this, action] {
            if (action)
                action(m_model);
        };
    };
    menu->addAction(symbolIcon(QStringLiteral("plus.square.on.square")), tr("Duplicate Group"),
                    this, run(m_actions.duplicate));
    menu->addAction(symbolIcon(QStringLiteral("square.stack.3d.up")), tr("Save as Component"), this,
                    run(m_actions.createComponent));
    const bool locked = m_model.lockState == ObjectGroupMemberLockState::locked;
    menu->addAction(symbolIcon(locked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open")),
                    locked ? tr("Unlock Members") : tr("Lock Members"), this, [this, locked] {
                        if (m_actions.setMembersLocked)
                            m_actions.setMembersLocked(m_model, !locked);
                    });
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("minus.circle")), tr("Delete Group"), this,
                    run(m_actions.remove));
    menu->addAction(symbolIcon(QStringLiteral("trash")), tr("Delete Group and Objects"), this,
                    run(m_actions.removeAndDeleteObjects));
}

void ObjectGroupRow::commitName()
{
    if (!m_editing)
        return;
    m_editing = false;
    const ObjectGroupNameCommit commit = commitObjectGroupName(m_model.group, m_name->text());
    if (commit.revertDraftTo)
        m_name->setText(*commit.revertDraftTo);
    if (commit.rename && m_actions.rename)
        m_actions.rename(m_model, *commit.rename);
    if (m_name->hasFocus())
        m_name->clearFocus();
}

bool ObjectGroupRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name) {
        if (event->type() == QEvent::FocusIn)
            m_editing = true;
        else if (event->type() == QEvent::FocusOut)
            commitName();
    }
    return QFrame::eventFilter(watched, event);
}

void ObjectGroupRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QColor accent = palette().color(QPalette::Highlight);
    if (m_model.isSelected) {
        QColor fill = accent;
        fill.setAlphaF(0.14);
        painter.fillPath(path, fill);
        accent.setAlphaF(0.35);
        painter.setPen(QPen(accent, 1));
    } else {
        QColor separator = palette().color(QPalette::WindowText);
        separator.setAlphaF(0.22);
        painter.setPen(QPen(separator, 1));
    }
    painter.drawPath(path);
    QFrame::paintEvent(event);
}

void ObjectGroupRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_actions.select) {
        m_actions.select(m_model);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

ObjectGroupsControlSurface::ObjectGroupsControlSurface(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("objectGroupsSurface"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(7);

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("groupsEmptyState"));
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(0, 12, 0, 12);
    emptyRow->setSpacing(10);
    auto* symbol = new QLabel(m_empty);
    symbol->setFixedWidth(24);
    symbol->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    symbol->setPixmap(symbolIcon(QStringLiteral("square.stack.3d.up")).pixmap(20, 20));
    emptyRow->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QLabel(tr("No Groups on This Slide"), m_empty);
    title->setFont(scaledFont(font(), 0.95, QFont::DemiBold));
    texts->addWidget(title);
    auto* description = new QLabel(
        tr("Use Objects to select two or more rows, then create a group from that selection."),
        m_empty);
    description->setWordWrap(true);
    description->setFont(scaledFont(font(), 0.85, QFont::Normal));
    description->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(description);
    emptyRow->addLayout(texts, 1);
    outer->addWidget(m_empty);

    m_list = new QVBoxLayout;
    m_list->setSpacing(7);
    outer->addLayout(m_list);
    outer->addStretch(1);
}

bool ObjectGroupsControlSurface::isShowingEmptyState() const
{
    return !m_empty->isHidden();
}

WorkspaceAlert ObjectGroupsControlSurface::memberDeletionAlert()
{
    return WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning, tr("Delete Group and Objects?"),
        tr("This removes the named group and permanently deletes its member objects from this "
           "slide."),
        tr("Delete Group and Objects"), WorkspaceAlert::Role::destructive, false);
}

void ObjectGroupsControlSurface::refresh(Context context)
{
    m_context = std::move(context);
    const QList<ObjectGroupRowModel> models =
        ObjectGroupRowModel::rows(m_context.slide, m_context.selection);
    m_empty->setVisible(models.isEmpty());

    QSet<QString> wanted;
    for (const ObjectGroupRowModel& model : models)
        wanted.insert(model.group.id);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!wanted.contains(it.key())) {
            it.value()->hide();
            m_list->removeWidget(it.value());
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    const QString slideId = m_context.slide.id;
    ObjectGroupRow::Actions actions;
    actions.select = [this](const ObjectGroupRowModel& model) {
        if (!model.memberSelection.isEmpty() && m_context.setSelection)
            m_context.setSelection(model.memberSelection);
    };
    actions.rename = [this, slideId](const ObjectGroupRowModel& model, const QString& name) {
        m_context.editor().renameObjectGroup(model.group.id, name, slideId);
    };
    actions.duplicate = [this](const ObjectGroupRowModel& model) { duplicateGroup(model); };
    actions.createComponent = [this, slideId](const ObjectGroupRowModel& model) {
        const auto id =
            m_context.editor().createComponentFromObjectGroup(model.group.id, slideId, QString());
        if (id && m_context.onCreateComponent)
            m_context.onCreateComponent(*id);
    };
    actions.setMembersLocked = [this, slideId](const ObjectGroupRowModel& model, bool locked) {
        m_context.editor().setObjectGroupMembersLocked(model.group.id, locked, slideId);
    };
    actions.remove = [this, slideId](const ObjectGroupRowModel& model) {
        m_context.editor().removeObjectGroup(model.group.id, slideId);
    };
    actions.removeAndDeleteObjects = [this](const ObjectGroupRowModel& model) {
        deleteGroupAndMembers(model);
    };
    int index = 0;
    for (const ObjectGroupRowModel& model : models) {
        ObjectGroupRow* row = m_rows.value(model.group.id);
        if (!row) {
            row = new ObjectGroupRow(model, actions, this);
            m_rows.insert(model.group.id, row);
        } else {
            row->setModel(model);
        }
        if (m_list->indexOf(row) != index) {
            m_list->removeWidget(row);
            m_list->insertWidget(index, row);
        }
        row->show();
        ++index;
    }
}

void ObjectGroupsControlSurface::duplicateGroup(const ObjectGroupRowModel& model)
{
    const QString slideId = m_context.slide.id;
    const auto result = m_context.editor().duplicateObjectGroup(model.group.id, slideId);
    if (!result)
        return;
    QList<CanvasSelection> selections;
    for (const CanvasObjectReference& member : result->members)
        selections.append(CanvasSelection::object(member, slideId));
    if (m_context.setSelection)
        m_context.setSelection(
            CanvasObjectSelectionSet{CanvasObjectSelectionSet::uniqueObjectSelections(selections)});
}

void ObjectGroupsControlSurface::deleteGroupAndMembers(const ObjectGroupRowModel& model)
{
    // The group as it was when asked, on the slide it was asked on.
    const QString slideId = m_context.slide.id;
    const QString groupId = model.group.id;
    const WorkspaceAlert alert = memberDeletionAlert();
    const int answer = m_context.presentAlert ? m_context.presentAlert(alert) : alert.escapeButton;
    if (answer != 0)
        return;
    m_context.editor().deleteObjectGroupAndMembers(groupId, slideId);
    if (m_context.setSelection)
        m_context.setSelection(CanvasObjectSelectionSet{});
}
