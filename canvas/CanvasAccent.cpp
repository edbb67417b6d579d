/*
 * Gives canvas affordances their accent colour, pens and opacity; nothing is cached, so a palette
 * change shows on the next call.
 */
#include "canvas/CanvasAccent.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

QColor canvasAccentColor()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QPen canvasPen(const QColor& color, double width, const QList<double>& dashInPoints)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!dashInPoints.isEmpty()) {
        // A 6 point dash under a pen 2 wide becomes 3; the floor keeps a zero width from dividing
        // by zero.
        const double unit = std::max(width, 0.001);
        QList<qreal> pattern;
        for (double length : dashInPoints)
            pattern.append(length / unit);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * color.alphaF()));
    return color;
}
