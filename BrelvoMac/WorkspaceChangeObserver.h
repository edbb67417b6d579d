#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/ProjectEnvelope.h"

// What the window's change handlers watch.
struct WorkspaceObservation
{
    QStringList slideIds;
    // Moves on with every replacement of the envelope, so no copy of it is kept to compare.
    quint64 envelopeRevision = 0;
    std::optional<QString> resolvedSlideId;
    std::optional<QString> selectionSetRawValue;
    QString panelModeRawValue;

    static WorkspaceObservation of(const WorkspaceWindowState& state,
                                   const ProjectEnvelope& envelope, quint64 envelopeRevision);
};

// Runs a window's change handlers for whatever changed since the last run, in a fixed order,
// until nothing changes any more, then calls `settled` once. A change noted while the handlers
// run is taken up by the same run.
class WorkspaceChangeObserver
{
public:
    struct Handlers
    {
        std::function<void()> slidesChanged;
        std::function<void()> envelopeChanged;
        std::function<void()> resolvedSlideChanged;
        // The object selection set or the objects panel's tab.
        std::function<void()> objectPanelInputChanged;
        std::function<void()> settled;
    };
    using Source = std::function<WorkspaceObservation()>;

    WorkspaceChangeObserver(Source source, Handlers handlers);

    void noteChanged();

private:
    void runHandlers();

    Source m_source;
    Handlers m_handlers;
    WorkspaceObservation m_last;
    bool m_running = false;
    bool m_again = false;
};
