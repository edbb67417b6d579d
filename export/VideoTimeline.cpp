#include "export/VideoTimeline.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "rendering/CarouselPanelLayout.h"
#include "rendering/CollagePresetRegistry.h"

namespace {

const EnumRawEntry<VideoTimelineTransition> kTransitions[] = {
    {VideoTimelineTransition::cut, "cut"},
    {VideoTimelineTransition::fade, "fade"},
    {VideoTimelineTransition::fadeWhite, "fadeWhite"},
    {VideoTimelineTransition::fadeFast, "fadeFast"},
    {VideoTimelineTransition::fadeSlow, "fadeSlow"},
    {VideoTimelineTransition::blurFadeStandard, "blurFadeStandard"},
    {VideoTimelineTransition::blurFade, "blurFade"},
    {VideoTimelineTransition::fadeBlack, "fadeBlack"},
    {VideoTimelineTransition::wipeLeft, "wipeLeft"},
    {VideoTimelineTransition::wipeRight, "wipeRight"},
    {VideoTimelineTransition::wipeUp, "wipeUp"},
    {VideoTimelineTransition::wipeDown, "wipeDown"},
    {VideoTimelineTransition::dissolve, "dissolve"},
    {VideoTimelineTransition::pushLeft, "pushLeft"},
    {VideoTimelineTransition::pushRight, "pushRight"},
    {VideoTimelineTransition::slideLeft, "slideLeft"},
    {VideoTimelineTransition::slideRight, "slideRight"},
    {VideoTimelineTransition::slideUp, "slideUp"},
    {VideoTimelineTransition::slideDown, "slideDown"},
    {VideoTimelineTransition::coverLeft, "coverLeft"},
    {VideoTimelineTransition::coverRight, "coverRight"},
    {VideoTimelineTransition::coverUp, "coverUp"},
    {VideoTimelineTransition::coverDown, "coverDown"},
    {VideoTimelineTransition::revealLeft, "revealLeft"},
    {VideoTimelineTransition::revealRight, "revealRight"},
    {VideoTimelineTransition::revealUp, "revealUp"},
    {VideoTimelineTransition::revealDown, "revealDown"},
    {VideoTimelineTransition::circleOpen, "circleOpen"},
    {VideoTimelineTransition::circleClose, "circleClose"},
    {VideoTimelineTransition::circleCrop, "circleCrop"},
    {VideoTimelineTransition::rectCrop, "rectCrop"},
    {VideoTimelineTransition::verticalOpen, "verticalOpen"},
    {VideoTimelineTransition::verticalClose, "verticalClose"},
    {VideoTimelineTransition::horizontalOpen, "horizontalOpen"},
    {VideoTimelineTransition::horizontalClose, "horizontalClose"},
    {VideoTimelineTransition::pixelize, "pixelize"},
    {VideoTimelineTransition::fadeGrays, "fadeGrays"},
    {VideoTimelineTransition::zoomIn, "zoomIn"},
    {VideoTimelineTransition::squeezeHorizontal, "squeezeHorizontal"},
    {VideoTimelineTransition::squeezeVertical, "squeezeVertical"},
    {VideoTimelineTransition::smoothLeft, "smoothLeft"},
    {VideoTimelineTransition::smoothRight, "smoothRight"},
    {VideoTimelineTransition::smoothUp, "smoothUp"},
    {VideoTimelineTransition::smoothDown, "smoothDown"},
    {VideoTimelineTransition::wipeTopLeft, "wipeTopLeft"},
    {VideoTimelineTransition::wipeTopRight, "wipeTopRight"},
    {VideoTimelineTransition::wipeBottomLeft, "wipeBottomLeft"},
    {VideoTimelineTransition::wipeBottomRight, "wipeBottomRight"},
    {VideoTimelineTransition::diagonalTopLeft, "diagonalTopLeft"},
    {VideoTimelineTransition::diagonalTopRight, "diagonalTopRight"},
    {VideoTimelineTransition::diagonalBottomLeft, "diagonalBottomLeft"},
    {VideoTimelineTransition::diagonalBottomRight, "diagonalBottomRight"},
};

// Seconds, in declaration order.
constexpr double kDefaultDurations[] = {
    0.0,  0.8,  0.8,  0.6,  1.0,  1.0,  1.0,  0.8,  0.55, 0.55, 0.55, 0.55, 0.8,
    0.65, 0.65, 0.65, 0.65, 0.65, 0.65, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55,
    0.55, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.7,  0.8,  0.7,  0.7,
    0.7,  0.9,  0.9,  0.55, 0.55, 0.7,  0.7,  0.7,  0.7,  0.7,  0.7,  0.7,  0.7,
};
static_assert(std::size(kDefaultDurations) == std::size(kTransitions));

// Half away from zero, saturated so absurd durations never overflow.
qint64 roundedFrames(double value)
{
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<qint32>::max() : 0;
    return qint64(std::clamp(std::round(value), 0.0, double(std::numeric_limits<qint32>::max())));
}

double atLeast(double value, double minimum)
{
    return value >= minimum ? value : minimum; // NaN takes the minimum
}

qint64 transitionFrames(VideoTimelineTransition transition, double seconds, qint64 fps)
{
    if (transition == VideoTimelineTransition::cut)
        return 0;
    return std::max<qint64>(roundedFrames(seconds * double(fps)), 2);
}

double resolvedTransitionDuration(VideoTimelineTransition transition, double configured)
{
    if (transition == VideoTimelineTransition::cut)
        return 0;
    const double seconds = configured > 0 ? configured : defaultDuration(transition);
    return atLeast(seconds, 0.05);
}

const Slide* slideAt(const Project& project, qint64 index)
{
    return index >= 0 && index < project.slides.size() ? &project.slides.at(index) : nullptr;
}

std::optional<VideoPanDirection>
panDirectionAfter(qsizetype i, const QList<VideoTimelineFrameDescriptor>& frames,
                  const Project& project)
{
    if (i + 1 >= frames.size() || frames.at(i).slideId != frames.at(i + 1).slideId)
        return std::nullopt;
    const Slide* slide = slideAt(project, frames.at(i).slideIndex);
    if (!slide || frames.at(i).panelCount < 2 ||
        !VideoTimeline::isPanEligible(frames.at(i).panelCount, *slide))
        return std::nullopt;
    return slide->timing.panDirection.value_or(project.video.panDirection);
}

} // namespace

