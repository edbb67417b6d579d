/*
 * Turns local images, stock photos, built-in badges and Giphy items into library assets while
 * reusing an asset that already holds the same content. The planning functions look for such an
 * asset first; failing that, they store the bytes in the caller's file map, remember their hash
 * and return the new asset in a plan. They leave the project unchanged, so the caller has to apply
 * the plan. A ManagedFileHashes object is passed through the look-ups, so files hashed ahead of
 * time need not be hashed again during an import. Further functions check recorded hashes against
 * stored files, correct swapped image sizes and find files that no asset names.
 */
#include "model/AssetImport.h"

#include <QHash>

#include <algorithm>

#include "model/AssetIdentity.h"
#include "model/ManagedPath.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/StorageLogging.h"

namespace AssetImport {

namespace {

const QString kBrelvo = QStringLiteral("Brelvo");

QSet<QString> libraryIds(const Project& project)
{
    return ProjectMutations::idsOf(project.assets);
}

// Used in two ways: new files must avoid these paths, and stored files outside them count as
// unreferenced.
QSet<QString> namedPaths(const Project& project)
{
    return ProjectPackage::referencedManagedPaths(project.assets);
}

// The last path component of a local path; the path itself when it has no separator.
QString lastPathComponent(const QString& path)
{
    // Only "/" separates components, so "photos/a.png" gives "a.png" and a path ending in a slash
    // gives an empty string.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// A plan has one of two shapes: this one names an asset to reuse and carries no new one, while
// adding() does the reverse.
AssetImportPlan existing(const QString& id)
{
    return AssetImportPlan{id, std::nullopt};
}

AssetImportPlan adding(Asset asset)
{
    return AssetImportPlan{std::nullopt, std::move(asset)};
}

// The first image of a hash stays its answer.
void insertFirst(QHash<QString, QString>& byHash, const QString& contentHash, const QString& id)
{
    // QHash::insert replaces the value of a key it already has, so without this test the last
    // image would win.
    if (!byHash.contains(contentHash))
        byHash.insert(contentHash, id);
}

// Only a managed file's value is used as a key into the file map; the other source kinds have no
// bytes to look up there.
bool isManagedImage(const Asset& asset)
{
    return asset.mediaType == MediaType::image &&
           asset.source.kind == AssetSource::Kind::managedFile;
}

// An empty hash counts as none. Callers rely on a true result before they dereference contentHash.
bool recordsHash(const Asset& asset)
{
    return asset.contentHash && !asset.contentHash->isEmpty();
}

void reportMismatch(const Asset& asset, const QString& path, const QByteArray& bytes,
                    ManagedFileHashes& hashes)
{
    // The same asset can be met on many look-ups, so the warning is tied to the first report for
    // this path and these bytes.
    if (hashes.firstMismatchReport(path, bytes))
        qCWarning(lcStorage,
                  "Asset %s records a content hash that its file %s does not hold; it "
                  "is compared by its bytes instead",
                  qUtf8Printable(asset.id), qUtf8Printable(path));
}

// A recorded hash is only a claim: a file swapped in a file manager, a template or a crafted
// package may hold other bytes. It counts once the file's bytes are known to hash to it.
bool holdsRecordedBytes(const Asset& asset, const ManagedFileMap& files, ManagedFileHashes& hashes)
{
    // The asset must record a hash, since it is dereferenced below without a test. A file that is
    // not loaded can't confirm the claim, so the answer is false, but no mismatch is reported.
    const auto file = files.constFind(asset.source.value);
    if (file == files.cend())
        return false;
    if (hashes.hash(file.key(), *file) == *asset.contentHash)
        return true;
    reportMismatch(asset, file.key(), *file, hashes);
    return false;
}

// Compared by the bytes of its file: no hash recorded, or one the file is known not to hold.
bool comparedByBytes(const Asset& asset, const ManagedFileMap& files,
                     const ManagedFileHashes& hashes)
{
    if (!recordsHash(asset))
        return true;
    const auto file = files.constFind(asset.source.value);
    if (file == files.cend())
        return false;
    // Asks only for a hash already worked out and never computes one. An unchecked claim therefore
    // keeps the image out of the comparison by bytes until something has disproved it.
    const std::optional<QString> known = hashes.known(file.key(), *file);
    return known && *known != *asset.contentHash;
}

// Brings differently written hashes into one group: " 9F3A " and "9f3a" both become "9f3a".
QString normalizedHash(const QString& hash)
{
    return hash.trimmed().toLower();
}

// The stored file of an asset that records a content hash, whatever its media type.
const QByteArray* recordedFile(const Asset& asset, const ManagedFileMap& files)
{
    if (!recordsHash(asset) || asset.source.kind != AssetSource::Kind::managedFile)
        return nullptr;
    const auto file = files.constFind(asset.source.value);
    // The pointer leads into the map itself, so it may be used only while the map lives and is not
    // changed.
    return file == files.cend() ? nullptr : &*file;
}

// The assets that could fold checked, as checkedContentHashes describes; `hashOf` gives a file's
// hash, none when it is not to be worked out, which leaves the asset out and sets `unchecked`.
template <typename HashOf>
ProjectMutations::AssetContentHashes
checkFoldableHashes(const Project& project, const ManagedFileMap& files, ManagedFileHashes* hashes,
                    const QSet<QString>& incoming, HashOf hashOf, bool& unchecked,
                    std::stop_token stop)
{
    // Groups the assets by the hash they claim. Those without a claim or without a loaded file are
    // left out here and so never appear in the result.
    QHash<QString, QList<qsizetype>> byRecorded; // indexes into the library, in its order
    for (qsizetype i = 0; i < project.assets.size(); ++i) {
        if (recordedFile(project.assets[i], files))
            byRecorded[normalizedHash(*project.assets[i].contentHash)].append(i);
    }
    QSet<QString> wanted;
    for (const QString& hash : incoming)
        wanted.insert(normalizedHash(hash));
    // A claim is worth checking at first if two or more assets make it or an incoming file has
    // that hash. A claim made by a single asset can still be queued later, when another file turns
    // out to hold those bytes.
    QList<QString> pending;
    for (auto it = byRecorded.cbegin(); it != byRecorded.cend(); ++it) {
        if (it->size() > 1 || wanted.contains(it.key()))
            pending.append(it.key());
    }
    // Holds each claim ever queued, so none is queued twice. The loop thus ends even if one asset
    // claims h1 but holds h2 while another claims h2 but holds h1.
    QSet<QString> seen(pending.cbegin(), pending.cend());
    ProjectMutations::AssetContentHashes held;
    // A stop request ends the work early and leaves a partial result: assets not reached are
    // simply absent from it.
    while (!pending.isEmpty() && !stop.stop_requested()) {
        const QString claimed = pending.takeLast();
        for (const qsizetype index : byRecorded.value(claimed)) {
            if (stop.stop_requested())
                break;
            const Asset& asset = project.assets[index];
            const QString& path = asset.source.value;
            // Never null here, because byRecorded lists only assets for which recordedFile gave a
            // file, and neither the project nor the map changes in between.
            const QByteArray& bytes = *recordedFile(asset, files);
            const std::optional<QString> hash = hashOf(path, bytes);
            if (!hash) {
                unchecked = true;
                continue;
            }
            // Keeps the hash the file really has, even where the asset claims another.
            held.insert(asset.id, *hash);
            if (*hash == claimed)
                continue;
            // Without a hash store the caller is only asking a question, so nothing is logged.
            if (hashes)
                reportMismatch(asset, path, bytes, *hashes);
            // Its bytes may be those another asset records.
            if (byRecorded.contains(*hash) && !seen.contains(*hash)) {
                // For example, A and C claim h1 and B alone claims h2, so only h1 is queued at
                // first. If A's file hashes to h2, A and B may be the same image, and h2 is queued
                // so that B gets checked as well.
                seen.insert(*hash);
                pending.append(*hash);
            }
        }
    }
    return held;
}

// The library's images by content, built once for any number of look-ups: recorded hashes
// first, each checked against its file before it answers, then, only when one is needed, the
// bytes of the images compared by their bytes. The first image in library order wins either way.
class LibraryImages
{
public:
    LibraryImages(const Project& project, const ManagedFileMap& files, ManagedFileHashes& hashes)
        : m_project(project)
        , m_files(files)
        , m_hashes(hashes)
    {
        // Keeps every image that makes a claim, not just the first, so that a false claim can't
        // hide a later image whose file really has that hash.
        for (qsizetype i = 0; i < project.assets.size(); ++i) {
            const Asset& asset = project.assets[i];
            if (isManagedImage(asset) && recordsHash(asset))
                m_recorded[*asset.contentHash].append(i);
        }
    }

    std::optional<QString> find(const QString& contentHash)
    {
        // Images added during the batch are in neither the project nor the copied file map, so
        // this is the only place where they can be found.
        if (const auto added = m_added.constFind(contentHash); added != m_added.cend())
            return *added;
        // Goes through the claimants in library order. One that fails the check has had its file
        // hashed by now, so the comparison by bytes below can file it under its real hash.
        for (const qsizetype index : m_recorded.value(contentHash)) {
            const Asset& asset = m_project.assets[index];
            if (holdsRecordedBytes(asset, m_files, m_hashes))
                return asset.id;
        }
        // Hashing the images that record no hash is the costly part, so it waits for the first
        // look-up that the recorded hashes can't answer, and its result serves the later ones.
        if (!m_byBytes)
            m_byBytes = byStoredBytes();
        if (const auto found = m_byBytes->constFind(contentHash); found != m_byBytes->cend())
            return *found;
        return std::nullopt;
    }

    // An image the caller adds, found by later look-ups.
    void add(const QString& contentHash, const QString& id)
    {
        insertFirst(m_added, contentHash, id);
    }

private:
    // Can be const and still work out new hashes, because m_hashes is a reference to an object
    // outside the class.
    QHash<QString, QString> byStoredBytes() const
    {
        QHash<QString, QString> byHash;
        for (const Asset& asset : m_project.assets) {
            if (!isManagedImage(asset) || !comparedByBytes(asset, m_files, m_hashes))
                continue;
            // An image without a recorded hash passes the test above even when its file is not
            // loaded, so the file may still be missing here.
            const auto file = m_files.constFind(asset.source.value);
            if (file != m_files.cend())
                insertFirst(byHash, m_hashes.hash(file.key(), *file), asset.id);
        }
        return byHash;
    }

    // Held by reference: the project must outlive this object and keep its asset order, as
    // m_recorded stores positions in it.
    const Project& m_project;
    const ManagedFileMap m_files; // as it was: the caller stores new files meanwhile
    ManagedFileHashes& m_hashes;
    QHash<QString, QList<qsizetype>> m_recorded; // indexes into the library, in its order
    QHash<QString, QString> m_added;
    // No value means not built yet; an empty map means built, with no image to compare by its
    // bytes.
    std::optional<QHash<QString, QString>> m_byBytes;
};

// The paths a new file must avoid: the stored files and the paths assets name whose bytes are
// not loaded.
QSet<QString> takenPaths(const ManagedFileMap& files, const QSet<QString>& alsoTaken)
{
    QSet<QString> taken = alsoTaken;
    taken.reserve(alsoTaken.size() + files.size());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        taken.insert(it.key());
    return taken;
}

QString storeInto(const QByteArray& data, QStringView suggestedFilename,
                  QStringView namespaceFolder, ManagedFileMap& files, QSet<QString>& taken)
{
    // A folder name that is not canonical does not fail the import; the file goes to the originals
    // folder instead.
    const QStringView folder = ManagedPath::isCanonical(namespaceFolder)
                                   ? namespaceFolder
                                   : ManagedPath::kOriginalsNamespace;
    const QString path = ManagedPath::uniqueManagedPath(suggestedFilename, folder, taken);
    files.insert(path, data);
    // Lets the next file stored with the same set avoid this path, so a batch can build the set
    // once.
    taken.insert(path);
    return path;
}

} // namespace

QString stockNamespace(StockProvider provider)
{
    return kStockNamespacePrefix.toString() + rawValue(provider);
}

QString storeManagedAssetData(const QByteArray& data, QStringView suggestedFilename,
                              QStringView namespaceFolder, ManagedFileMap& files,
                              const QSet<QString>& alsoTaken)
{
    // Builds the set afresh for a single file, at a cost that grows with the number of stored
    // files. planLocalImageImports keeps one set for its whole batch instead.
    QSet<QString> taken = takenPaths(files, alsoTaken);
    return storeInto(data, suggestedFilename, namespaceFolder, files, taken);
}

std::optional<QString> existingAssetId(const QString& contentHash, const Project& project,
                                       const ManagedFileMap& files, ManagedFileHashes& hashes)
{
    // Indexes the library for one question. For many hashes, keep one LibraryImages and ask it
    // repeatedly.
    return LibraryImages(project, files, hashes).find(contentHash);
}

QList<QString> unhashedImagePaths(const Project& project, const ManagedFileMap& files,
                                  const ManagedFileHashes& hashes, const QSet<QString>& incoming)
{
    QList<QString> paths;
    QSet<QString> listed;
    for (const Asset& asset : project.assets) {
        // Several assets may name one file, which needs hashing only once.
        if (!isManagedImage(asset) || listed.contains(asset.source.value))
            continue;
        // A look-up checks a recorded hash only when it equals the one sought, so other claims can
        // wait. With h1 incoming, an image claiming h1 and one with no claim are listed, while one
        // claiming h2 is skipped.
        if (recordsHash(asset) && !incoming.contains(*asset.contentHash))
            continue;
        const auto file = files.constFind(asset.source.value);
        if (file != files.cend() && !hashes.contains(file.key(), *file)) {
            paths.append(file.key());
            listed.insert(file.key());
        }
    }
    return paths;
}

bool holdsUnhashedImages(const Project& project, const ManagedFileMap& files,
                         const ManagedFileHashes& hashes)
{
    // Wider than unhashedImagePaths: it knows no incoming hashes, so an image with any unhashed,
    // loaded file counts, whatever it claims.
    return std::any_of(project.assets.cbegin(), project.assets.cend(), [&](const Asset& asset) {
        if (!isManagedImage(asset))
            return false;
        const auto file = files.constFind(asset.source.value);
        return file != files.cend() && !hashes.contains(file.key(), *file);
    });
}

void hashUnhashedImages(const AssetLibraryContents& contents, const QSet<QString>& incoming,
                        std::stop_token stop)
{
    // With nowhere to keep the hashes, working them out would be wasted effort.
    if (!contents.hashes)
        return;
    for (const QString& path :
         unhashedImagePaths(contents.project, contents.files, *contents.hashes, incoming)) {
        // Asked between files, so a stop takes effect once the current file is done, and the files
        // already hashed stay hashed.
        if (stop.stop_requested())
            return;
        // The returned hash is dropped on purpose; the call is made so that later look-ups find it
        // in the store.
        contents.hashes->hash(path, contents.files.value(path));
    }
}

ProjectMutations::AssetContentHashes
checkedContentHashes(const Project& project, const ManagedFileMap& files, ManagedFileHashes& hashes,
                     const QSet<QString>& incoming, std::stop_token stop)
{
    bool unchecked = false;
    return checkFoldableHashes(
        project, files, &hashes, incoming,
        [&](const QString& path, const QByteArray& bytes) {
            // Gives a hash for each file, so the unchecked flag stays false here and is not looked
            // at.
            return std::optional<QString>(hashes.hash(path, bytes));
        },
        unchecked, stop);
}

bool holdsUncheckedContentHashes(const Project& project, const ManagedFileMap& files,
                                 const ManagedFileHashes& hashes, const QSet<QString>& incoming)
{
    bool unchecked = false;
    // Makes the same walk as checkedContentHashes but uses only known hashes. If none is lacking,
    // both take the same path, so false means that function would have nothing left to hash. The
    // empty stop token never asks for a stop.
    checkFoldableHashes(
        project, files, nullptr, incoming,
        [&](const QString& path, const QByteArray& bytes) { return hashes.known(path, bytes); },
        unchecked, {});
    return unchecked;
}

ProjectMutations::AssetContentHashes presumedContentHashes(const Project& project,
                                                           const ManagedFileMap& files,
                                                           const ManagedFileHashes& hashes)
{
    ProjectMutations::AssetContentHashes held;
    for (const Asset& asset : project.assets) {
        // Covers each asset with a recorded hash and a loaded file, and hashes nothing. A claim of
        // "AB12 " counts as "ab12" while the file is unhashed, but a known hash of "cd34" takes
        // its place.
        if (const QByteArray* bytes = recordedFile(asset, files))
            held.insert(asset.id, hashes.known(asset.source.value, *bytes)
                                      .value_or(normalizedHash(*asset.contentHash)));
    }
    return held;
}

std::optional<LoadedLocalImage> loadLocalImage(const QString& filePath,
                                               const std::optional<QString>& filename,
                                               std::optional<qint64> width,
                                               std::optional<qint64> height)
{
    Expected<MediaIntakePayload, MediaIntakeError> loaded =
        MediaIntakePolicy::stillImage().loadLocalFile(filePath);
    // Any failure gives an empty result; the reason for it is not passed on.
    if (!loaded.hasValue())
        return std::nullopt;
    MediaIntakePayload payload = std::move(loaded).value();
    // Measured dimensions replace both of the caller's values, which remain only when the file
    // could not be measured.
    if (payload.pixelDimensions) {
        width = payload.pixelDimensions->width;
        height = payload.pixelDimensions->height;
    }
    // Must come before the payload's bytes are moved into the result.
    QString hash = AssetIdentity::sha256Hex(payload.data);
    return LoadedLocalImage{filename.value_or(lastPathComponent(filePath)), std::move(payload.data),
                            std::move(hash), width, height};
}

QList<AssetImportPlan> planLocalImageImports(const QList<LoadedLocalImage>& images,
                                             const Project& project, ManagedFileMap& files,
                                             ManagedFileHashes& hashes)
{
    QList<AssetImportPlan> plans;
    plans.reserve(images.size());
    if (images.isEmpty())
        return plans;
    // Copies the file map as it stands, so it comes before the loop starts storing files.
    LibraryImages library(project, files, hashes);
    QSet<QString> ids = libraryIds(project);
    QSet<QString> taken = takenPaths(files, namedPaths(project));
    for (const LoadedLocalImage& image : images) {
        // Returns one plan per image, in input order. If the same new picture comes twice, the
        // first plan adds it and the second names the first one's id, so the plans have to be
        // applied in that order.
        if (std::optional<QString> id = library.find(image.contentHash)) {
            plans.append(existing(*id));
            continue;
        }
        const QString path =
            storeInto(image.data, image.filename, ManagedPath::kOriginalsNamespace, files, taken);
        hashes.remember(path, files.value(path), image.contentHash);
        // "My Photo.JPG" with a hash starting "0123456789ab" becomes
        // "asset-my-photo-0123456789ab", with "-2" appended if that id is taken.
        const QString id = AssetIdentity::libraryAssetID(image.filename, image.contentHash, ids);
        // The id and the content must both be registered before the next image, or it could get
        // the same id or be stored a second time.
        ids.insert(id);
        library.add(image.contentHash, id);
        plans.append(
            adding(Asset::make(id, AssetSource::managedFile(path), MediaType::image, image.filename,
                               image.width, image.height, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, image.contentHash)));
    }
    return plans;
}

AssetImportPlan prepareStockImageImport(const StockImageImport& photo, const QByteArray& data,
                                        const std::optional<MediaPixelDimensions>& detectedSize,
                                        const Project& project, ManagedFileMap& files,
                                        ManagedFileHashes& hashes,
                                        const std::optional<QString>& contentHash)
{
    // The provider's own photo id is tried first: it needs no hashing and finds the photo even if
    // its bytes differ this time.
    for (const Asset& asset : project.assets) {
        if (asset.providerMetadata && asset.providerMetadata->provider == photo.metadata.provider &&
            asset.providerMetadata->providerPhotoId == photo.metadata.providerPhotoId)
            return existing(asset.id);
    }
    // A hash passed in is used unchecked and recorded on the new asset, so it must be the hash of
    // exactly these bytes.
    const QString hash = contentHash ? *contentHash : AssetIdentity::sha256Hex(data);
    if (std::optional<QString> id = existingAssetId(hash, project, files, hashes))
        return existing(*id);

    const QString path =
        storeManagedAssetData(data, photo.safeFilename, stockNamespace(photo.metadata.provider),
                              files, namedPaths(project));
    hashes.remember(path, files.value(path), hash);
    std::optional<qint64> width = photo.width;
    std::optional<qint64> height = photo.height;
    // The size detected in the data takes precedence over the one that came with the photo.
    if (detectedSize) {
        width = detectedSize->width;
        height = detectedSize->height;
    }
    return adding(Asset::make(
        AssetIdentity::libraryAssetID(photo.safeFilename, hash, libraryIds(project)),
        AssetSource::managedFile(path), MediaType::image, photo.safeFilename, width, height,
        photo.metadata, std::nullopt, photo.metadata.authorName, photo.metadata.licenseName, hash));
}

std::optional<QString> existingGiphyAssetId(const Asset& incoming, const Project& project)
{
    const std::optional<QString> giphyId =
        incoming.giphyMetadata ? std::optional(incoming.giphyMetadata->giphyId) : std::nullopt;
    const std::optional<QString> photoId =
        incoming.providerMetadata ? std::optional(incoming.providerMetadata->providerPhotoId)
                                  : std::nullopt;
    // An asset matches by either id, and the first match in library order wins. The photo id
    // counts only if the library asset's provider is Giphy, since another provider may use the
    // same id for a different picture.
    for (const Asset& asset : project.assets) {
        if (giphyId && asset.giphyMetadata && asset.giphyMetadata->giphyId == *giphyId)
            return asset.id;
        if (photoId && asset.providerMetadata &&
            asset.providerMetadata->provider == StockProvider::giphy &&
            asset.providerMetadata->providerPhotoId == *photoId)
            return asset.id;
    }
    return std::nullopt;
}

QString importGiphyAsset(const Asset& asset, ProjectEnvelope& envelope,
                         const ProjectMutations::AssetContentHashes& held)
{
    // A known item is answered with its present id and the envelope is left as it is; only an
    // unknown one goes on to the upsert with the hashes the caller passes.
    if (std::optional<QString> id = existingGiphyAssetId(asset, envelope.state.project))
        return *id;
    return ProjectMutations::upsertLibraryAsset(asset, envelope, held);
}

std::optional<AssetImportPlan>
prepareBuiltInBrandAsset(const BuiltInBrandAsset& badge,
                         const std::optional<BuiltInBrandAssetPayload>& payload,
                         const Project& project, ManagedFileMap& files, ManagedFileHashes& hashes)
{
    // A missing payload gives no plan at all, which differs from a plan that names an existing
    // asset.
    if (!payload)
        return std::nullopt;
    if (std::optional<QString> id = existingAssetId(payload->contentHash, project, files, hashes))
        return existing(*id);
    const QString path = storeManagedAssetData(payload->data, badge.filename, kBrandNamespace,
                                               files, namedPaths(project));
    hashes.remember(path, files.value(path), payload->contentHash);
    // The badge's file name shapes the id and the stored path, while its title becomes the asset's
    // filename.
    return adding(Asset::make(
        AssetIdentity::libraryAssetID(badge.filename, payload->contentHash, libraryIds(project)),
        AssetSource::managedFile(path), MediaType::image, badge.title, payload->width,
        payload->height, std::nullopt, std::nullopt, kBrelvo, kBrelvo, payload->contentHash));
}

std::optional<QString> addBuiltInBrandAsset(const Asset& asset, const QString& slideId,
                                            ProjectEnvelope& envelope)
{
    // The asset goes into the library first, because the overlay refers to it by id.
    ProjectMutations::putLibraryAsset(asset, envelope);
    return ProjectMutations::appendMediaOverlay(asset.id, MediaOverlayKind::image, slideId,
                                                envelope);
}

bool uprightLegacyImageSizes(QList<Asset>& assets, const ManagedFileMap& files)
{
    bool changed = false;
    for (Asset& asset : assets) {
        // Both sizes must be recorded. A square image is skipped, as swapping its sides changes
        // nothing.
        if (asset.mediaType != MediaType::image ||
            asset.source.kind != AssetSource::Kind::managedFile || !asset.width || !asset.height ||
            *asset.width == *asset.height)
            continue;
        const auto file = files.constFind(asset.source.value);
        if (file == files.cend())
            continue;
        const std::optional<MediaPixelDimensions> upright =
            MediaIntakePolicy::pixelDimensions(*file);
        // Acts only on an exact swap: a recorded 4000 by 3000 becomes 3000 by 4000 if the file
        // measures that, while 4000 by 2000 is left alone. Once corrected, an image no longer
        // matches, so a second run changes nothing.
        if (!upright || *asset.width != upright->height || *asset.height != upright->width)
            continue;
        asset.width = upright->width;
        asset.height = upright->height;
        changed = true;
    }
    return changed;
}

QSet<QString> unreferencedManagedPaths(const Project& project, const ManagedFileMap& files)
{
    const QSet<QString> named = namedPaths(project);
    QSet<QString> unreferenced;
    // Only reports the paths; the file map keeps its entries, and removing them is up to the
    // caller.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!named.contains(it.key()))
            unreferenced.insert(it.key());
    }
    return unreferenced;
}

} // namespace AssetImport
