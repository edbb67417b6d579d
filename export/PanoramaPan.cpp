/*
 * Finds where a slide's panels are shown as one pan, counts the frames that pan spans, and turns a
 * progress into a picture of the strip shifted under the frame. The index functions read just the
 * timeline and the frame descriptors, and outgoingTransitionFrame adds their counts up to give an
 * entering pan its progress. boundaryFrame and outgoingTransitionFrame fetch from the provider and
 * return a BoundaryFrame, which draw() or sourceTarget() then uses without the provider. Both take
 * the strip's position from stripTarget, so a drawn window and one placed by its rectangle start
 * from the same numbers. A BoundaryFrame holds bare pointers into the slides and the frame list,
 * so neither may change while it is in use.
 */
#include "export/PanoramaPan.h"

#include <algorithm>
#include <cmath>

#include "rendering/RenderBitmap.h"
#include "rendering/SlideBorderGeometry.h"

namespace {

using T = SlideTransition;

// The two lists can differ in length, so an index counts as valid when both hold it.
bool isValid(qsizetype i, const VideoTimeline& timeline, const PanoramaPan::Frames& frames)
{
    return i >= 0 && i < frames.size() && i < timeline.segments.size();
}

// Null for an index outside the list; otherwise a pointer into the project's own list, good for as
// long as that list is left unchanged.
const Slide* slideAt(const Project& project, qint64 index)
{
    return index >= 0 && index < project.slides.size() ? &project.slides.at(index) : nullptr;
}

// Both ends are included. A `last` beyond the segments is cut off there, which lets it take the
// one-past-the-end result of panoramaPanEndIndex.
qint64 stillFramesBetween(const VideoTimeline& timeline, qsizetype first, qsizetype last)
{
    qint64 total = 0;
    for (qsizetype k = first; k <= last && k < timeline.segments.size(); ++k)
        total += timeline.segments.at(k).stillFrameCount;
    return total;
}

VideoExportError noFrames()
{
    return {VideoExportError::Reason::noFrames, {}};
}

// Tested before the 64-bit sizes are narrowed to int for QSize; 65536 is the largest side let
// through.
bool isDrawableSize(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= 1 << 16 && height <= 1 << 16;
}

VideoExportError noPixelBuffer()
{
    return {VideoExportError::Reason::cannotCreatePixelBuffer, {}};
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isTrimmed(QChar c)
{
    return c == u'#' || c.isSpace();
}

} // namespace

// The first panel of a run: it pans on, and the frame before it, if there is one, belongs to
// another slide.
bool PanoramaPan::isPanoramaStart(qsizetype i, const VideoTimeline& timeline, const Frames& frames)
{
    return isValid(i, timeline, frames) && timeline.segments.at(i).panToNext &&
           (i == 0 || frames.at(i - 1).slideId != frames.at(i).slideId);
}

// The last panel of a run: it does not pan on itself, but follows a frame of the same slide. It
// has no pan direction of its own, so boundaryFrame looks for one among the slide's other
// segments.
bool PanoramaPan::isPanoramaEnd(qsizetype i, const VideoTimeline& timeline, const Frames& frames)
{
    return isValid(i, timeline, frames) && frames.at(i).panelCount >= 2 && i > 0 &&
           !timeline.segments.at(i).panToNext && frames.at(i - 1).slideId == frames.at(i).slideId;
}

std::optional<qsizetype> PanoramaPan::panoramaPanEndIndex(qsizetype start,
                                                          const VideoTimeline& timeline,
                                                          const Frames& frames)
{
    if (!isValid(start, timeline, frames) || !timeline.segments.at(start).panToNext)
        return std::nullopt;
    const qsizetype limit = std::min(frames.size(), timeline.segments.size());
    // Walks on while the slide stays the same and the segments pan on. With panels 3, 4 and 5 of
    // one slide, where 3 and 4 pan on, it stops at 5 and returns that.
    for (qsizetype k = start; k < limit; ++k) {
        if (frames.at(k).slideId != frames.at(start).slideId || !timeline.segments.at(k).panToNext)
            return k > start ? std::optional<qsizetype>(k) : std::nullopt;
    }
    // The run went up to the end of the lists, so this is one past the last index and must not be
    // used to read a frame. outgoingPanoramaTransitionBudget gives 0 for it.
    return limit;
}

PanoramaIncomingTransition PanoramaPan::incomingPanoramaTransition(qsizetype start,
                                                                   const VideoTimeline& timeline,
                                                                   const Frames& frames)
{
    if (start == 0)
        return {timeline.introTransition, timeline.introTransitionFrameCount};
    // After the end of another pan the result is empty, since that pan's outgoing transition
    // already shows this one entering. The budget function below does not make this exception and
    // still counts those frames.
    if (isValid(start - 1, timeline, frames) && isValid(start, timeline, frames) &&
        frames.at(start - 1).slideId != frames.at(start).slideId &&
        !isPanoramaEnd(start - 1, timeline, frames)) {
        const VideoTimelineSegment& previous = timeline.segments.at(start - 1);
        return {previous.transitionToNext, previous.transitionFrameCount};
    }
    return {};
}

qint64 PanoramaPan::incomingPanoramaTransitionBudget(qsizetype start, const VideoTimeline& timeline,
                                                     const Frames& frames)
{
    if (start == 0)
        return timeline.introTransitionFrameCount;
    // Frames of the transition into `start`, whatever came before it; 0 when the frame before is a
    // panel of the same slide, as no transition leads into the pan there.
    if (isValid(start - 1, timeline, frames) && start < frames.size() &&
        frames.at(start - 1).slideId != frames.at(start).slideId)
        return timeline.segments.at(start - 1).transitionFrameCount;
    return 0;
}

qint64 PanoramaPan::outgoingPanoramaTransitionBudget(qsizetype end, const VideoTimeline& timeline,
                                                     const Frames& frames)
{
    if (end < 0 || end >= timeline.segments.size())
        return 0;
    const VideoTimelineSegment& segment = timeline.segments.at(end);
    // The transition to the next frame counts if there is a next frame. On the last frame it is
    // passed over, and the outro, if one is set, supplies the count below.
    if (segment.transitionToNext != T::none && end + 1 < frames.size())
        return segment.transitionFrameCount;
    if (end == frames.size() - 1 && timeline.outroTransition != T::none)
        return timeline.outroTransitionFrameCount;
    return 0;
}

double PanoramaPan::outgoingPanProgress(qint64 panSequenceIndex, qint64 transitionFrameIndex,
                                        qint64 totalPanFrameCount, SlideTransition transition,
                                        VideoPanDirection direction)
{
    // N frames have N - 1 steps between them, so the last one lands on 1; a pan of one frame
    // divides by 1 instead of 0.
    const double d = double(std::max<qint64>(totalPanFrameCount - 1, 1));
    const bool leftwardPush = transition == T::pushLeft || transition == T::smoothLeft;
    const bool rightwardPush = transition == T::pushRight || transition == T::smoothRight;
    // A right-to-left pan moves the strip rightward as it progresses (see stripTarget), so a
    // leftward push works against it, and the other way round.
    const bool against = (leftwardPush && direction == VideoPanDirection::rightToLeft) ||
                         (rightwardPush && direction == VideoPanDirection::leftToRight);
    if (!against)
        return double(panSequenceIndex) / d;
    // The progress reached just before the transition began, to which each transition frame adds a
    // tenth of a step. With 101 pan frames, index 69 and transition frame 9 this is 59, giving
    // 0.59 + 0.01 = 0.60 where the full speed would give 0.69.
    const double before = double(std::max<qint64>(panSequenceIndex - transitionFrameIndex - 1, 0));
    return std::clamp(before / d + (0.1 / d) * double(transitionFrameIndex + 1), 0.0, 1.0);
}

QColor PanoramaPan::borderColor(const QString& hex)
{
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && isTrimmed(hex.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(hex.at(end - 1)))
        --end;
    const QStringView digits = QStringView(hex).mid(begin, end - begin);
    // Both tests come before the conversion because toUInt would also take a sign, and its failure
    // flag is not asked for. A short form such as "#abc" therefore gives black.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return QColor(0, 0, 0);
    // The top byte is red, the middle green, the lowest blue: "#FF8000" gives 255, 128 and 0, each
    // then divided by 255.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0),
                            float(((value >> 8) & 0xFF) / 255.0), float((value & 0xFF) / 255.0),
                            1.0f);
}

