#include "BrelvoMac/SupportSnapshotPublisher.h"

#include <QDateTime>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"

SupportSnapshotPublisher::SupportSnapshotPublisher(NativeWorkspaceView* window,
                                                   CarouselProjectDocument* document)
    : QObject(window)
    , m_document(document)
{
    // A zero timer fires once the queued events are handled: one rebuild per burst of edits.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &SupportSnapshotPublisher::rebuild);
    connect(document, &CarouselProjectDocument::envelopeChanged, this, [this] {
        m_snapshot.reset();
        if (SupportDiagnosticsProjectContext::shared().isActive(this))
            m_rebuild.start();
    });
    connect(window, &NativeWorkspaceView::activated, this, &SupportSnapshotPublisher::activate);
    activate();
}

SupportSnapshotPublisher::~SupportSnapshotPublisher()
{
    SupportDiagnosticsProjectContext::shared().withdraw(this);
}

void SupportSnapshotPublisher::activate()
{
    SupportDiagnosticsProjectContext::shared().setActive(this, [this] { return latest(); });
    if (!m_snapshot)
        m_rebuild.start();
}

SanitizedProjectSnapshot SupportSnapshotPublisher::latest()
{
    if (!m_snapshot || m_rebuild.isActive()) {
        m_rebuild.stop();
        rebuild();
    }
    return *m_snapshot;
}

void SupportSnapshotPublisher::rebuild()
{
    m_snapshot =
        SanitizedProjectSnapshot::build(m_document->envelope(), QDateTime::currentDateTimeUtc());
}
