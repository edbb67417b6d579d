#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <future>
#include <memory>

#include "export/VideoExportTypes.h"
#include "export/VideoTimeline.h"
#include "model/CostAwareCache.h"
#include "model/Expected.h"
#include "model/Project.h"
#include "rendering/AssetImageResolving.h"
#include "rendering/RenderOptions.h"
#include "rendering/SlideRenderer.h"

struct PanoramaStripCacheKey
{
    QString slideId;
    qint64 panelCount = 0;

    bool operator==(const PanoramaStripCacheKey&) const = default;
};
size_t qHash(const PanoramaStripCacheKey& key, size_t seed = 0);

// The panels and panorama strips of one MP4 export at export size. Slides without animated
// overlays are rendered once at media time 0 and kept in two cost-bounded caches (pixel counts:
// about three panels, and strips of up to eight panel areas); animated slides are rendered
// again at every frame's media time.
class VideoFrameProvider
{
public:
    VideoFrameProvider(Project project, SlideRenderer renderer,
                       std::shared_ptr<const MediaOverlayFrameResolving> frameResolver);
    VideoFrameProvider(const VideoFrameProvider&) = delete;
    VideoFrameProvider& operator=(const VideoFrameProvider&) = delete;

    Expected<QImage, VideoExportError> image(const VideoTimelineFrameDescriptor& frame,
                                             double mediaTime);
    // Starts rendering the panel of a slide without animated overlays on a thread of its own,
    // so that image() finds it ready instead of stopping the frames for it. One at a time: does
    // nothing while another is under way, for an animated slide, or for a cached panel.
    void prefetch(const VideoTimelineFrameDescriptor& frame);
    // Takes the panel drawn ahead for `frame`, once it is ready, into the cache image() reads,
    // so that the panel after it can be drawn ahead while this one's frames are made.
    void takeAhead(const VideoTimelineFrameDescriptor& frame);
    // The same for a panning slide's strip, so that panoramaStrip() finds it ready when the pan
    // starts.
    void prefetchStrip(const VideoTimelineFrameDescriptor& frame);
    // Lets go of the cached panel of a frame whose last video frame has been appended, and of
    // its slide's strip.
    void release(const VideoTimelineFrameDescriptor& frame);
    // The whole slide across its panels, inside the border and without it.
    Expected<QImage, VideoExportError> panoramaStrip(const VideoTimelineFrameDescriptor& frame,
                                                     double mediaTime);
    bool hasAnimatedMediaOverlays(const Slide& slide) const;

    // True when a visible overlay's asset (the first with its id) has animated frames.
    static bool hasAnimatedMediaOverlays(const Slide& slide, const Project& project,
                                         const MediaOverlayFrameResolving* frameResolver);

    const RenderOptions& renderOptions() const { return m_renderOptions; }
    qint64 panelCacheLimit() const { return m_staticPanelCache.maximumCost(); }
    qint64 stripCacheLimit() const { return m_staticPanoramaStripCache.maximumCost(); }
    // How many renders reached the slide renderer, for tests and benchmarks.
    qint64 renderCount() const { return m_renderCount; }

private:
    // A render begun on a thread of its own before the request that takes it, by key.
    template <class Key> struct Ahead
    {
        Key key{};
        std::future<Expected<QImage, RenderingError>> result;
    };

    const Slide* slideFor(const VideoTimelineFrameDescriptor& frame) const;
    bool isAnimated(qint64 slideIndex);
    // The still render of a panel or a strip, to run now or ahead.
    auto panelRender(const Slide& slide, const VideoTimelineFrameDescriptor& frame) const;
    auto stripRender(const Slide& slide, const VideoTimelineFrameDescriptor& frame) const;
    // Starts `render` ahead for the key; the renderer and the project are only read, there and
    // on the exporting thread.
    template <class Key, class Render> void renderAhead(Ahead<Key>& ahead, Key key, Render render);
    // The render begun ahead for the key (waited for if it is still under way), else `render`
    // now.
    template <class Key, class Render>
    Expected<QImage, RenderingError> takeOrRender(Ahead<Key>& ahead, const Key& key, Render render);

    Project m_project;
    SlideRenderer m_renderer;
    std::shared_ptr<const MediaOverlayFrameResolving> m_frameResolver;
    RenderOptions m_renderOptions;
    CostAwareCache<qint64, QImage> m_staticPanelCache;
    CostAwareCache<PanoramaStripCacheKey, QImage> m_staticPanoramaStripCache;
    QHash<qint64, bool> m_animatedBySlideIndex;
    qint64 m_renderCount = 0;
    // Last, so that they are waited for before what the renders read goes.
    Ahead<qint64> m_panelAhead{-1, {}};
    Ahead<PanoramaStripCacheKey> m_stripAhead;
};
