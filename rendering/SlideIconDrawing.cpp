#include "rendering/SlideIconDrawing.h"

#include <algorithm>
#include <cmath>

#include "rendering/ColorParsing.h"
#include "rendering/DropShadow.h"
#include "rendering/IconOverlayImageRenderer.h"

namespace SlideIconDrawing {

QList<IconOverlay> drawingOrder(const QList<IconOverlay>& icons)
{
    QList<IconOverlay> visible;
    for (const IconOverlay& icon : icons)
        if (icon.isVisible)
            visible.append(icon);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const IconOverlay& a, const IconOverlay& b) {
                         if (a.zIndex != b.zIndex)
                             return a.zIndex < b.zIndex;
                         return a.id < b.id;
                     });
    return visible;
}

void drawIconOverlays(QPainter& painter, const QList<IconOverlay>& icons, QSizeF size)
{
    const double canvasWidth = size.width();
    const double canvasHeight = size.height();
    for (const IconOverlay& icon : drawingOrder(icons)) {
        const double width = std::max(icon.frame.width * canvasWidth, 1.0);
        const double height = std::max(icon.frame.height * canvasHeight, 1.0);
        const std::optional<QImage> image =
            IconOverlayImageRenderer::renderedImage(icon, QSizeF(width, height));
        if (!image)
            continue;
        const QRectF rect(icon.frame.x * canvasWidth, icon.frame.y * canvasHeight, width, height);

        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        if (icon.rotationDegrees != 0 && std::isfinite(icon.rotationDegrees)) {
            // y points down here, so a counter-clockwise turn is a negative angle.
            painter.translate(rect.center());
            painter.rotate(-icon.rotationDegrees);
            painter.translate(-rect.center());
        }
        const double opacity = std::isnan(icon.opacity) ? 0 : std::clamp(icon.opacity, 0.0, 1.0);
        painter.setOpacity(painter.opacity() * opacity);

        const ShapeShadow& shadow = icon.shadow;
        if (shadow.opacity > 0 && shadow.blur > 0) {
            const double shadowAlpha = std::min(shadow.opacity, 1.0);
            const QColor color = ColorParsing::fromHex(shadow.colorHex, shadowAlpha)
                                     .value_or(QColor::fromRgbF(0, 0, 0, float(shadowAlpha)));
            DropShadow::draw(painter, *image, rect, color,
                             QPointF(shadow.offsetX * canvasWidth, shadow.offsetY * canvasHeight),
                             shadow.blur * std::min(canvasWidth, canvasHeight));
        }
        painter.drawImage(rect, *image);
        painter.restore();
    }
}

} // namespace SlideIconDrawing
