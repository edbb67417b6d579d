#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

#include "export/VideoExportTypes.h"
#include "export/Yuv420Frame.h"
#include "model/Expected.h"
#include "model/Project.h"
#include "rendering/AssetImageResolving.h"
#include "rendering/SlideRenderer.h"

using VideoExportProgressHandler = std::function<void(const VideoExportProgress&)>;
// Sees each frame as it is handed to the encoder, in order and one at a time. A copy it keeps
// shares the planes, which are not written again while it is held.
using VideoFrameObserver = std::function<void(const Yuv420Frame&)>;

// Writes a project as one H.264 MP4 at its export resolution and video frame rate: intro,
// every panel's still frames (with Ken Burns motion), one pan per multi-panel slide, the
// transitions between them, outro, and the soundtrack when one is set.
class VideoExporter
{
public:
    // Without a frame resolver every media overlay is drawn as a still.
    explicit VideoExporter(SlideRenderer renderer = SlideRenderer(),
                           std::shared_ptr<const MediaOverlayFrameResolving> frameResolver = {});

    // Runs on the calling thread until the file is finished; the handler is called on that
    // thread. The video is encoded (and muxed) into a new file beside the destination that
    // replaces it only on success, so a failed or cancelled export leaves the destination as it
    // was. A stop request is honoured before the next frame (Reason::cancelled).
    Expected<VideoExportResult, VideoExportError>
    exportProject(const Project& project, const QString& destination,
                  const VideoExportProgressHandler& progressHandler = {},
                  std::stop_token stopToken = {}) const;

    bool hasAnimatedMediaOverlays(const Slide& slide, const Project& project) const;

    // What the encoder is given, exactly: the frames the MP4 was encoded from, before any loss.
    void observeFrames(VideoFrameObserver observer);

private:
    SlideRenderer m_renderer;
    std::shared_ptr<const MediaOverlayFrameResolving> m_frameResolver;
    VideoFrameObserver m_frameObserver;
};
