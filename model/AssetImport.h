#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <stop_token>

#include "model/Asset.h"
#include "model/BuiltInBrandAssetCatalog.h"
#include "model/ManagedFileHashes.h"
#include "model/MediaIntakePolicy.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectPackage.h"
#include "model/StockMetadata.h"

// What an import decided before its edit: the library already holds the media, or the bytes
// were stored and this asset is to be added.
struct AssetImportPlan
{
    std::optional<QString> existingAssetId;
    std::optional<Asset> asset; // set exactly when existingAssetId is not

    bool operator==(const AssetImportPlan&) const = default;
};

// A local image file read through the still-image intake and hashed: the costly part of its
// import, which may run on any thread.
struct LoadedLocalImage
{
    QString filename; // the asset's file name, and the stored file's suggested name
    QByteArray data;
    QString contentHash;
    std::optional<qint64> width; // detected by the intake, else as the caller gave it
    std::optional<qint64> height;

    bool operator==(const LoadedLocalImage&) const = default;
};

// What an import compares new media with: the library, the bytes of its managed files and the
// hashes of those bytes worked out so far. Copies share their data, so a worker thread may hold
// one while the document goes on.
struct AssetLibraryContents
{
    Project project;
    ManagedFileMap files;
    std::shared_ptr<ManagedFileHashes> hashes;
};

// The facts of a chosen stock photo that its import stores.
struct StockImageImport
{
    StockPhotoMetadata metadata;
    QString safeFilename; // suggested name of the stored file, also the asset's file name
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const StockImageImport&) const = default;
};

