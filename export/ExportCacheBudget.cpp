/*
 * Lowers the limits of three shared image caches while exports run and puts them back afterwards.
 * The constructor and destructor work on one process-wide record under its mutex: the first export
 * to start saves each cache's limit, later ones can only lower the limits further, and the last to
 * end restores them. Exports may therefore overlap and end in any order.
 */
#include "export/ExportCacheBudget.h"

#include <QMutex>

#include <algorithm>
#include <array>
#include <limits>

#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"

namespace {

constexpr size_t kCaches = 3;

struct Budgets
{
    QMutex lock;
    int running = 0;
    std::array<qint64, kCaches> lowest{}; // the smallest budget of the exports running, per cache
    std::array<qint64, kCaches> usual{};  // the caches' own bounds, while any export runs
};

Budgets& budgets()
{
    static Budgets shared;
    return shared;
}

// The look cache first, then the decoded media caches.
std::array<CostAwareCache<QString, QImage>*, kCaches> caches()
{
    return {&RenderedLookCache::shared().storage, &ManagedAssetImageResolver::imageCache().storage,
            &DefaultAssetImageResolver::imageCache().storage};
}

} // namespace

qint64 ExportCacheBudget::pixelsPerCache(qint64 width, qint64 height)
{
    return kFramesPerCache * std::max<qint64>(width, 1) * std::max<qint64>(height, 1);
}

ExportCacheBudget::ExportCacheBudget(qint64 width, qint64 height, Media media)
{
    Budgets& shared = budgets();
    QMutexLocker locker(&shared.lock);
    const auto all = caches();
    const qint64 frames = pixelsPerCache(width, height);
    // The limits are read only while nothing runs; later they are already lowered, and saving them
    // then would make the lowered ones permanent.
    if (shared.running++ == 0) {
        for (size_t i = 0; i < all.size(); ++i)
            shared.usual[i] = all[i]->maximumCost();
        shared.lowest.fill(std::numeric_limits<qint64>::max());
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const bool bounded = i == 0 || media == Media::framesOnly;
        // A 1920x1080 export gives 2 * 1920 * 1080 = 4147200; a 1280x720 one beside it lowers that
        // to 1843200, which stays until both have ended.
        shared.lowest[i] = std::min(shared.lowest[i], bounded ? frames : shared.usual[i]);
        all[i]->setMaximumCost(std::min(shared.usual[i], shared.lowest[i]));
    }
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
