#include "rendering/SlideRendererServices.h"

#include <algorithm>
#include <cmath>

#include "rendering/ColorParsing.h"
#include "rendering/SystemColors.h"

namespace SlideRendererServices {

// pending: border background, rounded path and border restoration of the drawing code.
void drawBorderBackground(QPainter& painter, const BorderSettings& border, QSizeF size)
{
    if (!(border.width > 0))
        return;
    painter.fillRect(QRectF(QPointF(0, 0), size),
                     ColorParsing::fromHex(border.colorHex).value_or(SystemColors::separator()));
}

QPainterPath roundedRectPath(QRectF rect, double radius, BorderSides corners)
{
    const double r = std::min(std::max(radius, 0.0), std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    if (!(r > 0)) {
        path.addRect(rect);
        return path;
    }
    const double tl = corners.minX ? r : 0;
    const double bl = corners.minX ? r : 0;
    const double tr = corners.maxX ? r : 0;
    const double br = corners.maxX ? r : 0;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    if (tr > 0)
        path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + tr));
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.quadTo(rect.bottomRight(), QPointF(rect.right() - br, rect.bottom()));
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - bl));
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.quadTo(rect.topLeft(), QPointF(rect.left() + tl, rect.top()));
    path.closeSubpath();
    return path;
}

QImage restoringExternalBorder(const BorderSettings& border, const QImage& image, double scale,
                               std::optional<QRectF> contentRect, BorderSides corners,
                               BorderSides edges)
{
    if (!(border.width > 0) || image.width() < 1 || image.height() < 1)
        return image;
    const int shorter = std::min(image.width(), image.height());
    const double thickness =
        shorter < 4 ? 1
                    : std::min<double>(shorter / 2 - 1,
                                       std::max<double>(std::round(border.width * scale), 1));
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    if (!painter.isActive())
        return image;
    painter.scale(scale, scale);
    const QRectF whole(0, 0, image.width() / scale, image.height() / scale);
    QRectF content;
    if (contentRect) {
        content = *contentRect;
    } else {
        const double inset =
            std::min(std::max(std::min(whole.width(), whole.height()) / 2 - 1, 0.0), border.width);
        content = whole.adjusted(inset, inset, -inset, -inset);
    }
    const double radius = std::min(std::max(std::min(content.width(), content.height()) / 2, 0.0),
                                   std::max(border.cornerRadius, 0.0));
    const QColor color = ColorParsing::fromHex(border.colorHex).value_or(SystemColors::separator());
    if (radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(whole);
        ring.addPath(roundedRectPath(content, radius, corners));
        painter.fillPath(ring, color);
    } else {
        const double t = thickness / scale;
        if (edges.minX)
            painter.fillRect(QRectF(0, 0, t, whole.height()), color);
        if (edges.maxX)
            painter.fillRect(QRectF(whole.width() - t, 0, t, whole.height()), color);
        if (edges.top)
            painter.fillRect(QRectF(0, 0, whole.width(), t), color);
        if (edges.bottom)
            painter.fillRect(QRectF(0, whole.height() - t, whole.width(), t), color);
    }
    return result;
}

// pending: project sharpening of the filter library.
QImage applyingProjectSharpening(double, const QImage& image)
{
    return image;
}

// pending: image look application of the filter library.
QImage applyingLook(const ImageLook&, const QImage& image, const QString&, bool)
{
    return image;
}

// pending: the creative effect pipeline.
QImage applyingCreativeEffect(const std::optional<CreativeEffect>&, const QImage& image,
                              const QString&, double)
{
    return image;
}

// pending: analog film grain of the filter library.
QImage applyingPanelGrain(const ImageLook&, const QImage& image, const QString&)
{
    return image;
}

} // namespace SlideRendererServices
