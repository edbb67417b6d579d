// The picture of a slide: its image, its collage cells, or one image across all its panels.
#include "model/ImageCropPlacement.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SlideRendererServices.h"

namespace {

// Darkens a rectangle by the overlay amount, clamped to 0...1.
void drawOverlay(QPainter& painter, double overlay, QRectF rect)
{
    if (!(overlay > 0))
        return;
    painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, float(std::min(overlay, 1.0))));
}

void drawImageFilling(QPainter& painter, const QImage& image, const CropSettings& crop,
                      QRectF destination)
{
    const QRectF target =
        ImageCropPlacement::aspectFillRect(QSizeF(image.size()), crop, destination, 1);
    painter.drawImage(target, image);
}

} // namespace

Expected<std::optional<QImage>, RenderingError>
SlideRenderer::resolveImage(const Project& project, const std::optional<QString>& id) const
{
    if (!id)
        return std::optional<QImage>();
    for (const Asset& asset : project.assets) {
        if (asset.id == *id) {
            // pending: the asset image resolver.
            return std::optional<QImage>();
        }
    }
    return std::optional<QImage>();
}

Expected<bool, RenderingError>
SlideRenderer::drawVisualContent(QPainter& painter, const Slide& slide, const Project& project,
                                 QSizeF size, qint64 panelIndex, qint64 panelCount) const
{
    if (slide.layout == SlideLayout::collage && !slide.cells.isEmpty()) {
        // pending: collage layout through the collage registry.
        return false;
    }
    if (slide.layout != SlideLayout::splitFocus)
        return drawAsset(painter, slide, project, size);

    const auto image = resolveImage(project, slide.assetId);
    if (!image)
        return Unexpected(image.error());
    if (!*image)
        return false;
    const double w = size.width();
    const double h = size.height();
    const double p = double(std::max<qint64>(panelCount, 1));
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    painter.translate(-double(panelIndex) * w, 0);
    const QImage looked = SlideRendererServices::applyingLook(
        slide.imageLook, **image, slide.id + QStringLiteral("-split"), false);
    drawImageFilling(painter, looked, slide.crop, QRectF(0, 0, p * w, h));
    drawOverlay(painter, slide.overlay, QRectF(double(panelIndex) * w, 0, w, h));
    painter.restore();
    return true;
}

Expected<bool, RenderingError> SlideRenderer::drawAsset(QPainter& painter, const Slide& slide,
                                                        const Project& project, QSizeF size) const
{
    const auto image = resolveImage(project, slide.assetId);
    if (!image)
        return Unexpected(image.error());
    if (!*image)
        return false;
    const QRectF rect(QPointF(0, 0), size);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QImage looked =
        SlideRendererServices::applyingLook(slide.imageLook, **image, slide.id, false);
    drawImageFilling(painter, looked, slide.crop, rect);
    // The other layouts darken through their backdrops instead.
    if (slide.layout == SlideLayout::singleImage)
        drawOverlay(painter, slide.overlay, rect);
    painter.restore();
    return true;
}

Expected<bool, RenderingError>
SlideRenderer::drawPanoramaVisualContent(QPainter& painter, const Slide& slide,
                                         const Project& project, QSizeF stripSize, qint64) const
{
    if (slide.layout == SlideLayout::splitFocus) {
        const auto image = resolveImage(project, slide.assetId);
        if (!image)
            return Unexpected(image.error());
        if (!*image)
            return false;
        const QRectF rect(QPointF(0, 0), stripSize);
        const QImage looked = SlideRendererServices::applyingLook(
            slide.imageLook, **image, slide.id + QStringLiteral("-split"), false);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        drawImageFilling(painter, looked, slide.crop, rect);
        drawOverlay(painter, slide.overlay, rect);
        painter.restore();
        return true;
    }
    // pending: editorial-ribbon collages over the strip through the collage registry.
    return false;
}
