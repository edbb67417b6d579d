#include "export/ExportCacheBudget.h"

#include <QMutex>

#include <algorithm>
#include <array>

#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"

namespace {

struct Budgets
{
    QMutex lock;
    int running = 0;
    qint64 lowest = 0;             // the smallest budget of the exports running
    std::array<qint64, 3> usual{}; // the caches' own bounds, while any export runs
};

Budgets& budgets()
{
    static Budgets shared;
    return shared;
}

std::array<CostAwareCache<QString, QImage>*, 3> caches()
{
    return {&RenderedLookCache::shared().storage, &ManagedAssetImageResolver::imageCache().storage,
            &DefaultAssetImageResolver::imageCache().storage};
}

} // namespace

qint64 ExportCacheBudget::pixelsPerCache(qint64 width, qint64 height)
{
    return kFramesPerCache * std::max<qint64>(width, 1) * std::max<qint64>(height, 1);
}

ExportCacheBudget::ExportCacheBudget(qint64 width, qint64 height)
{
    Budgets& shared = budgets();
    QMutexLocker locker(&shared.lock);
    const auto all = caches();
    const qint64 budget = pixelsPerCache(width, height);
    if (shared.running++ == 0) {
        for (size_t i = 0; i < all.size(); ++i)
            shared.usual[i] = all[i]->maximumCost();
        shared.lowest = budget;
    }
    shared.lowest = std::min(shared.lowest, budget);
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setMaximumCost(std::min(shared.usual[i], shared.lowest));
}

ExportCacheBudget::~ExportCacheBudget()
{
    Budgets& shared = budgets();
    QMutexLocker locker(&shared.lock);
    if (--shared.running > 0)
        return;
    const auto all = caches();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setMaximumCost(shared.usual[i]);
}
