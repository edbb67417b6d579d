/*
 * Draws icon previews and keeps them in a cache whose limit is counted in pixels. preview() builds
 * a text key from its arguments and returns the cached image, or calls render() and stores the
 * result. render() picks the drawing path by provider and falls back to a dashed square when a
 * symbol or vector icon gives no image.
 */
#include "BrelvoMac/Sidebar/IconPreviewCache.h"

#include <QPainter>

#include <optional>

#include "icons/IconVectorRenderer.h"
#include "icons/SymbolIconMapping.h"
#include "rendering/EmojiIconRenderer.h"

namespace {

// Drawn as the canvas draws emoji, each sequence whole in the colour-emoji font.
QImage emojiImage(const QString& emoji, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // In a 100 by 100 image the font size is 80. A sequence 120 wide at that size is redrawn at 80
    // * 100 / 120, about 66.7; one 250 wide would need 32, so the floor of 36 applies and it stays
    // wider than the image.
    const double fontSize = size.height() * 0.8;
    std::optional<AttributedTextLayout> layout = EmojiIconRenderer::emojiLayout(emoji, fontSize);
    // Shrink a wide sequence to fit, down to 0.45 of the size.
    if (layout->naturalWidth() > size.width())
        layout = EmojiIconRenderer::emojiLayout(
            emoji, std::max(fontSize * 0.45, fontSize * size.width() / layout->naturalWidth()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout->draw(painter, EmojiIconRenderer::centredTopLeft(*layout, QRectF(QPoint(0, 0), size)));
    return image;
}

} // namespace

IconPreviewCache::IconPreviewCache(qint64 maximumPixels)
    : m_cache(maximumPixels)
{}

QImage IconPreviewCache::preview(IconOverlayProvider provider, const QString& name,
                                 const QColor& color, QSize pixelSize)
{
    // Anything that changes the drawing must be part of the key, or a stale image comes back. The
    // colour is written with its alpha because the symbol path receives the whole colour.
    const QString key = rawValue(provider) + QLatin1Char('\n') + name + QLatin1Char('\n') +
                        color.name(QColor::HexArgb) + QLatin1Char('\n') +
                        QString::number(pixelSize.width()) + QLatin1Char('x') +
                        QString::number(pixelSize.height());
    if (auto cached = m_cache.value(key))
        return *cached;
    ++m_renders;
    QImage image = render(provider, name, color, pixelSize);
    // The cost is the pixel count, in the same unit as the constructor's limit: a 128 by 128
    // preview costs 16384. Placeholders are stored too, so a name without an image is not looked
    // up again while its entry lasts.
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
    // The placeholder takes half of each side and is centred: for 100 by 80 it is 50 by 40, drawn
    // at (25, 20). The returned image keeps the requested size.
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
    // Reached when the placeholder symbol gives no image either; the caller then gets a null
    // QImage.
    return {};
}
