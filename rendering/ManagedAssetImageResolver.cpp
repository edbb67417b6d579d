#include "rendering/ManagedAssetImageResolver.h"

#include <utility>

#include "rendering/AssetImageDecoding.h"

ManagedAssetImageResolver::ManagedAssetImageResolver(ManagedFileMap managedFiles,
                                                     DefaultAssetImageResolver fallback)
    : m_managedFiles(std::move(managedFiles))
    , m_fallback(fallback)
{}

QString ManagedAssetImageResolver::cacheKey(const Asset& asset, const QByteArray& bytes)
{
    return asset.id + QStringLiteral("|managed|") + asset.source.value + u'|' +
           QString::number(bytes.size()) + u'|' + AssetImageDecoding::contentDigest(bytes);
}

AssetImageMemoryCache& ManagedAssetImageResolver::imageCache()
{
    static AssetImageMemoryCache cache;
    return cache;
}

AssetImageResult ManagedAssetImageResolver::image(const Asset& asset) const
{
    if (asset.source.kind != AssetSource::Kind::managedFile)
        return m_fallback.image(asset);
    const auto file = m_managedFiles.constFind(asset.source.value);
    if (file == m_managedFiles.cend())
        return std::optional<QImage>();

    const QString key = cacheKey(asset, file.value());
    if (std::optional<QImage> cached = imageCache().storage.value(key))
        return cached;
    Expected<QImage, RenderingError> decoded =
        AssetImageDecoding::decodeStillImage(file.value(), MediaIntakePolicy::projectAsset());
    if (!decoded)
        return Unexpected(decoded.error());
    imageCache().storage.store(*decoded, key, qint64(decoded->width()) * decoded->height());
    return std::optional<QImage>(*decoded);
}
