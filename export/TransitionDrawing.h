#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "export/VideoExportTypes.h"
#include "export/VideoTimeline.h"
#include "model/Expected.h"

enum class BoundaryTransitionDirection { entry, exit };

// One frame of each of the video transitions between the leaving (current) and the entering
// (next) image over the whole frame, progress 0...1 (clamped). Geometry follows the frame's
// y-up convention (TransitionMasks.h): a positive vertical offset moves an image toward the top.
namespace TransitionDrawing {

void drawTransition(QPainter& painter, const QImage& current, const QImage& next,
                    VideoTimelineTransition transition, double progress, const QRectF& rect);

// The intro from black (entry) or the outro to black (exit). Cut draws nothing and appends no
// frame; fade and dissolve fade the image over the black frame; the rest run from or to black.
void drawBoundaryTransition(QPainter& painter, const QImage& image, const QImage& black,
                            VideoTimelineTransition transition, double progress,
                            BoundaryTransitionDirection direction, const QRectF& rect);

// Whether drawBoundaryTransition reads `black`: fade and dissolve fade over the frame's own black.
bool boundaryTransitionDrawsBlack(VideoTimelineTransition transition);

// Opaque black at that size; cannotCreatePixelBuffer below 1 pixel or without memory.
Expected<QImage, VideoExportError> makeBlackImage(qint64 width, qint64 height);

} // namespace TransitionDrawing
