#include "model/AssetImport.h"

#include "model/AssetIdentity.h"
#include "model/ManagedPath.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsOverlays.h"

namespace AssetImport {

namespace {

const QString kBrelvo = QStringLiteral("Brelvo");

QSet<QString> libraryIds(const Project& project)
{
    return ProjectMutations::idsOf(project.assets);
}

QSet<QString> namedPaths(const Project& project)
{
    return ProjectPackage::referencedManagedPaths(project.assets);
}

// The last path component of a local path; the path itself when it has no separator.
QString lastPathComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

AssetImportPlan existing(const QString& id)
{
    return AssetImportPlan{id, std::nullopt};
}

AssetImportPlan adding(Asset asset)
{
    return AssetImportPlan{std::nullopt, std::move(asset)};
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
    const QStringView folder = ManagedPath::isCanonical(namespaceFolder)
                                   ? namespaceFolder
                                   : ManagedPath::kOriginalsNamespace;
    QSet<QString> taken = alsoTaken;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        taken.insert(it.key());
    const QString path = ManagedPath::uniqueManagedPath(suggestedFilename, folder, taken);
    files.insert(path, data);
    return path;
}

std::optional<QString> existingAssetId(const QString& contentHash, const Project& project,
                                       const ManagedFileMap& files)
{
    for (const Asset& asset : project.assets) {
        if (asset.mediaType == MediaType::image && asset.contentHash == contentHash)
            return asset.id;
    }
    for (const Asset& asset : project.assets) {
        if (asset.mediaType != MediaType::image ||
            asset.source.kind != AssetSource::Kind::managedFile)
            continue;
        const auto file = files.constFind(asset.source.value);
        if (file != files.cend() && AssetIdentity::sha256Hex(*file) == contentHash)
            return asset.id;
    }
    return std::nullopt;
}

std::optional<AssetImportPlan>
prepareLocalImageImport(const QString& filePath, const std::optional<QString>& filename,
                        std::optional<qint64> width, std::optional<qint64> height,
                        const Project& project, ManagedFileMap& files)
{
    const Expected<MediaIntakePayload, MediaIntakeError> loaded =
        MediaIntakePolicy::stillImage().loadLocalFile(filePath);
    if (!loaded.hasValue())
        return std::nullopt;
    const MediaIntakePayload& payload = loaded.value();
    const QString hash = AssetIdentity::sha256Hex(payload.data);
    if (std::optional<QString> id = existingAssetId(hash, project, files))
        return existing(*id);

    const QString name = filename.value_or(lastPathComponent(filePath));
    const QString path = storeManagedAssetData(payload.data, name, ManagedPath::kOriginalsNamespace,
                                               files, namedPaths(project));
    if (payload.pixelDimensions) {
        width = payload.pixelDimensions->width;
        height = payload.pixelDimensions->height;
    }
    return adding(Asset::make(AssetIdentity::libraryAssetID(name, hash, libraryIds(project)),
                              AssetSource::managedFile(path), MediaType::image, name, width, height,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, hash));
}

AssetImportPlan prepareStockImageImport(const StockImageImport& photo, const QByteArray& data,
                                        const std::optional<MediaPixelDimensions>& detectedSize,
                                        const Project& project, ManagedFileMap& files)
{
    for (const Asset& asset : project.assets) {
        if (asset.providerMetadata && asset.providerMetadata->provider == photo.metadata.provider &&
            asset.providerMetadata->providerPhotoId == photo.metadata.providerPhotoId)
            return existing(asset.id);
    }
    const QString hash = AssetIdentity::sha256Hex(data);
    if (std::optional<QString> id = existingAssetId(hash, project, files))
        return existing(*id);

    const QString path =
        storeManagedAssetData(data, photo.safeFilename, stockNamespace(photo.metadata.provider),
                              files, namedPaths(project));
    std::optional<qint64> width = photo.width;
    std::optional<qint64> height = photo.height;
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

QString importGiphyAsset(const Asset& asset, ProjectEnvelope& envelope)
{
    if (std::optional<QString> id = existingGiphyAssetId(asset, envelope.state.project))
        return *id;
    return ProjectMutations::upsertLibraryAsset(asset, envelope);
}

std::optional<AssetImportPlan>
prepareBuiltInBrandAsset(const BuiltInBrandAsset& badge,
                         const std::optional<BuiltInBrandAssetPayload>& payload,
                         const Project& project, ManagedFileMap& files)
{
    if (!payload)
        return std::nullopt;
    if (std::optional<QString> id = existingAssetId(payload->contentHash, project, files))
        return existing(*id);
    const QString path = storeManagedAssetData(payload->data, badge.filename, kBrandNamespace,
                                               files, namedPaths(project));
    return adding(Asset::make(
        AssetIdentity::libraryAssetID(badge.filename, payload->contentHash, libraryIds(project)),
        AssetSource::managedFile(path), MediaType::image, badge.title, payload->width,
        payload->height, std::nullopt, std::nullopt, kBrelvo, kBrelvo, payload->contentHash));
}

std::optional<QString> addBuiltInBrandAsset(const Asset& asset, const QString& slideId,
                                            ProjectEnvelope& envelope)
{
    const QString assetId = ProjectMutations::upsertLibraryAsset(asset, envelope);
    return ProjectMutations::appendMediaOverlay(assetId, MediaOverlayKind::image, slideId,
                                                envelope);
}

bool uprightLegacyImageSizes(QList<Asset>& assets, const ManagedFileMap& files)
{
    bool changed = false;
    for (Asset& asset : assets) {
        if (asset.mediaType != MediaType::image ||
            asset.source.kind != AssetSource::Kind::managedFile || !asset.width || !asset.height ||
            *asset.width == *asset.height)
            continue;
        const auto file = files.constFind(asset.source.value);
        if (file == files.cend())
            continue;
        const std::optional<MediaPixelDimensions> upright =
            MediaIntakePolicy::pixelDimensions(*file);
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
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!named.contains(it.key()))
            unreferenced.insert(it.key());
    }
    return unreferenced;
}

} // namespace AssetImport
