/*
 * Holds the rules of the asset library: which assets it lists, how they are filtered, searched and
 * selected, and which actions are possible. Usage counts are taken from the project once and
 * passed along, so filters, metrics and controls can work from the same numbers. The selection is
 * a set of ids with an anchor for range clicks, and it is independent of the filter, so it may
 * contain assets that are not on display. At the end, provider() bundles the texts, filters and
 * callbacks for a library page, which names its filters by raw value.
 */
#include "BrelvoMac/Sidebar/AssetLibrary.h"

#include <QCoreApplication>

#include "BrelvoMac/Sidebar/AssetLibraryProvider.h"
#include "BrelvoMac/Sidebar/LibrarySearchRow.h"
#include "model/JsonCoding.h"
#include "model/ProjectMutationsAssets.h"

namespace {

// The raw values are what filterFromStorage() reads back, so changing one makes a stored choice
// fall back to all.
const EnumRawEntry<AssetLibraryFilter> kFilters[] = {
    {AssetLibraryFilter::all, "all"},       {AssetLibraryFilter::images, "images"},
    {AssetLibraryFilter::local, "local"},   {AssetLibraryFilter::stock, "stock"},
    {AssetLibraryFilter::unused, "unused"},
};

QString tr(const char* text)
{
    return QCoreApplication::translate("AssetLibrary", text);
}

// Returns -1 for an absent id, which toggle() relies on to detect an anchor that is no longer
// listed.
qsizetype indexOf(const QList<Asset>& assets, const QString& id)
{
    for (qsizetype i = 0; i < assets.size(); ++i) {
        if (assets[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

QString rawValue(AssetLibraryFilter filter)
{
    return enumToRaw(kFilters, filter);
}

std::optional<AssetLibraryFilter> assetLibraryFilterFromRawValue(QStringView raw)
{
    return enumFromRaw(kFilters, raw);
}

QList<AssetLibraryFilter> allAssetLibraryFilters()
{
    return enumAllCases(kFilters);
}

// The switch has no default, so a compiler can warn when a new filter lacks a title.
QString title(AssetLibraryFilter filter)
{
    switch (filter) {
    case AssetLibraryFilter::all:
        return tr("All");
    case AssetLibraryFilter::images:
        return tr("Images");
    case AssetLibraryFilter::local:
        return tr("Local");
    case AssetLibraryFilter::stock:
        return tr("Stock");
    case AssetLibraryFilter::unused:
        return tr("Unused");
    }
    return {};
}

// A shift click adds the range between anchor and clicked asset, in either direction, and removes
// nothing. With A to E listed and the anchor on B, a shift click on D adds B, C and D; another on
// A adds A and B, as the anchor has not moved. If either end is not in the filtered list, the
// click acts as a plain one.
void AssetLibrarySelection::toggle(const QString& id, bool shift, const QList<Asset>& filtered)
{
    if (shift && anchor) {
        const qsizetype from = indexOf(filtered, *anchor);
        const qsizetype to = indexOf(filtered, id);
        if (from >= 0 && to >= 0) {
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                ids.insert(filtered[i].id);
            return;
        }
    }
    // QSet::remove() returns false when the id was not there, so one test covers both directions
    // of the toggle.
    if (!ids.remove(id))
        ids.insert(id);
    // The anchor moves even when the click deselected the asset, so the next range starts there.
    anchor = id;
}

// Adds to the selection, so selected assets hidden by the filter stay selected.
void AssetLibrarySelection::selectAll(const QList<Asset>& filtered)
{
    if (filtered.isEmpty())
        return;
    for (const Asset& asset : filtered)
        ids.insert(asset.id);
    anchor = filtered.last().id;
}

void AssetLibrarySelection::clear()
{
    ids.clear();
    anchor.reset();
}

// The anchor may still name a removed asset. That does no harm, because toggle() looks it up in
// the list before using it.
void AssetLibrarySelection::remove(const QSet<QString>& removed)
{
    ids.subtract(removed);
}

// Drops ids whose assets have left the library; like remove(), it leaves the anchor alone.
void AssetLibrarySelection::prune(const QList<Asset>& libraryAssets)
{
    QSet<QString> kept;
    for (const Asset& asset : libraryAssets) {
        if (ids.contains(asset.id))
            kept.insert(asset.id);
    }
    ids = kept;
}

namespace AssetLibrary {

QList<Asset> libraryAssets(const Project& project)
{
    QList<Asset> result;
    for (const Asset& asset : project.assets) {
        if (!asset.giphyMetadata)
            result.append(asset);
    }
    return result;
}

QHash<QString, qint64> usageCounts(const Project& project)
{
    return ProjectMutations::assetUsageCounts(project);
}

AssetLibraryUsage usage(const QHash<QString, qint64>& counts, const QString& assetId)
{
    // An asset absent from the counts is treated as unused.
    return AssetLibraryUsage{int(counts.value(assetId, 0))};
}

bool isStock(const Asset& asset)
{
    return asset.providerMetadata || asset.source.kind == AssetSource::Kind::remoteURL;
}

bool passes(const Asset& asset, AssetLibraryFilter filter, const AssetLibraryUsage& usage)
{
    switch (filter) {
    case AssetLibraryFilter::all:
        return true;
    case AssetLibraryFilter::images:
        return asset.mediaType == MediaType::image;
    // Not simply the opposite of isStock(): an asset with giphyMetadata but no provider and no
    // remote URL is neither local nor stock. Within libraryAssets(), which leaves such assets out,
    // the two filters do split the list completely.
    case AssetLibraryFilter::local:
        return !asset.providerMetadata && !asset.giphyMetadata &&
               asset.source.kind != AssetSource::Kind::remoteURL;
    case AssetLibraryFilter::stock:
        return isStock(asset);
    case AssetLibraryFilter::unused:
        return usage.count < 1;
    }
    return false;
}

// The query is normalised once, before the loop. An asset must pass both the given test and the
// search, and the result keeps the order of the input.
QList<Asset> matching(const QList<Asset>& items, const QHash<QString, qint64>& counts,
                      QStringView query,
                      const std::function<bool(const Asset&, const AssetLibraryUsage&)>& keeps)
{
    const QString needle = AssetLibraryTexts::normalizedQuery(query);
    QList<Asset> result;
    for (const Asset& asset : items) {
        if (keeps(asset, usage(counts, asset.id)) &&
            AssetLibraryTexts::matchesSearch(asset, needle))
            result.append(asset);
    }
    return result;
}

QList<Asset> filteredAssets(const QList<Asset>& library, const QHash<QString, qint64>& counts,
                            AssetLibraryFilter filter, QStringView query)
{
    return matching(library, counts, query,
                    [filter](const Asset& asset, const AssetLibraryUsage& assetUsage) {
                        return passes(asset, filter, assetUsage);
                    });
}

AssetLibraryFilter filterFromStorage(QStringView raw)
{
    // An unknown or outdated stored value shows everything instead of failing.
    return assetLibraryFilterFromRawValue(raw).value_or(AssetLibraryFilter::all);
}

// One item gives "1 project item · 3 built-in brand assets"; zero takes the plural form.
QString subtitle(qsizetype libraryCount)
{
    const QString items =
        libraryCount == 1 ? tr("1 project item") : tr("%1 project items").arg(libraryCount);
    return items + QStringLiteral(" \u00B7 ") + tr("%1 built-in brand assets").arg(3);
}

QString duplicateGroupsText(qsizetype count)
{
    return count == 1 ? tr("1 duplicate group can be merged")
                      : tr("%1 duplicate groups can be merged").arg(count);
}

QString selectedCountText(qsizetype count)
{
    return tr("%1 selected").arg(count);
}

QSet<QString> unusedIds(const QList<Asset>& assets, const QHash<QString, qint64>& counts)
{
    QSet<QString> result;
    for (const Asset& asset : assets) {
        if (usage(counts, asset.id).count <= 0)
            result.insert(asset.id);
    }
    return result;
}

// Selected assets that are in use are left out, so a deletion based on this result spares them.
QSet<QString> selectedUnusedIds(const QList<Asset>& library, const QHash<QString, qint64>& counts,
                                const AssetLibrarySelection& selection)
{
    QSet<QString> result;
    for (const Asset& asset : library) {
        if (selection.ids.contains(asset.id) && usage(counts, asset.id).count <= 0)
            result.insert(asset.id);
    }
    return result;
}

// Walks the library rather than the selection, because a QSet has no order: the ids come out in
// library order.
QList<QString> selectedBaseImageIds(const QList<Asset>& library,
                                    const AssetLibrarySelection& selection)
{
    QList<QString> result;
    for (const Asset& asset : library) {
        if (selection.ids.contains(asset.id) && asset.mediaType == MediaType::image &&
            !asset.giphyMetadata)
            result.append(asset.id);
    }
    return result;
}

// Duplicate groups are counted over the whole project, deletion and slide creation look at the
// library, and only canSelectAll depends on the filtered list.
Controls controls(const Project& project, const ProjectMutations::AssetContentHashes& held,
                  const QList<Asset>& library, const QList<Asset>& filtered,
                  const QHash<QString, qint64>& counts, const AssetLibrarySelection& selection)
{
    Controls result;
    result.selectedCount = selection.ids.size();
    result.duplicateGroupCount = ProjectMutations::duplicateAssetGroups(project, held).size();
    result.canDeleteUnused = !unusedIds(library, counts).isEmpty();
    result.canDeleteSelected = !selectedUnusedIds(library, counts, selection).isEmpty();
    result.canCreateSlides = !selectedBaseImageIds(library, selection).isEmpty();
    result.canMergeDuplicates = result.duplicateGroupCount >= 1;
    // Counts selected assets among the displayed ones only, since the total may include hidden
    // ones. With 3 displayed, 1 of them selected and 4 selected in all, 1 < 3 still allows
    // selecting all.
    qsizetype filteredSelected = 0;
    for (const Asset& asset : filtered)
        filteredSelected += selection.ids.contains(asset.id) ? 1 : 0;
    result.canSelectAll = !filtered.isEmpty() && filteredSelected < filtered.size();
    return result;
}

// A cell id can outlive its cell or belong to another slide, so it is looked up in the given
// slide.
bool selectedCellExists(const std::optional<Slide>& slide, const std::optional<QString>& cellId)
{
    if (!slide || !cellId)
        return false;
    for (const CollageCell& cell : slide->cells) {
        if (cell.id == *cellId)
            return true;
    }
    return false;
}

bool canUseAsSlideImage(const Asset& asset, const std::optional<Slide>& slide)
{
    return slide && asset.mediaType == MediaType::image && !asset.giphyMetadata;
}

bool canUseInSelectedCell(const Asset& asset, const std::optional<Slide>& slide,
                          const std::optional<QString>& cellId)
{
    return canUseAsSlideImage(asset, slide) && selectedCellExists(slide, cellId);
}

// Unlike canUseAsSlideImage(), this accepts images with giphyMetadata.
bool canAddOverlay(const Asset& asset, const std::optional<Slide>& slide)
{
    return slide && asset.mediaType == MediaType::image;
}

// The first match wins: an asset with provider metadata and a remote URL shows its provider, not
// REMOTE.
std::optional<QString> thumbnailBadge(const Asset& asset)
{
    if (asset.giphyMetadata)
        return rawValue(asset.giphyMetadata->contentType).toUpper();
    if (asset.providerMetadata)
        return rawValue(asset.providerMetadata->provider).toUpper();
    if (asset.source.kind == AssetSource::Kind::remoteURL)
        return QStringLiteral("REMOTE");
    return std::nullopt;
}

QString placeholderSymbol(const Asset& asset)
{
    // Tested before the media type, so a video with giphyMetadata gets this symbol and not the
    // film.
    if (asset.giphyMetadata)
        return QStringLiteral("sparkles.rectangle.stack");
    if (asset.mediaType == MediaType::video)
        return QStringLiteral("film");
    return QStringLiteral("photo");
}

namespace {

QList<Asset> filteredByRaw(const QList<Asset>& items, const QHash<QString, qint64>& counts,
                           QStringView filterRaw, QStringView search)
{
    return filteredAssets(items, counts, filterFromStorage(filterRaw), search);
}

// The order of the three values must match the Total, Used and Stock titles in pageTexts(). Used
// and stock are counted separately, so one asset can add to both.
QList<qsizetype> metricValues(const QList<Asset>& items, const QHash<QString, qint64>& counts)
{
    qsizetype used = 0;
    qsizetype stock = 0;
    for (const Asset& asset : items) {
        used += usage(counts, asset.id).count > 0 ? 1 : 0;
        stock += isStock(asset) ? 1 : 0;
    }
    return {items.size(), used, stock};
}

AssetLibraryProvider::Filters pageFilters()
{
    return LibrarySearchRow::filtersOf(allAssetLibraryFilters());
}

AssetLibraryProvider::Texts pageTexts()
{
    return {tr("Assets"),
            tr("Search assets"),
            {tr("Total"), tr("Used"), tr("Stock")},
            tr("No project assets"),
            tr("Local and stock images added to the project will appear here. Built-in brand "
               "assets are copied into the project only when you insert them."),
            tr("No matching assets"),
            tr("Adjust the search or filter to show more project assets.")};
}

} // namespace

const AssetLibraryProvider& provider()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // The texts are translated at that moment, so a translator has to be installed earlier to
    // affect them.
    static const AssetLibraryProvider assets{pageTexts(),    pageFilters(),  &subtitle,
                                             &libraryAssets, &filteredByRaw, &metricValues};
    return assets;
}

} // namespace AssetLibrary
