#pragma once

#include <QImage>
#include <QString>

#include "model/CostAwareCache.h"

// Decoded still images by cache key, bounded at 120,000,000 pixels; one per resolver kind for
// the life of the process.
class AssetImageMemoryCache
{
public:
    static constexpr qint64 kMaximumPixels = 120'000'000;

    AssetImageMemoryCache()
        : storage(kMaximumPixels)
    {}

    CostAwareCache<QString, QImage> storage;
};
