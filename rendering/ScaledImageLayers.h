#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QtGlobal>

// Pictures resampled onto the device's pixel grid, kept for the next draw of the same picture
// at the same place: a slide drawn again (a preview after an edit of its text, each frame of a
// video with moving stickers) copies its photo instead of resampling it. Every such draw is
// resampled into a layer, kept or not, so its pixels never depend on what was drawn before; a
// layer is kept only the second time its draw is seen, so a picture drawn once (an export)
// holds no memory after it.
namespace ScaledImageLayers {

// The cache's bound in pixels (four bytes each).
inline constexpr qint64 kMaximumPixels = 12'000'000;

// What painter.drawImage(target, image) draws, through a layer where the painter allows it: a
// plain scale and offset, full opacity, source-over onto an image. Against the painter's own
// draw, the picture's antialiased edges may differ by one level, and the last pixels of a span
// a clip cuts short by a few.
void drawImage(QPainter& painter, const QRectF& target, const QImage& image);

// Drops every kept layer, for tests.
void clear();

} // namespace ScaledImageLayers
