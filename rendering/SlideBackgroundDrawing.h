#pragma once

#include <QPainter>
#include <QSizeF>

#include "model/SlideBackground.h"

struct Slide;

// What lies under a slide's picture and copy: the background and the three layout backdrops.
// The painter's user space is the slide's content area in points, origin top left, y down.
namespace SlideBackgroundDrawing {

// Solid colour (the window background colour when it does not parse), gradient, the control
// background colour for an asset background (the picture itself is drawn elsewhere), or
// nothing for transparent.
void drawBackground(QPainter& painter, const SlideBackground& background, QSizeF size);
void drawBackgroundGradient(QPainter& painter, SlideBackgroundGradientPreset preset, QSizeF size);

// The backdrops read the slide's overlay clamped to 0...1.
void drawCoverBackdrop(QPainter& painter, const Slide& slide, QSizeF size);
void drawEditorialBackdrop(QPainter& painter, const Slide& slide, QSizeF size);
void drawCaptionBackdrop(QPainter& painter, const Slide& slide, QSizeF size);

// The backdrop of the slide's layout (cover, title or credits); the other layouts have none.
void drawLayoutBackdrop(QPainter& painter, const Slide& slide, QSizeF size);

// The light frame a slide without a picture shows where the picture would be.
void drawPlaceholder(QPainter& painter, QSizeF size);

} // namespace SlideBackgroundDrawing
