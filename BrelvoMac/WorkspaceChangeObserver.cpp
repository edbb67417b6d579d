/*
 * Compares snapshots of the workspace and calls a handler for each watched value that differs from
 * the last one reported. noteChanged() repeats rounds of runHandlers() until one leaves nothing
 * new, then calls the settled handler once. Handlers may change the state themselves, but they
 * have to come to rest, or the rounds go on.
 */
#include "BrelvoMac/WorkspaceChangeObserver.h"

#include <utility>

namespace {

void call(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

// Takes up a watched value that moved on, then calls its handler.
template <typename Value>
void report(Value& last, const Value& now, const std::function<void()>& handler)
{
    if (now == last)
        return;
    // Stored before the call, so whatever the handler writes is compared with the value it was
    // told about.
    last = now;
    call(handler);
}

} // namespace

WorkspaceObservation WorkspaceObservation::of(const WorkspaceWindowState& state,
                                              const ProjectEnvelope& envelope,
                                              quint64 envelopeRevision)
{
    WorkspaceObservation observation;
    observation.slideIds.reserve(envelope.state.project.slides.size());
    for (const Slide& slide : envelope.state.project.slides)
        observation.slideIds.append(slide.id);
    observation.envelopeRevision = envelopeRevision;
    observation.resolvedSlideId = state.resolvedSelectedSlideId();
    observation.selectionSetRawValue = state.canvasObjectSelectionSetRawValue;
    observation.panelModeRawValue = state.objectFloatingPanelModeRawValue;
    return observation;
}

// The state at construction counts as already reported, so no handler runs for it. Reading it here
// needs m_source to be initialised before m_last.
WorkspaceChangeObserver::WorkspaceChangeObserver(Source source, Handlers handlers)
    : m_source(std::move(source))
    , m_handlers(std::move(handlers))
    , m_last(m_source())
{}

void WorkspaceChangeObserver::noteChanged()
{
    // A handler that calls back in doesn't nest: it only asks for another round from the loop
    // already running.
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    do {
        m_again = false;
        runHandlers();
    } while (m_again);
    // Cleared before the settled handler, so a change noted from there starts a run of its own.
    m_running = false;
    call(m_handlers.settled);
}

void WorkspaceChangeObserver::runHandlers()
{
    // In this order; a handler's own writes are seen by the next round.
    const WorkspaceObservation now = m_source();
    report(m_last.slideIds, now.slideIds, m_handlers.slidesChanged);
    report(m_last.envelopeRevision, now.envelopeRevision, m_handlers.envelopeChanged);
    // Read afresh because the slide and envelope handlers may have moved the selection.
    const WorkspaceObservation after = m_source();
    report(m_last.resolvedSlideId, after.resolvedSlideId, m_handlers.resolvedSlideChanged);
    report(m_last.selectionSetRawValue, after.selectionSetRawValue,
           m_handlers.objectPanelInputChanged);
    // Shares its handler with the selection above, so when both values changed it runs twice in a
    // round.
    report(m_last.panelModeRawValue, after.panelModeRawValue, m_handlers.objectPanelInputChanged);
    // Later handlers may have changed what earlier ones watch.
    const WorkspaceObservation settled = m_source();
    // Catches writes by handlers that didn't call noteChanged() themselves.
    if (settled.slideIds != m_last.slideIds || settled.resolvedSlideId != m_last.resolvedSlideId ||
        settled.selectionSetRawValue != m_last.selectionSetRawValue ||
        settled.panelModeRawValue != m_last.panelModeRawValue ||
        settled.envelopeRevision != m_last.envelopeRevision)
        m_again = true;
}
