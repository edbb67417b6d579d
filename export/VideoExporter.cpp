#include "export/VideoExporter.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "export/BackgroundFrameEncoder.h"
#include "export/ExclusiveTemporaryFile.h"
#include "export/ExportCacheBudget.h"
#include "export/FrameScratch.h"
#include "export/KenBurns.h"
#include "export/Mp4VideoWriter.h"
#include "export/OrderedFrameComposer.h"
#include "export/PanoramaPan.h"
#include "export/SoundtrackMuxer.h"
#include "export/TransitionDrawing.h"
#include "export/VideoEncoderSettings.h"
#include "export/VideoFrameProvider.h"
#include "export/VideoTimeline.h"
#include "model/ThreadBudget.h"
#include "rendering/RenderBitmap.h"

namespace {

using Reason = VideoExportError::Reason;
using T = SlideTransition;

QString tr(const char* text)
{
    return QCoreApplication::translate("VideoExporter", text);
}

// Carries a failure out of the frame loop to exportProject, which turns it back into a value.
struct ExportFailure
{
    VideoExportError error;
};

[[noreturn]] void fail(VideoExportError error)
{
    throw ExportFailure{std::move(error)};
}

[[noreturn]] void fail(Reason reason)
{
    fail(VideoExportError{reason, {}});
}

template <class Value> Value take(Expected<Value, VideoExportError> result)
{
    if (!result)
        fail(result.error());
    return std::move(*result);
}

void check(const Expected<void, VideoExportError>& result)
{
    if (!result)
        fail(result.error());
}

// The shared appending steps: every frame is composed over opaque black (on the composer's
// drawing threads), handed to the encoder in order, counted and reported.
class FrameSink
{
public:
    FrameSink(BackgroundFrameEncoder& encoder, QSize size, bool limitedRange, qint64 frameRate,
              qint64 total, const VideoExportProgressHandler& handler, std::stop_token stopToken,
              const VideoFrameObserver& observer)
        : m_encoder(encoder)
        , m_size(size)
        , m_frameRate(frameRate)
        , m_total(total)
        , m_interval(std::max<qint64>(total / 180, 1))
        , m_handler(handler)
        , m_stopToken(std::move(stopToken))
        , m_observer(observer)
        , m_composer(
              size, ThreadBudget::threads(ThreadUse::videoFrameComposing),
              BackgroundFrameEncoder::kHeldFrames,
              [this](Yuv420Frame frame) { return deliver(std::move(frame)); }, limitedRange)
    {}

    // Frames appended so far: the time of the next one follows from it.
    qint64 index() const { return m_index; }
    double mediaTime() const { return double(m_index) / double(m_frameRate); }
    QRectF rect() const { return QRectF(QPointF(0, 0), QSizeF(m_size)); }

    // A panel at export size goes to the encoder as it is (read as over black), converted once
    // for all the frames of a still.
    void appendImage(const QImage& image)
    {
        if (image.size() == m_size) {
            counted();
            check(m_composer.append(image));
            return;
        }
        appendDrawn(
            [image, target = rect()](QPainter& painter) { painter.drawImage(target, image); });
    }

    // The drawing runs on another thread: it must hold copies of what it draws from.
    void appendDrawn(OrderedFrameComposer::Draw draw)
    {
        counted();
        check(m_composer.appendDrawn(std::move(draw)));
    }

    // Pictures moving over the frame and mixed, resampled from one conversion each for all
    // their frames.
    void appendScaled(OrderedFrameComposer::Mix mix)
    {
        counted();
        check(m_composer.appendScaled(std::move(mix)));
    }

    // Every appended frame reaches the encoder.
    void flush() { check(m_composer.flush()); }

    // At most about 180 reports, and always the last frame.
    void report(const QString& message)
    {
        const qint64 completed = std::min(m_total, m_delivered);
        if (m_delivered < m_total && completed - m_lastReported < m_interval)
            return;
        m_lastReported = completed;
        if (m_handler)
            m_handler({message, completed, m_total,
                       0.08 + double(completed) * 0.87 / double(std::max<qint64>(m_total, 1))});
    }

    void checkCancellation() const
    {
        if (m_stopToken.stop_requested())
            fail(Reason::cancelled);
    }

private:
    void counted()
    {
        checkCancellation();
        // Presentation times are counted in 32 bits.
        if (m_index >= std::numeric_limits<qint32>::max())
            fail(Reason::renderFailed);
        ++m_index;
    }

