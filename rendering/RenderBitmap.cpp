#include "rendering/RenderBitmap.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kDotsPerMeter72 = 2835;
// QPainter's raster engine works in 32-bit coordinates; keep every side well inside them.
constexpr double kMaximumSide = 1 << 20;

} // namespace

namespace RenderBitmap {

Expected<QSize, RenderingError> pixelSize(QSizeF size, double scale)
{
    const double width = std::round(size.width() * scale);
    const double height = std::round(size.height() * scale);
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 ||
        width > kMaximumSide || height > kMaximumSide)
        return Unexpected(RenderingError::invalidCanvasSize());
    return QSize(int(width), int(height));
}

QImage make(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(kDotsPerMeter72);
    image.setDotsPerMeterY(kDotsPerMeter72);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter, double scale)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
}

QImage normalized(const QImage& image)
{
    QImage result = image.format() == QImage::Format_ARGB32_Premultiplied
                        ? image
                        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.dotsPerMeterX() != kDotsPerMeter72 || result.dotsPerMeterY() != kDotsPerMeter72) {
        result.setDotsPerMeterX(kDotsPerMeter72);
        result.setDotsPerMeterY(kDotsPerMeter72);
    }
    return result;
}

} // namespace RenderBitmap
