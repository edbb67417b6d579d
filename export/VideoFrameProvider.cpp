/*
 * Turns timeline frames into rendered images, either one panel or a whole panorama strip. Slides
 * with animated overlays are drawn anew on each request at the given media time. For the others a
 * request tries the cache, then a matching background render, then draws on the calling thread.
 * prefetch() and prefetchStrip() start background renders, with one slot for panels and one for
 * strips; image(), takeAhead() and panoramaStrip() collect them. release() drops a frame's cached
 * images.
 */
#include "export/VideoFrameProvider.h"

#include <algorithm>

namespace {

// Cost of a cached image, in the same unit as the cache budgets. Widening before multiplying
// avoids int overflow, and a null image (0 x 0) still costs 1.
qint64 pixelCount(const QImage& image)
{
    return std::max<qint64>(qint64(image.width()) * qint64(image.height()), 1);
}

qint64 exportPixels(const Project& project)
{
    return std::max<qint64>(project.resolution.width * project.resolution.height, 1);
}

VideoExportError noFrames()
{
    return {VideoExportError::Reason::noFrames, {}};
}

} // namespace

// Must stay in step with key equality: keys that compare equal have to hash equally, so a field
// left out of the comparison must not be mixed in here.
size_t qHash(const PanoramaStripCacheKey& key, size_t seed)
{
    return qHashMulti(seed, key.slideId, key.panelCount);
}

// The parameter is moved from first, so the later initialisers read m_project instead; that relies
// on m_project being declared before them in the class. Budgets are in pixels: at 1080 x 1920 an
// image of export size costs 2,073,600, so the panel budget of 6,220,800 equals three of them.
VideoFrameProvider::VideoFrameProvider(
    Project project, SlideRenderer renderer,
    std::shared_ptr<const MediaOverlayFrameResolving> frameResolver)
    : m_project(std::move(project))
    , m_renderer(std::move(renderer))
    , m_frameResolver(std::move(frameResolver))
    , m_renderOptions(
          RenderOptions::forExport(m_project.resolution.width, m_project.resolution.height))
    , m_staticPanelCache(3 * exportPixels(m_project))
    , m_staticPanoramaStripCache(8 * exportPixels(m_project))
{}

// True once one visible overlay has an asset the resolver reports as animated. Hidden overlays and
// overlays whose asset id is not in the project are passed over.
bool VideoFrameProvider::hasAnimatedMediaOverlays(const Slide& slide, const Project& project,
                                                  const MediaOverlayFrameResolving* frameResolver)
{
    if (!frameResolver)
        return false;
    for (const MediaOverlay& overlay : slide.mediaOverlays) {
        if (!overlay.isVisible)
            continue;
        const auto asset = std::find_if(project.assets.cbegin(), project.assets.cend(),
                                        [&](const Asset& a) { return a.id == overlay.assetId; });
        if (asset != project.assets.cend() && frameResolver->hasAnimatedFrames(*asset))
            return true;
    }
    return false;
}

bool VideoFrameProvider::hasAnimatedMediaOverlays(const Slide& slide) const
{
    return hasAnimatedMediaOverlays(slide, m_project, m_frameResolver.get());
}

// The index must already be in range, so callers check slideFor() first.
bool VideoFrameProvider::isAnimated(qint64 slideIndex)
{
    // Asked for every frame; the resolver's answer does not change during an export.
    const auto known = m_animatedBySlideIndex.constFind(slideIndex);
    if (known != m_animatedBySlideIndex.cend())
        return known.value();
    const bool animated = hasAnimatedMediaOverlays(m_project.slides.at(slideIndex));
    m_animatedBySlideIndex.insert(slideIndex, animated);
    return animated;
}

// Null for an index outside the project, such as -1 or 5 with five slides; the render calls turn
// that into noFrames. The pointer refers into m_project.
const Slide* VideoFrameProvider::slideFor(const VideoTimelineFrameDescriptor& frame) const
{
    if (frame.slideIndex < 0 || frame.slideIndex >= m_project.slides.size())
        return nullptr;
    return &m_project.slides.at(frame.slideIndex);
}

// The closure may run on another thread after this call returns, so the panel numbers are copied.
// The slide is held by reference and must stay in place in m_project until the render ends.
auto VideoFrameProvider::panelRender(const Slide& slide,
                                     const VideoTimelineFrameDescriptor& frame) const
{
    return [this, &slide, panelIndex = frame.panelIndex, panelCount = frame.panelCount] {
        return m_renderer.renderPanel(slide, m_project, m_renderOptions, panelIndex, panelCount);
    };
}

auto VideoFrameProvider::stripRender(const Slide& slide,
                                     const VideoTimelineFrameDescriptor& frame) const
{
    return [this, &slide, panelCount = frame.panelCount] {
        return m_renderer.renderPanoramaStrip(slide, m_project, m_renderOptions, panelCount);
    };
}

template <class Key, class Render>
void VideoFrameProvider::renderAhead(Ahead<Key>& ahead, Key key, Render render)
{
    // Counted here on the calling thread, not inside the task, so the worker never touches the
    // counter.
    ++m_renderCount;
    ahead.key = std::move(key);
    // Callers make sure the slot is empty first: assigning over an unfinished std::async future
    // would block until that task ended.
    ahead.result = std::async(std::launch::async, std::move(render));
}

