#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// A soft drop shadow cast by a filled path: its coverage in `color`, blurred and moved by
// `offset`. Offset and blur are in points of the painter's user space before any rotation, so
// a shadow falls the same way however the shape is turned; a positive y offset points down.
// The blur is the Gaussian's sigma, as for shape shadows.
namespace PathShadow {

void draw(QPainter& painter, const QPainterPath& path, const QColor& color, double blur,
          QPointF offset);

} // namespace PathShadow
