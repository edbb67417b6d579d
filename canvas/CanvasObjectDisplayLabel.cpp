/*
 * Picks a one-line title by trying sources in turn. A custom name wins and keeps its full length.
 * Titles taken from content are cut to a number of grapheme clusters, so no visible character is
 * split. What is blank after normalizing is passed over, down to the numbered fallback.
 */
#include "canvas/CanvasObjectDisplayLabel.h"

#include "model/StockMetadata.h"
#include "model/TextUtilities.h"

namespace {

QString shortened(const QString& normalizedText)
{
    return firstGraphemeClusters(normalizedText, CanvasObjectDisplayLabel::kContentTitleLength);
}

std::optional<QString> customName(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const QString normalized = CanvasObjectDisplayLabel::normalized(*name);
    // A name made only of spaces and line feeds counts as no name.
    if (normalized.isEmpty())
        return std::nullopt;
    return normalized;
}

} // namespace

namespace CanvasObjectDisplayLabel {

QString normalized(const QString& candidate)
{
    QString text = candidate;
    // Each line feed becomes its own space, so "Sale\n\nToday" keeps two spaces between the words.
    text.replace(u'\n', u' ');
    return trimmedWhitespaceAndNewlines(text);
}

QString title(const std::optional<QString>& name, const QString& fallbackValue,
              const QString& fallback)
{
    if (const std::optional<QString> custom = customName(name))
        return *custom;
    const QString content = normalized(fallbackValue);
    if (!content.isEmpty())
        return shortened(content);
    return fallback;
}

QString shapeOverlay(const ShapeOverlay& shape, qsizetype fallbackIndex)
{
    return title(shape.objectName, displayName(shape.kind),
                 QStringLiteral("Shape ") + QString::number(fallbackIndex));
}

QString mediaOverlay(const MediaOverlay& overlay, const Asset* asset, qsizetype fallbackIndex)
{
    if (const std::optional<QString> custom = customName(overlay.objectName))
        return *custom;
    // The asset may be null, and either source may be blank; each case moves on to the next source
    // and at last to the number.
    if (asset && asset->giphyMetadata) {
        const QString giphyTitle = normalized(asset->giphyMetadata->title);
        if (!giphyTitle.isEmpty())
            return shortened(giphyTitle);
    }
    if (asset && asset->filename) {
        const QString filename = normalized(*asset->filename);
        if (!filename.isEmpty())
            return shortened(filename);
    }
    return QStringLiteral("Overlay ") + QString::number(fallbackIndex);
}

QString iconOverlay(const IconOverlay& icon, const QString& iconTitle, qsizetype fallbackIndex)
{
    if (const std::optional<QString> custom = customName(icon.objectName))
        return *custom;
    // The number follows even a good icon title, so two equal icons without names can be told
    // apart.
    return displayName(icon.provider) + QStringLiteral(" / ") + iconTitle + u' ' +
           QString::number(fallbackIndex);
}

} // namespace CanvasObjectDisplayLabel
