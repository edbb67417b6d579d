#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

#include <optional>

#include "export/TransitionMasks.h"
#include "export/VideoExportTypes.h"
#include "export/VideoTimeline.h"
#include "model/Expected.h"

enum class BoundaryTransitionDirection { entry, exit };

// One frame of each of the video transitions between the leaving (current) and the entering
// (next) image over the whole frame, progress 0...1 (clamped). Geometry follows the frame's
// y-up convention (TransitionMasks.h): a positive vertical offset moves an image toward the top.
namespace TransitionDrawing {

void drawTransition(QPainter& painter, const QImage& current, const QImage& next,
                    SlideTransition transition, double progress, const QRectF& rect);

// A transition frame that only mixes its images: one at an opacity over the other, or over a
// solid colour. The fades and the dissolve are drawn as one.
struct TransitionMix
{
    bool topIsNext = true;
    double opacity = 1;
    std::optional<QColor> colour; // beneath, instead of the other image

    bool operator==(const TransitionMix&) const = default;
};
std::optional<TransitionMix> mixOf(SlideTransition transition, double progress);

// A transition frame that only moves and scales its images over black: each is drawn whole into
// a rectangle of frame pixels, `under` first. An image moved at its own size lies on whole pixels,
// where the raster engine would round it. The pushes, covers, reveals, the zoom and the squeezes
// are drawn as one.
struct TransitionPlacement
{
    struct Image
    {
        bool isNext = false;
        QRectF rect; // frame pixels
        double opacity = 1;

        // The pixels drawing the image into `rect` fills, its edges rounded as the raster
        // engine rounds them.
        QRect pixels() const;
        bool operator==(const Image&) const = default;
    };
    Image under;
    Image top;

    bool operator==(const TransitionPlacement&) const = default;
};
std::optional<TransitionPlacement> placementOf(SlideTransition transition, double progress,
                                               const QRectF& rect);
// A frame-sized image drawn into `up` (frame up space) at its own size: the raster engine puts
// it on whole pixels.
TransitionPlacement::Image movedImage(bool isNext, const QRectF& frame, const QRectF& up);

// The transitions that show one image through masks over the other (frame up space, as
// TransitionMasks draws them): the wipes, circles, crops, openings, corner wipes, diagonals and
// the slides, whose incoming image moves in with its leading edge feathered.
std::optional<TransitionMasks::MaskedImages> maskedOf(SlideTransition transition, double progress,
                                                      const QRectF& rect);

// The intro from black (entry) or the outro to black (exit). Cut draws nothing and appends no
// frame; fade and dissolve fade the image over the black frame; the rest run from or to black.
void drawBoundaryTransition(QPainter& painter, const QImage& image, const QImage& black,
                            SlideTransition transition, double progress,
                            BoundaryTransitionDirection direction, const QRectF& rect);

// The opacity of the image over black where drawBoundaryTransition only fades it; none for the
// transitions that run from or to black, and for cut.
std::optional<double> boundaryOpacity(SlideTransition transition, double progress,
                                      BoundaryTransitionDirection direction);

// Whether drawBoundaryTransition reads `black`: fade and dissolve fade over the frame's own black.
bool boundaryTransitionDrawsBlack(SlideTransition transition);

// Opaque black at that size; cannotCreatePixelBuffer below 1 pixel or without memory.
Expected<QImage, VideoExportError> makeBlackImage(qint64 width, qint64 height);

} // namespace TransitionDrawing
