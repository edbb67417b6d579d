#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "model/ProjectEnvelope.h"
#include "model/TypingUndoCoalescer.h"

class UndoManager;

// Runs one edit transaction per user edit of a project document: copy the envelope, let one
// operation change the copy, and only when the copy differs write it back and register a step
// that restores the whole previous envelope. Undo and redo therefore swap whole envelopes; the
// copies share their media and lists until one side writes.
//
// The document is reached through two functions installed by the document editor. Steps hold
// them weakly: a step run after the coordinator is gone does nothing.
class DocumentUndoCoordinator
{
public:
    using EnvelopeGetter = std::function<ProjectEnvelope()>;
    using EnvelopeSetter = std::function<void(ProjectEnvelope)>;
    using Mutation = std::function<void(ProjectEnvelope&)>;

    DocumentUndoCoordinator();
    DocumentUndoCoordinator(const DocumentUndoCoordinator&) = delete;
    DocumentUndoCoordinator& operator=(const DocumentUndoCoordinator&) = delete;

    // Replaces both functions; transactions and steps registered earlier use the new ones.
    void bind(EnvelopeGetter getEnvelope, EnvelopeSetter setEnvelope);
    bool isBound() const;

    // Without a getter nothing runs. An unchanged envelope is neither written nor registered,
    // and the undo manager's action name stays as it was. Without an undo manager the change is
    // written and cannot be undone.
    //
    // With `typing`, a keystroke that continues the current burst of typing (see
    // TypingUndoCoalescer) writes its change without a step of its own: the burst's first step
    // already restores the envelope from before the burst.
    void apply(const QString& actionName, UndoManager* undoManager, const Mutation& mutation,
               const std::optional<TypingUndoEdit>& typing = std::nullopt);
    // The next keystroke starts a new step, e.g. because editing ended.
    void endTypingBurst() { m_typing.endBurst(); }

private:
    struct Binding
    {
        EnvelopeGetter getEnvelope;
        EnvelopeSetter setEnvelope;
    };

    static void registerRestore(const std::weak_ptr<Binding>& binding, ProjectEnvelope snapshot,
                                const QString& actionName, UndoManager* undoManager);

    std::shared_ptr<Binding> m_binding;
    TypingUndoCoalescer m_typing;
};
