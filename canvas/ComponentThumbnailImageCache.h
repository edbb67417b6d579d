#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

#include "model/Asset.h"
#include "model/CanvasComponent.h"
#include "model/CostAwareCache.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "model/Slide.h"

class PreviewTaskScheduler;

// Component thumbnails, shared by every window and kept until the pixel budget evicts them.
// A key changes with the component's objects, the media they reference (descriptions, sources,
// and each managed file's length and end bytes) and the sizes.
namespace ComponentThumbnailImageCache {

using Cache = CostAwareCache<QString, QImage>;
inline constexpr qint64 kMaximumPixels = 24'000'000;
Cache& shared();

QSet<QString> referencedAssetIds(const CanvasComponent& component);
// Remembered by component id with the objects it was taken of, so a redraw of unchanged objects
// costs a comparison; any change to them takes it anew.
QString objectsFingerprint(const CanvasComponent& component);
QString projectAssetsFingerprint(const QList<Asset>& assets);
QString managedFilesFingerprint(const ManagedFileMap& managedFiles,
                                const QSet<QString>& referencedPaths);
QString cacheKey(const CanvasComponent& component, const Project& project, QSizeF renderSize,
                 const ManagedFileMap& managedFiles);

// None when the renderer fails or gives no panel; nothing is reported.
std::optional<QImage> renderImage(const Project& project, const Slide& slide, QSizeF renderSize,
                                  const ManagedFileMap& managedFiles);

} // namespace ComponentThumbnailImageCache

// Answers from the cache at once and renders misses on the scheduler's worker, calling `ready`
// on the main thread once the image is stored. One render per key is in flight at a time; a
// failed render stores nothing, so the next request tries again.
class ComponentThumbnailLoader
{
public:
    ComponentThumbnailLoader(PreviewTaskScheduler& scheduler,
                             ComponentThumbnailImageCache::Cache& cache);
    ~ComponentThumbnailLoader();

    // The application's loader over the shared cache.
    static ComponentThumbnailLoader& shared();

    std::optional<QImage> image(const CanvasComponent& component, const Project& project,
                                const ManagedFileMap& managedFiles,
                                const std::function<void()>& ready);

private:
    struct State;
    PreviewTaskScheduler& m_scheduler;
    ComponentThumbnailImageCache::Cache& m_cache;
    std::shared_ptr<State> m_state;
};
