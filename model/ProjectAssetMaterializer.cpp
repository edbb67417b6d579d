#include "model/ProjectAssetMaterializer.h"

#include <QDir>
#include <QFileInfo>

ProjectAssetMaterializer::ProjectAssetMaterializer(
    std::shared_ptr<const RemoteMediaLoading> remoteDataLoader, MediaIntakePolicy mediaPolicy)
    : m_remoteDataLoader(std::move(remoteDataLoader))
    , m_mediaPolicy(std::move(mediaPolicy))
{}

ProjectAssetMaterializationResult
ProjectAssetMaterializer::materializeAssets(const ProjectEnvelope& envelope,
                                            const std::optional<QString>& baseFolder) const
{
    ProjectAssetMaterializationResult result{envelope, {}, {}};
    if (envelope.state.project.assets.isEmpty())
        return result;
    QList<Asset> assets = envelope.state.project.assets;
    for (Asset& asset : assets) {
        std::optional<Embedding> embedding;
        switch (asset.source.kind) {
        case AssetSource::Kind::embeddedDataURL:
        case AssetSource::Kind::managedFile:
            continue;
        case AssetSource::Kind::fileReference:
            embedding = loadFileReference(asset.source.value, baseFolder);
            break;
        case AssetSource::Kind::remoteURL:
            embedding = loadRemoteURL(asset.source.value);
            break;
        }
        if (!embedding) {
            result.unresolvedAssetIds.append(asset.id);
            continue;
        }
        asset.source = AssetSource::embeddedDataURL(
            QStringLiteral("data:%1;base64,%2")
                .arg(embedding->intake.mimeType, QString::fromLatin1(embedding->bytes.toBase64())));
        if (const auto& size = embedding->intake.pixelDimensions) {
            asset.width = size->width;
            asset.height = size->height;
        }
        if (!asset.filename && !embedding->sourceName.isEmpty())
            asset.filename = embedding->sourceName;
        result.embeddedAssetIds.append(asset.id);
    }
    result.envelope.state.project.assets = std::move(assets);
    return result;
}

std::optional<QString>
ProjectAssetMaterializer::resolveFileReference(const QString& reference,
                                               const std::optional<QString>& baseFolder)
{
    if (reference.isEmpty() || reference.contains(QChar(0)))
        return std::nullopt;
    QStringList candidates;
    if (reference.startsWith(u'/'))
        candidates.append(QDir::cleanPath(reference));
    else if (baseFolder && QDir::isAbsolutePath(*baseFolder))
        candidates.append(QDir::cleanPath(*baseFolder + u'/' + reference));
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<ProjectAssetMaterializer::Embedding>
ProjectAssetMaterializer::loadFileReference(const QString& reference,
                                            const std::optional<QString>& baseFolder) const
{
    const std::optional<QString> path = resolveFileReference(reference, baseFolder);
    if (!path)
        return std::nullopt;
    // Regular files only, size checked before reading.
    auto payload = m_mediaPolicy.loadLocalFile(*path);
    if (!payload)
        return std::nullopt;
    MediaIntakeResult intake{payload->mimeType,
                             payload->fileExtension,
                             payload->byteCount,
                             payload->pixelDimensions,
                             {}};
    return Embedding{std::move(payload->data), std::move(intake), QFileInfo(*path).fileName()};
}

std::optional<ProjectAssetMaterializer::Embedding>
ProjectAssetMaterializer::loadRemoteURL(const QString& text) const
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !m_mediaPolicy.validateRemoteURL(url))
        return std::nullopt;
    if (!m_remoteDataLoader)
        return std::nullopt;
    const auto loaded = m_remoteDataLoader->load(url, m_mediaPolicy.maxBytes);
    if (!loaded || !loaded->has_value())
        return std::nullopt;
    const QByteArray& bytes = **loaded;
    const auto intake = m_mediaPolicy.validate(bytes, std::nullopt, url);
    if (!intake)
        return std::nullopt;
    return Embedding{bytes, *intake, url.fileName()};
}
