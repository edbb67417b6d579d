#pragma once

#include <QString>

#include "rendering/AssetImageMemoryCache.h"
#include "rendering/AssetImageResolving.h"

// Resolves embedded data URLs and local file references; every decoded image lands in one
// process-wide cache. Managed files are not on disk as far as this resolver knows: they come
// only from a document's managed files (ManagedAssetImageResolver), so here they give nothing,
// as remote sources and videos do.
class DefaultAssetImageResolver final : public AssetImageResolving
{
public:
    AssetImageResult image(const Asset& asset) const override;

    // id, the source kind and its text; a data URL is keyed by its length and content digest.
    static QString cacheKey(const Asset& asset);
    static AssetImageMemoryCache& imageCache();
};
