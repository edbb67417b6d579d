#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

#include "model/Asset.h"
#include "model/AssetLibraryTexts.h"
#include "model/Project.h"
#include "model/ProjectMutationsAssets.h"
#include "model/Slide.h"

struct AssetLibraryProvider;

// The Assets page's filter menu, stored by its raw value.
enum class AssetLibraryFilter { all, images, local, stock, unused };
QString rawValue(AssetLibraryFilter filter);
std::optional<AssetLibraryFilter> assetLibraryFilterFromRawValue(QStringView raw);
QList<AssetLibraryFilter> allAssetLibraryFilters();
QString title(AssetLibraryFilter filter);

// Which library assets are selected, and the anchor of a Shift range.
struct AssetLibrarySelection
{
    QSet<QString> ids;
    std::optional<QString> anchor;

    // A Shift click with an anchor that both ends find in the filtered order adds the range and
    // keeps the anchor; any other click toggles one asset and makes it the anchor.
    void toggle(const QString& id, bool shift, const QList<Asset>& filtered);
    // Adds every filtered asset and anchors on the last; nothing with none.
    void selectAll(const QList<Asset>& filtered);
    void clear();
    void remove(const QSet<QString>& removed);
    // Keeps only ids the library still has; the anchor stays.
    void prune(const QList<Asset>& libraryAssets);

    bool operator==(const AssetLibrarySelection&) const = default;
};

// The Assets page's decisions, free of widgets.
namespace AssetLibrary {

// The project's assets without GIPHY metadata, in order.
QList<Asset> libraryAssets(const Project& project);
QHash<QString, qint64> usageCounts(const Project& project);
AssetLibraryUsage usage(const QHash<QString, qint64>& counts, const QString& assetId);

// What the Assets page lists, counts and filters.
const AssetLibraryProvider& provider();

// Stock-photo metadata or a remote source.
bool isStock(const Asset& asset);
bool passes(const Asset& asset, AssetLibraryFilter filter, const AssetLibraryUsage& usage);
QList<Asset> filteredAssets(const QList<Asset>& library, const QHash<QString, qint64>& counts,
                            AssetLibraryFilter filter, QStringView query);
// The `items` that `keeps` keeps and `query` matches, in order; what each library's filter does.
QList<Asset> matching(const QList<Asset>& items, const QHash<QString, qint64>& counts,
                      QStringView query,
                      const std::function<bool(const Asset&, const AssetLibraryUsage&)>& keeps);
AssetLibraryFilter filterFromStorage(QStringView raw);

// "2 project items · 3 built-in brand assets".
QString subtitle(qsizetype libraryCount);
// "1 duplicate group can be merged", "3 duplicate groups can be merged".
QString duplicateGroupsText(qsizetype count);
QString selectedCountText(qsizetype count);

// What the controls bar enables.
struct Controls
{
    qsizetype selectedCount = 0;
    qsizetype duplicateGroupCount = 0;
    bool canDeleteUnused = false;
    bool canDeleteSelected = false;
    bool canCreateSlides = false;
    bool canMergeDuplicates = false;
    bool canSelectAll = false;
    bool operator==(const Controls&) const = default;
};
// `held` as ProjectMutations::duplicateAssetGroups takes it.
Controls controls(const Project& project, const ProjectMutations::AssetContentHashes& held,
                  const QList<Asset>& library, const QList<Asset>& filtered,
                  const QHash<QString, qint64>& counts, const AssetLibrarySelection& selection);

QSet<QString> unusedIds(const QList<Asset>& assets, const QHash<QString, qint64>& counts);
QSet<QString> selectedUnusedIds(const QList<Asset>& library, const QHash<QString, qint64>& counts,
                                const AssetLibrarySelection& selection);
// Selected images without GIPHY metadata, in library order: what Create Slides turns into slides.
QList<QString> selectedBaseImageIds(const QList<Asset>& library,
                                    const AssetLibrarySelection& selection);

bool selectedCellExists(const std::optional<Slide>& slide, const std::optional<QString>& cellId);
bool canUseAsSlideImage(const Asset& asset, const std::optional<Slide>& slide);
bool canUseInSelectedCell(const Asset& asset, const std::optional<Slide>& slide,
                          const std::optional<QString>& cellId);
bool canAddOverlay(const Asset& asset, const std::optional<Slide>& slide);

// The thumbnail's corner badge: the GIPHY content type, the stock provider or "REMOTE".
std::optional<QString> thumbnailBadge(const Asset& asset);
// "sparkles.rectangle.stack", "film" or "photo".
QString placeholderSymbol(const Asset& asset);

} // namespace AssetLibrary
