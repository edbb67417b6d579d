#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"

ProjectEnvelope ProjectDocumentEditor::currentEnvelope() const
{
    return m_document.envelope ? m_document.envelope() : ProjectEnvelope();
}

ManagedFileMap ProjectDocumentEditor::currentManagedFiles() const
{
    return m_document.managedFiles ? m_document.managedFiles() : ManagedFileMap();
}

bool ProjectDocumentEditor::canStoreFiles() const
{
    return m_document.managedFiles && m_document.setManagedFiles;
}

QString ProjectDocumentEditor::storeManagedAssetData(const QByteArray& data,
                                                     const QString& suggestedFilename,
                                                     const QString& namespaceFolder) const
{
    if (!canStoreFiles())
        return {};
    ManagedFileMap files = currentManagedFiles();
    const QString path = AssetImport::storeManagedAssetData(
        data, suggestedFilename, namespaceFolder, files,
        ProjectPackage::referencedManagedPaths(currentEnvelope().state.project.assets));
    m_document.setManagedFiles(std::move(files));
    return path;
}

std::optional<QString> ProjectDocumentEditor::existingAssetId(const QString& contentHash,
                                                              const QByteArray&) const
{
    return AssetImport::existingAssetId(contentHash, currentEnvelope().state.project,
                                        currentManagedFiles());
}

std::optional<QString> ProjectDocumentEditor::importLocalImageAsset(
    const QString& filePath, const std::optional<QString>& filename, std::optional<qint64> width,
    std::optional<qint64> height) const
{
    ManagedFileMap files = currentManagedFiles();
    const std::optional<AssetImportPlan> plan = AssetImport::prepareLocalImageImport(
        filePath, filename, width, height, currentEnvelope().state.project, files);
    if (!plan)
        return std::nullopt;
    if (plan->existingAssetId)
        return plan->existingAssetId;
    if (!canStoreFiles())
        return std::nullopt;
    m_document.setManagedFiles(std::move(files));
    std::optional<QString> id;
    perform(QStringLiteral("Import Asset"), [&](ProjectEnvelope& envelope) {
        id = ProjectMutations::upsertLibraryAsset(*plan->asset, envelope);
    });
    return id;
}

std::optional<QString> ProjectDocumentEditor::importStockImageAsset(
    const StockImageImport& photo, const QByteArray& data,
    const std::optional<MediaPixelDimensions>& detectedSize) const
{
    ManagedFileMap files = currentManagedFiles();
    const AssetImportPlan plan = AssetImport::prepareStockImageImport(
        photo, data, detectedSize, currentEnvelope().state.project, files);
    if (plan.existingAssetId)
        return plan.existingAssetId;
    if (!canStoreFiles())
        return std::nullopt;
    m_document.setManagedFiles(std::move(files));
    std::optional<QString> id;
    perform(QStringLiteral("Import Stock Image"), [&](ProjectEnvelope& envelope) {
        id = ProjectMutations::upsertLibraryAsset(*plan.asset, envelope);
    });
    return id;
}

QString ProjectDocumentEditor::importGiphyAsset(const Asset& asset) const
{
    if (std::optional<QString> id =
            AssetImport::existingGiphyAssetId(asset, currentEnvelope().state.project))
        return *id;
    QString id = asset.id;
    perform(QStringLiteral("Import GIPHY Asset"), [&](ProjectEnvelope& envelope) {
        id = AssetImport::importGiphyAsset(asset, envelope);
    });
    return id;
}

std::optional<QString>
ProjectDocumentEditor::addBuiltInBrandAssetOverlay(const BuiltInBrandAsset& badge,
                                                   const QString& slideId) const
{
    ManagedFileMap files = currentManagedFiles();
    const std::optional<AssetImportPlan> plan = AssetImport::prepareBuiltInBrandAsset(
        badge, BuiltInBrandAssetCatalog::payload(badge.id), currentEnvelope().state.project, files);
    if (!plan)
        return std::nullopt;
    if (plan->existingAssetId)
        return appendMediaOverlay(*plan->existingAssetId, MediaOverlayKind::image, slideId);
    if (!canStoreFiles())
        return std::nullopt;
    m_document.setManagedFiles(std::move(files));
    std::optional<QString> overlayId;
    perform(QStringLiteral("Add Built-In Brand Asset"), [&](ProjectEnvelope& envelope) {
        overlayId = AssetImport::addBuiltInBrandAsset(*plan->asset, slideId, envelope);
    });
    return overlayId;
}

void ProjectDocumentEditor::deleteAsset(const QString& id) const
{
    if (ProjectMutations::assetUsageCounts(currentEnvelope().state.project).value(id) > 0)
        return;
    perform(QStringLiteral("Delete Asset"),
            [&](ProjectEnvelope& envelope) { ProjectMutations::deleteUnusedAsset(id, envelope); });
}

void ProjectDocumentEditor::deleteUnusedAssets(const QSet<QString>& ids) const
{
    perform(QStringLiteral("Delete Selected Assets"), [&](ProjectEnvelope& envelope) {
        ProjectMutations::deleteUnusedAssets(ids, envelope);
    });
}

AssetDuplicateMergeResult ProjectDocumentEditor::mergeDuplicateAssets() const
{
    AssetDuplicateMergeResult result;
    perform(QStringLiteral("Merge Duplicate Assets"), [&](ProjectEnvelope& envelope) {
        result = ProjectMutations::mergeDuplicateAssets(envelope);
    });
    return result;
}
