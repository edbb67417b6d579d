#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <optional>

#include "export/VideoTimeline.h"
#include "model/Project.h"

// Which side of a transition a Ken Burns image is, so its motion can be damped.
struct KenBurnsTransitionContext
{
    SlideTransition transition = SlideTransition::none;
    bool isOutgoing = false;
    qint64 frameIndex = 0;
    qint64 frameCount = 0;

    bool operator==(const KenBurnsTransitionContext&) const = default;
};

// The slow camera move over single-panel slides in the MP4: when it applies, which motion,
// how far along each output frame is, and the damping while a transition is drawn. Frame
// index i indexes segments and frame descriptors alike.
namespace KenBurns {

using Frames = QList<VideoTimelineFrameDescriptor>;

quint64 motionHash(const QString& seed);
KenBurnsMotion resolvedMotion(KenBurnsMotion motion, const QString& seed); // never auto_
bool shouldApply(const VideoTimelineFrameDescriptor& frame, const Project& project);
// The settings a frame is drawn with, or none when it is drawn without motion.
std::optional<KenBurnsSettings> drawingSettings(const VideoTimelineFrameDescriptor& frame,
                                                const Project& project);

qint64 incomingFrameCount(qsizetype i, const VideoTimeline& timeline, const Frames& frames);
qint64 outgoingFrameCount(qsizetype i, const VideoTimeline& timeline, const Frames& frames);
qint64 totalVisibleFrameCount(qsizetype i, const VideoTimeline& timeline, const Frames& frames);
std::optional<SlideTransition> incomingTransition(qsizetype i, const VideoTimeline& timeline,
                                                  const Frames& frames);

double stillProgress(qsizetype i, qint64 stillFrameIndex, const VideoTimeline& timeline,
                     const Frames& frames);
double incomingTransitionProgress(qsizetype i, qint64 transitionFrameIndex,
                                  const VideoTimeline& timeline, const Frames& frames);
double outgoingTransitionProgress(qsizetype i, qint64 transitionFrameIndex,
                                  const VideoTimeline& timeline, const Frames& frames);
double outgoingTransitionStartProgress(qsizetype i, const VideoTimeline& timeline,
                                       const Frames& frames);
double transitionPhaseProgress(qint64 frameIndex, qint64 frameCount);
double adjustedTransitionProgress(qsizetype i, double rawProgress,
                                  const KenBurnsTransitionContext& context,
                                  const VideoTimeline& timeline, const Frames& frames);
// The damping weight of a transition, none where the motion runs on unchanged.
std::optional<double> transitionWeight(SlideTransition transition);

// Where the panel lies at a progress of its motion in a frame of that size (y down): it always
// covers the frame.
QRectF panelTarget(const QSize& size, const VideoTimelineFrameDescriptor& frame,
                   const Project& project, double progress);
// Draws the panel there into a frame of the painter's size.
void drawFrame(QPainter& painter, const QSize& size, const QImage& panel,
               const VideoTimelineFrameDescriptor& frame, const Project& project, double progress);

} // namespace KenBurns
