/*
 * Shows either a hint, when the slide has no groups, or the list of its groups, and carries out
 * the list's actions on the document. refresh replaces the whole context and must come before any
 * action, because the callbacks read the slide and the editor from m_context when they run. The
 * context's editor function must be set, while the selection, alert and component callbacks may be
 * left empty. An editor is asked for at each edit and not kept.
 */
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

#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupListView.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/SymbolIcons.h"

ObjectGroupsControlSurface::ObjectGroupsControlSurface(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("objectGroupsSurface"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(7);

    // The hint and the list share one layout, and refresh shows one and hides the other.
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
    outer->addWidget(m_empty, 0, Qt::AlignTop);

    ObjectGroupListView::Actions actions;
    actions.select = [this](const ObjectGroupRowModel& model) {
        // A group with no members to select leaves the window's selection as it is instead of
        // clearing it.
        if (!model.memberSelection.isEmpty() && m_context.setSelection)
            m_context.setSelection(model.memberSelection);
    };
    actions.rename = [this](const ObjectGroupRowModel& model, const QString& name) {
        // The lambda captures the surface and not the context, so it uses the slide and editor of
        // the latest refresh.
        m_context.editor().renameObjectGroup(model.group.id, name, m_context.slide.id);
    };
    actions.remove = [this](const ObjectGroupRowModel& model) {
        m_context.editor().removeObjectGroup(model.group.id, m_context.slide.id);
    };
    actions.makeMenu = [this](const ObjectGroupRowModel& model, QWidget* parent) {
        return actionsMenu(model, parent);
    };
    m_rows = new ObjectGroupListModel(this);
    m_list = new ObjectGroupListView(m_rows, std::move(actions), this);
    outer->addWidget(m_list, 1);
}

QMenu* ObjectGroupsControlSurface::actionsMenu(const ObjectGroupRowModel& model, QWidget* parent)
{
    // Each action works on the group as the menu saw it, on the slide shown then.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("groupActions"));
    // Copies of the slide id, group id and editor function, so a refresh while the menu is open
    // does not change the target of the actions that capture them.
    const QString slideId = m_context.slide.id;
    const QString groupId = model.group.id;
    const std::function<ProjectDocumentEditor()> editor = m_context.editor;
    // Any other lock state counts as not locked, so the menu then offers to lock the members.
    const bool locked = model.lockState == ObjectGroupMemberLockState::locked;
    // The titles are used by position below, so their order must stay in step with titles[0] to
    // titles[4].
    const QStringList titles =
        CommandMenuMnemonics::marked({tr("Duplicate Group"), tr("Save as Component"),
                                      locked ? tr("Unlock Members") : tr("Lock Members"),
                                      tr("Delete Group"), tr("Delete Group and Objects")});
    menu->addAction(symbolIcon(QStringLiteral("plus.square.on.square")), titles[0], this,
                    [this, model] { duplicateGroup(model); });
    menu->addAction(symbolIcon(QStringLiteral("square.stack.3d.up")), titles[1], this,
                    [this, editor, groupId, slideId] {
                        const auto id =
                            editor().createComponentFromObjectGroup(groupId, slideId, QString());
                        // The callback runs only when a component was made; without an id nothing
                        // is reported.
                        if (id && m_context.onCreateComponent)
                            m_context.onCreateComponent(*id);
                    });
    // The icon shows the present state and the title the change: a locked group has the closed
    // lock beside "Unlock Members".
    menu->addAction(symbolIcon(locked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open")),
                    titles[2], this, [editor, groupId, slideId, locked] {
                        // Sets the opposite of the state seen when the menu was built, so the
                        // result matches the title the user chose even if the lock has changed
                        // since.
                        editor().setObjectGroupMembersLocked(groupId, !locked, slideId);
                    });
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("minus.circle")), titles[3], this,
                    [editor, groupId, slideId] { editor().removeObjectGroup(groupId, slideId); });
    // Asks for confirmation first, unlike the group removal above, which runs at once.
    menu->addAction(symbolIcon(QStringLiteral("trash")), titles[4], this,
                    [this, model] { deleteGroupAndMembers(model); });
    return menu;
}

bool ObjectGroupsControlSurface::isShowingEmptyState() const
{
    // isHidden reports the widget's own setting, so the answer holds even while the panel around
    // it is not on screen, where isVisible would be false.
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
    // The selected marks are worked out from the slide and the selection together, so a changed
    // selection needs a refresh too before the list shows it.
    const QList<ObjectGroupRowModel> models =
        ObjectGroupRowModel::rows(m_context.slide, m_context.selection);
    m_empty->setVisible(models.isEmpty());

    m_list->setVisible(!models.isEmpty());
    m_rows->setRows(models);
}

void ObjectGroupsControlSurface::duplicateGroup(const ObjectGroupRowModel& model)
{
    // Copied before the edit, which may bring a refresh that replaces m_context; the new
    // selections must name the slide that was edited.
    const QString slideId = m_context.slide.id;
    const auto result = m_context.editor().duplicateObjectGroup(model.group.id, slideId);
    // A failed duplication leaves the selection untouched.
    if (!result)
        return;
    // Selects the members of the new group, not those of the one it was copied from: a duplicate
    // with three members gives three object selections.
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
    // Copied before the alert, since the row or the context may be replaced while the question is
    // open.
    const QString groupId = model.group.id;
    const WorkspaceAlert alert = memberDeletionAlert();
    // With no way to ask, the answer is the alert's escape button, as if the user had dismissed
    // it.
    const int answer = m_context.presentAlert ? m_context.presentAlert(alert) : alert.escapeButton;
    // Button 0 is the one that goes ahead; any other answer leaves the group and its objects
    // alone.
    if (answer != 0)
        return;
    m_context.editor().deleteObjectGroupAndMembers(groupId, slideId);
    if (m_context.setSelection)
        m_context.setSelection(CanvasObjectSelectionSet{});
}
