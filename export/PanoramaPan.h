#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <optional>

#include "export/KenBurns.h"
#include "export/VideoExportTypes.h"
#include "export/VideoFrameProvider.h"
#include "export/VideoTimeline.h"
#include "model/Expected.h"
#include "model/Project.h"

// What enters during the transition out of a pan.
struct PanoramaTransitionTarget
{
    enum class Kind { image, frame, panoramaStart, none };
    Kind kind = Kind::none;
    QImage image;        // image
    qsizetype index = 0; // frame, panoramaStart

    static PanoramaTransitionTarget ofImage(QImage image) { return {Kind::image, image, 0}; }
    static PanoramaTransitionTarget ofFrame(qsizetype i) { return {Kind::frame, {}, i}; }
    static PanoramaTransitionTarget ofPanoramaStart(qsizetype i)
    {
        return {Kind::panoramaStart, {}, i};
    }
};

struct PanoramaIncomingTransition
{
    SlideTransition transition = SlideTransition::none;
    qint64 frameCount = 0;
    bool operator==(const PanoramaIncomingTransition&) const = default;
};

// Frames of a pan start already shown during the transition out of the pan before it.
using ConsumedPanFrameCounts = QHash<qsizetype, qint64>;

// The camera travelling across a multi-panel slide's strip, and the images either side of a
// transition (a pan window, or a panel with its Ken Burns motion). Frame index i indexes
// segments and frame descriptors alike.
namespace PanoramaPan {

using Frames = QList<VideoTimelineFrameDescriptor>;

bool isPanoramaStart(qsizetype i, const VideoTimeline& timeline, const Frames& frames);
bool isPanoramaEnd(qsizetype i, const VideoTimeline& timeline, const Frames& frames);
std::optional<qsizetype> panoramaPanEndIndex(qsizetype start, const VideoTimeline& timeline,
                                             const Frames& frames);
PanoramaIncomingTransition
incomingPanoramaTransition(qsizetype start, const VideoTimeline& timeline, const Frames& frames);
qint64 incomingPanoramaTransitionBudget(qsizetype start, const VideoTimeline& timeline,
                                        const Frames& frames);
qint64 outgoingPanoramaTransitionBudget(qsizetype end, const VideoTimeline& timeline,
                                        const Frames& frames);
// The window's progress during the transition out of a pan; a push against the pan nearly
// stops it (one tenth of its speed).
double outgoingPanProgress(qint64 panSequenceIndex, qint64 transitionFrameIndex,
                           qint64 totalPanFrameCount, SlideTransition transition,
                           VideoPanDirection direction);

// "#RRGGBB" with any "#", blanks and line breaks trimmed from both ends; opaque black otherwise.
QColor borderColor(const QString& hex);

// The window into the strip inside the slide's border (the border colour around it) over the
// painter's W x H frame; the frame is expected to be black already.
void drawStripWindow(QPainter& painter, const QImage& strip, const Slide& slide,
                     const Project& project, VideoPanDirection direction, double progress,
                     qint64 width, qint64 height);
Expected<QImage, VideoExportError> makeStripFrameImage(const QImage& strip, const Slide& slide,
                                                       const Project& project,
                                                       VideoPanDirection direction, double progress,
                                                       qint64 width, qint64 height);

struct BoundaryContext
{
    const Frames& frames;
    const VideoTimeline& timeline;
    const Project& project;
    VideoFrameProvider& provider;
    qint64 width = 0;
    qint64 height = 0;
};

// What a frame on one side of a transition is drawn from: fetched from the provider on the
// export's thread, drawn on any thread (the project and the descriptor must outlive it).
struct BoundaryFrame
{
    enum class Kind { ready, kenBurns, stripWindow };
    Kind kind = Kind::ready;
    QImage source; // the frame itself, the panel, or the pan strip
    double progress = 0;
    const VideoTimelineFrameDescriptor* frame = nullptr; // kenBurns
    const Slide* slide = nullptr;                        // stripWindow
    VideoPanDirection direction = VideoPanDirection::leftToRight;
    qint64 width = 0;
    qint64 height = 0;

    // The window into a pan's strip at the progress, over a W x H frame.
    static BoundaryFrame stripWindow(QImage strip, const Slide& slide, VideoPanDirection direction,
                                     double progress, qint64 width, qint64 height);

    // The frame: the source itself when ready, else drawn into `scratch` (made at the frame
    // size, opaque black beneath, when it is not); null without memory.
    const QImage& draw(const Project& project, QImage& scratch) const;
    // Where the source lies in a frame of that size when the frame is nothing but the source
    // scaled (ready, a Ken Burns frame, or a strip window without a border).
    std::optional<QRectF> sourceTarget(const Project& project, QSize size) const;
};

// Frame i on one side of a transition: the pan window of its slide at the progress, or its
// panel with the Ken Burns motion (damped by the transition context when one is given).
Expected<BoundaryFrame, VideoExportError>
boundaryFrame(qsizetype i, double progress, const BoundaryContext& context, double mediaTime,
              const std::optional<KenBurnsTransitionContext>& kenBurnsContext);
// The same, drawn at once into an image of its own.
Expected<QImage, VideoExportError>
boundaryImage(qsizetype i, double progress, const BoundaryContext& context, double mediaTime,
              const std::optional<KenBurnsTransitionContext>& kenBurnsContext);

// What enters while a pan's outgoing transition runs, to be drawn with the transition frame on
// its drawing thread; none for Kind::none.
Expected<std::optional<BoundaryFrame>, VideoExportError>
outgoingTransitionFrame(const PanoramaTransitionTarget& target, SlideTransition transition,
                        qint64 transitionFrameIndex, qint64 transitionFrameCount,
                        const BoundaryContext& context, double mediaTime,
                        const ConsumedPanFrameCounts& consumed);

} // namespace PanoramaPan
