/*
 * Runs two edits that need an answer from the user first: deleting the selected objects and
 * renaming the selected slide. Each flow captures its starting data, builds the dialog from it,
 * and then either applies the edit through the workspace commands or cancels. run() performs the
 * whole sequence with a presenter, while the separate steps let a caller show the question itself.
 */
#include "BrelvoMac/WorkspaceEditFlows.h"

#include <QCoreApplication>

#include <utility>

#include "BrelvoMac/WorkspaceSlideCommands.h"
#include "model/CanvasObjectKinds.h"

namespace {

// The flow classes are not QObjects and have no tr() of their own, so their texts share this one
// translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("WorkspaceEditFlows", text);
}

} // namespace

bool WorkspaceObjectDeletionFlow::request(const WorkspaceWindowState& state)
{
    return request(state.selectedSlide(),
                   CanvasObjectSelectionSet{state.activeObjectSelectionSet()});
}

// Clears the earlier request before any check, so a refused one cannot leave old targets waiting
// for confirm().
bool WorkspaceObjectDeletionFlow::request(const Slide* slide,
                                          const CanvasObjectSelectionSet& selection)
{
    m_pending.reset();
    m_lockedCount = 0;
    if (!slide)
        return false;
    const CanvasObjectSelectionSet pruned = selection.removingInvalidSelections(slide);
    CanvasObjectDeletionTargets targets =
        WorkspaceObjectCommands::deletionTargets(pruned, slide->id);
    if (targets.count() <= 0)
        return false;
    // The targets hold only ids, so the slide's own objects are walked kind by kind to find the
    // locked ones. The bool adds 0 or 1: three targets with two locked give 2.
    forEachCanvasObjectKind([&](auto row) {
        for (const auto& object : decltype(row)::objects(*slide))
            m_lockedCount += object.isLocked && targets.ids(row.kind).contains(object.id);
    });
    // Moving the targets comes last because the count above still reads them.
    m_pending = CanvasObjectDeletionRequest{slide->id, std::move(targets)};
    return true;
}

QString WorkspaceObjectDeletionFlow::title() const
{
    if (!m_pending || m_pending->targets.count() == 1)
        return tr("Delete Selected Object?");
    return tr("Delete Selected Objects?");
}

// Three targets with one locked read "This will remove 3 selected objects from the slide. 1 of
// them is locked." With nothing pending the singular wording is used.
QString WorkspaceObjectDeletionFlow::message() const
{
    if (!m_pending || m_pending->targets.count() == 1)
        return m_lockedCount > 0
                   ? tr("This will remove the selected object from the slide, although it is "
                        "locked.")
                   : tr("This will remove the selected object from the slide.");
    const QString removes =
        tr("This will remove %1 selected objects from the slide.").arg(m_pending->targets.count());
    if (m_lockedCount == 0)
        return removes;
    return removes + u' ' +
           (m_lockedCount == 1 ? tr("1 of them is locked.")
                               : tr("%1 of them are locked.").arg(m_lockedCount));
}

WorkspaceAlert WorkspaceObjectDeletionFlow::alert() const
{
    return WorkspaceAlert::confirmation(WorkspaceAlert::Icon::warning, title(), message(),
                                        tr("Delete"), WorkspaceAlert::Role::destructive, false);
}

void WorkspaceObjectDeletionFlow::confirm(WorkspaceCommandContext& context)
{
    // Empties the pending request before deleting, so a second confirm() does nothing. The
    // recorded slide id goes along, which ties the deletion to the slide the question was about.
    const auto request = std::exchange(m_pending, std::nullopt);
    if (request)
        WorkspaceObjectCommands::deleteObjects(context, request->targets, request->slideId);
}

void WorkspaceObjectDeletionFlow::run(WorkspaceCommandContext& context,
                                      const WorkspaceAlertPresenter& presenter)
{
    if (!request(context.state))
        return;
    // Only the result 0 deletes; any other answer drops the request.
    if (presenter.present(alert()) == 0)
        confirm(context);
    else
        cancel();
}

bool WorkspaceSlideRenameFlow::begin(const WorkspaceWindowState& state)
{
    const Slide* slide = state.selectedSlide();
    if (!slide)
        return false;
    m_title = slide->title;
    m_isRenaming = true;
    return true;
}

WorkspaceTextPrompt WorkspaceSlideRenameFlow::prompt() const
{
    return {tr("Rename Slide"),
            tr("Enter a new name for the selected slide."),
            m_title,
            tr("Slide name"),
            tr("Rename"),
            tr("Cancel")};
}

// No slide id was kept by begin(), so the rename applies to the slide selected at this moment.
void WorkspaceSlideRenameFlow::commit(WorkspaceCommandContext& context, const QString& title)
{
    m_isRenaming = false;
    m_title = title;
    WorkspaceSlideCommands::renameSelectedSlide(context, title);
}

void WorkspaceSlideRenameFlow::run(WorkspaceCommandContext& context,
                                   const WorkspaceAlertPresenter& presenter)
{
    if (!begin(context.state))
        return;
    // Only a missing value counts as cancelling; an empty text that was entered still goes to
    // commit().
    if (const std::optional<QString> title = presenter.prompt(prompt()))
        commit(context, *title);
    else
        cancel();
}