namespace {

// Where the strip lies for the window at the progress: across the content, its height.
QRectF stripTarget(QSize strip, const QRectF& content, VideoPanDirection direction, double progress)
{
    // The part of the strip that does not fit in the content. A strip no wider than the content
    // has no travel and stays at the left edge.
    const double travel = std::max(double(strip.width()) - content.width(), 0.0);
    // A progress that is not a number or is infinite counts as 0, because clamping would let a NaN
    // through into the rectangle.
    double q = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (direction == VideoPanDirection::rightToLeft)
        q = 1 - q;
    // The width stays the strip's own while the height is fitted to the content. For a strip of
    // 3240 over a content of 1080 at progress 0.25, the left edge is at -540 going left to right,
    // and at -1620 going right to left.
    return {content.left() - travel * q, content.top(), double(strip.width()), content.height()};
}

} // namespace

void PanoramaPan::drawStripWindow(QPainter& painter, const QImage& strip, const Slide& slide,
                                  const Project& project, VideoPanDirection direction,
                                  double progress, qint64 width, qint64 height)
{
    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const QRectF frame(0, 0, double(width), double(height));
    const QRectF content = SlideBorderGeometry::contentRect(border, frame.size());
    if (border.width > 0)
        painter.fillRect(frame, borderColor(border.colorHex));
    painter.save();
    // The strip usually reaches past the content on both sides, and without the clip it would
    // cover the border filled above. Intersecting keeps any clip the caller has set, and the
    // restore below takes off both this clip and the hint.
    painter.setClipRect(content, Qt::IntersectClip);
    const QRectF target = stripTarget(strip.size(), content, direction, progress);
    // Within half a pixel the strip counts as being at its own height, and the smoothing, which
    // costs time and can soften it, is left out.
    if (std::abs(content.height() - strip.height()) > 0.5)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, strip);
    painter.restore();
}

