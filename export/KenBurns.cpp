/*
 * Works out how far the slow zoom or pan of a panel has come at a given frame, and draws the panel
 * accordingly. The motion spans one run: the frames of the transition in, the still frames and the
 * frames of the transition out, counted as one row of positions so that it carries on from one
 * part to the next. Progress functions turn a position into 0...1, adjustedTransitionProgress()
 * bends that during a transition, and drawFrame() places the panel by the progress it is given.
 * Nothing is stored between calls, so frames can be computed in any order.
 */
#include "export/KenBurns.h"

#include <algorithm>
#include <cmath>

namespace {

using T = SlideTransition;

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so a motion starts and stops
// softly.
double smootherstep(double x)
{
    return x * x * x * (x * (6 * x - 15) + 10);
}

// Divides by one less than the length so that the last frame reaches exactly 1: in a run of 5,
// position 2 gives 0.5 and position 9 is held at 1. Shorter runs than 2 would divide by zero and
// stay at 0.
double linearProgress(qint64 position, qint64 runLength)
{
    if (runLength < 2)
        return 0;
    return double(std::min(runLength - 1, std::max<qint64>(position, 0))) / double(runLength - 1);
}

// Runs ahead of linear progress early on and meets it again at the end: 0.5 becomes 0.5 + 0.72 *
// 0.5 * 0.25 = 0.59. It keeps rising throughout, so the motion never turns back.
double easedProgress(qint64 position, qint64 runLength)
{
    const double x = std::clamp(linearProgress(position, runLength), 0.0, 1.0);
    return x + 0.72 * x * (1 - x) * (1 - x);
}

// The index has to be valid in both lists, as the frames and the timeline's segments are read side
// by side.
bool insideRun(qsizetype i, const VideoTimeline& timeline, const KenBurns::Frames& frames)
{
    return i >= 0 && i < frames.size() && i < timeline.segments.size();
}

// Reads the segment without a check, so callers test the index first. With 15 frames in, 60 still
// and 15 out the run is 90 long.
qint64 runLength(qsizetype i, const VideoTimeline& timeline, const KenBurns::Frames& frames)
{
    return KenBurns::incomingFrameCount(i, timeline, frames) +
           timeline.segments.at(i).stillFrameCount +
           KenBurns::outgoingFrameCount(i, timeline, frames);
}

// Eased when the run enters through a fade-family transition, linear otherwise.
double runProgress(qsizetype i, qint64 position, const VideoTimeline& timeline,
                   const KenBurns::Frames& frames)
{
    const qint64 length = runLength(i, timeline, frames);
    const auto incoming = KenBurns::incomingTransition(i, timeline, frames);
    if (incoming && isFadeFamily(*incoming) && length >= 2)
        return easedProgress(position, length);
    return linearProgress(position, length);
}

} // namespace

// Depends on the seed alone, so a seed gives the same value in every session. Overflow wraps, as
// unsigned arithmetic does. Another constant would change the automatic motions of existing
// projects.
quint64 KenBurns::motionHash(const QString& seed)
{
    quint64 hash = 1469598103934665603ULL;
    for (const char byte : seed.toUtf8()) {
        // Passes through quint8 because char may be signed; a byte above 127 would otherwise set
        // all the upper bits too.
        hash ^= quint64(quint8(byte));
        hash *= 1099511628211ULL;
    }
    return hash;
}

KenBurnsMotion KenBurns::resolvedMotion(KenBurnsMotion motion, const QString& seed)
{
    if (motion != KenBurnsMotion::auto_)
        return motion;
    static constexpr KenBurnsMotion kAutomatic[] = {
        KenBurnsMotion::pushIn,      KenBurnsMotion::pullOut,     KenBurnsMotion::leftToRight,
        KenBurnsMotion::rightToLeft, KenBurnsMotion::topToBottom, KenBurnsMotion::bottomToTop,
    };
    // The 6 has to match the table's length, and the table's order decides which seed gets which
    // motion.
    return kAutomatic[motionHash(seed) % 6];
}

// Only frames that show a single panel move. A slide's own setting wins in both directions, so it
// can switch the motion off where the project has it on.
bool KenBurns::shouldApply(const VideoTimelineFrameDescriptor& frame, const Project& project)
{
    if (frame.panelCount != 1)
        return false;
    if (frame.slideIndex < 0 || frame.slideIndex >= project.slides.size())
        return project.video.kenBurns.isEnabled;
    const auto& own = project.slides.at(frame.slideIndex).timing.kenBurns;
    return own ? own->isEnabled : project.video.kenBurns.isEnabled;
}

std::optional<KenBurnsSettings> KenBurns::drawingSettings(const VideoTimelineFrameDescriptor& frame,
                                                          const Project& project)
{
    KenBurnsSettings settings = project.video.kenBurns;
    if (frame.slideIndex >= 0 && frame.slideIndex < project.slides.size()) {
        // The slide's settings replace the project's as a whole; they are not merged field by
        // field.
        if (const auto& own = project.slides.at(frame.slideIndex).timing.kenBurns)
            settings = *own;
    }
    if (!settings.isEnabled)
        return std::nullopt;
    return settings;
}

