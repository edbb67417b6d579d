#include "BrelvoMac/Stock/GiphyLibrary.h"

#include <QObject>

#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/AssetLibraryProvider.h"
#include "BrelvoMac/Sidebar/LibrarySearchRow.h"
#include "stock/StockImageSearch.h"

QString rawValue(GiphyLibraryFilter filter)
{
    switch (filter) {
    case GiphyLibraryFilter::all:
        return QStringLiteral("all");
    case GiphyLibraryFilter::gifs:
        return QStringLiteral("gifs");
    case GiphyLibraryFilter::stickers:
        return QStringLiteral("stickers");
    case GiphyLibraryFilter::unused:
        return QStringLiteral("unused");
    }
    return {};
}

QString title(GiphyLibraryFilter filter)
{
    switch (filter) {
    case GiphyLibraryFilter::all:
        return QObject::tr("All");
    case GiphyLibraryFilter::gifs:
        return QObject::tr("GIFs");
    case GiphyLibraryFilter::stickers:
        return QObject::tr("Stickers");
    case GiphyLibraryFilter::unused:
        return QObject::tr("Unused");
    }
    return {};
}

const QList<GiphyLibraryFilter>& allGiphyLibraryFilters()
{
    static const QList<GiphyLibraryFilter> list{GiphyLibraryFilter::all, GiphyLibraryFilter::gifs,
                                                GiphyLibraryFilter::stickers,
                                                GiphyLibraryFilter::unused};
    return list;
}

namespace GiphyLibrary {

GiphyLibraryFilter filterFromStorage(QStringView raw)
{
    for (GiphyLibraryFilter filter : allGiphyLibraryFilters()) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return GiphyLibraryFilter::all;
}

bool includes(GiphyLibraryFilter filter, const Asset& asset, const AssetLibraryUsage& usage)
{
    switch (filter) {
    case GiphyLibraryFilter::all:
        return true;
    case GiphyLibraryFilter::gifs:
        return asset.giphyMetadata && asset.giphyMetadata->contentType == GiphyContentType::gif;
    case GiphyLibraryFilter::stickers:
        return asset.giphyMetadata && asset.giphyMetadata->contentType == GiphyContentType::sticker;
    case GiphyLibraryFilter::unused:
        return usage.count < 1;
    }
    return true;
}

QList<Asset> giphyAssets(const Project& project)
{
    QList<Asset> items;
    for (const Asset& asset : project.assets) {
        if (asset.giphyMetadata)
            items.append(asset);
    }
    return items;
}

Metrics metrics(const QList<Asset>& items, const QHash<QString, qint64>& usage)
{
    Metrics result;
    for (const Asset& asset : items) {
        ++result.total;
        if (asset.giphyMetadata && asset.giphyMetadata->contentType == GiphyContentType::gif)
            ++result.gifs;
        else if (asset.giphyMetadata)
            ++result.stickers;
        if (usage.value(asset.id, 0) > 0)
            ++result.used;
    }
    return result;
}

QList<Asset> filtered(const QList<Asset>& items, const QHash<QString, qint64>& usage,
                      GiphyLibraryFilter filter, QStringView searchText)
{
    return AssetLibrary::matching(items, usage, searchText,
                                  [filter](const Asset& asset, const AssetLibraryUsage& used) {
                                      return includes(filter, asset, used);
                                  });
}

QString subtitle(qsizetype count)
{
    return count == 1 ? QObject::tr("1 GIF or sticker")
                      : QObject::tr("%1 GIFs & stickers").arg(count);
}

PreviewSource previewSource(const Asset& asset)
{
    PreviewSource source;
    switch (asset.source.kind) {
    case AssetSource::Kind::managedFile:
        source.kind = PreviewSource::Kind::managedFile;
        source.path = asset.source.value;
        break;
    case AssetSource::Kind::fileReference:
        source.kind = PreviewSource::Kind::localFile;
        source.path = asset.source.value;
        break;
    case AssetSource::Kind::embeddedDataURL:
    case AssetSource::Kind::remoteURL:
        break;
    }
    if (asset.giphyMetadata)
        source.stillURL = parsedLink(asset.giphyMetadata->stillImageURL);
    return source;
}

std::optional<QUrl> sourcePage(const Asset& asset)
{
    if (!asset.giphyMetadata)
        return std::nullopt;
    const auto url = parsedLink(asset.giphyMetadata->giphyURL);
    if (!url || url->scheme().toLower() != u"https")
        return std::nullopt;
    return url;
}

namespace {

QList<Asset> filteredByRaw(const QList<Asset>& items, const QHash<QString, qint64>& usage,
                           QStringView filterRaw, QStringView search)
{
    return filtered(items, usage, filterFromStorage(filterRaw), search);
}

QList<qsizetype> metricValues(const QList<Asset>& items, const QHash<QString, qint64>& usage)
{
    const Metrics counted = metrics(items, usage);
    return {counted.total, counted.gifs, counted.stickers, counted.used};
}

AssetLibraryProvider::Filters pageFilters()
{
    return LibrarySearchRow::filtersOf(allGiphyLibraryFilters());
}

AssetLibraryProvider::Texts pageTexts()
{
    return {
        QObject::tr("GIPHY"),
        QObject::tr("Search imported GIFs and stickers"),
        {QObject::tr("Total"), QObject::tr("GIFs"), QObject::tr("Stickers"), QObject::tr("Used")},
        QObject::tr("No GIPHY assets"),
        QObject::tr("Search GIPHY to import GIFs and stickers. Imported media is previewed "
                    "animated in this library."),
        QObject::tr("No matching GIPHY assets"),
        QObject::tr("Adjust the search or filter to show more GIFs and stickers.")};
}

} // namespace

const AssetLibraryProvider& provider()
{
    static const AssetLibraryProvider giphy{pageTexts(),  pageFilters(),  &subtitle,
                                            &giphyAssets, &filteredByRaw, &metricValues};
    return giphy;
}

} // namespace GiphyLibrary
