/*
 * Applies edits to a project envelope reached through bound functions and makes them undoable by
 * whole snapshots. apply() edits a copy, writes it back and registers the earlier envelope;
 * running that step writes the snapshot and registers the replaced state as its inverse. Bound
 * functions sit in a shared Binding that registered steps hold weakly.
 */
#include "model/DocumentUndoCoordinator.h"

#include <utility>

#include "model/UndoManager.h"

DocumentUndoCoordinator::DocumentUndoCoordinator()
    : m_binding(std::make_shared<Binding>())
{}

// Changes the existing Binding in place, so steps registered earlier use the new functions too.
void DocumentUndoCoordinator::bind(EnvelopeGetter getEnvelope, EnvelopeSetter setEnvelope)
{
    m_binding->getEnvelope = std::move(getEnvelope);
    m_binding->setEnvelope = std::move(setEnvelope);
}

bool DocumentUndoCoordinator::isBound() const
{
    return bool(m_binding->getEnvelope);
}

void DocumentUndoCoordinator::apply(const QString& actionName, UndoManager* undoManager,
                                    const Mutation& mutation,
                                    const std::optional<TypingUndoEdit>& typing)
{
    if (!m_binding->getEnvelope || !mutation)
        return;
    const ProjectEnvelope previous = m_binding->getEnvelope();
    ProjectEnvelope working = previous;
    mutation(working);
    // A mutation that changes nothing writes nothing and leaves no undo step.
    if (working == previous)
        return;
    const bool joinsBurst =
        typing && undoManager && m_typing.continuesBurst(*typing, undoManager->revision());
    // The document is written before the step is registered, and named after registering.
    if (m_binding->setEnvelope)
        m_binding->setEnvelope(std::move(working));
    // An edit that joins a typing burst adds no step, so undo returns to the envelope from before
    // the burst began.
    if (undoManager && !joinsBurst)
        registerRestore(m_binding, previous, actionName, undoManager);
    // Reads the revision again after any registration, as the next edit is compared with that
    // state.
    if (typing && undoManager)
        m_typing.record(*typing, undoManager->revision());
}

void DocumentUndoCoordinator::registerRestore(const std::weak_ptr<Binding>& binding,
                                              ProjectEnvelope snapshot, const QString& actionName,
                                              UndoManager* undoManager)
{
    // The manager is captured as a plain pointer and must be alive when the step runs. After an
    // edit from A to B the step holds A; running it writes A and registers B.
    undoManager->registerUndo([binding, snapshot = std::move(snapshot), actionName, undoManager]() {
        const std::shared_ptr<Binding> target = binding.lock();
        if (!target || !target->getEnvelope)
            return;
        // Must be read before the write, or the state needed for the inverse step is lost.
        ProjectEnvelope replaced = target->getEnvelope();
        // No comparison here: the inverse step is registered even for an equal snapshot.
        if (target->setEnvelope)
            target->setEnvelope(snapshot);
        registerRestore(binding, std::move(replaced), actionName, undoManager);
    });
    undoManager->setActionName(actionName);
}
