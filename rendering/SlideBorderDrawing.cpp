#include "rendering/SlideBorderDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rendering/ColorParsing.h"
#include "rendering/SlideBorderGeometry.h"
#include "rendering/SystemColors.h"

namespace {

QColor borderColor(const BorderSettings& border)
{
    return ColorParsing::fromHex(border.colorHex, 1).value_or(SystemColors::separator());
}

QPointF polar(QPointF centre, double radius, double degrees)
{
    // Angles are measured counter-clockwise as seen, so y subtracts in a y-down space.
    const double a = degrees * std::numbers::pi / 180;
    return QPointF(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
}

QPainterPath polygon(const QList<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath star(const QRectF& rect, int points, double innerRatio)
{
    const QPointF c = rect.center();
    const double r = std::min(rect.width(), rect.height()) / 2;
    const double step = 180.0 / points;
    QList<QPointF> corners;
    for (int k = 0; k < points * 2; ++k) {
        const double radius = k % 2 == 0 ? r : r * innerRatio;
        // k × step − 90°, first point at the top.
        const double a = (k * step - 90) * std::numbers::pi / 180;
        corners.append(QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a)));
    }
    return polygon(corners);
}

} // namespace

namespace SlideBorderDrawing {

void drawBorderBackground(QPainter& painter, const BorderSettings& border, QSizeF size)
{
    if (!(border.width > 0))
        return;
    painter.fillRect(QRectF(QPointF(0, 0), size), borderColor(border));
}

QPainterPath roundedRectPath(const QRectF& rect, double radius, BorderRoundedCorners corners)
{
    const double half = std::min(rect.width(), rect.height()) / 2;
    const double r = std::isnan(radius) ? 0 : std::clamp(radius, 0.0, std::max(half, 0.0));
    QPainterPath path;
    if (!(r > 0)) {
        path.addRect(rect);
        return path;
    }
    const double bl = corners.bottomLeft ? r : 0;
    const double br = corners.bottomRight ? r : 0;
    const double tr = corners.topRight ? r : 0;
    const double tl = corners.topLeft ? r : 0;
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    // Along the bottom edge first, then up the right side, as seen in the image.
    path.moveTo(left + bl, bottom);
    path.lineTo(right - br, bottom);
    if (br > 0)
        path.quadTo(right, bottom, right, bottom - br);
    path.lineTo(right, top + tr);
    if (tr > 0)
        path.quadTo(right, top, right - tr, top);
    path.lineTo(left + tl, top);
    if (tl > 0)
        path.quadTo(left, top, left, top + tl);
    path.lineTo(left, bottom - bl);
    if (bl > 0)
        path.quadTo(left, bottom, left + bl, bottom);
    path.closeSubpath();
    return path;
}

int restorationStripThickness(QSize pixelSize, double borderWidth, double scale)
{
    const int shorter = std::min(pixelSize.width(), pixelSize.height());
    if (shorter < 4)
        return 1;
    const double scaled = std::round(borderWidth * scale);
    const int wanted = scaled >= 1 ? int(std::min(scaled, double(shorter))) : 1;
    return std::min(shorter / 2 - 1, wanted);
}

QImage imageByRestoringExternalBorder(const QImage& image, const BorderSettings& border,
                                      double scale, std::optional<QRectF> contentRect,
                                      BorderRoundedCorners corners, BorderRestorationEdges edges)
{
    if (!(border.width > 0) || image.width() < 1 || image.height() < 1 || !(scale > 0))
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return image;

    const QSizeF logical(result.width() / scale, result.height() / scale);
    const QRectF content = contentRect.value_or(SlideBorderGeometry::contentRect(border, logical));
    const double innerRadius =
        std::min(std::max(std::min(content.width(), content.height()) / 2, 0.0),
                 std::max(border.cornerRadius, 0.0));
    const QColor color = borderColor(border);

    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.scale(scale, scale);
    if (innerRadius > 0) {
        QPainterPath ring;
        ring.addRect(QRectF(QPointF(0, 0), logical));
        ring.addPath(roundedRectPath(content, innerRadius, corners));
        ring.setFillRule(Qt::OddEvenFill);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ring, color);
    } else {
        const double t = restorationStripThickness(result.size(), border.width, scale) / scale;
        if (edges.left)
            painter.fillRect(QRectF(0, 0, t, logical.height()), color);
        if (edges.right)
            painter.fillRect(QRectF(logical.width() - t, 0, t, logical.height()), color);
        if (edges.top)
            painter.fillRect(QRectF(0, 0, logical.width(), t), color);
        if (edges.bottom)
            painter.fillRect(QRectF(0, logical.height() - t, logical.width(), t), color);
    }
    painter.end();
    return result;
}

QPainterPath maskPath(const QRectF& rect, std::optional<CollageMaskShape> shape)
{
    const QPointF c = rect.center();
    const double r = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    switch (shape.value_or(CollageMaskShape::rect)) {
    case CollageMaskShape::rect:
        path.addRect(rect);
        return path;
    case CollageMaskShape::circle:
        path.addEllipse(c, r, r);
        return path;
    case CollageMaskShape::ellipse:
        path.addEllipse(rect);
        return path;
    case CollageMaskShape::diamond:
        return polygon({QPointF(c.x(), rect.top()), QPointF(rect.right(), c.y()),
                        QPointF(c.x(), rect.bottom()), QPointF(rect.left(), c.y())});
    case CollageMaskShape::triangle:
        return polygon({QPointF(c.x(), rect.top()), QPointF(rect.right(), rect.bottom()),
                        QPointF(rect.left(), rect.bottom())});
    case CollageMaskShape::hexagon:
        return polygon({polar(c, r, 30), polar(c, r, -30), polar(c, r, -90), polar(c, r, -150),
                        polar(c, r, 150), polar(c, r, 90)});
    case CollageMaskShape::star5:
        return star(rect, 5, 0.42);
    case CollageMaskShape::star6:
        return star(rect, 6, 0.55);
    case CollageMaskShape::heart: {
        const auto p = [&](double fx, double fy) {
            return QPointF(rect.left() + fx * rect.width(), rect.top() + fy * rect.height());
        };
        path.moveTo(p(0.5, 0.25));
        path.cubicTo(p(0.32, 0.0), p(0.0, 0.5), p(0.5, 1.0));
        path.cubicTo(p(1.0, 0.5), p(0.68, 0.0), p(0.5, 0.25));
        path.closeSubpath();
        return path;
    }
    }
    path.addRect(rect);
    return path;
}

QRectF aspectFitRect(QSizeF imageSize, const QRectF& destination)
{
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0) || !(destination.height() > 0))
        return destination;
    const double aspect = imageSize.width() / imageSize.height();
    QSizeF fitted = destination.width() / destination.height() < aspect
                        ? QSizeF(destination.width(), destination.width() / aspect)
                        : QSizeF(aspect * destination.height(), destination.height());
    return QRectF(destination.center().x() - fitted.width() / 2,
                  destination.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
}

} // namespace SlideBorderDrawing
