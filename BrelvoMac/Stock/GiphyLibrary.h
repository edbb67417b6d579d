#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

#include "model/AssetLibraryTexts.h"
#include "model/Project.h"

struct AssetLibraryProvider;

// The GIPHY page's filter menu, stored by its raw value.
enum class GiphyLibraryFilter { all, gifs, stickers, unused };
QString rawValue(GiphyLibraryFilter filter);
QString title(GiphyLibraryFilter filter); // "All", "GIFs", "Stickers", "Unused"
const QList<GiphyLibraryFilter>& allGiphyLibraryFilters();

// The GIPHY page's decisions, free of widgets, derived from the project on every redraw.
namespace GiphyLibrary {

struct Metrics
{
    int total = 0;
    int gifs = 0;
    int stickers = 0;
    int used = 0;
    bool operator==(const Metrics&) const = default;
};

// What the GIPHY page lists, counts and filters.
const AssetLibraryProvider& provider();

// A raw value that names no filter reads as all.
GiphyLibraryFilter filterFromStorage(QStringView raw);
bool includes(GiphyLibraryFilter filter, const Asset& asset, const AssetLibraryUsage& usage);
// The assets with GIPHY metadata, in library order.
QList<Asset> giphyAssets(const Project& project);
Metrics metrics(const QList<Asset>& items, const QHash<QString, qint64>& usage);
QList<Asset> filtered(const QList<Asset>& items, const QHash<QString, qint64>& usage,
                      GiphyLibraryFilter filter, QStringView searchText);
QString subtitle(qsizetype count); // "3 GIFs & stickers", "1 GIF or sticker"
// Where a card's preview comes from: bytes to animate, else the still image, else the
// placeholder.
struct PreviewSource
{
    enum class Kind { none, managedFile, localFile };
    Kind kind = Kind::none;
    QString path; // managed path or local file path
    std::optional<QUrl> stillURL;
    bool operator==(const PreviewSource&) const = default;
};
PreviewSource previewSource(const Asset& asset);
// The item's GIPHY page when it may be opened: an https address only.
std::optional<QUrl> sourcePage(const Asset& asset);

} // namespace GiphyLibrary