    Expected<void, VideoExportError> deliver(Yuv420Frame frame)
    {
        if (m_stopToken.stop_requested())
            return Unexpected(VideoExportError{Reason::cancelled, {}});
        if (m_observer)
            m_observer(frame);
        if (auto appended = m_encoder.append(std::move(frame)); !appended)
            return appended;
        ++m_delivered;
        report(tr("Encoding MP4 frames..."));
        return {};
    }

    BackgroundFrameEncoder& m_encoder;
    const QSize m_size;
    const qint64 m_frameRate;
    const qint64 m_total;
    const qint64 m_interval;
    const VideoExportProgressHandler& m_handler;
    const std::stop_token m_stopToken;
    const VideoFrameObserver& m_observer;
    qint64 m_index = 0;
    qint64 m_delivered = 0;
    qint64 m_lastReported = -1;
    // Last: its drawing threads stop before the members they report through go.
    OrderedFrameComposer m_composer;
};

// One export's frame loop: intro, still segments and pans with their transitions, outro.
class FrameLoop
{
public:
    FrameLoop(const Project& project, const QList<VideoTimelineFrameDescriptor>& frames,
              const VideoTimeline& timeline, VideoFrameProvider& provider, FrameSink& sink)
        : m_project(project)
        , m_frames(frames)
        , m_timeline(timeline)
        , m_provider(provider)
        , m_sink(sink)
        , m_width(project.resolution.width)
        , m_height(project.resolution.height)
        , m_boundary{frames, timeline, project, provider, m_width, m_height}
    {}

    void run()
    {
        appendIntro();
        const auto& segments = m_timeline.segments;
        qsizetype s = 0;
        while (s < segments.size()) {
            const auto end = panEnd(s);
            releaseBefore(s, end.has_value());
            if (end) {
                prefetchAfter(*end);
                appendPan(s, *end);
                s = *end + 1;
                continue;
            }
            // A cut takes this slide's panel only once its frames start: taken now, the next
            // panel is drawn ahead beside them instead of waiting for the slide after.
            m_provider.takeAhead(m_frames.at(s));
            prefetchAfter(s);
            appendStill(s);
            ++s;
        }
        appendOutro();
    }

private:
    std::optional<qsizetype> panEnd(qsizetype s) const
    {
        if (!m_timeline.segments.at(s).panToNext || !slideAt(m_frames.at(s).slideIndex))
            return std::nullopt;
        const auto end = PanoramaPan::panoramaPanEndIndex(s, m_timeline, m_frames);
        if (!end || *end >= m_timeline.segments.size())
            return std::nullopt;
        return end;
    }

    // The frames from segment s on draw its panel and those after it, and a pan starting there
    // the one before it as well (its incoming transition). The panels before are drawn for the
    // last time, so the provider lets them go instead of keeping them for a reuse that never
    // comes: their buffers go back to the pool just as the next panel's render starts.
    void releaseBefore(qsizetype s, bool panStarts)
    {
        const qsizetype kept = panStarts ? s - 1 : s;
        if (m_released >= kept)
            return;
        for (; m_released < kept; ++m_released)
            m_provider.release(m_frames.at(m_released));
        // Their pages go back at once: left among x264's buffers they grow the process slide
        // after slide.
        RenderBitmap::returnFreeHeapPages();
    }

    // The next slide's panel, or its strip when it pans, is drawn while this one's frames are,
    // so the encoder does not wait for it at the transition.
    void prefetchAfter(qsizetype s)
    {
        if (s + 1 >= m_frames.size())
            return;
        if (PanoramaPan::isPanoramaStart(s + 1, m_timeline, m_frames))
            m_provider.prefetchStrip(m_frames.at(s + 1));
        else
            m_provider.prefetch(m_frames.at(s + 1));
    }

    const Slide* slideAt(qint64 index) const
    {
        return index >= 0 && index < m_project.slides.size() ? &m_project.slides.at(index)
                                                             : nullptr;
    }

    // Only the intro, the outro and a pan at either end draw black: it is made for them and let
    // go after (the frames still to be drawn hold their own reference).
    const QImage& black()
    {
        if (m_black.isNull())
            m_black = take(TransitionDrawing::makeBlackImage(m_width, m_height));
        return m_black;
    }

    void releaseBlack() { m_black = QImage(); }

    // Drawn with the transition frame on a drawing thread, into that thread's scratch images.
    using Boundary = PanoramaPan::BoundaryFrame;

    Boundary boundary(qsizetype i, double progress,
                      std::optional<KenBurnsTransitionContext> context)
    {
        return take(
            PanoramaPan::boundaryFrame(i, progress, m_boundary, m_sink.mediaTime(), context));
    }

