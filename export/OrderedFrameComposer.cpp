/*
 * Turns images, paint callbacks and layered mixes into YUV frames on worker threads and delivers
 * them in the order they were appended. Each append makes room, queues an entry and, unless it
 * repeats a still, takes a buffer and submits a job that fills it. The same call then hands on the
 * entries at the front that are done, and flush waits for the rest. The queue, the buffer pool and
 * the list of conversions are changed only by the calling thread, while jobs write to their own
 * buffer and to shared conversions. The first failure is kept and ends every later call.
 */
#include "export/OrderedFrameComposer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "export/FrameScratch.h"

namespace {

VideoExportError pixelBufferFailure()
{
    return {VideoExportError::Reason::cannotCreatePixelBuffer, {}};
}

// The picture through the part of the coverage within its clip: a coverage's antialiased edge
// can reach a pixel past where the picture is drawn, which then shows none of it.
bool drawThrough(Yuv420Frame& frame, const Yuv420Frame& planes, const QRectF& target,
                 const UpFramePainter::Coverage& covered, const QRect& clip)
{
    const QImage& alpha = covered.alpha;
    // With coverage 12 pixels wide at x = 9 and a clip starting at x = 10, the area starts at 10
    // and the offset below is 1.
    const QRect area = QRect(covered.at, alpha.size()) & clip;
    // Nothing to show is not a failure.
    if (area.isEmpty())
        return true;
    if (area.size() == alpha.size())
        return frame.drawScaledThrough(planes, target, alpha, covered.at);
    const QPoint offset = area.topLeft() - covered.at;
    // A view into the coverage's own bytes, not a copy: it keeps the full line length to step from
    // row to row, and `alpha` has to outlive it.
    const QImage within(alpha.constBits() + qsizetype(offset.y()) * alpha.bytesPerLine() +
                            offset.x(),
                        area.width(), area.height(), alpha.bytesPerLine(), QImage::Format_Alpha8);
    return frame.drawScaledThrough(planes, target, within, area.topLeft());
}

// Whatever the frame did not use of this thread's scratch goes once it is converted.
struct FrameEnd
{
    ~FrameEnd() { FrameScratch::endFrame(); }
};

} // namespace

// One frame more than there are threads may be in flight, so a job is waiting when a thread comes
// free. With 4 threads and 3 frames held downstream that makes 5 in flight and at most 8 buffers.
// A thread count below 1 counts as 1.
OrderedFrameComposer::OrderedFrameComposer(QSize size, int threads, int heldDownstream,
                                           Deliver deliver, bool limitedRange)
    : m_size(size)
    , m_limitedRange(limitedRange)
    , m_maximumInFlight(size_t(std::max(threads, 1)) + 1)
    , m_maximumBuffers(m_maximumInFlight + size_t(std::max(heldDownstream, 0)))
    , m_deliver(std::move(deliver))
    , m_work(std::max(threads, 1), int(m_maximumInFlight))
{}

OrderedFrameComposer::~OrderedFrameComposer() = default;

// Runs as a job. Without `draw` the image is converted as it is; with it, `image` is ignored and
// the callback paints on a black canvas. Exceptions become an error here.
Expected<void, VideoExportError> OrderedFrameComposer::compose(Buffer* buffer, const QImage& image,
                                                               const Draw& draw) const
{
    const FrameEnd frameEnd;
    try {
        const QImage* converted = &image;
        if (draw) {
            // This drawing thread's, drawn on again for every drawn frame. Unlike a transition's
            // sides it is let go only after a still, rarely, so it is not worth a pooled buffer
            // that would stay idle beside the encoder once it goes.
            QImage& canvas = FrameScratch::image(FrameScratch::Slot::canvas);
            if (canvas.size() != m_size)
                canvas = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::black);
            // The painter ends with this block, before the canvas is converted.
            QPainter painter(&canvas);
            if (!painter.isActive())
                return Unexpected(pixelBufferFailure());
            draw(painter);
            converted = &canvas;
        }
        if (!buffer->frame.assign(*converted, m_limitedRange))
            return Unexpected(pixelBufferFailure());
    } catch (const std::exception&) {
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    }
    return {};
}

