#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSizeF>

#include "model/Expected.h"
#include "rendering/RenderingError.h"

// The renderer's bitmaps: premultiplied ARGB at 72 dpi, so that one point is one pixel at
// scale 1, cleared to transparent.
namespace RenderBitmap {

// size × scale rounded half away from zero on each axis; below 1 pixel, or beyond what an
// image can hold, is an invalid canvas size.
Expected<QSize, RenderingError> pixelSize(QSizeF size, double scale);

// A null image when the memory cannot be had.
QImage make(QSize pixels);

// A painter's user space in points: scaled by scale, smooth and antialiased.
void prepare(QPainter& painter, double scale);

// The image in the renderer's format and resolution, shared when it already is.
QImage normalized(const QImage& image);

} // namespace RenderBitmap
