#pragma once

#include <QColor>
#include <QList>
#include <QPen>

// The accent every canvas affordance is drawn in: the application palette's highlight.
QColor canvasAccentColor();

// A pen with butt caps and miter joins (limit 10); a dash pattern is given in points, as the
// affordances specify it, and turned into the pen widths QPen counts in.
QPen canvasPen(const QColor& color, double width, const QList<double>& dashInPoints = {});

QColor withOpacity(QColor color, double opacity);
