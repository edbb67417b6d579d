/*
 * Turns an asset's stored bytes into an image, decoding only when the shared cache has no fitting
 * entry. Both public methods end in decoded(), one asking for the whole picture and the other for
 * a long side rounded up to a power of two. Rounding lets requests of similar size share one
 * entry. Failed decodes are returned as errors and not cached, so the next request tries again.
 */
#include "rendering/ManagedAssetImageResolver.h"

#include <algorithm>
#include <utility>

#include "rendering/AssetImageDecoding.h"

namespace {

constexpr qint64 kLargestFit = qint64(1) << 20;

} // namespace

ManagedAssetImageResolver::ManagedAssetImageResolver(ManagedFileMap managedFiles,
                                                     DefaultAssetImageResolver fallback,
                                                     Reuse reuse)
    : m_managedFiles(std::move(managedFiles))
    , m_fallback(fallback)
    , m_reuse(reuse)
{}

QString ManagedAssetImageResolver::cacheKey(const Asset& asset, const QByteArray& bytes)
{
    // The digest is computed over the bytes for each key, so even a request answered from the
    // cache pays for it.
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
    return decoded(asset, 0);
}

AssetImageResult ManagedAssetImageResolver::imageForLongSide(const Asset& asset,
                                                             qint64 longSide) const
{
    if (longSide < 1)
        return decoded(asset, 0);
    // Doubles from 256 until it covers the request: 700 gives 1024, 1024 stays 1024 and 1025 gives
    // 2048. It stops at kLargestFit, which also ends the loop for huge requests.
    qint64 fit = 256;
    while (fit < longSide && fit < kLargestFit)
        fit *= 2;
    // A photo no larger than that is decoded whole, under the whole picture's entry.
    if (asset.width && asset.height && std::max(*asset.width, *asset.height) <= fit)
        return decoded(asset, 0);
    return decoded(asset, fit);
}

AssetImageResult ManagedAssetImageResolver::decoded(const Asset& asset, qint64 fitLongSide) const
{
    if (asset.source.kind != AssetSource::Kind::managedFile)
        return m_fallback.image(asset);
    const auto file = m_managedFiles.constFind(asset.source.value);
    // A path the map does not know gives an empty optional, which is a success without an image
    // and not an error.
    if (file == m_managedFiles.cend())
        return std::optional<QImage>();

    const QString wholeKey = cacheKey(asset, file.value());
    const auto fitKey = [&](qint64 fit) {
        return wholeKey + QStringLiteral("|fit-") + QString::number(fit);
    };
    const QString key = fitLongSide > 0 ? fitKey(fitLongSide) : wholeKey;
    if (std::optional<QImage> cached = imageCache().storage.value(key))
        return cached;
    // A larger decode already kept serves as well: the drawing scales it down, and decoding
    // the same photo again would read all of its bytes once more.
    if (fitLongSide > 0 && m_reuse == Reuse::largerDecodes) {
        // Tries the nearest larger size first: for 512 it looks up 1024, then 2048 and so on up to
        // kLargestFit, and the whole picture last.
        for (qint64 fit = fitLongSide * 2; fit <= kLargestFit; fit *= 2)
            if (std::optional<QImage> cached = imageCache().storage.value(fitKey(fit)))
                return cached;
        if (std::optional<QImage> cached = imageCache().storage.value(wholeKey))
            return cached;
    }
    Expected<QImage, RenderingError> decoded =
        fitLongSide > 0
            ? AssetImageDecoding::decodeStillImageThumbnail(
                  file.value(), MediaIntakePolicy::projectAsset(), fitLongSide)
            : AssetImageDecoding::decodeStillImage(file.value(), MediaIntakePolicy::projectAsset());
    if (!decoded)
        return Unexpected(decoded.error());
    // The cost handed to the cache is the decoded pixel count, not the size of the file's bytes.
    imageCache().storage.store(*decoded, key, qint64(decoded->width()) * decoded->height());
    return std::optional<QImage>(*decoded);
}