// The first frame takes its count from the intro, later ones from the segment before them. Two
// neighbours from the same slide have no transition in between, so the second starts its run at
// its still frames.
qint64 KenBurns::incomingFrameCount(qsizetype i, const VideoTimeline& timeline,
                                    const Frames& frames)
{
    if (i < 0 || i >= frames.size())
        return 0;
    if (i == 0)
        return timeline.introTransition == T::none ? 0 : timeline.introTransitionFrameCount;
    if (i > timeline.segments.size() || frames.at(i - 1).slideId == frames.at(i).slideId)
        return 0;
    const VideoTimelineSegment& previous = timeline.segments.at(i - 1);
    return previous.transitionToNext == T::none ? 0 : previous.transitionFrameCount;
}

qint64 KenBurns::outgoingFrameCount(qsizetype i, const VideoTimeline& timeline,
                                    const Frames& frames)
{
    if (i < 0 || i >= timeline.segments.size())
        return 0;
    const VideoTimelineSegment& segment = timeline.segments.at(i);
    // A transition to the next segment goes first; the outro counts only for the last frame when
    // there is none.
    if (segment.transitionToNext != T::none)
        return segment.transitionFrameCount;
    if (i == frames.size() - 1)
        return timeline.outroTransition == T::none ? 0 : timeline.outroTransitionFrameCount;
    return 0;
}

qint64 KenBurns::totalVisibleFrameCount(qsizetype i, const VideoTimeline& timeline,
                                        const Frames& frames)
{
    if (i < 0 || i >= timeline.segments.size())
        return 1;
    return std::max<qint64>(runLength(i, timeline, frames), 1);
}

// Follows the same conditions as incomingFrameCount(). The two have to change together, or a run
// would be eased for a transition whose frames it does not count.
std::optional<SlideTransition>
KenBurns::incomingTransition(qsizetype i, const VideoTimeline& timeline, const Frames& frames)
{
    if (i < 0 || i >= frames.size())
        return std::nullopt;
    if (i == 0) {
        if (timeline.introTransition == T::none)
            return std::nullopt;
        return timeline.introTransition;
    }
    if (i > timeline.segments.size() || frames.at(i - 1).slideId == frames.at(i).slideId)
        return std::nullopt;
    const SlideTransition previous = timeline.segments.at(i - 1).transitionToNext;
    if (previous == T::none)
        return std::nullopt;
    return previous;
}

double KenBurns::stillProgress(qsizetype i, qint64 stillFrameIndex, const VideoTimeline& timeline,
                               const Frames& frames)
{
    if (!insideRun(i, timeline, frames))
        return 0;
    // The still part starts after the transition in: with 15 incoming frames, still frame 0 is
    // position 15.
    return runProgress(i, incomingFrameCount(i, timeline, frames) + stillFrameIndex, timeline,
                       frames);
}

// Stays linear for fades too, because adjustedTransitionProgress() puts in the easing for those.
double KenBurns::incomingTransitionProgress(qsizetype i, qint64 transitionFrameIndex,
                                            const VideoTimeline& timeline, const Frames& frames)
{
    if (!insideRun(i, timeline, frames))
        return 0;
    return linearProgress(transitionFrameIndex, runLength(i, timeline, frames));
}

double KenBurns::outgoingTransitionProgress(qsizetype i, qint64 transitionFrameIndex,
                                            const VideoTimeline& timeline, const Frames& frames)
{
    // Outside the run the motion counts as finished, while the incoming side counts as not yet
    // begun.
    if (!insideRun(i, timeline, frames))
        return 1;
    const qint64 position = incomingFrameCount(i, timeline, frames) +
                            timeline.segments.at(i).stillFrameCount + transitionFrameIndex;
    return runProgress(i, position, timeline, frames);
}

double KenBurns::outgoingTransitionStartProgress(qsizetype i, const VideoTimeline& timeline,
                                                 const Frames& frames)
{
    if (!insideRun(i, timeline, frames))
        return 1;
    const qint64 position =
        incomingFrameCount(i, timeline, frames) + timeline.segments.at(i).stillFrameCount;
    return linearProgress(position, runLength(i, timeline, frames));
}

double KenBurns::transitionPhaseProgress(qint64 frameIndex, qint64 frameCount)
{
    return linearProgress(frameIndex, frameCount);
}

