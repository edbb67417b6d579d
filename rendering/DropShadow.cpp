#include "rendering/DropShadow.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

#include "rendering/AlphaImageBlur.h"

namespace {

// Shadows wider than this add nothing visible but cost a lot.
constexpr double kMaximumSigma = 512;

} // namespace

namespace DropShadow {

double sigma(double blur)
{
    return std::clamp(blur / 2, 0.0, kMaximumSigma);
}

void blurAlpha(std::vector<quint8>& alpha, int width, int height, double sigmaValue)
{
    AlphaImageBlur::blurPlane(alpha, width, height, sigmaValue);
}

void draw(QPainter& painter, const QImage& image, const QRectF& target, const QColor& color,
          QPointF deviceOffset, double blur)
{
    if (!(blur > 0) || color.alpha() == 0 || image.isNull() || target.isEmpty())
        return;
    const double spread = sigma(blur);
    const int pad = int(std::ceil(3 * spread)) + 1;
    const QTransform toDevice = painter.combinedTransform();
    QRect bounds = toDevice.mapRect(target).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    // Only what can land on the device is needed.
    if (const QPaintDevice* device = painter.device()) {
        const QRect visible = QRect(0, 0, device->width(), device->height())
                                  .translated(-deviceOffset.toPoint())
                                  .adjusted(-pad, -pad, pad, pad);
        bounds = bounds.intersected(visible);
    }
    if (bounds.isEmpty())
        return;

    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        maskPainter.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        maskPainter.drawImage(target, image);
    }

    const int width = mask.width();
    const int height = mask.height();
    std::vector<quint8> alpha(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = quint8(qAlpha(row[x]));
    }
    blurAlpha(alpha, width, height, spread);
    const QRgb premultiplied = color.rgba();
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha[std::size_t(y) * width + x] * qAlpha(premultiplied) / 255;
            row[x] = qPremultiply(
                qRgba(qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied), a));
        }
    }

    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(bounds.topLeft()) + deviceOffset, mask);
    painter.restore();
}

} // namespace DropShadow