    static Boundary ready(const QImage& image) { return Boundary{Boundary::Kind::ready, image}; }

    // The drawing thread's images for the two sides, reused from frame to frame while the
    // transition runs.
    static QImage& scratch(int side)
    {
        return FrameScratch::image(side == 0 ? FrameScratch::Slot::outgoingSide
                                             : FrameScratch::Slot::incomingSide);
    }

    static const QImage& drawn(const Boundary& side, const Project& project, int index)
    {
        const QImage& image = side.draw(project, scratch(index));
        if (image.isNull())
            throw std::bad_alloc();
        return image;
    }

    // The side as a picture scaled onto the frame, when that is all it is.
    std::optional<OrderedFrameComposer::ScaledPicture> scaled(const Boundary& side) const
    {
        const auto target = side.sourceTarget(m_project, m_sink.rect().size().toSize());
        if (!target)
            return std::nullopt;
        return OrderedFrameComposer::ScaledPicture{side.source, *target};
    }

    // The side's picture where the transition places the side.
    static OrderedFrameComposer::ScaledPicture
    placed(OrderedFrameComposer::ScaledPicture side,
           const TransitionDrawing::TransitionPlacement::Image& image, const QRectF& frame)
    {
        const double sx = image.rect.width() / frame.width();
        const double sy = image.rect.height() / frame.height();
        const QRectF& target = side.target;
        side.target = QRectF(image.rect.left() + (target.left() - frame.left()) * sx,
                             image.rect.top() + (target.top() - frame.top()) * sy,
                             target.width() * sx, target.height() * sy);
        if (image.rect != frame)
            side.clip = image.pixels();
        side.opacity = image.opacity;
        return side;
    }

    void appendTransition(Boundary from, Boundary to, T transition, double progress)
    {
        // A fade of two moving stills mixes their converted pictures; moving them across each
        // other places them, and a mask shows one through its coverage over the other.
        const QRectF frameRect = m_sink.rect();
        const auto mix = TransitionDrawing::mixOf(transition, progress);
        const auto placement =
            mix ? std::nullopt : TransitionDrawing::placementOf(transition, progress, frameRect);
        const auto masked = mix || placement
                                ? std::nullopt
                                : TransitionDrawing::maskedOf(transition, progress, frameRect);
        const bool composed = mix || placement || masked;
        const auto current = composed ? scaled(from) : std::nullopt;
        const auto next = composed ? scaled(to) : std::nullopt;
        if (current && next && mix) {
            OrderedFrameComposer::Mix frame;
            frame.top = mix->topIsNext ? *next : *current;
            frame.top.opacity = mix->opacity;
            if (mix->colour)
                frame.colour = *mix->colour;
            else
                frame.under = mix->topIsNext ? current : next;
            m_sink.appendScaled(std::move(frame));
            return;
        }
        if (current && next && placement) {
            const auto side = [&](const TransitionDrawing::TransitionPlacement::Image& image) {
                return placed(image.isNext ? *next : *current, image, frameRect);
            };
            OrderedFrameComposer::Mix frame;
            frame.under = side(placement->under);
            frame.top = side(placement->top);
            m_sink.appendScaled(std::move(frame));
            return;
        }
        if (current && next && masked) {
            OrderedFrameComposer::Mix frame;
            frame.under = masked->insideIsNext ? current : next;
            frame.top = masked->insideIsNext ? *next : *current;
            if (masked->inside)
                frame.top = placed(
                    std::move(frame.top),
                    TransitionDrawing::movedImage(masked->insideIsNext, frameRect, *masked->inside),
                    frameRect);
            frame.top.coverage = [masks = masked->masks, frameRect] {
                return UpFramePainter::coverage(frameRect, masks);
            };
            m_sink.appendScaled(std::move(frame));
            return;
        }
        m_sink.appendDrawn([from = std::move(from), to = std::move(to), &project = m_project,
                            transition, progress, target = m_sink.rect()](QPainter& painter) {
            TransitionDrawing::drawTransition(painter, drawn(from, project, 0),
                                              drawn(to, project, 1), transition, progress, target);
        });
    }

