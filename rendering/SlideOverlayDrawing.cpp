#include "rendering/SlideOverlayDrawing.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "model/CostAwareCache.h"
#include "model/ImageCropPlacement.h"
#include "model/TextUtilities.h"
#include "rendering/AlphaImageBlur.h"
#include "rendering/ColorParsing.h"
#include "rendering/ImageVisibleBounds.h"
#include "rendering/RenderingLogging.h"
#include "rendering/ShapeOverlayPathFactory.h"
#include "rendering/ShapeOverlaySymbolRenderer.h"
#include "rendering/SlideBorderDrawing.h"
#include "rendering/SystemColors.h"

namespace {

constexpr quint8 kStickerAlphaThreshold = 8;
// The largest scratch image one shape may take; beyond it the shape is drawn more coarsely.
constexpr double kMaximumShapePixels = 64'000'000;

// Finished colour-filled shapes and their shadows by everything that shapes their pixels: a
// slide drawn again (each frame of a video, a final preview) reuses them instead of blurring
// again. Cost in pixels.
constexpr qint64 kShapeImageCachePixels = 4'000'000;

CostAwareCache<QString, QImage>& shapeImageCache()
{
    static CostAwareCache<QString, QImage> cache(kShapeImageCachePixels);
    return cache;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The exact bits of a number, as four UTF-16 units: a key of thousands of shapes is built at
// every redraw, where decimal text costs more than the drawing it looks up.
void appendBits(QString& key, double value)
{
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        key.append(QChar(char16_t(bits >> (16 * i))));
}

// Empty for shapes whose pixels also depend on an image (their fill is not cached).
QString shapeImageKey(const ShapeOverlay& shape, QSizeF frameSize, double margin, double scale,
                      double strokePixels, double blurPixels,
                      std::optional<QPointF> fraction = std::nullopt)
{
    if (shape.fillMode != ShapeOverlayFillMode::color)
        return {};
    const QString stroke = shape.strokeColorHex.value_or(QString());
    QString key;
    key.reserve(48 + shape.fillColorHex.size() + stroke.size());
    key.append(QChar(char16_t(int(shape.kind))));
    for (const double value : {frameSize.width(), frameSize.height(), margin, scale,
                               shape.strokeWidth, strokePixels, shape.cornerRadius, blurPixels})
        appendBits(key, value);
    // The colours are the only texts; their lengths keep two neighbours apart.
    key.append(QChar(char16_t(shape.fillColorHex.size())));
    key.append(shape.fillColorHex);
    key.append(QChar(char16_t(stroke.size())));
    key.append(stroke);
    if (fraction) {
        appendBits(key, fraction->x());
        appendBits(key, fraction->y());
    }
    return key;
}

double unitOpacity(double opacity)
{
    return std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0, 1.0);
}

double smallerSide(QSizeF size)
{
    return std::min(size.width(), size.height());
}

const Asset* findAsset(const Project& project, const QString& id)
{
    for (const Asset& asset : project.assets) {
        if (asset.id == id)
            return &asset;
    }
    return nullptr;
}

// Stickers and GIF frames trimmed to their visible pixels, by the source's cache key, within a
// budget of source pixels. Each entry holds its source, so the key cannot be reused by another
// image while it is stored.
std::optional<QImage> trimmedImage(const QImage& picture)
{
    struct Entry
    {
        QImage source;
        std::optional<QImage> trimmed;
    };
    constexpr qint64 kPixelBudget = 8'000'000;
    static QMutex lock;
    static std::deque<Entry> entries;
    static qint64 pixels = 0;
    {
        QMutexLocker locker(&lock);
        for (const Entry& entry : entries)
            if (entry.source.cacheKey() == picture.cacheKey())
                return entry.trimmed;
    }
    std::optional<QImage> trimmed =
        ImageVisibleBounds::croppedImage(picture, kStickerAlphaThreshold);
    const qint64 cost = qint64(picture.width()) * picture.height();
    if (cost > kPixelBudget / 4)
        return trimmed;
    QMutexLocker locker(&lock);
    entries.push_back(Entry{picture, trimmed});
    pixels += cost;
    while (pixels > kPixelBudget) {
        pixels -= qint64(entries.front().source.width()) * entries.front().source.height();
        entries.pop_front();
    }
    return trimmed;
}

std::optional<QImage> resolvedImage(const AssetImageResult& result)
{
    if (!result || !*result || (*result)->isNull())
        return std::nullopt;
    return **result;
}

// Rotation about a centre, counter-clockwise as seen for positive degrees (y grows down).
void rotateAbout(QPainter& painter, QPointF centre, double degrees)
{
    if (degrees == 0 || !std::isfinite(degrees))
        return;
    painter.translate(centre);
    painter.rotate(-degrees);
    painter.translate(-centre);
}

// The device pixel whose square holds `point`; none beyond where a painter can draw.
std::optional<QPoint> devicePixel(QPointF point)
{
    constexpr double kLimit = 1 << 28;
    if (!(std::abs(point.x()) < kLimit) || !(std::abs(point.y()) < kLimit))
        return std::nullopt;
    return QPoint(int(std::floor(point.x())), int(std::floor(point.y())));
}

// How many device pixels one canvas unit covers, so that scratch images stay sharp.
double deviceScale(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

template <class T> QList<T> ordered(const QList<T>& objects)
{
    QList<T> visible;
    for (const T& object : objects) {
        if (object.isVisible)
            visible.append(object);
    }
    std::stable_sort(visible.begin(), visible.end(), [](const T& a, const T& b) {
        if (a.zIndex != b.zIndex)
            return a.zIndex < b.zIndex;
        return a.id < b.id;
    });
    return visible;
}

std::optional<QImage> fillImage(const ShapeOverlay& shape, const Project& project,
                                const AssetImageResolving& assets)
{
    if (shape.fillMode != ShapeOverlayFillMode::image || !shape.fillAssetId)
        return std::nullopt;
    const Asset* asset = findAsset(project, *shape.fillAssetId);
    if (!asset || asset->mediaType != MediaType::image || asset->giphyMetadata) {
        qCInfo(lcRendering) << "Shape fill medium" << *shape.fillAssetId
                            << "skipped: no still image has that id";
        return std::nullopt;
    }
    auto picture = resolvedImage(assets.image(*asset));
    if (!picture)
        qCInfo(lcRendering) << "Shape fill medium" << asset->id << "skipped: not available";
    return picture;
}

QRectF fillPlacement(const QImage& image, const ShapeOverlay& shape, const QRectF& frame)
{
    // The focus is measured from the top, as this painter's y is.
    return ImageCropPlacement::aspectFillRect(QSizeF(image.size()), shape.fillCrop, frame,
                                              ShapeOverlay::imageFillMinimumZoom);
}

QColor fillColor(const ShapeOverlay& shape)
{
    return ColorParsing::fromHex(shape.fillColorHex, 1).value_or(SystemColors::systemYellow());
}

QColor strokeColor(const ShapeOverlay& shape)
{
    return ColorParsing::fromHex(
               trimmedWhitespaceAndNewlines(shape.strokeColorHex.value_or(QString())), 1)
        .value_or(QColor(Qt::black));
}

// The shape's image recoloured in the shadow colour, blurred, with room for the blur.
QImage shadowImage(const QImage& shape, const QColor& color, double blurPixels, int margin)
{
    QImage shadow(shape.width() + 2 * margin, shape.height() + 2 * margin,
                  QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return shadow;
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.drawImage(margin, margin, shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), color);
    painter.end();
    return AlphaImageBlur::gaussianBlurred(std::move(shadow), blurPixels);
}

} // namespace

namespace SlideOverlayDrawing {

QList<MediaOverlay> orderedForDrawing(const QList<MediaOverlay>& overlays)
{
    return ordered(overlays);
}

QList<ShapeOverlay> orderedForDrawing(const QList<ShapeOverlay>& shapes)
{
    return ordered(shapes);
}

QRectF frameRect(const UnitRect& frame, QSizeF size)
{
    return QRectF(frame.x * size.width(), frame.y * size.height(),
                  std::max(frame.width * size.width(), 1.0),
                  std::max(frame.height * size.height(), 1.0));
}

void drawMediaOverlays(QPainter& painter, const QList<MediaOverlay>& overlays,
                       const Project& project, QSizeF size, const AssetImageResolving& assets,
                       const MediaOverlayFrameResolving* frames, double mediaTime)
{
    for (const MediaOverlay& overlay : orderedForDrawing(overlays)) {
        const Asset* asset = findAsset(project, overlay.assetId);
        if (!asset) {
            qCInfo(lcRendering) << "Media overlay" << overlay.id << "skipped: no asset"
                                << overlay.assetId;
            continue;
        }
        std::optional<QImage> picture;
        if (frames)
            picture = resolvedImage(frames->image(*asset, mediaTime));
        if (!picture)
            picture = resolvedImage(assets.image(*asset));
        if (!picture) {
            qCInfo(lcRendering) << "Media overlay" << overlay.id << "skipped: medium" << asset->id
                                << "not available";
            continue;
        }
        if (overlay.kind == MediaOverlayKind::gif || overlay.kind == MediaOverlayKind::sticker) {
            if (std::optional<QImage> trimmed = trimmedImage(*picture))
                picture = std::move(trimmed);
        }
        const QRectF frame = frameRect(overlay.frame, size);
        const QRectF target = SlideBorderDrawing::aspectFitRect(QSizeF(picture->size()), frame);

        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        rotateAbout(painter, frame.center(), overlay.rotationDegrees);
        painter.setOpacity(painter.opacity() * unitOpacity(overlay.opacity));
        painter.drawImage(target, *picture);
        painter.restore();
    }
}

double shapeMargin(const ShapeOverlay& shape, QSizeF canvasSize)
{
    const double m = smallerSide(canvasSize);
    double strokeMargin = 0;
    if (shape.hasStroke()) {
        const double width = std::max(m * shape.strokeWidth, 1.0);
        // A heart's outline lies wholly outside its fill.
        strokeMargin = shape.kind == ShapeOverlayKind::heart
                           ? ShapeOverlaySymbolRenderer::strokeImageOutset(width) + 2
                           : std::ceil(width * 0.5) + 2;
    }
    const double blur = shape.blurRadius * m;
    const double blurMargin = blur > 0 ? std::ceil(blur * 3) + 2 : 0;
    return strokeMargin + blurMargin;
}

void drawShapeFill(QPainter& painter, const ShapeOverlay& shape, const QPainterPath& path,
                   const QRectF& frame, const Project& project, QSizeF canvasSize,
                   const AssetImageResolving& assets)
{
    const std::optional<QImage> image = fillImage(shape, project, assets);
    const double scale = deviceScale(painter);
    const QSizeF pixelSize = frame.size() * scale;

    if (shape.kind == ShapeOverlayKind::heart) {
        const std::optional<QImage> heart = ShapeOverlaySymbolRenderer::renderedColorImage(
            shape.kind, shape.fillColorHex, pixelSize);
        if (heart) {
            if (shape.hasStroke()) {
                const double width = std::max(smallerSide(canvasSize) * shape.strokeWidth, 1.0);
                const QString color = trimmedWhitespaceAndNewlines(*shape.strokeColorHex);
                if (const auto stroke = ShapeOverlaySymbolRenderer::renderedStrokeImage(
                        shape.kind, color, width * scale, pixelSize)) {
                    const double outset =
                        ShapeOverlaySymbolRenderer::strokeImageOutset(width * scale) / scale;
                    painter.drawImage(frame.adjusted(-outset, -outset, outset, outset), *stroke);
                }
            }
            painter.drawImage(frame, *heart);
            if (image) {
                if (const auto mask =
                        ShapeOverlaySymbolRenderer::renderedMaskImage(shape.kind, pixelSize)) {
                    // The fill image through the heart's mask, at the mask's resolution.
                    QImage layer(mask->size(), QImage::Format_ARGB32_Premultiplied);
                    layer.fill(Qt::transparent);
                    QPainter masked(&layer);
                    masked.setRenderHint(QPainter::SmoothPixmapTransform);
                    masked.scale(layer.width() / frame.width(), layer.height() / frame.height());
                    masked.translate(-frame.topLeft());
                    masked.drawImage(fillPlacement(*image, shape, frame), *image);
                    masked.resetTransform();
                    masked.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                    masked.drawImage(0, 0, *mask);
                    masked.end();
                    painter.drawImage(frame, layer);
                }
            }
            return;
        }
    }

    painter.fillPath(path, fillColor(shape));
    if (image) {
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fillPlacement(*image, shape, frame), *image);
        painter.restore();
    }
}

QImage blurredShapeOverlayImage(const QImage& image, double radius)
{
    if (!(radius > 0))
        return image;
    const QImage blurred = AlphaImageBlur::gaussianBlurred(image, radius);
    return blurred.isNull() ? image : blurred;
}

void drawShapeOverlay(QPainter& painter, const ShapeOverlay& shape, const Project& project,
                      QSizeF size, const AssetImageResolving& assets)
{
    const double m = smallerSide(size);
    const double margin = shapeMargin(shape, size);
    const QRectF frame = frameRect(shape.frame, size);
    const QRectF outer = frame.adjusted(-margin, -margin, margin, margin);
    if (!(outer.width() > 0) || !(outer.height() > 0) || !std::isfinite(outer.width()) ||
        !std::isfinite(outer.height()))
        return;

    double scale = deviceScale(painter);
    const double area = outer.width() * outer.height() * scale * scale;
    if (area > kMaximumShapePixels)
        scale *= std::sqrt(kMaximumShapePixels / area);
    const double blurPixels = std::max(shape.blurRadius * m, 0.0) * scale;
    // An upright shape under a plain scale is laid on the device's pixel grid, its fraction
    // of a pixel drawn into the layer, so the layer is copied onto the slide pixel for pixel
    // instead of resampled (a resampled copy costs several times as much).
    const QTransform device = painter.deviceTransform();
    std::optional<QPoint> grid;
    QPointF fraction(0, 0);
    if (!(shape.rotationDegrees != 0 && std::isfinite(shape.rotationDegrees)) &&
        device.type() <= QTransform::TxScale && device.m11() == scale && device.m22() == scale &&
        !painter.viewTransformEnabled() && device == painter.worldTransform()) {
        const QPointF at = device.map(outer.topLeft());
        grid = devicePixel(at);
        if (grid)
            fraction = at - QPointF(*grid);
    }
    const QString key =
        shapeImageKey(shape, frame.size(), margin, scale, std::max(m * shape.strokeWidth, 1.0),
                      blurPixels, grid ? std::optional<QPointF>(fraction) : std::nullopt);
    QImage finished;
    if (std::optional<QImage> cached =
            key.isEmpty() ? std::nullopt : shapeImageCache().value(key)) {
        finished = *cached;
    } else {
        QImage offscreen(std::max(int(std::ceil(outer.width() * scale + fraction.x())), 1),
                         std::max(int(std::ceil(outer.height() * scale + fraction.y())), 1),
                         QImage::Format_ARGB32_Premultiplied);
        if (offscreen.isNull())
            return;
        offscreen.fill(Qt::transparent);

        const QRectF local(margin, margin, frame.width(), frame.height());
        const QPainterPath path = ShapeOverlayPathFactory::path(
            shape.kind, local, shape.cornerRadius, ShapeOverlayPathCoordinateSpace::topDown);
        {
            QPainter layer(&offscreen);
            layer.setRenderHint(QPainter::Antialiasing);
            layer.translate(fraction);
            layer.scale(scale, scale);
            drawShapeFill(layer, shape, path, local, project, size, assets);
            if (shape.hasStroke() && shape.kind != ShapeOverlayKind::heart) {
                QPen pen(strokeColor(shape), std::max(m * shape.strokeWidth, 1.0));
                pen.setJoinStyle(Qt::MiterJoin);
                pen.setCapStyle(Qt::FlatCap);
                layer.strokePath(path, pen);
            }
        }
        finished = blurredShapeOverlayImage(offscreen, blurPixels);

        if (!key.isEmpty())
            shapeImageCache().store(finished, key, qint64(finished.width()) * finished.height());
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * unitOpacity(shape.opacity));
    if (shape.shadow.isDrawn()) {
        const QColor color =
            ColorParsing::fromHex(shape.shadow.colorHex, std::min(shape.shadow.opacity, 1.0))
                .value_or(QColor::fromRgbF(0, 0, 0, float(shape.shadow.alpha())));
        const double blur = shape.shadow.blurPixels(size);
        const int shadowMargin = int(std::ceil(blur * 3 * scale)) + 2;
        const QString shadowKey =
            key.isEmpty() ? QString()
                          : key + QStringLiteral("|shadow|") + color.name(QColor::HexArgb) + u'|' +
                                number(blur * scale) + u'|' + QString::number(shadowMargin);
        QImage shadow;
        if (std::optional<QImage> cached =
                shadowKey.isEmpty() ? std::nullopt : shapeImageCache().value(shadowKey)) {
            shadow = *cached;
        } else {
            shadow = shadowImage(finished, color, blur * scale, shadowMargin);
            if (!shadowKey.isEmpty())
                shapeImageCache().store(shadow, shadowKey,
                                        qint64(shadow.width()) * shadow.height());
        }
        const double marginUnits = shadowMargin / scale;
        const QPointF offset = shape.shadow.offsetPixels(size);
        // On the grid the shadow moves by whole pixels: a soft shadow shifted by less than
        // half a pixel looks the same.
        const std::optional<QPoint> shadowAt =
            grid ? devicePixel(QPointF(*grid) + offset * scale +
                               QPointF(0.5 - shadowMargin, 0.5 - shadowMargin))
                 : std::nullopt;
        painter.save();
        if (shadowAt) {
            painter.resetTransform();
            painter.drawImage(*shadowAt, shadow);
        } else {
            // The offset is taken along the canvas axes, whatever the shape's rotation.
            painter.translate(offset);
            rotateAbout(painter, frame.center(), shape.rotationDegrees);
            painter.drawImage(outer.adjusted(-marginUnits, -marginUnits, marginUnits, marginUnits),
                              shadow);
        }
        painter.restore();
    }
    if (grid) {
        painter.resetTransform();
        painter.drawImage(*grid, finished);
    } else {
        rotateAbout(painter, frame.center(), shape.rotationDegrees);
        painter.drawImage(outer, finished);
    }
    painter.restore();
}

void drawShapeOverlays(QPainter& painter, const QList<ShapeOverlay>& shapes, const Project& project,
                       QSizeF size, const AssetImageResolving& assets)
{
    for (const ShapeOverlay& shape : orderedForDrawing(shapes))
        drawShapeOverlay(painter, shape, project, size, assets);
}

} // namespace SlideOverlayDrawing
