/*
 * Carries asset actions on the open document into two stores: the managed file map, which holds
 * bytes, and the project envelope, which holds the library and the references to it. Imports that
 * bring bytes copy the map, let a planner work on the copy, stop early if the asset is already
 * known or files cannot be stored, then publish the copy and edit the envelope through a named
 * perform call. Publishing comes first so that the envelope does not name a file the map still
 * lacks. Both stores are reached through optional callbacks in m_document, with default values
 * standing in when one is not set.
 */
#include <algorithm>

#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectMutationsComponents.h"

ProjectEnvelope ProjectDocumentEditor::currentEnvelope() const
{
    // Without a callback the caller gets a default envelope, so readers need no check of their
    // own.
    return m_document.envelope ? m_document.envelope() : ProjectEnvelope();
}

ManagedFileMap ProjectDocumentEditor::currentManagedFiles() const
{
    return m_document.managedFiles ? m_document.managedFiles() : ManagedFileMap();
}

bool ProjectDocumentEditor::canStoreFiles() const
{
    // Storing needs both directions: the setter replaces the whole map, so a new map has to start
    // from the one that can be read. With the setter alone, the copy would start empty and drop
    // the files already held.
    return m_document.managedFiles && m_document.setManagedFiles;
}

std::shared_ptr<ManagedFileHashes> ProjectDocumentEditor::managedFileHashes() const
{
    std::shared_ptr<ManagedFileHashes> hashes =
        m_document.managedFileHashes ? m_document.managedFileHashes() : nullptr;
    // The result is never null, which lets callers dereference it directly. A set created here
    // lives only as long as the caller holds it.
    return hashes ? hashes : std::make_shared<ManagedFileHashes>();
}

AssetLibraryContents ProjectDocumentEditor::libraryContents() const
{
    // The hashes travel as a shared pointer, so whoever receives the contents works on the same
    // object as the document does.
    return AssetLibraryContents{currentProject(), currentManagedFiles(), managedFileHashes()};
}

QString ProjectDocumentEditor::storeManagedAssetData(const QByteArray& data,
                                                     const QString& suggestedFilename,
                                                     const QString& namespaceFolder) const
{
    // An empty path is the sign that nothing was stored.
    if (!canStoreFiles())
        return {};
    ManagedFileMap files = currentManagedFiles();
    const QString path = AssetImport::storeManagedAssetData(
        data, suggestedFilename, namespaceFolder, files,
        ProjectPackage::referencedManagedPaths(currentEnvelope().state.project.assets));
    // This changes the file map alone. The envelope is not edited, so the caller still has to put
    // an asset with the returned path into the library.
    m_document.setManagedFiles(std::move(files));
    return path;
}

std::optional<QString> ProjectDocumentEditor::existingAssetId(const QString& contentHash,
                                                              const QByteArray&) const
{
    // The match is made by content hash, against the project, files and hashes as they stand at
    // the time of the call.
    return AssetImport::existingAssetId(contentHash, currentProject(), currentManagedFiles(),
                                        *managedFileHashes());
}

std::optional<QString> ProjectDocumentEditor::importLocalImageAsset(
    const QString& filePath, const std::optional<QString>& filename, std::optional<qint64> width,
    std::optional<qint64> height) const
{
    std::optional<LoadedLocalImage> image =
        AssetImport::loadLocalImage(filePath, filename, width, height);
    if (!image)
        return std::nullopt;
    // One image goes in, so the first entry is its answer. It is empty when the image is new and
    // the document cannot store files.
    return importLocalImages({*std::move(image)}).constFirst();
}