// The steps of bringing media bytes into a document around its edit transaction: finding media
// already in the library, choosing managed paths and storing bytes, and building the asset the
// transaction adds with ProjectMutations::putLibraryAsset. Bytes are written into the given
// managed files only; the caller writes the document.
//
// Nothing here removes bytes: a deleted or merged asset may come back with undo, so its file
// stays in the document, and saving writes only the files that some asset still names.
namespace AssetImport {

inline constexpr QStringView kBrandNamespace = u"Assets/brand";
inline constexpr QStringView kStockNamespacePrefix = u"Assets/stock/";

// "Assets/stock/" and the provider's raw value.
QString stockNamespace(StockProvider provider);

// A free path for the name in the namespace, with the bytes stored there. The path avoids the
// stored files and `alsoTaken` (paths assets name whose bytes are not loaded). The name becomes
// one safe path component; a namespace that is not a canonical managed folder is replaced by
// "Assets/originals", so nothing lands outside the package's Assets folder.
QString storeManagedAssetData(const QByteArray& data, QStringView suggestedFilename,
                              QStringView namespaceFolder, ManagedFileMap& files,
                              const QSet<QString>& alsoTaken = {});

// The first library image whose recorded content hash is exactly the given one and whose
// managed file holds bytes of that hash, else the first image whose file's bytes hash to it
// among those that record no hash (media stored before hashes were recorded) or one their file
// is known not to hold. A recorded hash is checked against its file only when it matches, and
// each stored buffer is hashed once, through `hashes`. An image whose bytes are not among the
// files is never the answer.
std::optional<QString> existingAssetId(const QString& contentHash, const Project& project,
                                       const ManagedFileMap& files, ManagedFileHashes& hashes);

// The managed image files a comparison with media of the `incoming` hashes would hash because
// `hashes` has no entry for them yet: those of images that record no hash, and those whose
// recorded hash is among `incoming`.
QList<QString> unhashedImagePaths(const Project& project, const ManagedFileMap& files,
                                  const ManagedFileHashes& hashes,
                                  const QSet<QString>& incoming = {});
// Whether some managed image file has no entry in `hashes` yet, so that a comparison with media
// not known in advance might hash it.
bool holdsUnhashedImages(const Project& project, const ManagedFileMap& files,
                         const ManagedFileHashes& hashes);
// Works out those hashes ahead of a comparison, e.g. on a worker thread; stops early when asked.
void hashUnhashedImages(const AssetLibraryContents& contents, const QSet<QString>& incoming,
                        std::stop_token stop = {});

// What the folds by content take from `hashes`: for each asset that records a content hash and
// whose managed file is stored, the hash of its bytes, checked against the recorded one (a file
// that does not hold it is reported once and then goes by its own bytes).
//
// checkedContentHashes checks what could fold: the assets whose recorded hash another asset
// records too, or that is among `incoming`, and then those recording the hash that such a file
// holds instead. What `hashes` lacks is hashed here, so a caller on the window's thread readies
// it first on a worker (same arguments). It stops early when asked, leaving the rest out.
ProjectMutations::AssetContentHashes
checkedContentHashes(const Project& project, const ManagedFileMap& files, ManagedFileHashes& hashes,
                     const QSet<QString>& incoming = {}, std::stop_token stop = {});
// Whether checkedContentHashes would hash a file that `hashes` has no entry for yet.
bool holdsUncheckedContentHashes(const Project& project, const ManagedFileMap& files,
                                 const ManagedFileHashes& hashes,
                                 const QSet<QString>& incoming = {});
// Without hashing: the files `hashes` knows, and the recorded hash as it stands for the others
// (what a view shows before a merge has checked them).
ProjectMutations::AssetContentHashes presumedContentHashes(const Project& project,
                                                           const ManagedFileMap& files,
                                                           const ManagedFileHashes& hashes);

// The file read through the still-image intake and hashed; none when the intake refuses it. The
// name is the given one, else the path's last component; the size the intake's detection, else
// the given one.
std::optional<LoadedLocalImage> loadLocalImage(const QString& filePath,
                                               const std::optional<QString>& filename,
                                               std::optional<qint64> width,
                                               std::optional<qint64> height);

// For each image in order, the library image with the same bytes, else the bytes stored in
// "Assets/originals" and a managed image asset; an image finds an earlier one of the list with
// the same bytes. The cost of each image does not grow with the library.
QList<AssetImportPlan> planLocalImageImports(const QList<LoadedLocalImage>& images,
                                             const Project& project, ManagedFileMap& files,
                                             ManagedFileHashes& hashes);

// The library's asset for the same provider photo, else for the same bytes, else the bytes
// stored under the provider's namespace and a stock asset with its credit fields. The bytes are
// hashed here unless their hash is given.
AssetImportPlan prepareStockImageImport(const StockImageImport& photo, const QByteArray& data,
                                        const std::optional<MediaPixelDimensions>& detectedSize,
                                        const Project& project, ManagedFileMap& files,
                                        ManagedFileHashes& hashes,
                                        const std::optional<QString>& contentHash = std::nullopt);

// A library asset for the same GIPHY item: equal GIPHY ids, or "giphy" stock metadata with equal
// photo ids.
std::optional<QString> existingGiphyAssetId(const Asset& incoming, const Project& project);
// The id callers must reference: the existing item's, else what the library upsert gave (which
// is an earlier asset's when its bytes, in `held`, are the same content).
QString importGiphyAsset(const Asset& asset, ProjectEnvelope& envelope,
                         const ProjectMutations::AssetContentHashes& held);

// None without a payload. Otherwise the library image with the payload's content, or the bytes
// stored in "Assets/brand" and an image asset credited to "Brelvo".
std::optional<AssetImportPlan>
prepareBuiltInBrandAsset(const BuiltInBrandAsset& badge,
                         const std::optional<BuiltInBrandAssetPayload>& payload,
                         const Project& project, ManagedFileMap& files, ManagedFileHashes& hashes);
// Adds the asset to the library and an image overlay of it to the slide: the overlay id, none
// when the slide does not exist (the asset is added all the same).
std::optional<QString> addBuiltInBrandAsset(const Asset& asset, const QString& slideId,
                                            ProjectEnvelope& envelope);

// Projects written before pictures were turned by their EXIF orientation stored a turned photo's
// size as stored in the file. Such an image asset whose bytes are among the files gets its
// upright size; a size that is upright already (or unrelated to the file) is left as it is, so
// reading a project twice never turns it twice. True when an asset changed.
bool uprightLegacyImageSizes(QList<Asset>& assets, const ManagedFileMap& files);

// Managed files no asset of the project names: what a document may let go of once no undo step
// can bring their assets back. A path still named by any asset is never among them.
QSet<QString> unreferencedManagedPaths(const Project& project, const ManagedFileMap& files);

} // namespace AssetImport
