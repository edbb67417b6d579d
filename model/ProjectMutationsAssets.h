#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/Slide.h"

// How many references a replacement rewrote, by where they were.
struct AssetReferenceReplacementResult
{
    qint64 slideImages = 0;
    qint64 collageCells = 0;
    qint64 mediaOverlays = 0;
    qint64 shapeImageFills = 0;
    qint64 slideBackgrounds = 0;
    qint64 componentObjects = 0; // media overlays and image fills saved in components

    qint64 total() const
    {
        return slideImages + collageCells + mediaOverlays + shapeImageFills + slideBackgrounds +
               componentObjects;
    }
    AssetReferenceReplacementResult& operator+=(const AssetReferenceReplacementResult& other);
    bool operator==(const AssetReferenceReplacementResult&) const = default;
};

// Library assets that hold the same media: the earliest is kept, the others merge into it.
struct AssetDuplicateGroup
{
    QString canonicalAssetId;
    QList<QString> duplicateAssetIds; // library order
    QString fingerprint;

    bool operator==(const AssetDuplicateGroup&) const = default;
};

struct AssetDuplicateMergeResult
{
    QList<AssetDuplicateGroup> groups;
    QList<QString> removedAssetIds; // library order; duplicates still referenced stay
    AssetReferenceReplacementResult replacements;

    bool operator==(const AssetDuplicateMergeResult&) const = default;
};

// The asset side of the editing operations: usage, duplicates, deletion, library entries and
// library images placed into slides. References are counted wherever the validator looks for
// them: slide images, asset backgrounds, collage cells, media overlays, image-filled shapes and
// the objects of the component library.
namespace ProjectMutations {

// The hashes of the bytes behind library assets that record a content hash, by asset id, as far as
// they were compared with their files. A recorded hash is only a claim (a file swapped in a file
// manager, a template or a crafted package may hold other bytes): duplicates and the library
// upsert go by these, so an asset missing here records no hash for them.
using AssetContentHashes = QHash<QString, QString>;

// Referenced ids and their number of references; ids missing from the library are included,
// unreferenced library assets are absent.
QHash<QString, qint64> assetUsageCounts(const Project& project);

// An image without GIPHY metadata: the only kind slide images, cells and fills take.
bool isPlainImageAsset(const Asset& asset);
// `stock` for stock-photo metadata or a remote source, else `local`.
SlideSourceType slideSourceType(const Asset& asset);

// "hash:<kind>:<variant>:<hash>", else "giphy:<type>:<id>", else "provider:<provider>:<id>",
// from trimmed, lower-cased parts; none when the asset has neither. The hash is that of the
// asset's bytes in `held`, and only for an asset that records one.
std::optional<QString> duplicateFingerprint(const Asset& asset, const AssetContentHashes& held);
// Groups of at least two assets with one fingerprint, ordered by canonical id.
QList<AssetDuplicateGroup> duplicateAssetGroups(const Project& project,
                                                const AssetContentHashes& held);
// Same media type, and either both or neither GIPHY items, of one content type.
bool assetsAreReferenceCompatible(const Asset& first, const Asset& second);

// Points the references of one asset at another; image slots, backgrounds and fills only when
// the target is a plain image. Zero when the ids are equal, unknown or incompatible.
AssetReferenceReplacementResult replaceAssetReferences(const QString& fromId, const QString& toId,
                                                       ProjectEnvelope& envelope);
// Merges every duplicate group into its canonical asset and removes the duplicates that no
// longer have references; one that still has some is kept.
AssetDuplicateMergeResult mergeDuplicateAssets(ProjectEnvelope& envelope,
                                               const AssetContentHashes& held);

// Removes every library entry with the id when nothing references it.
bool deleteUnusedAsset(const QString& id, ProjectEnvelope& envelope);
// The removed ids, library order.
QList<QString> deleteUnusedAssets(ProjectEnvelope& envelope);
QList<QString> deleteUnusedAssets(const QSet<QString>& ids, ProjectEnvelope& envelope);

// The id under which the media is now in the library: an image or video of the same media type
// that records a content hash and whose bytes hash (in `held`) exactly to the incoming asset's,
// else the incoming asset, which replaces the entry with its id or is appended. The incoming hash
// is the caller's, worked out from the bytes it brings.
QString upsertLibraryAsset(const Asset& asset, ProjectEnvelope& envelope,
                           const AssetContentHashes& held);
// The incoming asset, replacing the entry with its id or appended, whatever hashes others record:
// for an import that has compared the bytes themselves.
void putLibraryAsset(const Asset& asset, ProjectEnvelope& envelope);

// A new image asset "asset-" + slide id (or + "-" + cell id) for the file, replacing an earlier
// one of that id, shown in the slot with a reset crop; the slide is selected.
void attachLocalImage(const QString& filePath, const std::optional<QString>& filename,
                      std::optional<qint64> width, std::optional<qint64> height,
                      const QString& slideId, ProjectEnvelope& envelope);
void attachManagedImage(const QString& managedPath, const std::optional<QString>& filename,
                        std::optional<qint64> width, std::optional<qint64> height,
                        const QString& slideId, ProjectEnvelope& envelope);
void attachLocalImage(const QString& filePath, const std::optional<QString>& filename,
                      std::optional<qint64> width, std::optional<qint64> height,
                      const QString& cellId, const QString& slideId, ProjectEnvelope& envelope);
void attachManagedImage(const QString& managedPath, const std::optional<QString>& filename,
                        std::optional<qint64> width, std::optional<qint64> height,
                        const QString& cellId, const QString& slideId, ProjectEnvelope& envelope);

// Plain image assets only; the slot gets a reset crop and the slide is selected.
void setSlideAsset(const QString& assetId, const QString& slideId, ProjectEnvelope& envelope);
void setCollageCellAsset(const QString& assetId, const QString& cellId, const QString& slideId,
                         ProjectEnvelope& envelope);
// Clears the image, resets crop and overlay, keeps the source type, selects the slide.
void clearSlideAsset(const QString& slideId, ProjectEnvelope& envelope);

// One new slide per plain image asset named, inserted after `after` (at the end when it names
// no slide); the last is selected. The new ids, in order.
QList<QString> appendSlides(const QList<QString>& assetIds, const std::optional<QString>& after,
                            ProjectEnvelope& envelope);

} // namespace ProjectMutations
