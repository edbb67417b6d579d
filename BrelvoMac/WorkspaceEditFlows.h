#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"

// A deletion waiting for the user's confirmation.
struct CanvasObjectDeletionRequest
{
    QString slideId;
    CanvasObjectDeletionTargets targets;

    bool operator==(const CanvasObjectDeletionRequest&) const = default;
};

// Deleting the selected canvas objects: the request names what the selection holds on the
// selected slide at that moment, the user confirms, and the deletion is one undo step.
class WorkspaceObjectDeletionFlow
{
public:
    // Records what a deletion would remove; false (and nothing pending) when that is nothing.
    bool request(const WorkspaceWindowState& state);
    // The same for a selection made outside the window's state, on `slide`.
    bool request(const Slide* slide, const CanvasObjectSelectionSet& selection);
    const std::optional<CanvasObjectDeletionRequest>& pending() const { return m_pending; }
    // How many of the objects to delete are locked: the question says so.
    qsizetype lockedCount() const { return m_lockedCount; }
    QString title() const;
    QString message() const;
    // "Delete" and "Cancel"; Enter and Escape cancel.
    WorkspaceAlert alert() const;
    void confirm(WorkspaceCommandContext& context);
    void cancel() { m_pending.reset(); }
    // Requests, asks and then confirms or cancels.
    void run(WorkspaceCommandContext& context, const WorkspaceAlertPresenter& presenter);

private:
    std::optional<CanvasObjectDeletionRequest> m_pending;
    qsizetype m_lockedCount = 0;
};

// Renaming the selected slide through a text prompt that starts with its title.
class WorkspaceSlideRenameFlow
{
public:
    // False without a selected slide.
    bool begin(const WorkspaceWindowState& state);
    bool isRenaming() const { return m_isRenaming; }
    QString title() const { return m_title; }
    WorkspaceTextPrompt prompt() const;
    // Renames the selected slide to the trimmed title; a blank one changes nothing.
    void commit(WorkspaceCommandContext& context, const QString& title);
    void cancel() { m_isRenaming = false; }
    void run(WorkspaceCommandContext& context, const WorkspaceAlertPresenter& presenter);

private:
    bool m_isRenaming = false;
    QString m_title;
};
