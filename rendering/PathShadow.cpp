/*
 * Paints a path's blurred silhouette in device pixels: the path is mapped through the painter's
 * transform, filled into a temporary mask, blurred there and drawn back at the shadow's offset.
 */
#include "rendering/PathShadow.h"

#include <cmath>

#include "rendering/AlphaImageBlur.h"

namespace PathShadow {

void draw(QPainter& painter, const QPainterPath& path, const QColor& color, double blur,
          QPointF offset)
{
    if (path.isEmpty() || color.alpha() == 0)
        return;
    const QTransform world = painter.worldTransform();
    // Points to pixels without rotation: the length of a unit x vector.
    const double scale = std::hypot(world.m11(), world.m12());
    const double sigma = std::max(blur, 0.0) * scale;
    const QPainterPath devicePath = world.map(path);
    // Leaves room for the blur to fade out: a blur of 4 at scale 2 gives a sigma of 8 and a margin
    // of 26 pixels.
    const int margin = int(std::ceil(sigma * 3)) + 2;
    const QPointF shift(offset.x() * scale, offset.y() * scale);
    // The mask lies where the path is, before the offset, so the device's rectangle is moved back
    // by the shift. It is widened by the margin because a shape just outside the edge still blurs
    // into view.
    QRect visible =
        devicePath.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // Only what can land on the device is worth blurring.
    if (const QPaintDevice* device = painter.device())
        visible &= QRect(0, 0, device->width(), device->height())
                       .translated(-shift.toPoint())
                       .adjusted(-margin, -margin, margin, margin);
    if (visible.isEmpty())
        return;

    QImage mask(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.translate(-visible.topLeft());
        maskPainter.fillPath(devicePath, color);
    }
    if (sigma > 0)
        mask = AlphaImageBlur::gaussianBlurred(std::move(mask), sigma);
    painter.save();
    // The mask is already in device pixels, so the painter's transform would otherwise apply
    // twice.
    painter.resetTransform();
    painter.drawImage(QPointF(visible.topLeft()) + shift, mask);
    painter.restore();
}

} // namespace PathShadow
