#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

#include "BrelvoMac/SanitizedProjectSnapshot.h"

class CarouselProjectDocument;
class NativeWorkspaceView;

// Keeps the support snapshot of one document window: the window that comes on screen or is
// activated publishes it, an edit rebuilds it on the first idle turn after the burst, and
// closing the window withdraws it.
class SupportSnapshotPublisher : public QObject
{
    Q_OBJECT

public:
    SupportSnapshotPublisher(NativeWorkspaceView* window, CarouselProjectDocument* document);
    ~SupportSnapshotPublisher() override;

    // Makes this window's snapshot the one a support bundle takes.
    void activate();
    // The snapshot as of now, building any rebuild still pending.
    SanitizedProjectSnapshot latest();
    bool isRebuildPending() const { return m_rebuild.isActive(); }

private:
    void rebuild();

    CarouselProjectDocument* m_document;
    QTimer m_rebuild;
    std::optional<SanitizedProjectSnapshot> m_snapshot;
};