// Puts one layer into the frame. `whole` makes the layer the entire frame and leaves its opacity
// and coverage to the caller; otherwise it is drawn over what the frame already holds.
Expected<void, VideoExportError>
OrderedFrameComposer::resample(const ScaledLayer& layer, Yuv420Frame& frame, bool whole) const
{
    Scaled& scaled = *layer.scaled;
    // Several frames, on several threads, may share this picture: the first to come converts it
    // and the others wait for the planes. The picture is then let go, which is why its size is
    // stored separately.
    std::call_once(scaled.converted, [&] {
        scaled.planes = Yuv420Frame::fromImage(scaled.picture, m_limitedRange);
        scaled.picture = QImage();
    });
    // A failed conversion is not tried again, so every layer that shares it fails here.
    if (scaled.planes.isNull())
        return Unexpected(pixelBufferFailure());
    // An odd picture's planes are a pixel wider or taller: the target stretches with them.
    const QRectF& target = layer.target;
    // A picture 101 wide has planes 102 wide, so a target 202 wide becomes 204 and the picture
    // itself still fills 202.
    const QRectF planes(
        target.topLeft(),
        QSizeF(target.width() * scaled.planes.width() / scaled.pictureSize.width(),
               target.height() * scaled.planes.height() / scaled.pictureSize.height()));
    bool made = false;
    if (whole) {
        made = frame.assignScaled(scaled.planes, planes, m_size);
    } else if (layer.coverage) {
        const std::optional<UpFramePainter::Coverage> covered = layer.coverage();
        // A coverage callback that returns nothing means there is nothing to draw, which counts as
        // success.
        made = !covered || drawThrough(frame, scaled.planes, planes, *covered, layer.clip);
    } else {
        made = frame.drawScaled(scaled.planes, planes, layer.clip, layer.opacity);
    }
    if (!made)
        return Unexpected(pixelBufferFailure());
    return {};
}

Expected<void, VideoExportError>
OrderedFrameComposer::composeScaled(Buffer* buffer, const std::vector<ScaledLayer>& layers,
                                    const QColor& colour) const
{
    const FrameEnd frameEnd;
    // The canvas stays for the transition frames that follow, so they do not fault a fresh one
    // in.
    FrameScratch::image(FrameScratch::Slot::canvas);
    try {
        Yuv420Frame& frame = buffer->frame;
        const QRect all(QPoint(0, 0), m_size);
        const auto opaqueOverAll = [&](const ScaledLayer& layer) {
            return layer.opacity >= 1 && layer.clip == all && !layer.coverage;
        };
        // What the topmost layer that hides all of the frame lies over is not drawn.
        size_t next = 0;
        // Searched from the top down. If layer 1 of 2 hides everything, it is resampled straight
        // into the frame, `next` becomes 2 and layer 0 is never converted for this frame.
        for (size_t i = layers.size(); i-- > 0;) {
            if (opaqueOverAll(layers[i])) {
                if (auto resampled = resample(layers[i], frame, true); !resampled)
                    return resampled;
                next = i + 1;
                break;
            }
        }
        // No layer hides the whole frame, so the colour shows and has to be part of the result.
        if (next == 0) {
            // A picture fading over the colour is resampled and then mixed towards it.
            if (layers.size() == 1 && layers.front().clip == all && !layers.front().coverage) {
                if (auto resampled = resample(layers.front(), frame, true); !resampled)
                    return resampled;
                // The weight is the colour's share: at opacity 0.25 the picture is mixed 0.75 of
                // the way to it.
                if (!frame.mixTowards(colour, m_limitedRange, 1 - layers.front().opacity))
                    return Unexpected(pixelBufferFailure());
                return {};
            }
            if (!frame.assignSolid(colour, m_limitedRange, m_size))
                return Unexpected(pixelBufferFailure());
        }
        // The layers above the starting one go on from bottom to top, each over the result so far.
        for (size_t i = next; i < layers.size(); ++i) {
            if (layers[i].opacity <= 0)
                continue;
            if (auto resampled = resample(layers[i], frame, false); !resampled)
                return resampled;
        }
    } catch (const std::exception&) {
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    }
    return {};
}

// Finds a buffer nobody draws into or reads, or adds one. The caller has to set `drawing` before
// it asks for another, or it could get the same one again.
OrderedFrameComposer::Buffer* OrderedFrameComposer::freeBuffer()
{
    // A detached frame shares its planes with nobody, so the receiver and the encoder are done
    // with them and they can be overwritten.
    for (const std::unique_ptr<Buffer>& buffer : m_buffers)
        if (!buffer->drawing && (buffer->frame.isNull() || buffer->frame.isDetached()))
            return buffer.get();
    if (m_buffers.size() >= m_maximumBuffers) {
        // Every buffer not being drawn is still held downstream, which frees it when done.
        const auto held = std::find_if(m_buffers.begin(), m_buffers.end(),
                                       [](const auto& buffer) { return !buffer->drawing; });
        // This drops only the pool's share. The planes live on with whoever still holds the frame,
        // and the pool stays within its limit.
        if (held != m_buffers.end())
            m_buffers.erase(held);
    }
    m_buffers.push_back(std::make_unique<Buffer>()); // its planes come with the first frame
    return m_buffers.back().get();
}