QString rawValue(VideoTimelineTransition transition)
{
    return enumToRaw(kTransitions, transition);
}

std::optional<VideoTimelineTransition> videoTimelineTransitionFromRawValue(QStringView raw)
{
    return enumFromRaw(kTransitions, raw);
}

QList<VideoTimelineTransition> allVideoTimelineTransitions()
{
    return enumAllCases(kTransitions);
}

VideoTimelineTransition videoTimelineTransition(SlideTransition transition)
{
    switch (transition) {
    case SlideTransition::none:
        return VideoTimelineTransition::cut;
    case SlideTransition::fade:
        return VideoTimelineTransition::fade;
    case SlideTransition::fadeWhite:
        return VideoTimelineTransition::fadeWhite;
    case SlideTransition::fadeFast:
        return VideoTimelineTransition::fadeFast;
    case SlideTransition::fadeSlow:
        return VideoTimelineTransition::fadeSlow;
    case SlideTransition::blurFadeStandard:
        return VideoTimelineTransition::blurFadeStandard;
    case SlideTransition::blurFade:
        return VideoTimelineTransition::blurFade;
    case SlideTransition::fadeBlack:
        return VideoTimelineTransition::fadeBlack;
    case SlideTransition::wipeLeft:
        return VideoTimelineTransition::wipeLeft;
    case SlideTransition::wipeRight:
        return VideoTimelineTransition::wipeRight;
    case SlideTransition::wipeUp:
        return VideoTimelineTransition::wipeUp;
    case SlideTransition::wipeDown:
        return VideoTimelineTransition::wipeDown;
    case SlideTransition::dissolve:
        return VideoTimelineTransition::dissolve;
    case SlideTransition::push:
        return VideoTimelineTransition::pushLeft;
    case SlideTransition::pushLeft:
        return VideoTimelineTransition::pushLeft;
    case SlideTransition::pushRight:
        return VideoTimelineTransition::pushRight;
    case SlideTransition::slideLeft:
        return VideoTimelineTransition::slideLeft;
    case SlideTransition::slideRight:
        return VideoTimelineTransition::slideRight;
    case SlideTransition::slideUp:
        return VideoTimelineTransition::slideUp;
    case SlideTransition::slideDown:
        return VideoTimelineTransition::slideDown;
    case SlideTransition::coverLeft:
        return VideoTimelineTransition::coverLeft;
    case SlideTransition::coverRight:
        return VideoTimelineTransition::coverRight;
    case SlideTransition::coverUp:
        return VideoTimelineTransition::coverUp;
    case SlideTransition::coverDown:
        return VideoTimelineTransition::coverDown;
    case SlideTransition::revealLeft:
        return VideoTimelineTransition::revealLeft;
    case SlideTransition::revealRight:
        return VideoTimelineTransition::revealRight;
    case SlideTransition::revealUp:
        return VideoTimelineTransition::revealUp;
    case SlideTransition::revealDown:
        return VideoTimelineTransition::revealDown;
    case SlideTransition::circleOpen:
        return VideoTimelineTransition::circleOpen;
    case SlideTransition::circleClose:
        return VideoTimelineTransition::circleClose;
    case SlideTransition::circleCrop:
        return VideoTimelineTransition::circleCrop;
    case SlideTransition::rectCrop:
        return VideoTimelineTransition::rectCrop;
    case SlideTransition::verticalOpen:
        return VideoTimelineTransition::verticalOpen;
    case SlideTransition::verticalClose:
        return VideoTimelineTransition::verticalClose;
    case SlideTransition::horizontalOpen:
        return VideoTimelineTransition::horizontalOpen;
    case SlideTransition::horizontalClose:
        return VideoTimelineTransition::horizontalClose;
    case SlideTransition::pixelize:
        return VideoTimelineTransition::pixelize;
    case SlideTransition::fadeGrays:
        return VideoTimelineTransition::fadeGrays;
    case SlideTransition::zoomIn:
        return VideoTimelineTransition::zoomIn;
    case SlideTransition::squeezeHorizontal:
        return VideoTimelineTransition::squeezeHorizontal;
    case SlideTransition::squeezeVertical:
        return VideoTimelineTransition::squeezeVertical;
    case SlideTransition::smoothLeft:
        return VideoTimelineTransition::smoothLeft;
    case SlideTransition::smoothRight:
        return VideoTimelineTransition::smoothRight;
    case SlideTransition::smoothUp:
        return VideoTimelineTransition::smoothUp;
    case SlideTransition::smoothDown:
        return VideoTimelineTransition::smoothDown;
    case SlideTransition::wipeTopLeft:
        return VideoTimelineTransition::wipeTopLeft;
    case SlideTransition::wipeTopRight:
        return VideoTimelineTransition::wipeTopRight;
    case SlideTransition::wipeBottomLeft:
        return VideoTimelineTransition::wipeBottomLeft;
    case SlideTransition::wipeBottomRight:
        return VideoTimelineTransition::wipeBottomRight;
    case SlideTransition::diagonalTopLeft:
        return VideoTimelineTransition::diagonalTopLeft;
    case SlideTransition::diagonalTopRight:
        return VideoTimelineTransition::diagonalTopRight;
    case SlideTransition::diagonalBottomLeft:
        return VideoTimelineTransition::diagonalBottomLeft;
    case SlideTransition::diagonalBottomRight:
        return VideoTimelineTransition::diagonalBottomRight;
    }
    return VideoTimelineTransition::cut;
}