Expected<QImage, VideoExportError>
PanoramaPan::makeStripFrameImage(const QImage& strip, const Slide& slide, const Project& project,
                                 VideoPanDirection direction, double progress, qint64 width,
                                 qint64 height)
{
    if (!isDrawableSize(width, height))
        return Unexpected(noPixelBuffer());
    QImage image;
    BoundaryFrame::stripWindow(strip, slide, direction, progress, width, height)
        .draw(project, image);
    if (image.isNull())
        return Unexpected(noPixelBuffer());
    return image;
}

// Stores the address of `slide`, not a copy, so the slide has to outlive the window.
PanoramaPan::BoundaryFrame PanoramaPan::BoundaryFrame::stripWindow(QImage strip, const Slide& slide,
                                                                   VideoPanDirection direction,
                                                                   double progress, qint64 width,
                                                                   qint64 height)
{
    BoundaryFrame window{Kind::stripWindow, std::move(strip), progress};
    window.slide = &slide;
    window.direction = direction;
    window.width = width;
    window.height = height;
    return window;
}

// Returns a reference to either `source` or `scratch`, so the result lasts no longer than this
// object or the caller's image. A ready frame leaves `scratch` untouched, and boundaryImage has to
// allow for that.
const QImage& PanoramaPan::BoundaryFrame::draw(const Project& project, QImage& scratch) const
{
    if (kind == Kind::ready)
        return source;
    if (scratch.size() != QSize(int(width), int(height)) ||
        scratch.format() != QImage::Format_ARGB32_Premultiplied)
        // From the pool: the first frame of a transition takes back pages already faulted in
        // instead of making x264 wait for fresh ones.
        scratch = RenderBitmap::uninitialized(QSize(int(width), int(height)));
    if (scratch.isNull())
        return scratch;
    // Needed each time: a new buffer has undefined pixels, and a reused one still holds the frame
    // drawn before.
    scratch.fill(Qt::black);
    QPainter painter(&scratch);
    if (kind == Kind::kenBurns)
        KenBurns::drawFrame(painter, scratch.size(), source, *frame, project, progress);
    else
        drawStripWindow(painter, source, *slide, project, direction, progress, width, height);
    return scratch;
}

