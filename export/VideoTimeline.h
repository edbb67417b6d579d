#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"
#include "rendering/RenderOptions.h"

// The exporter draws the model's transitions, the plain push as pushLeft and none as a cut.
SlideTransition videoTimelineTransition(SlideTransition transition);
// Every transition the exporter draws: all of the model's but the plain push.
QList<SlideTransition> allVideoTimelineTransitions();
// fade, fadeWhite, fadeFast, fadeSlow, blurFadeStandard, blurFade, fadeBlack, dissolve, fadeGrays
bool isFadeFamily(SlideTransition transition);

struct VideoTimelineFrameDescriptor
{
    qint64 globalIndex = 0;
    QString slideId;
    qint64 slideIndex = 0;
    qint64 panelIndex = 0;
    qint64 panelCount = 1;

    // The frame's place in the carousel; the image is dropped.
    static VideoTimelineFrameDescriptor from(const RenderedCarouselFrame& frame);

    bool operator==(const VideoTimelineFrameDescriptor&) const = default;
};

struct VideoTimelineSegment
{
    qint64 globalIndex = 0;
    QString slideId;
    qint64 slideIndex = 0;
    qint64 panelIndex = 0;
    double duration = 0;        // still seconds, transitions not included
    qint64 stillFrameCount = 1; // at least 1
    SlideTransition transitionToNext = SlideTransition::none;
    double transitionDuration = 0;
    qint64 transitionFrameCount = 0; // 0 for cut, else at least 2
    std::optional<VideoPanDirection> panToNext;

    bool operator==(const VideoTimelineSegment&) const = default;
};

// The frame schedule of a project's MP4: a pure computation, so export and every duration the
// user sees agree.
struct VideoTimeline
{
    qint64 frameRate = 30;
    QList<VideoTimelineSegment> segments;
    SlideTransition introTransition = SlideTransition::none;
    double introTransitionDuration = 0;
    qint64 introTransitionFrameCount = 0;
    SlideTransition outroTransition = SlideTransition::none;
    double outroTransitionDuration = 0;
    qint64 outroTransitionFrameCount = 0;

    qint64 outputFrameCount() const;
    double duration() const;

    static QList<VideoTimelineFrameDescriptor> frameDescriptors(const Project& project);
    static VideoTimeline build(const QList<VideoTimelineFrameDescriptor>& frames,
                               const Project& project, qint64 frameRate);
    static VideoTimeline build(const Project& project, qint64 frameRate);
    static VideoTimeline build(const QList<RenderedCarouselFrame>& frames, const Project& project,
                               qint64 frameRate);
    static qint64 clampedFrameRate(qint64 frameRate);
    // Whether a slide of this many panels pans across its strip.
    static bool isPanEligible(qint64 panelCount, const Slide& slide);

    bool operator==(const VideoTimeline&) const = default;
};