double defaultDuration(VideoTimelineTransition transition)
{
    const auto index = std::size_t(transition);
    return index < std::size(kDefaultDurations) ? kDefaultDurations[index] : 0;
}

bool isFadeFamily(VideoTimelineTransition transition)
{
    using T = VideoTimelineTransition;
    switch (transition) {
    case T::fade:
    case T::fadeWhite:
    case T::fadeFast:
    case T::fadeSlow:
    case T::blurFadeStandard:
    case T::blurFade:
    case T::fadeBlack:
    case T::dissolve:
    case T::fadeGrays:
        return true;
    default:
        return false;
    }
}

qint64 VideoTimeline::outputFrameCount() const
{
    qint64 total = introTransitionFrameCount + outroTransitionFrameCount;
    for (const VideoTimelineSegment& segment : segments)
        total += segment.stillFrameCount + segment.transitionFrameCount;
    return total;
}

double VideoTimeline::duration() const
{
    return frameRate < 1 ? 0 : double(outputFrameCount()) / double(frameRate);
}

qint64 VideoTimeline::clampedFrameRate(qint64 frameRate)
{
    return std::clamp<qint64>(frameRate, 1, 120);
}

bool VideoTimeline::isPanEligible(qint64 panelCount, const Slide& slide)
{
    if (panelCount < 2)
        return false;
    if (slide.layout == SlideLayout::splitFocus)
        return true;
    if (slide.layout == SlideLayout::collage)
        return CollagePresetRegistry::shared().layoutID(slide.collagePreset, slide.span) ==
               CollageLayoutID::editorialRibbon;
    return false;
}

QList<VideoTimelineFrameDescriptor> VideoTimeline::frameDescriptors(const Project& project)
{
    QList<VideoTimelineFrameDescriptor> frames;
    const CarouselPanelLayout layout;
    for (qsizetype s = 0; s < project.slides.size(); ++s) {
        const Slide& slide = project.slides.at(s);
        const qint64 panels = layout.panelCount(slide);
        for (qint64 p = 0; p < panels; ++p)
            frames.append({frames.size(), slide.id, s, p, panels});
    }
    return frames;
}

VideoTimelineFrameDescriptor VideoTimelineFrameDescriptor::from(const RenderedCarouselFrame& frame)
{
    return {frame.globalIndex, frame.slideId, frame.slideIndex, frame.panelIndex, frame.panelCount};
}

