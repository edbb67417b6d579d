#pragma once

#include <QString>

#include "model/ProjectPackage.h"
#include "rendering/AssetImageMemoryCache.h"
#include "rendering/DefaultAssetImageResolver.h"

// Resolves a document's managed files from their bytes (a copy taken when the resolver is
// made) and hands every other source to the fallback. Managed images have their own
// process-wide cache.
class ManagedAssetImageResolver final : public AssetImageResolving
{
public:
    // Whether a larger decode already kept may stand in for the size asked. Exports ask for
    // exact decodes, so that their pixels do not depend on what views decoded before.
    enum class Reuse { largerDecodes, exactDecodes };

    explicit ManagedAssetImageResolver(ManagedFileMap managedFiles,
                                       DefaultAssetImageResolver fallback = {},
                                       Reuse reuse = Reuse::largerDecodes);

    AssetImageResult image(const Asset& asset) const override;
    // Decoded scaled while reading to the next power of two of at least 256 pixels above
    // longSide, and cached as such: a photo drawn small never holds its whole decode. A larger
    // decode of the photo already kept is handed over instead, unless exact decodes are asked.
    AssetImageResult imageForLongSide(const Asset& asset, qint64 longSide) const override;

    // id, the path, the byte count and the digest of the bytes, so two documents holding
    // different files under one path and id never share an entry.
    static QString cacheKey(const Asset& asset, const QByteArray& bytes);
    static AssetImageMemoryCache& imageCache();

    const ManagedFileMap& managedFiles() const { return m_managedFiles; }

private:
    AssetImageResult decoded(const Asset& asset, qint64 fitLongSide) const;

    ManagedFileMap m_managedFiles;
    DefaultAssetImageResolver m_fallback;
    Reuse m_reuse;
};
