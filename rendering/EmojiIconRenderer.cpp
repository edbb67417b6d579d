#include "rendering/EmojiIconRenderer.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "model/TextUtilities.h"
#include "rendering/SystemColors.h"

namespace {

constexpr double kMaximumPixelSide = 16384;
// Wide enough that the sequence is laid out on one line.
constexpr double kUnwrappedWidth = 100000;
constexpr int kDotsPerMeterAt72Dpi = 2835; // one point is one pixel

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
        image.fill(Qt::transparent);
    }
    return image;
}

QFont emojiFont(double pointSize)
{
    static const bool hasEmojiFont =
        QFontDatabase::families().contains(EmojiIconRenderer::emojiFontFamily);
    QFont font = hasEmojiFont ? QFont(EmojiIconRenderer::emojiFontFamily)
                              : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

namespace EmojiIconRenderer {

AttributedTextLayout emojiLayout(const QString& emoji, double size)
{
    TextAttributes attributes;
    attributes.font = emojiFont(size);
    attributes.foregroundColor = SystemColors::label();
    return AttributedTextLayout(AttributedString(emoji, attributes), kUnwrappedWidth);
}

QPointF centredTopLeft(const AttributedTextLayout& layout, QRectF rect)
{
    return QPointF(rect.center().x() - layout.naturalWidth() / 2,
                   rect.center().y() - layout.height() / 2);
}

int scratchSide(int pixelWidth, int pixelHeight)
{
    return std::clamp(2 * std::max(pixelWidth, pixelHeight), 128, 2048);
}

std::optional<QImage> renderedScratchImage(const QString& emoji, int side)
{
    if (side < 1 || side > 2048)
        return std::nullopt;
    QImage image = transparentImage(side, side);
    if (image.isNull())
        return std::nullopt;
    const AttributedTextLayout layout = emojiLayout(emoji, side * 0.82);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout.draw(painter, centredTopLeft(layout, QRectF(0, 0, side, side)));
    painter.end();
    return image;
}

std::optional<QRect> alphaBounds(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return std::nullopt;
    int minX = pixels.width(), minY = pixels.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[4 * x + 3] > 8) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0)
        return std::nullopt;
    return QRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

std::optional<QImage> fittedImage(const QImage& source, QRect visibleBounds, int pixelWidth,
                                  int pixelHeight)
{
    const QRect crop = visibleBounds.intersected(source.rect());
    if (crop.isEmpty() || pixelWidth < 1 || pixelHeight < 1)
        return std::nullopt;
    const QImage visible = source.copy(crop);
    QImage image = transparentImage(pixelWidth, pixelHeight);
    if (visible.isNull() || image.isNull())
        return std::nullopt;

    const double inset = std::max(0.06 * std::min(pixelWidth, pixelHeight), 1.0);
    const double availableWidth = std::max(pixelWidth - 2 * inset, 1.0);
    const double availableHeight = std::max(pixelHeight - 2 * inset, 1.0);
    const double scale = std::min(availableWidth / crop.width(), availableHeight / crop.height());
    const QSizeF drawn(crop.width() * scale, crop.height() * scale);
    const QRectF target(
        QPointF((pixelWidth - drawn.width()) / 2, (pixelHeight - drawn.height()) / 2), drawn);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, visible);
    painter.end();
    return image;
}

std::optional<QImage> renderedImage(QStringView symbolName, QSizeF size)
{
    const QString emoji = trimmedWhitespaceAndNewlines(symbolName);
    if (emoji.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height()) ||
        size.width() > kMaximumPixelSide || size.height() > kMaximumPixelSide)
        return std::nullopt;
    const int pixelWidth = std::max(int(std::ceil(size.width())), 1);
    const int pixelHeight = std::max(int(std::ceil(size.height())), 1);

    const std::optional<QImage> scratch =
        renderedScratchImage(emoji, scratchSide(pixelWidth, pixelHeight));
    if (!scratch)
        return std::nullopt;
    const std::optional<QRect> visible = alphaBounds(*scratch);
    if (!visible)
        return std::nullopt;
    return fittedImage(*scratch, *visible, pixelWidth, pixelHeight);
}

} // namespace EmojiIconRenderer