    void appendBoundaryTransition(Boundary image, T transition, double progress,
                                  BoundaryTransitionDirection direction)
    {
        if (transition == T::none)
            return;
        if (const auto opacity =
                TransitionDrawing::boundaryOpacity(transition, progress, direction)) {
            if (auto picture = scaled(image)) {
                OrderedFrameComposer::Mix frame;
                frame.top = std::move(*picture);
                frame.top.opacity = *opacity;
                m_sink.appendScaled(std::move(frame));
                return;
            }
        }
        QImage blackImage;
        if (TransitionDrawing::boundaryTransitionDrawsBlack(transition))
            blackImage = black();
        m_sink.appendDrawn([image = std::move(image), blackImage = std::move(blackImage),
                            &project = m_project, transition, progress, direction,
                            target = m_sink.rect()](QPainter& painter) {
            TransitionDrawing::drawBoundaryTransition(painter, drawn(image, project, 0), blackImage,
                                                      transition, progress, direction, target);
        });
    }

    void appendIntro()
    {
        const qint64 n = m_timeline.introTransitionFrameCount;
        if (m_timeline.introTransition == T::none || n < 1 || m_timeline.segments.isEmpty() ||
            m_timeline.segments.first().panToNext)
            return;
        const qint64 span = n + m_timeline.segments.first().stillFrameCount +
                            KenBurns::outgoingFrameCount(0, m_timeline, m_frames) - 1;
        for (qint64 i = 0; i < n; ++i) {
            const double raw = span >= 1 ? double(std::min(i, span)) / double(span) : 0.0;
            Boundary image = boundary(
                0, raw, KenBurnsTransitionContext{m_timeline.introTransition, false, i, n});
            appendBoundaryTransition(std::move(image), m_timeline.introTransition,
                                     double(i) / double(n), BoundaryTransitionDirection::entry);
        }
        releaseBlack();
    }

    void appendOutro()
    {
        const qint64 n = m_timeline.outroTransitionFrameCount;
        const qsizetype last = m_frames.size() - 1;
        if (m_timeline.outroTransition == T::none || n < 1 || last < 0 ||
            PanoramaPan::isPanoramaEnd(last, m_timeline, m_frames))
            return;
        for (qint64 j = 0; j < n; ++j) {
            Boundary image =
                boundary(last, KenBurns::outgoingTransitionProgress(last, j, m_timeline, m_frames),
                         KenBurnsTransitionContext{m_timeline.outroTransition, true, j, n});
            appendBoundaryTransition(std::move(image), m_timeline.outroTransition,
                                     double(j + 1) / double(n), BoundaryTransitionDirection::exit);
        }
    }

    void appendStill(qsizetype s)
    {
        const VideoTimelineFrameDescriptor& frame = m_frames.at(s);
        const VideoTimelineSegment& segment = m_timeline.segments.at(s);
        const bool moving = KenBurns::shouldApply(frame, m_project);
        for (qint64 k = 0; k < segment.stillFrameCount; ++k) {
            m_sink.checkCancellation();
            const QImage panel = take(m_provider.image(frame, m_sink.mediaTime()));
            if (!moving) {
                m_sink.appendImage(panel);
                continue;
            }
            const double progress = KenBurns::stillProgress(s, k, m_timeline, m_frames);
            OrderedFrameComposer::Mix moving;
            moving.top = {panel, KenBurns::panelTarget(m_sink.rect().size().toSize(), frame,
                                                       m_project, progress)};
            m_sink.appendScaled(std::move(moving));
        }
        const T transition = segment.transitionToNext;
        if (transition == T::none || s + 1 >= m_frames.size() ||
            PanoramaPan::isPanoramaStart(s + 1, m_timeline, m_frames))
            return; // a pan that follows draws this transition itself
        const qint64 n = segment.transitionFrameCount;
        for (qint64 j = 0; j < n; ++j) {
            Boundary from =
                boundary(s, KenBurns::outgoingTransitionProgress(s, j, m_timeline, m_frames),
                         KenBurnsTransitionContext{transition, true, j, n});
            Boundary to = boundary(
                s + 1, KenBurns::incomingTransitionProgress(s + 1, j, m_timeline, m_frames),
                KenBurnsTransitionContext{transition, false, j, n});
            appendTransition(std::move(from), std::move(to), transition,
                             double(j + 1) / double(n + 1));
        }
    }

