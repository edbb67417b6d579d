#include "BrelvoMac/Sidebar/IconPreviewCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "icons/IconVectorRenderer.h"
#include "icons/SymbolIconMapping.h"

namespace {

QImage emojiImage(const QString& emoji, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Color Emoji"));
    double pixelSize = size.height() * 0.8;
    font.setPixelSize(int(pixelSize));
    // Shrink a wide sequence to fit, down to 0.45 of the size.
    const double width = QFontMetricsF(font).horizontalAdvance(emoji);
    if (width > size.width())
        font.setPixelSize(int(std::max(pixelSize * 0.45, pixelSize * size.width() / width)));
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextSingleLine, emoji);
    return image;
}

} // namespace

IconPreviewCache::IconPreviewCache(qint64 maximumPixels)
    : m_cache(maximumPixels)
{}

QImage IconPreviewCache::preview(IconOverlayProvider provider, const QString& name,
                                 const QColor& color, QSize pixelSize)
{
    const QString key = rawValue(provider) + QLatin1Char('\n') + name + QLatin1Char('\n') +
                        color.name(QColor::HexArgb) + QLatin1Char('\n') +
                        QString::number(pixelSize.width()) + QLatin1Char('x') +
                        QString::number(pixelSize.height());
    if (auto cached = m_cache.value(key))
        return *cached;
    ++m_renders;
    QImage image = render(provider, name, color, pixelSize);
    m_cache.store(image, key, qint64(image.width()) * image.height());
    return image;
}

QImage IconPreviewCache::render(IconOverlayProvider provider, const QString& name,
                                const QColor& color, QSize pixelSize)
{
    std::optional<QImage> image;
    switch (provider) {
    case IconOverlayProvider::emoji:
        return emojiImage(name, pixelSize);
    case IconOverlayProvider::sfSymbols:
        image = SymbolIconMapping::renderedImage(name, color, QSizeF(pixelSize));
        break;
    default:
        image = IconVectorRenderer::renderedImage(provider, name, color.name(QColor::HexRgb),
                                                  QSizeF(pixelSize));
        break;
    }
    if (image)
        return *image;
    QColor secondary = color;
    secondary.setAlphaF(0.45);
    const QSize half = pixelSize / 2;
    if (auto placeholder =
            SymbolIconMapping::renderedImage(u"square.dashed", secondary, QSizeF(half))) {
        QImage framed(pixelSize, QImage::Format_ARGB32_Premultiplied);
        framed.fill(Qt::transparent);
        QPainter painter(&framed);
        painter.drawImage(QPoint((pixelSize.width() - half.width()) / 2,
                                 (pixelSize.height() - half.height()) / 2),
                          *placeholder);
        return framed;
    }
    return {};
}
