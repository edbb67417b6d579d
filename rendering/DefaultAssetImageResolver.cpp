#include "rendering/DefaultAssetImageResolver.h"

#include "rendering/AssetImageDecoding.h"

QString DefaultAssetImageResolver::cacheKey(const Asset& asset)
{
    const QString& s = asset.source.value;
    switch (asset.source.kind) {
    case AssetSource::Kind::embeddedDataURL:
        return asset.id + QStringLiteral("|embedded|") + QString::number(s.size()) + u'|' +
               AssetImageDecoding::contentDigest(s);
    case AssetSource::Kind::fileReference:
        return asset.id + QStringLiteral("|file|") + s;
    case AssetSource::Kind::managedFile:
        return asset.id + QStringLiteral("|managed|") + s;
    case AssetSource::Kind::remoteURL:
        return asset.id + QStringLiteral("|remote|") + s;
    }
    return asset.id;
}

AssetImageMemoryCache& DefaultAssetImageResolver::imageCache()
{
    static AssetImageMemoryCache cache;
    return cache;
}

AssetImageResult DefaultAssetImageResolver::image(const Asset& asset) const
{
    if (asset.mediaType != MediaType::image)
        return std::optional<QImage>();
    const AssetSource::Kind kind = asset.source.kind;
    if (kind == AssetSource::Kind::remoteURL || kind == AssetSource::Kind::managedFile)
        return std::optional<QImage>();

    const QString key = cacheKey(asset);
    if (std::optional<QImage> cached = imageCache().storage.value(key))
        return cached;

    const MediaIntakePolicy policy = MediaIntakePolicy::projectAsset();
    Expected<QByteArray, RenderingError> bytes =
        kind == AssetSource::Kind::embeddedDataURL
            ? AssetImageDecoding::dataURLBytes(asset.source.value, policy)
            : AssetImageDecoding::localFileBytes(asset.source.value, policy);
    if (!bytes)
        return Unexpected(bytes.error());
    Expected<QImage, RenderingError> decoded = AssetImageDecoding::decodeStillImage(*bytes, policy);
    if (!decoded)
        return Unexpected(decoded.error());
    imageCache().storage.store(*decoded, key, qint64(decoded->width()) * decoded->height());
    return std::optional<QImage>(*decoded);
}
