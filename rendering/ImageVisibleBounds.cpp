#include "rendering/ImageVisibleBounds.h"

#include <algorithm>

namespace ImageVisibleBounds {

std::optional<QImage> normalizedImage(const QImage& image)
{
    if (image.width() < 1 || image.height() < 1)
        return std::nullopt;
    QImage normalized = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (normalized.isNull())
        return std::nullopt;
    return normalized;
}

std::optional<QRect> visiblePixelBounds(const QImage& image, quint8 alphaThreshold)
{
    const std::optional<QImage> pixels = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                                 image.format() == QImage::Format_ARGB32
                                             ? std::optional<QImage>(image)
                                             : normalizedImage(image);
    if (!pixels)
        return std::nullopt;
    const int w = pixels->width();
    const int h = pixels->height();
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(pixels->constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) > alphaThreshold) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0)
        return std::nullopt;
    return QRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

std::optional<QImage> croppedImage(const QImage& image, quint8 alphaThreshold)
{
    const std::optional<QRect> bounds = visiblePixelBounds(image, alphaThreshold);
    if (!bounds)
        return std::nullopt;
    if (*bounds == image.rect())
        return image;
    const QImage crop = image.copy(*bounds);
    if (crop.isNull())
        return std::nullopt;
    return normalizedImage(crop).value_or(crop);
}

} // namespace ImageVisibleBounds