    // The camera across segments s...e, carrying the transitions into and out of the slide.
    void appendPan(qsizetype s, qsizetype e)
    {
        const VideoTimelineFrameDescriptor& frame = m_frames.at(s);
        const Slide& slide = *slideAt(frame.slideIndex);
        const VideoPanDirection direction = *m_timeline.segments.at(s).panToNext;
        const bool animated = m_provider.hasAnimatedMediaOverlays(slide);
        QImage stillStrip;
        if (!animated)
            stillStrip = take(m_provider.panoramaStrip(frame, 0));
        const auto strip = [&] {
            return animated ? take(m_provider.panoramaStrip(frame, m_sink.mediaTime()))
                            : stillStrip;
        };
        const auto window = [&](const QImage& image, double progress) {
            return Boundary::stripWindow(image, slide, direction, progress, m_width, m_height);
        };

        const PanoramaIncomingTransition incoming =
            PanoramaPan::incomingPanoramaTransition(s, m_timeline, m_frames);
        const qint64 nin = incoming.frameCount;

        const VideoTimelineSegment& last = m_timeline.segments.at(e);
        T outgoing = T::none;
        qint64 nout = 0;
        PanoramaTransitionTarget target;
        if (last.transitionToNext != T::none && e + 1 < m_frames.size()) {
            outgoing = last.transitionToNext;
            nout = last.transitionFrameCount;
            target = PanoramaPan::isPanoramaStart(e + 1, m_timeline, m_frames)
                         ? PanoramaTransitionTarget::ofPanoramaStart(e + 1)
                         : PanoramaTransitionTarget::ofFrame(e + 1);
        } else if (e == m_frames.size() - 1 && m_timeline.outroTransition != T::none) {
            outgoing = m_timeline.outroTransition;
            nout = m_timeline.outroTransitionFrameCount;
            target = PanoramaTransitionTarget::ofImage(black());
        }

        qint64 stills = 0;
        for (qsizetype k = s; k <= e; ++k)
            stills += m_timeline.segments.at(k).stillFrameCount;
        const qint64 consumed = m_consumed.value(s, 0);
        const qint64 total = stills + consumed + nin + nout;
        const double d = double(std::max<qint64>(total - 1, 1));
        qint64 c = consumed;

        for (qint64 j = 0; j < nin; ++j, ++c) {
            Boundary leaving =
                s == 0
                    ? ready(black())
                    : boundary(s - 1,
                               KenBurns::outgoingTransitionProgress(s - 1, j, m_timeline, m_frames),
                               KenBurnsTransitionContext{incoming.transition, true, j, nin});
            appendTransition(std::move(leaving), window(strip(), double(c) / d),
                             incoming.transition, double(j + 1) / double(nin + 1));
        }
        for (qint64 k = 0; k < stills; ++k, ++c) {
            m_sink.checkCancellation();
            const double progress = double(c) / d;
            // A still strip is converted once and every window resampled from it; an animated
            // one changes every frame, and drawing only its window is the cheaper.
            if (auto picture = animated ? std::nullopt : scaled(window(stillStrip, progress))) {
                OrderedFrameComposer::Mix moving;
                moving.top = std::move(*picture);
                m_sink.appendScaled(std::move(moving));
                continue;
            }
            m_sink.appendDrawn([image = strip(), &slide, &project = m_project, direction, progress,
                                width = m_width, height = m_height](QPainter& painter) {
                PanoramaPan::drawStripWindow(painter, image, slide, project, direction, progress,
                                             width, height);
            });
        }
        for (qint64 j = 0; j < nout; ++j, ++c) {
            const double q = PanoramaPan::outgoingPanProgress(c, j, total, outgoing, direction);
            Boundary leaving = window(strip(), q);
            std::optional<Boundary> entering = take(PanoramaPan::outgoingTransitionFrame(
                target, outgoing, j, nout, m_boundary, m_sink.mediaTime(), m_consumed));
            Boundary enteringFrame = entering ? std::move(*entering) : leaving;
            appendTransition(std::move(leaving), std::move(enteringFrame), outgoing,
                             double(j + 1) / double(nout + 1));
        }
        if (target.kind == PanoramaTransitionTarget::Kind::panoramaStart)
            m_consumed.insert(e + 1, nout);
        releaseBlack();
    }

    const Project& m_project;
    const QList<VideoTimelineFrameDescriptor>& m_frames;
    const VideoTimeline& m_timeline;
    VideoFrameProvider& m_provider;
    FrameSink& m_sink;
    const qint64 m_width;
    const qint64 m_height;
    const PanoramaPan::BoundaryContext m_boundary;
    ConsumedPanFrameCounts m_consumed;
    QImage m_black;
    qsizetype m_released = 0; // panels before this one are let go
};

} // namespace

VideoExporter::VideoExporter(SlideRenderer renderer,
                             std::shared_ptr<const MediaOverlayFrameResolving> frameResolver)
    : m_renderer(std::move(renderer))
    , m_frameResolver(std::move(frameResolver))
{}

