#include "rendering/ShapeOverlaySymbolRenderer.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "rendering/ColorParsing.h"
#include "rendering/ShapeOverlayPathFactory.h"
#include "rendering/SystemColors.h"

namespace {

// Symbol images are small; anything beyond this is a broken size, not a shape.
constexpr double kMaximumSide = 16384;

// The heart fills (outset, outset, size); the image has room for `outset` on every side.
std::optional<QImage> heartImage(QSizeF size, const QColor& color, double growBy)
{
    if (!(size.width() > 0) || !(size.height() > 0) || size.width() > kMaximumSide ||
        size.height() > kMaximumSide)
        return std::nullopt;
    const int outset = int(growBy);
    QImage image(std::max(int(std::ceil(size.width())), 1) + 2 * outset,
                 std::max(int(std::ceil(size.height())), 1) + 2 * outset,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    QPainterPath heart = ShapeOverlayPathFactory::heartPath(
        QRectF(QPointF(outset, outset), size), ShapeOverlayPathCoordinateSpace::topDown);
    if (growBy > 0) {
        // Growing an outline by a disc is stroking it twice as wide with round joins.
        QPainterPathStroker stroker;
        stroker.setWidth(growBy * 2);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        heart = heart.united(stroker.createStroke(heart));
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(heart, color);
    painter.end();
    return image;
}

} // namespace

namespace ShapeOverlaySymbolRenderer {

int strokeImageOutset(double strokeWidth)
{
    if (!(strokeWidth > 0))
        return 0;
    return int(std::max(std::ceil(std::min(strokeWidth, 1024.0)), 1.0));
}

bool canRender(ShapeOverlayKind kind)
{
    return kind == ShapeOverlayKind::heart;
}

std::optional<QImage> renderedMaskImage(ShapeOverlayKind kind, QSizeF size)
{
    if (!canRender(kind))
        return std::nullopt;
    return heartImage(size, Qt::white, 0);
}

std::optional<QImage> renderedColorImage(ShapeOverlayKind kind, const QString& colorHex,
                                         QSizeF size)
{
    if (!canRender(kind))
        return std::nullopt;
    return heartImage(size, ColorParsing::fromHex(colorHex).value_or(SystemColors::label()), 0);
}

std::optional<QImage> renderedStrokeImage(ShapeOverlayKind kind, const QString& colorHex,
                                          double strokeWidth, QSizeF size)
{
    if (!canRender(kind) || !(strokeWidth > 0))
        return std::nullopt;
    return heartImage(size, ColorParsing::fromHex(colorHex).value_or(QColor(Qt::black)),
                      strokeImageOutset(strokeWidth));
}

} // namespace ShapeOverlaySymbolRenderer