// An empty result means the frame is more than its scaled source and has to be painted by draw().
std::optional<QRectF> PanoramaPan::BoundaryFrame::sourceTarget(const Project& project,
                                                               QSize size) const
{
    switch (kind) {
    case Kind::ready:
        return QRectF(QPointF(0, 0), QSizeF(size));
    case Kind::kenBurns:
        return KenBurns::panelTarget(size, *frame, project, progress);
    case Kind::stripWindow: {
        // Without a border the window is the strip alone, moved or scaled across the frame.
        const QRectF frame(QPointF(0, 0), QSizeF(size));
        // A border makes the content smaller than the frame, and a size other than the window's
        // own would shift the strip, so both are left to draw().
        if (!slide || size != QSize(int(width), int(height)) ||
            SlideBorderGeometry::contentRect(SlideBorderGeometry::effectiveBorder(*slide, project),
                                             frame.size()) != frame)
            break;
        const QRectF target = stripTarget(source.size(), frame, direction, progress);
        // The target always has the strip's width, so this compares the heights.
        if (target.size() != QSizeF(source.size()))
            return target;
        // At its own size the raster engine puts it on whole pixels.
        return QRectF(QPointF(qRound(target.left()), target.top()), target.size());
    }
    }
    return std::nullopt;
}

Expected<PanoramaPan::BoundaryFrame, VideoExportError>
PanoramaPan::boundaryFrame(qsizetype i, double progress, const BoundaryContext& context,
                           double mediaTime,
                           const std::optional<KenBurnsTransitionContext>& kenBurnsContext)
{
    if (i < 0 || i >= context.frames.size())
        return Unexpected(noFrames());
    if (!isDrawableSize(context.width, context.height))
        return Unexpected(noPixelBuffer());
    const VideoTimelineFrameDescriptor& frame = context.frames.at(i);
    const Slide* slide = slideAt(context.project, frame.slideIndex);
    BoundaryFrame result;
    result.width = context.width;
    result.height = context.height;
    // Searches all the slide's segments, not just segment i, because the last panel of a pan has
    // no direction itself and must still show the strip.
    const auto pan =
        std::find_if(context.timeline.segments.cbegin(), context.timeline.segments.cend(),
                     [&](const VideoTimelineSegment& segment) {
                         return segment.slideId == frame.slideId && segment.panToNext;
                     });
    if (pan != context.timeline.segments.cend() && slide && frame.panelCount >= 2) {
        auto strip = context.provider.panoramaStrip(frame, mediaTime);
        if (!strip)
            return Unexpected(strip.error());
        return BoundaryFrame::stripWindow(std::move(*strip), *slide, *pan->panToNext, progress,
                                          context.width, context.height);
    }
    // Applies to a single panel alone; a strip window above takes the progress as given.
    const double motion =
        kenBurnsContext ? KenBurns::adjustedTransitionProgress(i, progress, *kenBurnsContext,
                                                               context.timeline, context.frames)
                        : progress;
    auto panel = context.provider.image(frame, mediaTime);
    if (!panel)
        return Unexpected(panel.error());
    result.source = std::move(*panel);
    // A slide with several panels or without Ken Burns settings is shown as fetched, and the
    // progress has no effect on it.
    if (frame.panelCount != 1 || !KenBurns::drawingSettings(frame, context.project))
        return result;
    result.kind = BoundaryFrame::Kind::kenBurns;
    // Points into the caller's frame list, which must stay in place until the frame has been
    // drawn.
    result.frame = &frame;
    result.progress = motion;
    return result;
}

