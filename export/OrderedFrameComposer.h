#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "export/TransitionMasks.h"
#include "export/VideoExportTypes.h"
#include "export/Yuv420Frame.h"
#include "model/Expected.h"
#include "model/OrderedWork.h"

// Draws video frames on a few threads of its own, converts them there to the encoder's YCbCr, and
// hands them on in the order they were appended, so drawing and conversion keep pace with a
// multi-threaded encoder. Its memory is bounded: one canvas a thread while its frames are drawn
// (FrameScratch), at most `threads + 1` frames being drawn or waiting to be handed on, and at most
// that many converted frames plus `heldDownstream` (the frames the receiver may still hold) kept
// for reuse.
class OrderedFrameComposer
{
public:
    // Draws one frame onto an opaque black buffer of the frame size. Runs on a drawing thread:
    // it must own (or share read-only) everything it reads.
    using Draw = std::function<void(QPainter&)>;
    // Receives each frame in order, on the thread that appends. The frame is shared with the
    // composer's pool, which writes to it again only once the receiver has let it go.
    using Deliver = std::function<Expected<void, VideoExportError>(Yuv420Frame)>;

    OrderedFrameComposer(QSize size, int threads, int heldDownstream, Deliver deliver,
                         bool limitedRange = true);
    ~OrderedFrameComposer(); // abandons what was not handed on
    OrderedFrameComposer(const OrderedFrameComposer&) = delete;
    OrderedFrameComposer& operator=(const OrderedFrameComposer&) = delete;

    // Both may hand on earlier frames, and return the first failure of a drawing or of the
    // receiver; after one, nothing more is drawn or handed on.
    // Handed on as it is (read as opaque, as over black). A still appended again right after
    // itself (the same image, not an equal one) is converted once.
    Expected<void, VideoExportError> append(QImage image);
    Expected<void, VideoExportError> appendDrawn(Draw draw);
    // A picture scaled onto the frame: `target` is where it lies, in frame pixels. `clip`, when
    // set, is the only part of the frame it shows in (a picture moved partly off the frame).
    struct ScaledPicture
    {
        QImage picture;
        QRectF target;
        std::optional<QRect> clip = std::nullopt;
        double opacity = 1;
        // Where it shows pixel by pixel within its clip, made on the drawing thread; none of it
        // shows where there is no coverage. Unset, it shows all over its clip.
        std::function<std::optional<UpFramePainter::Coverage>()> coverage = {};
    };
    // `top` over `under`, over a solid colour.
    struct Mix
    {
        ScaledPicture top;
        std::optional<ScaledPicture> under = std::nullopt;
        QColor colour = Qt::black;
    };
    // A still moving over the frame, a fade between stills, or stills moved and scaled across
    // each other. Each picture is converted once while the frames appended so use it, by the
    // first drawing thread that needs it, and every frame resamples and mixes the converted
    // planes instead of drawing and converting the pictures. Where a target leaves part of what
    // it should cover uncovered, the frame is drawn as appendDrawn() would.
    Expected<void, VideoExportError> appendScaled(Mix mix);
    // Hands on every frame appended so far.
    Expected<void, VideoExportError> flush();

private:
    struct Buffer
    {
        Yuv420Frame frame;
        bool drawing = false;
    };
    // The frame of the still appended last, once it has been handed on.
    struct Still
    {
        Yuv420Frame frame;
    };
    // A picture of the frames appended scaled, converted once for all of them.
    struct Scaled
    {
        qint64 key = 0;
        QImage picture; // until it is converted
        QSize pictureSize;
        std::once_flag converted;
        Yuv420Frame planes;
    };
    struct ScaledLayer
    {
        std::shared_ptr<Scaled> scaled;
        QRectF target;
        QRect clip; // within the frame
        double opacity = 1;
        std::function<std::optional<UpFramePainter::Coverage>()> coverage;
    };
    // One frame in flight, in order: the buffer it is converted into, or none when it repeats
    // the still before it.
    struct Entry
    {
        Buffer* buffer = nullptr;
        std::shared_ptr<Still> still;
    };

    Buffer* freeBuffer();
    // Hands on the oldest frames until fewer than the most in flight remain.
    Expected<void, VideoExportError> makeRoom();
    Expected<void, VideoExportError> enqueue(Entry entry,
                                             OrderedWork<void, VideoExportError>::Job job);
    // Hands on the oldest frame, waiting for its drawing when `wait` is set; false when it is
    // not drawn yet (without waiting) or there is none.
    Expected<bool, VideoExportError> handOnOldest(bool wait);
    // Converts `image`, or what `draw` paints over black, into the buffer.
    Expected<void, VideoExportError> compose(Buffer* buffer, const QImage& image,
                                             const Draw& draw) const;
    // The conversion of a picture appended scaled, the one already made while it is in use.
    std::shared_ptr<Scaled> conversion(QImage picture);
    // Resamples the layer onto all of `frame`, or draws it within its clip at its opacity.
    Expected<void, VideoExportError> resample(const ScaledLayer& layer, Yuv420Frame& frame,
                                              bool whole) const;
    Expected<void, VideoExportError> composeScaled(Buffer* buffer,
                                                   const std::vector<ScaledLayer>& layers,
                                                   const QColor& colour) const;

    const QSize m_size;
    const bool m_limitedRange;
    const size_t m_maximumInFlight;
    const size_t m_maximumBuffers;
    const Deliver m_deliver;
    std::vector<std::unique_ptr<Buffer>> m_buffers; // only the appending thread touches the list
    std::deque<Entry> m_inFlight; // in order; those with a buffer are the work's, in its order
    std::optional<VideoExportError> m_failure;
    qint64 m_stillKey = 0; // the still appended last
    std::shared_ptr<Still> m_still;
    // The conversions of the pictures appended scaled since the last other frame, the newest
    // first: at most a fade's two.
    std::vector<std::shared_ptr<Scaled>> m_scaled;
    OrderedWork<void, VideoExportError> m_work; // last: its jobs use the buffers
};
