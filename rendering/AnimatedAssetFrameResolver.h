#pragma once

#include <QString>

#include <memory>

#include "model/CostAwareCache.h"
#include "model/ProjectPackage.h"
#include "rendering/AnimatedAssetFrames.h"
#include "rendering/AssetImageResolving.h"

// The frame resolver of one export: animations from data URLs, local files and the document's
// managed files (screened as animated images), cached for the resolver's life so that every
// video frame after the first is served from memory.
class AnimatedAssetFrameResolver final : public MediaOverlayFrameResolving
{
public:
    static constexpr qint64 kCachePixels = 48'000'000;

    AnimatedAssetFrameResolver(ManagedFileMap managedFiles,
                               std::shared_ptr<const AssetImageResolving> fallback,
                               qint64 cachePixels = kCachePixels);

    bool hasAnimatedFrames(const Asset& asset) const override;
    // Animated assets give the frame at the time, others their first frame; assets without
    // frames here (videos, remote sources, managed paths not in the files) ask the fallback.
    AssetImageResult image(const Asset& asset, double mediaTime) const override;

    // The decoded animation, or nothing for assets this resolver has no bytes for.
    Expected<std::shared_ptr<AnimatedAssetFrames>, RenderingError> frames(const Asset& asset) const;

    QString cacheKey(const Asset& asset) const;

private:
    ManagedFileMap m_managedFiles;
    std::shared_ptr<const AssetImageResolving> m_fallback;
    mutable CostAwareCache<QString, std::shared_ptr<AnimatedAssetFrames>> m_cache;
};
