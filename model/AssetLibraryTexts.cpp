#include "model/AssetLibraryTexts.h"

#include <QCoreApplication>
#include <QStringList>

#include "model/TextUtilities.h"

namespace AssetLibraryTexts {

namespace {

std::optional<QString> creditName(const Asset& asset)
{
    if (asset.author)
        return *asset.author;
    if (asset.providerMetadata)
        return asset.providerMetadata->authorName;
    if (asset.giphyMetadata)
        return asset.giphyMetadata->creditName();
    return std::nullopt;
}

} // namespace

QString searchText(const Asset& asset)
{
    QStringList parts;
    const auto add = [&](const std::optional<QString>& text) {
        if (text)
            parts.append(text->toLower());
    };
    add(asset.id);
    add(asset.filename);
    if (asset.giphyMetadata) {
        add(asset.giphyMetadata->title);
        add(asset.giphyMetadata->creditName());
    }
    if (asset.providerMetadata) {
        add(rawValue(asset.providerMetadata->provider));
        add(asset.providerMetadata->authorName);
    }
    add(asset.author);
    add(asset.copyright);
    return parts.join(QLatin1Char(' '));
}

QString displayTitle(const Asset& asset)
{
    QString title = asset.id;
    if (asset.filename)
        title = *asset.filename;
    else if (asset.giphyMetadata)
        title = asset.giphyMetadata->title;
    return title.isEmpty() ? asset.id : title;
}

QString libraryDetailText(const Asset& asset)
{
    QStringList parts;
    if (const auto dimensions = dimensionsText(asset))
        parts.append(*dimensions);
    if (const auto label = providerLabel(asset))
        parts.append(*label);
    if (const auto name = creditName(asset); name && !name->isEmpty())
        parts.append(*name);
    if (parts.isEmpty())
        return asset.id;
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> dimensionsText(const Asset& asset)
{
    if (!asset.width || !asset.height)
        return std::nullopt;
    return QString::number(*asset.width) + QLatin1Char('x') + QString::number(*asset.height);
}

std::optional<QString> providerLabel(const Asset& asset)
{
    if (asset.providerMetadata)
        return rawValue(asset.providerMetadata->provider).toUpper();
    if (asset.giphyMetadata)
        return QStringLiteral("GIPHY");
    if (asset.source.kind == AssetSource::Kind::remoteURL)
        return QStringLiteral("REMOTE");
    return std::nullopt;
}

QString normalizedQuery(QStringView query)
{
    return trimmedWhitespaceAndNewlines(query).toLower();
}

bool matchesSearch(const Asset& asset, QStringView normalizedQuery)
{
    return normalizedQuery.isEmpty() || searchText(asset).contains(normalizedQuery);
}

} // namespace AssetLibraryTexts

QString AssetLibraryUsage::label() const
{
    if (count == 0)
        return QCoreApplication::translate("AssetLibraryUsage", "Unused");
    if (count == 1)
        return QCoreApplication::translate("AssetLibraryUsage", "Used once");
    return QCoreApplication::translate("AssetLibraryUsage", "Used %1x").arg(count);
}
