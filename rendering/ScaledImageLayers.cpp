#include "rendering/ScaledImageLayers.h"

#include <QPaintDevice>
#include <QTransform>

#include <cmath>

#include "model/CostAwareCache.h"
#include "rendering/RenderBitmap.h"

namespace {

// Draws seen once, by key: the second sight of one makes a layer.
constexpr qint64 kRememberedDraws = 512;

CostAwareCache<QString, QImage>& layers()
{
    static CostAwareCache<QString, QImage> cache(ScaledImageLayers::kMaximumPixels);
    return cache;
}

CostAwareCache<QString, bool>& seenOnce()
{
    static CostAwareCache<QString, bool> cache(kRememberedDraws);
    return cache;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The device pixels a draw can reach: the target within the device and the clip.
QRect reachedPixels(const QPainter& painter, const QTransform& device, const QRectF& target)
{
    constexpr double kLimit = 1 << 28;
    const QRectF mapped = device.mapRect(target);
    if (!(std::abs(mapped.left()) < kLimit) || !(std::abs(mapped.right()) < kLimit) ||
        !(std::abs(mapped.top()) < kLimit) || !(std::abs(mapped.bottom()) < kLimit))
        return {};
    QRect reached =
        mapped.toAlignedRect() & QRect(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        reached &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    return reached;
}

} // namespace

namespace ScaledImageLayers {

void drawImage(QPainter& painter, const QRectF& target, const QImage& image)
{
    const QTransform device = painter.deviceTransform();
    const bool plain = !image.isNull() && painter.device() != nullptr &&
                       painter.device()->devType() == QInternal::Image &&
                       device.type() <= QTransform::TxScale && device.m11() > 0 &&
                       device.m22() > 0 && !painter.viewTransformEnabled() &&
                       device == painter.worldTransform() && painter.opacity() == 1 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QRect reached = plain ? reachedPixels(painter, device, target) : QRect();
    if (reached.isEmpty()) {
        painter.drawImage(target, image);
        return;
    }
    const QString key = QStringList{QString::number(image.cacheKey()),
                                    number(device.m11()),
                                    number(device.m22()),
                                    number(device.dx()),
                                    number(device.dy()),
                                    number(target.x()),
                                    number(target.y()),
                                    number(target.width()),
                                    number(target.height()),
                                    QString::number(reached.x()),
                                    QString::number(reached.y()),
                                    QString::number(reached.width()),
                                    QString::number(reached.height()),
                                    QString::number(int(painter.renderHints()))}
                            .join(u'|');
    std::optional<QImage> layer = layers().value(key);
    if (!layer) {
        // A first sight goes through a layer too, only not kept: the painter resamples the last
        // pixels of a span differently once a clip cuts it short, so a direct draw would make
        // the pixels depend on whether the draw was seen before.
        const bool keeps = seenOnce().value(key).has_value();
        if (!keeps)
            seenOnce().store(true, key, 1);
        QImage drawn = RenderBitmap::make(reached.size());
        if (drawn.isNull()) {
            painter.drawImage(target, image);
            return;
        }
        {
            QPainter layerPainter(&drawn);
            layerPainter.setRenderHints(painter.renderHints());
            layerPainter.setTransform(device *
                                      QTransform::fromTranslate(-reached.x(), -reached.y()));
            layerPainter.drawImage(target, image);
        }
        if (keeps)
            layers().store(drawn, key, qint64(drawn.width()) * drawn.height());
        layer = std::move(drawn);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(reached.topLeft(), *layer);
    painter.restore();
}

void clear()
{
    layers().removeAll();
    seenOnce().removeAll();
}

} // namespace ScaledImageLayers
