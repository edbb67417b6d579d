#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QtGlobal>

// Pictures resampled onto the device's pixel grid, kept for the next draw of the same picture
// at the same place: a slide drawn again (a preview after an edit of its text, each frame of a
// video with moving stickers) copies its photo instead of resampling it. A draw is kept only
// the second time it is seen, so a picture drawn once (an export) costs nothing extra.
namespace ScaledImageLayers {

// The cache's bound in pixels (four bytes each).
inline constexpr qint64 kMaximumPixels = 12'000'000;

// What painter.drawImage(target, image) draws, through a kept layer where the painter allows
// it: a plain scale and offset, full opacity, source-over onto an image. Pixels the picture
// covers wholly come out the same; its own antialiased edges may differ by one level.
void drawImage(QPainter& painter, const QRectF& target, const QImage& image);

// Drops every kept layer, for tests.
void clear();

} // namespace ScaledImageLayers
