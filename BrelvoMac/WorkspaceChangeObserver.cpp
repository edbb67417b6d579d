#include "BrelvoMac/WorkspaceChangeObserver.h"

#include <utility>

namespace {

void call(const std::function<void()>& handler)
{
    if (handler)
        handler();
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

WorkspaceChangeObserver::WorkspaceChangeObserver(Source source, Handlers handlers)
    : m_source(std::move(source))
    , m_handlers(std::move(handlers))
    , m_last(m_source())
{}

void WorkspaceChangeObserver::noteChanged()
{
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    do {
        m_again = false;
        runHandlers();
    } while (m_again);
    m_running = false;
    call(m_handlers.settled);
}

void WorkspaceChangeObserver::runHandlers()
{
    // In this order; a handler's own writes are seen by the next round.
    const WorkspaceObservation now = m_source();
    if (now.slideIds != m_last.slideIds) {
        m_last.slideIds = now.slideIds;
        call(m_handlers.slidesChanged);
    }
    if (now.envelopeRevision != m_last.envelopeRevision) {
        m_last.envelopeRevision = now.envelopeRevision;
        call(m_handlers.envelopeChanged);
    }
    const WorkspaceObservation after = m_source();
    if (after.resolvedSlideId != m_last.resolvedSlideId) {
        m_last.resolvedSlideId = after.resolvedSlideId;
        call(m_handlers.resolvedSlideChanged);
    }
    if (after.selectionSetRawValue != m_last.selectionSetRawValue) {
        m_last.selectionSetRawValue = after.selectionSetRawValue;
        call(m_handlers.objectPanelInputChanged);
    }
    if (after.panelModeRawValue != m_last.panelModeRawValue) {
        m_last.panelModeRawValue = after.panelModeRawValue;
        call(m_handlers.objectPanelInputChanged);
    }
    // Later handlers may have changed what earlier ones watch.
    const WorkspaceObservation settled = m_source();
    if (settled.slideIds != m_last.slideIds || settled.resolvedSlideId != m_last.resolvedSlideId ||
        settled.selectionSetRawValue != m_last.selectionSetRawValue ||
        settled.panelModeRawValue != m_last.panelModeRawValue ||
        settled.envelopeRevision != m_last.envelopeRevision)
        m_again = true;
}
