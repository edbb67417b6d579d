#include "rendering/ShapeOverlayPathFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A point given as fractions of the width from the left and of the height from the top.
QPointF fromTop(const QRectF& r, double fx, double fy, ShapeOverlayPathCoordinateSpace space)
{
    const double y = space == ShapeOverlayPathCoordinateSpace::topDown
                         ? r.top() + fy * r.height()
                         : r.bottom() - fy * r.height();
    return QPointF(r.left() + fx * r.width(), y);
}

} // namespace

namespace ShapeOverlayPathFactory {

double roundedRectangleRadius(const QRectF& rect, double cornerRadius)
{
    const double shorter = std::min(rect.width(), rect.height());
    if (!(shorter > 0) || std::isnan(cornerRadius))
        return 0;
    return std::clamp(shorter * cornerRadius, 0.0, shorter / 2);
}

QPainterPath path(ShapeOverlayKind kind, const QRectF& rect, double cornerRadius,
                  ShapeOverlayPathCoordinateSpace space)
{
    QPainterPath result;
    switch (kind) {
    case ShapeOverlayKind::rectangle:
        result.addRect(rect);
        break;
    case ShapeOverlayKind::roundedRectangle: {
        const double radius = roundedRectangleRadius(rect, cornerRadius);
        if (radius > 0)
            result.addRoundedRect(rect, radius, radius);
        else
            result.addRect(rect);
        break;
    }
    case ShapeOverlayKind::circle: {
        const double side = std::min(rect.width(), rect.height());
        result.addEllipse(
            QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
        break;
    }
    case ShapeOverlayKind::ellipse:
        result.addEllipse(rect);
        break;
    case ShapeOverlayKind::triangle:
        return trianglePath(rect, space);
    case ShapeOverlayKind::star:
        return starPath(rect, space);
    case ShapeOverlayKind::heart:
        return heartPath(rect, space);
    }
    return result;
}

QPainterPath trianglePath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space)
{
    QPainterPath result;
    result.moveTo(fromTop(rect, 0.5, 0, space));
    result.lineTo(fromTop(rect, 1, 1, space));
    result.lineTo(fromTop(rect, 0, 1, space));
    result.closeSubpath();
    return result;
}

QPainterPath starPath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space)
{
    const QPointF centre = rect.center();
    const double outer = std::min(rect.width(), rect.height()) / 2;
    const double inner = outer * 0.44;
    // Measured from the x axis towards +y: -π/2 points up where y grows downwards.
    const double start = space == ShapeOverlayPathCoordinateSpace::topDown ? -std::numbers::pi / 2
                                                                           : std::numbers::pi / 2;
    QPainterPath result;
    for (int i = 0; i < 10; ++i) {
        const double angle = start + i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF vertex(centre.x() + std::cos(angle) * radius,
                             centre.y() + std::sin(angle) * radius);
        if (i == 0)
            result.moveTo(vertex);
        else
            result.lineTo(vertex);
    }
    result.closeSubpath();
    return result;
}

QPainterPath heartPath(const QRectF& rect, ShapeOverlayPathCoordinateSpace space)
{
    const auto p = [&](double fx, double fy) { return fromTop(rect, fx, fy, space); };
    QPainterPath result;
    result.moveTo(p(0.50, 0.17));
    result.cubicTo(p(0.43, 0.05), p(0.35, 0.00), p(0.25, 0.00));
    result.cubicTo(p(0.10, 0.00), p(-0.01, 0.14), p(0.00, 0.33));
    result.cubicTo(p(0.01, 0.54), p(0.16, 0.70), p(0.32, 0.84));
    result.cubicTo(p(0.40, 0.91), p(0.47, 0.96), p(0.50, 0.98));
    result.cubicTo(p(0.53, 0.96), p(0.60, 0.91), p(0.68, 0.84));
    result.cubicTo(p(0.84, 0.70), p(0.99, 0.54), p(1.00, 0.33));
    result.cubicTo(p(1.01, 0.14), p(0.90, 0.00), p(0.75, 0.00));
    result.cubicTo(p(0.65, 0.00), p(0.57, 0.05), p(0.50, 0.17));
    result.closeSubpath();
    return result;
}

} // namespace ShapeOverlayPathFactory