Expected<QImage, VideoExportError>
PanoramaPan::boundaryImage(qsizetype i, double progress, const BoundaryContext& context,
                           double mediaTime,
                           const std::optional<KenBurnsTransitionContext>& kenBurnsContext)
{
    auto boundary = boundaryFrame(i, progress, context, mediaTime, kenBurnsContext);
    if (!boundary)
        return Unexpected(boundary.error());
    QImage image;
    boundary->draw(context.project, image);
    // draw() leaves `image` null for a ready frame, so a null image is a failure just for the
    // kinds that are painted.
    if (boundary->kind != BoundaryFrame::Kind::ready && image.isNull())
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    return boundary->kind == BoundaryFrame::Kind::ready ? boundary->source : image;
}

Expected<std::optional<PanoramaPan::BoundaryFrame>, VideoExportError>
PanoramaPan::outgoingTransitionFrame(const PanoramaTransitionTarget& target,
                                     SlideTransition transition, qint64 transitionFrameIndex,
                                     qint64 transitionFrameCount, const BoundaryContext& context,
                                     double mediaTime, const ConsumedPanFrameCounts& consumed)
{
    using Kind = PanoramaTransitionTarget::Kind;
    using Entering = std::optional<BoundaryFrame>;
    // Puts a plain frame into the optional this function returns, while an error passes through as
    // it is.
    const auto wrap = [](Expected<BoundaryFrame, VideoExportError> frame)
        -> Expected<Entering, VideoExportError> {
        if (!frame)
            return Unexpected(frame.error());
        return Entering(std::move(*frame));
    };
    switch (target.kind) {
    case Kind::none:
        // An empty optional, not an error: nothing enters.
        return Entering();
    case Kind::image:
        return Entering(BoundaryFrame{BoundaryFrame::Kind::ready, target.image});
    case Kind::frame: {
        const qsizetype k = target.index;
        if (k < 0 || k >= context.frames.size())
            return Unexpected(noFrames());
        const double progress = KenBurns::incomingTransitionProgress(
            k, transitionFrameIndex, context.timeline, context.frames);
        return wrap(boundaryFrame(k, progress, context, mediaTime,
                                  KenBurnsTransitionContext{transition, false, transitionFrameIndex,
                                                            transitionFrameCount}));
    }
    case Kind::panoramaStart: {
        const qsizetype k = target.index;
        if (k < 0 || k >= context.frames.size())
            return Unexpected(noFrames());
        const auto end = panoramaPanEndIndex(k, context.timeline, context.frames);
        const Slide* slide = slideAt(context.project, context.frames.at(k).slideIndex);
        if (k < context.timeline.segments.size() && context.timeline.segments.at(k).panToNext &&
            end && slide) {
            if (!isDrawableSize(context.width, context.height))
                return Unexpected(noPixelBuffer());
            auto strip = context.provider.panoramaStrip(context.frames.at(k), mediaTime);
            if (!strip)
                return Unexpected(strip.error());
            // The entering pan's whole length, over which its progress is spread so that it is
            // already moving while it enters. With nothing consumed, 15 frames in, 90 still frames
            // and 15 out, the total is 120, and transition frame 14 stands at 14 / 119, about
            // 0.12.
            const qint64 total =
                consumed.value(k, 0) +
                incomingPanoramaTransitionBudget(k, context.timeline, context.frames) +
                stillFramesBetween(context.timeline, k, *end) +
                outgoingPanoramaTransitionBudget(*end, context.timeline, context.frames);
            const double d = double(std::max<qint64>(total - 1, 1));
            return Entering(BoundaryFrame::stripWindow(
                std::move(*strip), *slide, *context.timeline.segments.at(k).panToNext,
                double(transitionFrameIndex) / d, context.width, context.height));
        }
        // Reached when no pan can be followed from k or its slide is not found; the frame then
        // enters at progress 0, with no damping of its motion.
        return wrap(boundaryFrame(k, 0, context, mediaTime, std::nullopt));
    }
    }
    return Entering();
}