// The share of its normal speed a motion keeps where the transition is strongest. No value means
// that the progress is left as it is.
std::optional<double> KenBurns::transitionWeight(SlideTransition transition)
{
    switch (transition) {
    case T::none:
    case T::fade:
    case T::fadeWhite:
    case T::fadeFast:
    case T::fadeSlow:
    case T::fadeBlack:
    case T::dissolve:
        return std::nullopt;
    case T::blurFadeStandard:
    case T::blurFade:
    case T::fadeGrays:
        return 0.85;
    case T::pixelize:
        return 0.15;
    case T::zoomIn:
    case T::squeezeHorizontal:
    case T::squeezeVertical:
        return 0.2;
    case T::smoothLeft:
    case T::smoothRight:
    case T::smoothUp:
    case T::smoothDown:
        return 0.3;
    default:
        break;
    }
    const int index = int(transition);
    // Relies on the order of the enumerators: whatever stands between pushLeft and revealDown gets
    // 0.3.
    if (index >= int(T::pushLeft) && index <= int(T::revealDown))
        return 0.3;
    return 0.6; // wipes, circles and crops, corner and diagonal wipes
}

double KenBurns::adjustedTransitionProgress(qsizetype i, double rawProgress,
                                            const KenBurnsTransitionContext& context,
                                            const VideoTimeline& timeline, const Frames& frames)
{
    const qint64 n = context.frameCount;
    if (!context.isOutgoing && isFadeFamily(context.transition) && n >= 2) {
        if (!insideRun(i, timeline, frames))
            return rawProgress;
        const auto incoming = incomingTransition(i, timeline, frames);
        const qint64 length = runLength(i, timeline, frames);
        if (!incoming || !isFadeFamily(*incoming) || length < 2)
            return rawProgress;
        // An incoming fade takes the eased progress of the whole run, the same curve
        // stillProgress() follows afterwards, so there is no jump where the fade ends.
        return easedProgress(context.frameIndex, length);
    }
    const std::optional<double> weight = transitionWeight(context.transition);
    if (!weight || n < 2)
        return rawProgress;
    const double q = std::clamp(transitionPhaseProgress(context.frameIndex, n), 0.0, 1.0);
    const double damping = (1 - *weight) * smootherstep(q);
    if (context.isOutgoing) {
        const double start = outgoingTransitionStartProgress(i, timeline, frames);
        // The outgoing side slows from full speed down to the weight: starting at 0.8 with a raw
        // progress of 1 and a weight of 0.3, it ends at 0.8 + 0.2 * 0.3 = 0.86.
        return start + (rawProgress - start) * (1 - damping);
    }
    // The incoming side does the reverse. With a weight of 0.3 the factor goes from 0.3 through
    // 0.65 at the middle to 1, which meets the raw progress when the transition is over.
    return rawProgress * (*weight + damping);
}

// Gives the rectangle the whole panel is stretched to. It is never smaller than the frame and its
// offsets never exceed the overhang, so no edge of the panel comes into view.
QRectF KenBurns::panelTarget(const QSize& size, const VideoTimelineFrameDescriptor& frame,
                             const Project& project, double progress)
{
    const double width = size.width();
    const double height = size.height();
    const std::optional<KenBurnsSettings> settings = drawingSettings(frame, project);
    if (!settings)
        return QRectF(0, 0, width, height);
    const KenBurnsMotion motion = resolvedMotion(settings->motion, frame.slideId);
    const double p = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    // The least scale of 1.01 leaves a pan some overhang to move through; at 1 it would stand
    // still.
    const double scale =
        std::clamp(std::isfinite(settings->scale) ? settings->scale : 1.01, 1.01, 1.25);
    const double e = smootherstep(p);
    double zoom = scale;
    double ax = 0.5;
    double ay = 0.5; // measured from the bottom, as the motion table is
    switch (motion) {
    case KenBurnsMotion::pushIn:
        zoom = 1 + e * (scale - 1);
        break;
    case KenBurnsMotion::pullOut:
        zoom = scale - e * (scale - 1);
        break;
    case KenBurnsMotion::leftToRight:
        ax = e;
        break;
    case KenBurnsMotion::rightToLeft:
        ax = 1 - e;
        break;
    case KenBurnsMotion::topToBottom:
        ay = 1 - e;
        break;
    case KenBurnsMotion::bottomToTop:
    // resolvedMotion() has already replaced auto_, so the label only completes the switch.
    case KenBurnsMotion::auto_:
        ay = e;
        break;
    }
    const double w = zoom * width;
    // In a frame 1000 wide at scale 1.1, leftToRight moves the left edge from 0 to -100, while a
    // push-in ends centred at -50.
    const double h = zoom * height;
    // y-up origin -ay*(h-H) becomes -(1-ay)*(h-H) from the top.
    return QRectF(-ax * (w - width), -(1 - ay) * (h - height), w, h);
}

void KenBurns::drawFrame(QPainter& painter, const QSize& size, const QImage& panel,
                         const VideoTimelineFrameDescriptor& frame, const Project& project,
                         double progress)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The target is larger than the frame, so without the clip the panel would paint over what
    // lies around it. save() and restore() keep the clip and the hint from reaching later drawing.
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
    painter.drawImage(panelTarget(size, frame, project, progress), panel);
    painter.restore();
}