// Delivers the front entry and returns true, or returns false if there is none or, without `wait`,
// if it is not finished. A later frame that is done sooner stays behind it, which keeps the order.
Expected<bool, VideoExportError> OrderedFrameComposer::handOnOldest(bool wait)
{
    if (m_inFlight.empty())
        return false;
    Entry& entry = m_inFlight.front();
    Yuv420Frame frame;
    // Only entries with a buffer have a job, so only they take a result; taking one for a repeated
    // still would pair later entries with the wrong results.
    if (entry.buffer) {
        if (!wait && !m_work.ready())
            return false;
        const auto composed = m_work.take();
        if (!composed || !*composed) {
            m_failure = composed ? composed->error() : pixelBufferFailure();
            return Unexpected(*m_failure);
        }
        // Shares the planes, so the buffer does not count as free while the receiver keeps the
        // frame, even though `drawing` is cleared.
        frame = entry.buffer->frame;
        entry.buffer->drawing = false;
        if (entry.still)
            entry.still->frame = frame; // keeps it from going back to the pool while it lasts
    } else {
        // The entry that converted this still was queued earlier and has been handed on, so its
        // frame is set by now.
        frame = entry.still->frame;
    }
    // `entry` refers into the queue and must not be used after this.
    m_inFlight.pop_front();
    if (auto delivered = m_deliver(std::move(frame)); !delivered) {
        m_failure = delivered.error();
        return Unexpected(*m_failure);
    }
    return true;
}

// Called before an append changes anything, so a call refused for an earlier failure leaves the
// queue, still and buffers alone. With 4 threads the sixth frame waits here until the oldest of
// five is delivered.
Expected<void, VideoExportError> OrderedFrameComposer::makeRoom()
{
    if (m_failure)
        return Unexpected(*m_failure);
    while (m_inFlight.size() >= m_maximumInFlight) {
        if (auto handed = handOnOldest(true); !handed)
            return Unexpected(handed.error());
    }
    return {};
}

Expected<void, VideoExportError>
OrderedFrameComposer::enqueue(Entry entry, OrderedWork<void, VideoExportError>::Job job)
{
    m_inFlight.push_back(std::move(entry));
    // A repeated still comes without a job, but it is queued like the others to keep its place.
    if (job)
        m_work.submit(std::move(job));
    // Whatever is ready goes on at once, so the receiver never waits on a later frame.
    for (;;) {
        auto handed = handOnOldest(false);
        if (!handed)
            return Unexpected(handed.error());
        if (!*handed)
            return {};
    }
}

Expected<void, VideoExportError> OrderedFrameComposer::append(QImage image)
{
    if (auto room = makeRoom(); !room)
        return room;
    // An unchanged image keeps its cache key, so a picture held for 90 frames is converted once
    // and its planes are delivered 90 times.
    if (m_still && image.cacheKey() == m_stillKey)
        return enqueue(Entry{nullptr, m_still}, nullptr);
    // A new still ends the run of mixes, so their conversions are released; jobs in flight hold
    // their own references.
    m_scaled.clear();
    Buffer* buffer = freeBuffer();
    buffer->drawing = true;
    m_stillKey = image.cacheKey();
    m_still = std::make_shared<Still>();
    return enqueue(Entry{buffer, m_still},
                   [this, buffer, image = std::move(image)] { return compose(buffer, image, {}); });
}

Expected<void, VideoExportError> OrderedFrameComposer::appendDrawn(Draw draw)
{
    if (auto room = makeRoom(); !room)
        return room;
    m_still.reset(); // lets the last still's frame go back to the pool
    m_scaled.clear();
    Buffer* buffer = freeBuffer();
    buffer->drawing = true;
    return enqueue(Entry{buffer, nullptr},
                   [this, buffer, draw = std::move(draw)] { return compose(buffer, {}, draw); });
}

