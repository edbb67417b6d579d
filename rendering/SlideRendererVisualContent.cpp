// The picture of a slide: its image, its collage cells, or one image across all its panels.
#include <algorithm>
#include <cmath>

#include "model/ImageCropPlacement.h"
#include "rendering/ColorParsing.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/PathShadow.h"
#include "rendering/RenderingLogging.h"
#include "rendering/ScaledImageLayers.h"
#include "rendering/SlideBorderDrawing.h"
#include "rendering/SlideRenderer.h"

namespace {

// Darkens a rectangle by the overlay amount, clamped to 0...1.
void drawOverlay(QPainter& painter, double overlay, QRectF rect)
{
    if (!(overlay > 0))
        return;
    painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, float(std::min(overlay, 1.0))));
}

const CollageCellShadow kDefaultCellShadow{QStringLiteral("rgba(0,0,0,0.18)"), 10, 2, 3,
                                           QStringLiteral("#ffffff")};

// The frame's image rectangle. Explicit insets are stated for a y-up space (the bottom inset
// on the minimum y), so the area is mirrored into one and the answer mirrored back.
QRectF cellImageRect(const CollageArea& area, const std::optional<QString>& presetId)
{
    CollageArea mirrored = area;
    const QRectF r = area.rect.normalized();
    mirrored.rect = QRectF(r.x(), -r.bottom(), r.width(), r.height());
    const QRectF inside = CollagePresetRegistry::visibleImageRect(mirrored, presetId);
    if (inside.isNull())
        return inside;
    return QRectF(inside.x(), -inside.bottom(), inside.width(), inside.height());
}