// The result runs parallel to the plans. With three images of which the second is already held,
// ids starts as empty, known id, empty, and added as 0 and 2; the edit then fills those two
// positions.
QList<std::optional<QString>>
ProjectDocumentEditor::importLocalImages(const QList<LoadedLocalImage>& images) const
{
    ManagedFileMap files = currentManagedFiles();
    const QList<AssetImportPlan> plans =
        AssetImport::planLocalImageImports(images, currentProject(), files, *managedFileHashes());
    QList<std::optional<QString>> ids;
    QList<qsizetype> added; // indexes of the plans that add an asset
    for (qsizetype i = 0; i < plans.size(); ++i) {
        ids.append(plans[i].existingAssetId);
        if (!plans[i].existingAssetId)
            added.append(i);
    }
    // If nothing is new, no edit is made. If files cannot be stored, known images still report
    // their ids and the new ones stay empty.
    if (added.isEmpty() || !canStoreFiles())
        return ids;
    m_document.setManagedFiles(std::move(files));
    // One perform call covers the whole batch, so several images make one named edit. The lambda
    // fills ids by reference, which is why the return comes after it.
    perform(QStringLiteral("Import Asset"), [&](ProjectEnvelope& envelope) {
        for (const qsizetype i : added) {
            ProjectMutations::putLibraryAsset(*plans[i].asset, envelope);
            ids[i] = plans[i].asset->id;
        }
    });
    return ids;
}

std::optional<QList<CanvasObjectReference>>
ProjectDocumentEditor::pasteCanvasObjects(const CanvasObjectClipboardContent& content,
                                          const QString& slideId) const
{
    ManagedFileMap files = currentManagedFiles();
    const CanvasObjectPasteMediaPlan plan =
        CanvasObjectClipboard::planMedia(content, currentProject(), files, *managedFileHashes());
    // Only assets kept as managed files bring bytes along. A paste without such assets works in a
    // document that cannot store files and leaves the map alone.
    const bool storesBytes =
        std::any_of(plan.addedAssets.cbegin(), plan.addedAssets.cend(), [](const Asset& asset) {
            return asset.source.kind == AssetSource::Kind::managedFile;
        });
    // Without a place for the bytes the pictures cannot come along, so nothing is pasted.
    if (storesBytes && !canStoreFiles())
        return std::nullopt;
    if (storesBytes)
        m_document.setManagedFiles(std::move(files));
    // Stays empty unless the edit runs and reports the pasted objects.
    std::optional<QList<CanvasObjectReference>> pasted;
    perform(QStringLiteral("Paste Objects"), [&](ProjectEnvelope& envelope) {
        pasted = ProjectMutations::pasteCanvasObjects(content, plan, slideId, envelope);
    });
    return pasted;
}

std::optional<QString> ProjectDocumentEditor::importStockImageAsset(
    const StockImageImport& photo, const QByteArray& data,
    const std::optional<MediaPixelDimensions>& detectedSize,
    const std::optional<QString>& contentHash) const
{
    ManagedFileMap files = currentManagedFiles();
    const AssetImportPlan plan = AssetImport::prepareStockImageImport(
        photo, data, detectedSize, currentProject(), files, *managedFileHashes(), contentHash);
    // This comes before the storage check, so a photo already in the library can be used even
    // where new files cannot be stored.
    if (plan.existingAssetId)
        return plan.existingAssetId;
    if (!canStoreFiles())
        return std::nullopt;
    m_document.setManagedFiles(std::move(files));
    std::optional<QString> id;
    perform(QStringLiteral("Import Stock Image"), [&](ProjectEnvelope& envelope) {
        ProjectMutations::putLibraryAsset(*plan.asset, envelope);
        id = plan.asset->id;
    });
    return id;
}