bool VideoExporter::hasAnimatedMediaOverlays(const Slide& slide, const Project& project) const
{
    return VideoFrameProvider::hasAnimatedMediaOverlays(slide, project, m_frameResolver.get());
}

void VideoExporter::observeFrames(VideoFrameObserver observer)
{
    m_frameObserver = std::move(observer);
}

Expected<VideoExportResult, VideoExportError>
VideoExporter::exportProject(const Project& project, const QString& destination,
                             const VideoExportProgressHandler& progressHandler,
                             std::stop_token stopToken) const
{
    const auto stage = [&](const QString& message, qint64 completed, std::optional<qint64> total,
                           double fraction) {
        if (progressHandler)
            progressHandler({message, completed, total, fraction});
    };
    // Outside the try, so it runs once the composer, the panels and the encoder are gone.
    const RenderBitmap::IdleMemoryReturn idleMemory;
    try {
        stage(tr("Preparing video timeline..."), 0, std::nullopt, 0.04);
        const QList<VideoTimelineFrameDescriptor> frames = VideoTimeline::frameDescriptors(project);
        if (frames.isEmpty())
            fail(Reason::noFrames);
        const VideoTimeline timeline =
            VideoTimeline::build(frames, project, project.video.frameRate);
        const qint64 total = timeline.outputFrameCount();
        if (total < 1)
            fail(Reason::noFrames);
        const VideoAudioSettings& audio = project.video.audio;
        const bool withSoundtrack = audio.hasPlayableFile();
        // A soundtrack that cannot be read fails the export before any frame is rendered. One
        // checked when it was chosen and unchanged since passes at once; another is decoded
        // whole here, which can take a while for a long file.
        if (withSoundtrack) {
            const QString checking = tr("Checking soundtrack...");
            stage(checking, 0, std::nullopt, 0.04);
            int reported = 0;
            check(SoundtrackMuxer::checkSoundtrack(audio, [&](double fraction) {
                if (const int percent = int(fraction * 100); percent > reported) {
                    reported = percent;
                    stage(checking, 0, std::nullopt, 0.04 + 0.04 * fraction);
                }
                return !stopToken.stop_requested();
            }));
        }

        const qint64 width = project.resolution.width;
        const qint64 height = project.resolution.height;
        const VideoOutputSettings settings = VideoEncoderSettings::videoOutputSettings(
            width, height, timeline.frameRate,
            VideoEncoderSettings::compressionProfile(project.video.exportPreset));
        if (width < 1 || height < 1 || width > 16384 || height > 16384)
            fail(Reason::cannotAddWriterInput);
        const ExportCacheBudget cacheBudget(width, height);
        // What the caches let go (and the pictures an image export just finished with) goes back
        // before the encoder's buffers come, instead of lying idle beside them.
        RenderBitmap::returnIdleMemory();
        VideoFrameProvider provider(project, m_renderer, m_frameResolver);

        stage(tr("Preparing MP4 writer..."), 0, total, 0.08);
        auto temporary = ExclusiveTemporaryFile::createBeside(destination, QStringLiteral(".mp4"));
        if (!temporary)
            fail(VideoExportError::writer(temporary.error()));
        BackgroundFrameEncoder encoder(take(Mp4VideoWriter::create(temporary->path(), settings)));
        FrameSink sink(encoder, QSize(int(width), int(height)), settings.limitedRange,
                       timeline.frameRate, total, progressHandler, stopToken, m_frameObserver);
        FrameLoop(project, frames, timeline, provider, sink).run();
        sink.flush();

        sink.report(tr("Finalizing MP4..."));
        check(encoder.finish());
        sink.checkCancellation();
        const qint64 written = sink.index();
        if (withSoundtrack) {
            stage(tr("Adding soundtrack..."), total, total, 0.96);
            check(SoundtrackMuxer::muxAudio(audio, temporary->path(), destination,
                                            double(written) / double(timeline.frameRate),
                                            stopToken));
        } else {
            // A stop asked for while the movie was finished still leaves the destination alone.
            sink.checkCancellation();
            if (auto committed = temporary->commit(); !committed)
                fail(VideoExportError::writer(committed.error()));
        }
        stage(tr("MP4 export complete."), written, total, 1.0);
        return VideoExportResult{destination, written, double(written) / double(timeline.frameRate),
                                 timeline.frameRate};
    } catch (const ExportFailure& failure) {
        return Unexpected(failure.error);
    }
}
