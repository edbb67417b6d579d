#include "rendering/AnimatedAssetFrameResolver.h"

#include <algorithm>
#include <utility>

#include "rendering/AssetImageDecoding.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ManagedAssetImageResolver.h"

AnimatedAssetFrameResolver::AnimatedAssetFrameResolver(
    ManagedFileMap managedFiles, std::shared_ptr<const AssetImageResolving> fallback,
    qint64 cachePixels)
    : m_managedFiles(std::move(managedFiles))
    , m_fallback(std::move(fallback))
    , m_cache(cachePixels)
{}

QString AnimatedAssetFrameResolver::cacheKey(const Asset& asset) const
{
    // A managed file's key carries its content, which lives in this resolver's map.
    if (asset.source.kind == AssetSource::Kind::managedFile)
        return ManagedAssetImageResolver::cacheKey(asset, m_managedFiles.value(asset.source.value));
    return DefaultAssetImageResolver::cacheKey(asset);
}

Expected<std::shared_ptr<AnimatedAssetFrames>, RenderingError>
AnimatedAssetFrameResolver::frames(const Asset& asset) const
{
    using Frames = std::shared_ptr<AnimatedAssetFrames>;
    if (asset.mediaType != MediaType::image)
        return Frames();
    const AssetSource::Kind kind = asset.source.kind;
    if (kind == AssetSource::Kind::remoteURL ||
        (kind == AssetSource::Kind::managedFile && !m_managedFiles.contains(asset.source.value)))
        return Frames();

    const QString key = cacheKey(asset);
    if (std::optional<Frames> cached = m_cache.value(key))
        return *cached;

    const MediaIntakePolicy policy = MediaIntakePolicy::animatedImage();
    Expected<QByteArray, RenderingError> bytes = QByteArray();
    switch (kind) {
    case AssetSource::Kind::embeddedDataURL:
        bytes = AssetImageDecoding::dataURLBytes(asset.source.value, policy);
        break;
    case AssetSource::Kind::fileReference:
        bytes = AssetImageDecoding::localFileBytes(asset.source.value, policy);
        break;
    case AssetSource::Kind::managedFile:
        bytes = m_managedFiles.value(asset.source.value);
        break;
    case AssetSource::Kind::remoteURL:
        return Frames();
    }
    if (!bytes)
        return Unexpected(bytes.error());
    // Only GIF and WebP animate; every other picture takes the still decode, which turns it
    // upright, converts its colour profile and refuses it when damaged.
    const QByteArray format = AssetImageDecoding::formatForSignature(*bytes);
    if (format != "gif" && format != "webp") {
        m_cache.store(Frames(), key, 1);
        return Frames();
    }
    if (auto screened = AssetImageDecoding::screen(*bytes, policy); !screened)
        return Unexpected(screened.error());

    auto decoded = AnimatedAssetFrames::decode(std::move(*bytes));
    if (!decoded)
        return Unexpected(decoded.error());
    // Counted at most the whole budget, so an animation in use is always kept: one too large
    // for the budget evicts the others instead of being decoded again for every video frame.
    m_cache.store(*decoded, key, std::min((*decoded)->pixelCost(), m_cache.maximumCost()));
    return *decoded;
}

bool AnimatedAssetFrameResolver::hasAnimatedFrames(const Asset& asset) const
{
    const auto result = frames(asset);
    return result && *result && (*result)->isAnimated();
}

AssetImageResult AnimatedAssetFrameResolver::image(const Asset& asset, double mediaTime) const
{
    const auto result = frames(asset);
    if (!result)
        return Unexpected(result.error());
    if (const std::shared_ptr<AnimatedAssetFrames>& animation = *result) {
        const std::optional<QImage> frame =
            animation->image(animation->isAnimated() ? mediaTime : 0);
        if (!frame)
            return Unexpected(RenderingError::imageDecodeFailed());
        return frame;
    }
    if (!m_fallback)
        return std::optional<QImage>();
    return m_fallback->image(asset);
}