// Looks for the item twice, first by its GIPHY data and then by content hash during the edit. No
// managed file is written on this path.
QString ProjectDocumentEditor::importGiphyAsset(const Asset& asset) const
{
    if (std::optional<QString> id =
            AssetImport::existingGiphyAssetId(asset, currentEnvelope().state.project))
        return *id;
    // Items come without a hash; one that brings its own is checked against its stored file, and
    // then only the few library files recording it are.
    Asset item = asset;
    const ManagedFileMap files = currentManagedFiles();
    const std::shared_ptr<ManagedFileHashes> hashes = managedFileHashes();
    // The end check must precede the comparison, which dereferences the iterator. A hash that
    // disagrees with the stored bytes is dropped; one whose file is not in the map stays as given.
    if (const auto file = files.constFind(item.source.value);
        item.contentHash && file != files.cend() &&
        hashes->hash(file.key(), *file) != *item.contentHash)
        item.contentHash.reset();
    QSet<QString> incoming;
    if (item.contentHash && !item.contentHash->isEmpty())
        incoming.insert(*item.contentHash);
    // Without a usable hash there is nothing to match, so the library files are not checked.
    const ProjectMutations::AssetContentHashes held =
        incoming.isEmpty()
            ? ProjectMutations::AssetContentHashes()
            : AssetImport::checkedContentHashes(currentProject(), files, *hashes, incoming);
    // Starts as the item's own id and is replaced by the id the import reports, which is the one
    // callers must use.
    QString id = item.id;
    perform(QStringLiteral("Import GIPHY Asset"), [&](ProjectEnvelope& envelope) {
        id = AssetImport::importGiphyAsset(item, envelope, held);
    });
    return id;
}

std::optional<QString>
ProjectDocumentEditor::addBuiltInBrandAssetOverlay(const BuiltInBrandAsset& badge,
                                                   const QString& slideId) const
{
    ManagedFileMap files = currentManagedFiles();
    const std::optional<AssetImportPlan> plan =
        AssetImport::prepareBuiltInBrandAsset(badge, BuiltInBrandAssetCatalog::payload(badge.id),
                                              currentProject(), files, *managedFileHashes());
    if (!plan)
        return std::nullopt;
    // A badge already in the library needs only an overlay, so this path neither stores bytes nor
    // asks whether it could.
    if (plan->existingAssetId)
        return appendMediaOverlay(*plan->existingAssetId, MediaOverlayKind::image, slideId);
    if (!canStoreFiles())
        return std::nullopt;
    m_document.setManagedFiles(std::move(files));
    std::optional<QString> overlayId;
    // The asset and its slide go into one edit, and the id handed back is that of the overlay, not
    // of the asset.
    perform(QStringLiteral("Add Built-In Brand Asset"), [&](ProjectEnvelope& envelope) {
        overlayId = AssetImport::addBuiltInBrandAsset(*plan->asset, slideId, envelope);
    });
    return overlayId;
}

void ProjectDocumentEditor::deleteAsset(const QString& id) const
{
    // Tested before perform so that an asset in use causes no named edit. An id the library does
    // not know counts as 0, passes this test and then changes nothing.
    if (ProjectMutations::assetUsageCounts(currentEnvelope().state.project).value(id) > 0)
        return;
    perform(QStringLiteral("Delete Asset"),
            [&](ProjectEnvelope& envelope) { ProjectMutations::deleteUnusedAsset(id, envelope); });
}

void ProjectDocumentEditor::deleteUnusedAssets(const QSet<QString>& ids) const
{
    // Ids still in use need no filtering here, because the mutation skips them, and an empty set
    // removes nothing.
    perform(QStringLiteral("Delete Selected Assets"), [&](ProjectEnvelope& envelope) {
        ProjectMutations::deleteUnusedAssets(ids, envelope);
    });
}

AssetDuplicateMergeResult ProjectDocumentEditor::mergeDuplicateAssets() const
{
    // The hashes are gathered before the edit, since the mutation itself sees only the envelope
    // and has no access to the files.
    const ProjectMutations::AssetContentHashes held = AssetImport::checkedContentHashes(
        currentProject(), currentManagedFiles(), *managedFileHashes());
    AssetDuplicateMergeResult result;
    perform(QStringLiteral("Merge Duplicate Assets"), [&](ProjectEnvelope& envelope) {
        result = ProjectMutations::mergeDuplicateAssets(envelope, held);
    });
    return result;
}