void drawCellPlaceholder(QPainter& painter, QRectF rect)
{
    painter.save();
    painter.fillRect(rect, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    painter.setPen(QPen(QColor::fromRgbF(0.78f, 0.78f, 0.78f), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

QColor frameColor(const Slide& slide, const Project& project)
{
    if (slide.collagePreset != QStringLiteral("ribbon-story"))
        return Qt::white;
    const BorderSettings& border = slide.border ? *slide.border : project.border;
    return ColorParsing::fromHex(border.colorHex).value_or(QColor(Qt::white));
}

} // namespace

void SlideRenderer::drawImageFilling(QPainter& painter, const QImage& image,
                                     const CropSettings& crop, QRectF destination)
{
    const QRectF target =
        ImageCropPlacement::aspectFillRect(QSizeF(image.size()), crop, destination, 1);
    ScaledImageLayers::drawImage(painter, target, image);
}

void SlideRenderer::drawLookedImage(QPainter& painter, QImage image, const ImageLook& look,
                                    const CropSettings& crop, QRectF rect,
                                    const QString& grainSeedKey, bool appliesGrain) const
{
    if (m_lookedImageDrawer) {
        m_lookedImageDrawer(painter, image, look, crop, rect);
        return;
    }
    if (!ImageLookRenderer::lookChangesPixels(look, appliesGrain) || image.isNull()) {
        drawImageFilling(painter, image, crop, rect);
        return;
    }
    // The look runs on the pixels the picture covers on the device, not on the whole photo.
    const QRectF target = ImageCropPlacement::aspectFillRect(QSizeF(image.size()), crop, rect, 1);
    const double scale = deviceScale(painter);
    const QSize drawn(int(std::ceil(std::min(target.width() * scale, 1e6))),
                      int(std::ceil(std::min(target.height() * scale, 1e6))));
    ScaledImageLayers::drawImage(
        painter, target,
        ImageLookRenderer::imageApplyingLookAtSize(look, image, drawn, grainSeedKey, appliesGrain));
}

double SlideRenderer::deviceScale(const QPainter& painter)
{
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

Expected<std::optional<QImage>, RenderingError>
SlideRenderer::resolveImage(const Project& project, const std::optional<QString>& id,
                            const DrawnFill& fill) const
{
    if (!id)
        return std::optional<QImage>();
    for (const Asset& asset : project.assets) {
        if (asset.id != *id)
            continue;
        // The first asset with the id wins. Its upright size says how large the fill draws it.
        qint64 longSide = 0;
        if (asset.width && asset.height && *asset.width > 0 && *asset.height > 0) {
            const QRectF target = ImageCropPlacement::aspectFillRect(
                QSizeF(double(*asset.width), double(*asset.height)), fill.crop, fill.rect, 1);
            const double side = std::max(target.width(), target.height()) * fill.scale;
            if (std::isfinite(side) && side > 0)
                longSide = qint64(std::ceil(std::min(side, 1e9)));
        }
        auto image = m_assetResolver->imageForLongSide(asset, longSide);
        if (image && !*image)
            qCInfo(lcRendering) << "Medium" << *id << "skipped: its source is not available";
        return image;
    }
    qCInfo(lcRendering) << "Medium" << *id << "skipped: no asset has that id";
    return std::optional<QImage>();
}

std::optional<RenderingError> SlideRenderer::damagedObjectPicture(const Slide& slide,
                                                                  const Project& project) const
{
    const auto damaged = [&](const QString& id) -> std::optional<RenderingError> {
        const auto asset = std::find_if(project.assets.begin(), project.assets.end(),
                                        [&](const Asset& a) { return a.id == id; });
        if (asset == project.assets.end() || asset->mediaType != MediaType::image)
            return std::nullopt;
        const AssetImageResult image = m_assetResolver->image(*asset);
        if (!image && image.error().reason == RenderingError::Reason::imageDamaged)
            return image.error();
        return std::nullopt;
    };
    for (const MediaOverlay& overlay : slide.mediaOverlays) {
        if (!overlay.isVisible)
            continue;
        if (auto error = damaged(overlay.assetId))
            return error;
    }
    for (const ShapeOverlay& shape : slide.shapeOverlays) {
        if (!shape.isVisible || shape.fillMode != ShapeOverlayFillMode::image || !shape.fillAssetId)
            continue;
        if (auto error = damaged(*shape.fillAssetId))
            return error;
    }
    return std::nullopt;
}

Expected<bool, RenderingError>
SlideRenderer::drawVisualContent(QPainter& painter, const Slide& slide, const Project& project,
                                 QSizeF size, qint64 panelIndex, qint64 panelCount) const
{
    if (slide.layout == SlideLayout::collage && !slide.cells.isEmpty()) {
        const CollageLayoutID layout = m_collageRegistry.layoutID(slide.collagePreset, slide.span);
        if (layout != CollageLayoutID::editorialRibbon)
            return drawCollageContent(painter, slide, project, size, size, 0);
        const CollagePresetDefinition definition =
            m_collageRegistry.definition(slide.collagePreset, layout);
        qint64 span = 1;
        if (definition.fixedSpan) {
            span = std::max<qint64>(*definition.fixedSpan, 1);
        } else {
            const qint64 minimum = std::max<qint64>(definition.minimumSpan.value_or(1), 1);
            span = std::max(minimum,
                            std::clamp<qint64>(slide.span, 1, CollagePresetRegistry::maximumSpan));
        }
        return drawCollageContent(painter, slide, project, size,
                                  QSizeF(double(span) * size.width(), size.height()),
                                  double(panelIndex) * size.width());
    }
    if (slide.layout != SlideLayout::splitFocus)
        return drawAsset(painter, slide, project, size);

    const double w = size.width();
    const double h = size.height();
    const double p = double(std::max<qint64>(panelCount, 1));
    auto image = resolveImage(project, slide.assetId,
                              {deviceScale(painter), QRectF(0, 0, p * w, h), slide.crop});
    if (!image)
        return Unexpected(image.error());
    if (!*image)
        return false;
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    painter.translate(-double(panelIndex) * w, 0);
    drawLookedImage(painter, std::move(**image), slide.imageLook, slide.crop,
                    QRectF(0, 0, p * w, h), slide.id + QStringLiteral("-split"), false);
    drawOverlay(painter, slide.overlay, QRectF(double(panelIndex) * w, 0, w, h));
    painter.restore();
    return true;
}

Expected<bool, RenderingError> SlideRenderer::drawAsset(QPainter& painter, const Slide& slide,
                                                        const Project& project, QSizeF size) const
{
    const QRectF rect(QPointF(0, 0), size);
    auto image = resolveImage(project, slide.assetId, {deviceScale(painter), rect, slide.crop});
    if (!image)
        return Unexpected(image.error());
    if (!*image)
        return false;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    drawLookedImage(painter, std::move(**image), slide.imageLook, slide.crop, rect, slide.id,
                    false);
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
        const QRectF rect(QPointF(0, 0), stripSize);
        auto image = resolveImage(project, slide.assetId, {deviceScale(painter), rect, slide.crop});
        if (!image)
            return Unexpected(image.error());
        if (!*image)
            return false;
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        drawLookedImage(painter, std::move(**image), slide.imageLook, slide.crop, rect,
                        slide.id + QStringLiteral("-split"), false);
        drawOverlay(painter, slide.overlay, rect);
        painter.restore();
        return true;
    }
    if (slide.layout == SlideLayout::collage && !slide.cells.isEmpty() &&
        m_collageRegistry.layoutID(slide.collagePreset, slide.span) ==
            CollageLayoutID::editorialRibbon)
        return drawCollageContent(painter, slide, project, stripSize, stripSize, 0);
    return false;
}

void SlideRenderer::drawCollageShadowIfNeeded(QPainter& painter, const CollageArea& area)
{
    std::optional<CollageCellShadow> shadow = area.shadow;
    if (!shadow && area.frameStyle == CollageFrameStyle::stacked)
        shadow = kDefaultCellShadow;
    if (!shadow)
        return;
    const QPainterPath shape = SlideBorderDrawing::maskPath(area.rect, area.maskShape);
    PathShadow::draw(
        painter, shape,
        ColorParsing::fromCSS(shadow->color).value_or(QColor::fromRgbF(0, 0, 0, 0.25f)),
        shadow->blur, QPointF(shadow->offsetX, shadow->offsetY));
    // The filled shape casts the shadow; the cell's image later covers it.
    painter.fillPath(shape, ColorParsing::fromCSS(shadow->fill).value_or(QColor(Qt::white)));
}

Expected<bool, RenderingError>
SlideRenderer::drawCollageContent(QPainter& painter, const Slide& slide, const Project& project,
                                  QSizeF visibleSize, QSizeF renderSize, double xOffset) const
{
    const CollageLayoutID layout = m_collageRegistry.layoutID(slide.collagePreset, slide.span);
    const QList<CollageArea> areas =
        m_collageRegistry.areas(slide.collagePreset, layout, renderSize);
    QList<qsizetype> order(areas.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return areas[a].zIndex < areas[b].zIndex; });

    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), visibleSize), Qt::IntersectClip);
    painter.translate(-xOffset, 0);
    const bool polaroid = slide.collagePreset == QStringLiteral("polaroid-stack");
    bool drew = false;
    for (const qsizetype index : order) {
        if (index >= slide.cells.size())
            continue; // an area without a cell stays empty
        const CollageArea& area = areas[index];
        const CollageCell& cell = slide.cells[index];
        const QRectF rect = area.rect;

        painter.save();
        const double angle = cell.rotationDegrees + area.rotationDegrees;
        if (angle != 0 && std::isfinite(angle)) {
            // y grows downwards, so a positive angle turns clockwise on the image.
            painter.translate(rect.center());
            painter.rotate(angle);
            painter.translate(-rect.center());
        }
        drawCollageShadowIfNeeded(painter, area);
        if (polaroid)
            painter.fillRect(
                CollagePresetRegistry::polaroidCardRect(rect, CollageVerticalAxis::topDown),
                Qt::white);
        QRectF imageRect = rect;
        if (area.frameStyle) {
            painter.fillRect(rect, frameColor(slide, project));
            imageRect = cellImageRect(area, slide.collagePreset);
        }

        auto image =
            resolveImage(project, cell.assetId, {deviceScale(painter), imageRect, cell.crop});
        if (!image) {
            painter.restore();
            painter.restore();
            return Unexpected(image.error());
        }
        if (*image) {
            painter.save();
            painter.setClipRect(imageRect, Qt::IntersectClip);
            painter.setClipPath(SlideBorderDrawing::maskPath(imageRect, area.maskShape),
                                Qt::IntersectClip);
            drawLookedImage(painter, std::move(**image), cell.imageLook, cell.crop, imageRect,
                            cell.id, true);
            drawOverlay(painter, cell.overlay, imageRect);
            painter.restore();
        } else {
            drawCellPlaceholder(painter, imageRect);
        }
        painter.restore();
        drew = true;
    }
    painter.restore();
    return drew;
}
