/*
 * Turns a project's panels and timing settings into a schedule of whole video frames. The build
 * overloads for a project and for rendered frames reduce their input to descriptors and end in the
 * descriptor overload. That one walks the panels in order, settles each still and the pan or
 * transition after it in seconds, applies minimums and rounds to frames, then adds an intro and an
 * outro. Total length is summed from the rounded counts, so it matches the frames scheduled rather
 * than the configured seconds.
 */
#include "export/VideoTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rendering/CarouselPanelLayout.h"
#include "rendering/CollagePresetRegistry.h"

namespace {

// Half away from zero, saturated so absurd durations never overflow.
qint64 roundedFrames(double value)
{
    // Casting NaN or an infinity to an integer is undefined, so both are settled first. NaN fails
    // the comparison and gives 0, as does minus infinity.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<qint32>::max() : 0;
    // The clamp has to come before the cast. 0.25 s at 30 fps is 7.5 and gives 8; a negative value
    // gives 0, which callers raise to their own minimum.
    return qint64(std::clamp(std::round(value), 0.0, double(std::numeric_limits<qint32>::max())));
}

// std::max(value, minimum) would return a NaN value unchanged, hence the comparison written this
// way round.
double atLeast(double value, double minimum)
{
    return value >= minimum ? value : minimum; // NaN takes the minimum
}

qint64 transitionFrames(SlideTransition transition, double seconds, qint64 fps)
{
    if (transition == SlideTransition::none)
        return 0;
    // A drawn transition gets two frames or more: 0.05 s at 24 fps is 1.2, rounds to 1 and is
    // raised to 2.
    return std::max<qint64>(roundedFrames(seconds * double(fps)), 2);
}

double resolvedTransitionDuration(SlideTransition transition, double configured)
{
    if (transition == SlideTransition::none)
        return 0;
    // Zero, negative and NaN all fail this test and take the transition's default duration.
    const double seconds = configured > 0 ? configured : defaultDuration(transition);
    return atLeast(seconds, 0.05);
}

const Slide* slideAt(const Project& project, qint64 index)
{
    // The pointer refers into the project's own list, so it must not outlive the project or a
    // change to its slides.
    return index >= 0 && index < project.slides.size() ? &project.slides.at(index) : nullptr;
}

std::optional<VideoPanDirection>
panDirectionAfter(qsizetype i, const QList<VideoTimelineFrameDescriptor>& frames,
                  const Project& project)
{
    // A pan joins two neighbouring panels of one slide. A slide's last panel has no such neighbour
    // and gets a transition or the outro instead.
    if (i + 1 >= frames.size() || frames.at(i).slideId != frames.at(i + 1).slideId)
        return std::nullopt;
    const Slide* slide = slideAt(project, frames.at(i).slideIndex);
    if (!slide || frames.at(i).panelCount < 2 ||
        !VideoTimeline::isPanEligible(frames.at(i).panelCount, *slide))
        return std::nullopt;
    return slide->timing.panDirection.value_or(project.video.panDirection);
}

} // namespace

QList<SlideTransition> allVideoTimelineTransitions()
{
    QList<SlideTransition> drawn = allSlideTransitions();
    drawn.removeOne(SlideTransition::push);
    return drawn;
}

SlideTransition videoTimelineTransition(SlideTransition transition)
{
    return transition == SlideTransition::push ? SlideTransition::pushLeft : transition;
}

bool isFadeFamily(SlideTransition transition)
{
    using T = SlideTransition;
    // A transition missing from this list, none included, counts as not fading.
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
    // Transitions add frames beside the stills instead of overlapping them: two 90-frame stills
    // with 15-frame intro, middle and outro give 225.
    qint64 total = introTransitionFrameCount + outroTransitionFrameCount;
    for (const VideoTimelineSegment& segment : segments)
        total += segment.stillFrameCount + segment.transitionFrameCount;
    return total;
}

double VideoTimeline::duration() const
{
    // build() clamps the rate to at least 1, but the field can be set directly, so a rate below 1
    // must not reach the division.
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
    // A collage pans only if its preset, resolved for the slide's span, has the ribbon layout.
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
        // The global index is the list's size before the append, so it runs on across slides:
        // slides of 2 and 3 panels get 0 to 4, with panel indexes 0, 1, 0, 1, 2.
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
            // The pan's time is shared by the steps between panels, and eligibility ensures at
            // least one step. A 3 s pan over four panels gives 1 s to each of the first three; the
            // fourth holds for 0.25 to 0.5 s. The minimum can lengthen a short pan: 0.5 s over
            // five panels becomes four steps of 0.25 s.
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
        // At 1 fps a 0.25 s still rounds to 0 frames, so the count is raised to 1.
        segment.stillFrameCount = std::max<qint64>(roundedFrames(still * double(fps)), 1);
        segment.panToNext = panDirectionAfter(i, frames, project);

        // A pan takes the place of a transition, whose fields then keep their defaults of none and
        // 0. The last panel is left to the outro.
        if (i + 1 < frames.size() && !segment.panToNext) {
            const bool perSlide = video.usesSlideTransitions && slide;
            const SlideTransition chosen =
                perSlide ? slide->timing.exitTransition.value_or(
                               slide->timing.transition.value_or(video.exitTransition))
                         : video.exitTransition;
            // The duration falls back separately from the transition, so a slide can choose its
            // own transition and still take the project's duration.
            const double configured =
                perSlide
                    ? slide->timing.exitTransitionDuration.value_or(
                          slide->timing.transitionDuration.value_or(video.exitTransitionDuration))
                    : video.exitTransitionDuration;
            // Push is replaced before the duration is resolved, so a default duration is looked up
            // for the transition that is drawn.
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
    // The intro reads the first slide's entry transition and, unlike an exit, doesn't fall back to
    // the slide's general transition.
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
    // The outro follows the same fallback order as the exits between panels. The last segment
    // carries no transition of its own, so this one isn't counted twice.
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
