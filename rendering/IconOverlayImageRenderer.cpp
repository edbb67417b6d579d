#include "rendering/IconOverlayImageRenderer.h"

#include <cmath>

#include "icons/IconVectorRenderer.h"
#include "icons/SymbolIconMapping.h"
#include "model/TextUtilities.h"
#include "rendering/ColorParsing.h"
#include "rendering/EmojiIconRenderer.h"
#include "rendering/SystemColors.h"

namespace {

QString hundredths(double value)
{
    const double scaled = std::round(value * 100);
    // Sizes outside the integer range are not real sizes; they still get a stable key.
    if (!std::isfinite(scaled) || std::abs(scaled) > 9e15)
        return QString::number(scaled);
    return QString::number(qint64(scaled));
}

} // namespace

namespace IconOverlayImageRenderer {

CostAwareCache<QString, QImage>& imageCache()
{
    static CostAwareCache<QString, QImage> cache(imageCacheMaximumCost);
    return cache;
}

QString cacheKey(const IconOverlay& icon, QSizeF size)
{
    return QStringList{rawValue(icon.provider), trimmedWhitespaceAndNewlines(icon.symbolName),
                       icon.colorHex.toUpper(), hundredths(size.width()), hundredths(size.height())}
        .join(u'|');
}

std::optional<QImage> renderedSystemSymbolImage(const IconOverlay& icon, QSizeF size)
{
    const QColor color = ColorParsing::fromHex(icon.colorHex, 1).value_or(SystemColors::label());
    return SymbolIconMapping::renderedImage(trimmedWhitespaceAndNewlines(icon.symbolName), color,
                                            size);
}

std::optional<QImage> renderedImage(const IconOverlay& icon, QSizeF size)
{
    const QString key = cacheKey(icon, size);
    if (std::optional<QImage> cached = imageCache().value(key))
        return cached;

    std::optional<QImage> image;
    switch (icon.provider) {
    case IconOverlayProvider::sfSymbols:
        image = renderedSystemSymbolImage(icon, size);
        break;
    case IconOverlayProvider::emoji:
        image = EmojiIconRenderer::renderedImage(icon.symbolName, size);
        break;
    case IconOverlayProvider::lucide:
    case IconOverlayProvider::heroicons:
    case IconOverlayProvider::phosphorIcons:
    case IconOverlayProvider::materialSymbols:
        image = IconVectorRenderer::renderedImage(
            icon.provider, trimmedWhitespaceAndNewlines(icon.symbolName), icon.colorHex, size);
        break;
    }
    if (image && !image->isNull())
        imageCache().store(*image, key, qint64(image->width()) * image->height());
    return image;
}

} // namespace IconOverlayImageRenderer
