/*
 * Turns a document's assets into the form a package stores: media held in data URLs or local files
 * become managed files, and the bytes of existing managed files are gathered beside them. One pass
 * object visits the assets in list order, rewriting each converted asset and filling a
 * path-to-bytes map. It also keeps a set of taken paths, which must be complete before the first
 * visit so that a new name cannot collide with one that a later asset uses.
 */
#include "model/ProjectPackage.h"

#include <QUrl>

#include <optional>

#include "model/ManagedPath.h"
#include "model/MediaIntakePolicy.h"

namespace {

// Checks length and alphabet; where the `=` signs stand is left to the decoder. "TWFu" passes,
// "TWE" fails on its length, and an empty text passes. The URL variant's `-` and `_` are refused.
bool isStrictBase64(QByteArrayView text)
{
    if (text.size() % 4 != 0)
        return false;
    for (char c : text) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!alphabet)
            return false;
    }
    return true;
}

// Splits at the first comma and wants ";base64" before it, in lower case.
// "data:image/png;base64,TWFu" gives the three bytes "Man". An empty payload gives empty bytes
// rather than none, which leaves the verdict to the intake policy.
std::optional<QByteArray> decodedDataURL(const QString& dataURL)
{
    const qsizetype comma = dataURL.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    if (!QStringView(dataURL).left(comma).contains(u";base64"))
        return std::nullopt;
    const QByteArray text = QStringView(dataURL).mid(comma + 1).toLatin1();
    if (!isStrictBase64(text))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text.
QString lastPathComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

class PackagingPass
{
public:
    // Both maps are kept by reference and must outlive the pass.
    PackagingPass(const ManagedFileMap& loaded, const ManagedFileMap& retained,
                  const QList<Asset>& assets)
        : m_loaded(loaded)
        , m_retained(retained)
        , m_policy(MediaIntakePolicy::projectAsset())
    {
        for (const QString& path : loaded.keys())
            m_taken.insert(path);
        for (const QString& path : retained.keys())
            m_taken.insert(path);
        m_taken.unite(ProjectPackage::referencedManagedPaths(assets));
    }

    void visit(Asset& asset)
    {
        switch (asset.source.kind) {
        case AssetSource::Kind::embeddedDataURL:
            return embedDataURL(asset);
        case AssetSource::Kind::fileReference:
            return embedFileReference(asset);
        case AssetSource::Kind::managedFile:
            return collectManagedFile(asset);
        case AssetSource::Kind::remoteURL:
            return;
        }
    }

    // Empties the pass, so it belongs after the last visit.
    ManagedFileMap takeFiles() { return std::move(m_files); }

private:
    void embedDataURL(Asset& asset)
    {
        const std::optional<QByteArray> bytes = decodedDataURL(asset.source.value);
        if (!bytes)
            return;
        const auto result = m_policy.validate(*bytes);
        if (!result)
            return;
        // An asset "a1" without a file name, holding PNG data, suggests "a1." plus the extension
        // the policy found in the bytes.
        const QString suggested = asset.filename.value_or(asset.id + u'.' + result->fileExtension);
        store(asset, suggested, *bytes);
    }

    void embedFileReference(Asset& asset)
    {
        // Relative references are left alone: resolving them belongs to the import of an export.
        const auto payload = m_policy.loadLocalFile(asset.source.value);
        if (!payload)
            return;
        const QString suggested = asset.filename.value_or(lastPathComponent(asset.source.value));
        store(asset, suggested, payload->data);
    }

    // Loaded bytes win over retained ones. A path found in neither map adds no file, and the asset
    // keeps its source.
    void collectManagedFile(Asset& asset)
    {
        const QString& path = asset.source.value;
        if (!ManagedPath::isCanonical(path))
            return;
        if (const auto loaded = m_loaded.constFind(path); loaded != m_loaded.cend()) {
            // Validation here serves to refresh the stored pixel size. The bytes go into the
            // package whatever the result.
            const auto result = m_policy.validate(*loaded, std::nullopt, QUrl::fromLocalFile(path));
            if (result && result->pixelDimensions) {
                asset.width = result->pixelDimensions->width;
                asset.height = result->pixelDimensions->height;
            }
            m_files.insert(path, *loaded);
        } else if (const auto kept = m_retained.constFind(path); kept != m_retained.cend()) {
            m_files.insert(path, *kept);
        }
    }

    void store(Asset& asset, const QString& suggested, const QByteArray& bytes)
    {
        const QString path = ManagedPath::uniqueManagedPath(
            suggested, ProjectPackage::managedNamespace(asset), m_taken);
        // Reserving the path at once makes a second asset with the same suggested name get a
        // different one.
        m_taken.insert(path);
        m_files.insert(path, bytes);
        asset.source = AssetSource::managedFile(path);
    }

    const ManagedFileMap& m_loaded;
    const ManagedFileMap& m_retained;
    const MediaIntakePolicy m_policy;
    QSet<QString> m_taken;
    ManagedFileMap m_files;
};

} // namespace

// Assets that share a file yield one path, and paths that are not canonical are included.
QSet<QString> ProjectPackage::referencedManagedPaths(const QList<Asset>& assets)
{
    QSet<QString> paths;
    for (const Asset& asset : assets) {
        if (asset.source.kind == AssetSource::Kind::managedFile)
            paths.insert(asset.source.value);
    }
    return paths;
}

// Either kind of metadata is enough to mark the asset as GIPHY media.
QString ProjectPackage::managedNamespace(const Asset& asset)
{
    const bool giphy =
        asset.giphyMetadata.has_value() ||
        (asset.providerMetadata && asset.providerMetadata->provider == StockProvider::giphy);
    return (giphy ? ManagedPath::kGiphyNamespace : ManagedPath::kOriginalsNamespace).toString();
}

PackagedAssets ProjectPackage::packagedAssetsAndFiles(QList<Asset> assets,
                                                      const ManagedFileMap& loadedFiles,
                                                      const ManagedFileMap& retainedFiles)
{
    // The pass reads the taken paths from `assets` before the loop starts to rewrite them.
    PackagingPass pass(loadedFiles, retainedFiles, assets);
    for (Asset& asset : assets)
        pass.visit(asset);
    return {std::move(assets), pass.takeFiles()};
}