VideoTimeline VideoTimeline::build(const QList<RenderedCarouselFrame>& frames,
                                   const Project& project, qint64 frameRate)
{
    QList<VideoTimelineFrameDescriptor> descriptors;
    descriptors.reserve(frames.size());
    for (const RenderedCarouselFrame& frame : frames)
        descriptors.append(VideoTimelineFrameDescriptor::from(frame));
    return build(descriptors, project, frameRate);
}

VideoTimeline VideoTimeline::build(const Project& project, qint64 frameRate)
{
    return build(frameDescriptors(project), project, frameRate);
}

VideoTimeline VideoTimeline::build(const QList<VideoTimelineFrameDescriptor>& frames,
                                   const Project& project, qint64 frameRate)
{
    const VideoSettings& video = project.video;
    VideoTimeline timeline;
    const qint64 fps = clampedFrameRate(frameRate);
    timeline.frameRate = fps;

    for (qsizetype i = 0; i < frames.size(); ++i) {
        const VideoTimelineFrameDescriptor& frame = frames.at(i);
        const Slide* slide = slideAt(project, frame.slideIndex);
        double still = 0;
        if (!slide) {
            still = atLeast(video.slideDuration, 0.25);
        } else if (isPanEligible(frame.panelCount, *slide)) {
            const double pan = slide->timing.panDuration.value_or(video.panDuration);
            if (frame.panelIndex != frame.panelCount - 1)
                still = atLeast(pan / double(frame.panelCount - 1), 0.25);
            else
                still = atLeast(std::min(video.slideDuration, 0.5), 0.25);
        } else {
            still = atLeast(slide->timing.duration.value_or(video.slideDuration), 0.25);
        }

        VideoTimelineSegment segment;
        segment.globalIndex = frame.globalIndex;
        segment.slideId = frame.slideId;
        segment.slideIndex = frame.slideIndex;
        segment.panelIndex = frame.panelIndex;
        segment.duration = still;
        segment.stillFrameCount = std::max<qint64>(roundedFrames(still * double(fps)), 1);
        segment.panToNext = panDirectionAfter(i, frames, project);

        if (i + 1 < frames.size() && !segment.panToNext) {
            const bool perSlide = video.usesSlideTransitions && slide;
            const SlideTransition chosen =
                perSlide ? slide->timing.exitTransition.value_or(
                               slide->timing.transition.value_or(video.exitTransition))
                         : video.exitTransition;
            const double configured =
                perSlide
                    ? slide->timing.exitTransitionDuration.value_or(
                          slide->timing.transitionDuration.value_or(video.exitTransitionDuration))
                    : video.exitTransitionDuration;
            segment.transitionToNext = videoTimelineTransition(chosen);
            segment.transitionDuration =
                resolvedTransitionDuration(segment.transitionToNext, configured);
            segment.transitionFrameCount =
                transitionFrames(segment.transitionToNext, segment.transitionDuration, fps);
        }
        timeline.segments.append(segment);
    }

    // Without panels the intro and outro keep their transitions but last 0 s (2 frames).
    const Slide* first = frames.isEmpty() ? nullptr : slideAt(project, frames.first().slideIndex);
    const bool firstOwn = first && video.usesSlideTransitions;
    timeline.introTransition = videoTimelineTransition(
        firstOwn ? first->timing.entryTransition.value_or(video.entryTransition)
                 : video.entryTransition);
    if (!frames.isEmpty()) {
        const double configured =
            firstOwn ? first->timing.entryTransitionDuration.value_or(video.entryTransitionDuration)
                     : video.entryTransitionDuration;
        timeline.introTransitionDuration =
            resolvedTransitionDuration(timeline.introTransition, configured);
    }
    timeline.introTransitionFrameCount =
        transitionFrames(timeline.introTransition, timeline.introTransitionDuration, fps);

    const Slide* last = frames.isEmpty() ? nullptr : slideAt(project, frames.last().slideIndex);
    const bool lastOwn = last && video.usesSlideTransitions;
    timeline.outroTransition = videoTimelineTransition(
        lastOwn ? last->timing.exitTransition.value_or(
                      last->timing.transition.value_or(video.exitTransition))
                : video.exitTransition);
    if (!frames.isEmpty()) {
        const double configured =
            lastOwn ? last->timing.exitTransitionDuration.value_or(
                          last->timing.transitionDuration.value_or(video.exitTransitionDuration))
                    : video.exitTransitionDuration;
        timeline.outroTransitionDuration =
            resolvedTransitionDuration(timeline.outroTransition, configured);
    }
    timeline.outroTransitionFrameCount =
        transitionFrames(timeline.outroTransition, timeline.outroTransitionDuration, fps);
    return timeline;
}