template <class Key, class Render>
Expected<QImage, RenderingError> VideoFrameProvider::takeOrRender(Ahead<Key>& ahead, const Key& key,
                                                                  Render render)
{
    // get() waits for the task if it is still running and leaves the future invalid, which frees
    // the slot for the next prefetch. With a different key the pending render stays where it is
    // and this one is drawn directly.
    if (ahead.result.valid() && ahead.key == key)
        return ahead.result.get();
    ++m_renderCount;
    return render();
}

Expected<QImage, VideoExportError>
VideoFrameProvider::image(const VideoTimelineFrameDescriptor& frame, double mediaTime)
{
    const Slide* slide = slideFor(frame);
    if (!slide)
        return Unexpected(noFrames());
    // Bypasses the cache and the background slot, since neither key includes the media time and a
    // stored image would freeze the overlay.
    if (isAnimated(frame.slideIndex)) {
        ++m_renderCount;
        auto rendered = m_renderer.renderPanel(*slide, m_project, m_renderOptions, frame.panelIndex,
                                               frame.panelCount, m_frameResolver.get(), mediaTime);
        if (!rendered)
            return Unexpected(VideoExportError::renderer(rendered.error()));
        return std::move(*rendered);
    }
    if (auto cached = m_staticPanelCache.value(frame.globalIndex))
        return std::move(*cached);
    auto rendered = takeOrRender(m_panelAhead, frame.globalIndex, panelRender(*slide, frame));
    if (!rendered)
        return Unexpected(VideoExportError::renderer(rendered.error()));
    // Has to come before the return, which moves the image out of rendered.
    m_staticPanelCache.store(*rendered, frame.globalIndex, pixelCount(*rendered));
    return std::move(*rendered);
}

void VideoFrameProvider::prefetch(const VideoTimelineFrameDescriptor& frame)
{
    const Slide* slide = slideFor(frame);
    // The null test comes first because isAnimated() needs a valid index. A pending render that
    // nobody has collected also makes this a no-op, so at most one panel is drawn ahead.
    if (!slide || m_panelAhead.result.valid() || isAnimated(frame.slideIndex) ||
        m_staticPanelCache.value(frame.globalIndex))
        return;
    renderAhead(m_panelAhead, frame.globalIndex, panelRender(*slide, frame));
}

// Moves a finished background panel into the cache, waiting for it if needed, so that prefetch()
// can start another. A render for a different frame is left alone.
void VideoFrameProvider::takeAhead(const VideoTimelineFrameDescriptor& frame)
{
    if (!m_panelAhead.result.valid() || m_panelAhead.key != frame.globalIndex)
        return;
    // A failed render is drawn again by image(), which reports its error.
    if (auto rendered = m_panelAhead.result.get())
        m_staticPanelCache.store(*rendered, frame.globalIndex, pixelCount(*rendered));
}

void VideoFrameProvider::prefetchStrip(const VideoTimelineFrameDescriptor& frame)
{
    const Slide* slide = slideFor(frame);
    PanoramaStripCacheKey key{frame.slideId, frame.panelCount};
    if (!slide || m_stripAhead.result.valid() || isAnimated(frame.slideIndex) ||
        m_staticPanoramaStripCache.value(key))
        return;
    renderAhead(m_stripAhead, std::move(key), stripRender(*slide, frame));
}

// Clears cache entries only; a render still pending in either slot stays there.
void VideoFrameProvider::release(const VideoTimelineFrameDescriptor& frame)
{
    m_staticPanelCache.remove(frame.globalIndex);
    // A strip is several panels wide and its pan is over by then as well; were it asked for
    // again, it would only be drawn again.
    m_staticPanoramaStripCache.remove(PanoramaStripCacheKey{frame.slideId, frame.panelCount});
}

Expected<QImage, VideoExportError>
VideoFrameProvider::panoramaStrip(const VideoTimelineFrameDescriptor& frame, double mediaTime)
{
    const Slide* slide = slideFor(frame);
    if (!slide)
        return Unexpected(noFrames());
    if (isAnimated(frame.slideIndex)) {
        ++m_renderCount;
        auto rendered = m_renderer.renderPanoramaStrip(
            *slide, m_project, m_renderOptions, frame.panelCount, m_frameResolver.get(), mediaTime);
        if (!rendered)
            return Unexpected(VideoExportError::renderer(rendered.error()));
        return std::move(*rendered);
    }
    // The key has no panel index, so all frames of a slide with the same panel count share one
    // strip.
    const PanoramaStripCacheKey key{frame.slideId, frame.panelCount};
    if (auto cached = m_staticPanoramaStripCache.value(key))
        return std::move(*cached);
    auto rendered = takeOrRender(m_stripAhead, key, stripRender(*slide, frame));
    if (!rendered)
        return Unexpected(VideoExportError::renderer(rendered.error()));
    m_staticPanoramaStripCache.store(*rendered, key, pixelCount(*rendered));
    return std::move(*rendered);
}