// Returns the shared conversion for a picture, making an entry if needed. The conversion itself
// happens later, in the first job that uses it.
std::shared_ptr<OrderedFrameComposer::Scaled> OrderedFrameComposer::conversion(QImage picture)
{
    const qint64 key = picture.cacheKey();
    for (const std::shared_ptr<Scaled>& scaled : m_scaled)
        if (scaled->key == key)
            return scaled;
    auto scaled = std::make_shared<Scaled>();
    scaled->key = key;
    scaled->pictureSize = picture.size();
    scaled->picture = std::move(picture);
    m_scaled.insert(m_scaled.begin(), scaled);
    // Two entries are enough for both sides of a mix, so a transition between the same two
    // pictures converts each once. The one added first goes, though layers already queued keep it
    // alive.
    if (m_scaled.size() > 2)
        m_scaled.pop_back();
    return scaled;
}

// Mixes that plane resampling can handle are composed in YUV directly; the rest are painted on the
// canvas through appendDrawn. Both ways put the colour lowest, then `under`, then `top`.
Expected<void, VideoExportError> OrderedFrameComposer::appendScaled(Mix mix)
{
    // A target covers the pixels whose centres it holds: the raster engine draws those and
    // samples the picture's edge pixels for them, as resampling repeats them outward.
    constexpr double kHalf = 0.5;
    const QRect all(QPoint(0, 0), m_size);
    // The clip never reaches outside the frame, and a layer without one may show anywhere in it.
    const auto region = [&all](const ScaledPicture& layer) {
        return layer.clip ? *layer.clip & all : all;
    };
    const auto covers = [&region](const ScaledPicture& layer) {
        const QRectF& target = layer.target;
        if (layer.picture.isNull() || !std::isfinite(target.left()) ||
            !std::isfinite(target.top()) || !std::isfinite(target.width()) ||
            !std::isfinite(target.height()) || !(target.width() > 0) || !(target.height() > 0))
            return false;
        // For a frame 1920 wide, QRect's right() is 1919, so the target must start at 0.5 or
        // before and end beyond 1919.5. A layer clipped to nothing always passes.
        const QRect shown = region(layer);
        return shown.isEmpty() ||
               (target.left() <= shown.left() + kHalf && target.top() <= shown.top() + kHalf &&
                target.right() > shown.right() + 1 - kHalf &&
                target.bottom() > shown.bottom() + 1 - kHalf);
    };
    // An opacity that is not finite hides the layer.
    const auto opacity = [](const ScaledPicture& layer) {
        return std::isfinite(layer.opacity) ? std::clamp(layer.opacity, 0.0, 1.0) : 0.0;
    };
    // Odd frame sizes take the painted way as well, whatever the layers are. No room is made
    // before this point because appendDrawn does it.
    if (!covers(mix.top) || (mix.under && !covers(*mix.under)) || m_size.width() % 2 != 0 ||
        m_size.height() % 2 != 0)
        return appendDrawn([mix = std::move(mix), opacity, frame = QRectF(all)](QPainter& painter) {
            // The canvas is opaque black already.
            if (mix.colour != QColor(Qt::black))
                painter.fillRect(frame, mix.colour);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            for (const ScaledPicture* layer : {mix.under ? &*mix.under : nullptr, &mix.top}) {
                if (!layer)
                    continue;
                painter.save();
                if (layer->clip)
                    painter.setClipRect(*layer->clip);
                painter.setOpacity(opacity(*layer));
                if (!layer->coverage) {
                    painter.drawImage(layer->target, layer->picture);
                } else if (const auto covered = layer->coverage()) {
                    UpFramePainter(painter, frame)
                        .drawThrough(layer->picture, layer->target, *covered);
                }
                painter.restore();
            }
        });
    if (auto room = makeRoom(); !room)
        return room;
    // A mix comes between stills, so the same image appended after it is converted again.
    m_still.reset();
    std::vector<ScaledLayer> layers;
    for (ScaledPicture* layer : {mix.under ? &*mix.under : nullptr, &mix.top})
        if (layer)
            layers.push_back(ScaledLayer{conversion(std::move(layer->picture)), layer->target,
                                         region(*layer), opacity(*layer),
                                         std::move(layer->coverage)});
    Buffer* buffer = freeBuffer();
    buffer->drawing = true;
    return enqueue(Entry{buffer, nullptr},
                   [this, buffer, layers = std::move(layers), colour = mix.colour] {
                       return composeScaled(buffer, layers, colour);
                   });
}

// Waits for every frame in flight and delivers it. Call it after the last append, as finished
// frames are otherwise handed on only by a later append.
Expected<void, VideoExportError> OrderedFrameComposer::flush()
{
    if (m_failure)
        return Unexpected(*m_failure);
    while (!m_inFlight.empty()) {
        if (auto handed = handOnOldest(true); !handed)
            return Unexpected(handed.error());
    }
    return {};
}
