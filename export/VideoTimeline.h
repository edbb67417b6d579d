#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"
#include "rendering/RenderOptions.h"

// The transitions the exporter draws; the model's plain push draws as pushLeft, none as cut.
enum class VideoTimelineTransition {
    cut,
    fade,
    fadeWhite,
    fadeFast,
    fadeSlow,
    blurFadeStandard,
    blurFade,
    fadeBlack,
    wipeLeft,
    wipeRight,
    wipeUp,
    wipeDown,
    dissolve,
    pushLeft,
    pushRight,
    slideLeft,
    slideRight,
    slideUp,
    slideDown,
    coverLeft,
    coverRight,
    coverUp,
    coverDown,
    revealLeft,
    revealRight,
    revealUp,
    revealDown,
    circleOpen,
    circleClose,
    circleCrop,
    rectCrop,
    verticalOpen,
    verticalClose,
    horizontalOpen,
    horizontalClose,
    pixelize,
    fadeGrays,
    zoomIn,
    squeezeHorizontal,
    squeezeVertical,
    smoothLeft,
    smoothRight,
    smoothUp,
    smoothDown,
    wipeTopLeft,
    wipeTopRight,
    wipeBottomLeft,
    wipeBottomRight,
    diagonalTopLeft,
    diagonalTopRight,
    diagonalBottomLeft,
    diagonalBottomRight,
};
QString rawValue(VideoTimelineTransition transition);
std::optional<VideoTimelineTransition> videoTimelineTransitionFromRawValue(QStringView raw);
QList<VideoTimelineTransition> allVideoTimelineTransitions();
double defaultDuration(VideoTimelineTransition transition); // seconds
VideoTimelineTransition videoTimelineTransition(SlideTransition transition);
// fade, fadeWhite, fadeFast, fadeSlow, blurFadeStandard, blurFade, fadeBlack, dissolve, fadeGrays
bool isFadeFamily(VideoTimelineTransition transition);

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
    VideoTimelineTransition transitionToNext = VideoTimelineTransition::cut;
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
    VideoTimelineTransition introTransition = VideoTimelineTransition::cut;
    double introTransitionDuration = 0;
    qint64 introTransitionFrameCount = 0;
    VideoTimelineTransition outroTransition = VideoTimelineTransition::cut;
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
