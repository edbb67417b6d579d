#include "canvas/ComponentThumbnailImageCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <cmath>

#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/ComponentThumbnailLayout.h"
#include "model/StableHash.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace ComponentThumbnailImageCache {

namespace {

constexpr qsizetype kEndBytes = 64;

qint64 rounded(double value)
{
    return qint64(std::round(value));
}

} // namespace

Cache& shared()
{
    static Cache cache(kMaximumPixels);
    return cache;
}

QSet<QString> referencedAssetIds(const CanvasComponent& component)
{
    QSet<QString> ids;
    for (const CanvasComponentObject& object : component.objects) {
        if (const MediaOverlay* media = object.mediaOverlay())
            ids.insert(media->assetId);
        else if (const ShapeOverlay* shape = object.shapeOverlay(); shape && shape->fillAssetId)
            ids.insert(*shape->fillAssetId);
    }
    return ids;
}

QString objectsFingerprint(const CanvasComponent& component)
{
    // The objects' JSON holds every field of every object, in order.
    const QJsonArray dump = encodeJson(component.objects).toArray();
    return StableHash::stableHash(
        QByteArrayView(QJsonDocument(dump).toJson(QJsonDocument::Compact)));
}

QString projectAssetsFingerprint(const QList<Asset>& assets)
{
    QStringList texts;
    for (const Asset& asset : assets) {
        texts.append(asset.id + QLatin1Char('|') +
                     (asset.mediaType == MediaType::video ? QStringLiteral("video")
                                                          : QStringLiteral("image")) +
                     QLatin1Char('|') + QString::number(asset.width.value_or(0)) +
                     QLatin1Char('x') + QString::number(asset.height.value_or(0)) +
                     QLatin1Char('|') + asset.filename.value_or(QString()) + QLatin1Char('|') +
                     PreviewAssetSourceFingerprint::of(asset.source).description());
    }
    return StableHash::stableHash(texts.join(QStringLiteral("||")));
}

QString managedFilesFingerprint(const ManagedFileMap& managedFiles,
                                const QSet<QString>& referencedPaths)
{
    QStringList texts;
    // The map is ordered by path already.
    for (auto it = managedFiles.cbegin(); it != managedFiles.cend(); ++it) {
        if (!referencedPaths.contains(it.key()))
            continue;
        const QByteArray& bytes = it.value();
        texts.append(
            it.key() + QLatin1Char(':') + QString::number(bytes.size()) + QLatin1Char(':') +
            QString::fromLatin1(bytes.first(std::min(kEndBytes, bytes.size())).toBase64()) +
            QLatin1Char(':') +
            QString::fromLatin1(bytes.last(std::min(kEndBytes, bytes.size())).toBase64()));
    }
    return StableHash::stableHash(texts.join(QLatin1Char('|')));
}

QString cacheKey(const CanvasComponent& component, const Project& project, QSizeF renderSize,
                 const ManagedFileMap& managedFiles)
{
    const QSet<QString> ids = referencedAssetIds(component);
    QList<Asset> assets;
    QSet<QString> paths;
    for (const Asset& asset : project.assets) {
        if (!ids.contains(asset.id))
            continue;
        assets.append(asset);
        if (asset.source.kind == AssetSource::Kind::managedFile)
            paths.insert(asset.source.value);
    }
    const QString separator = QStringLiteral("::");
    return QStringLiteral("component-thumbnail-v2") + separator + objectsFingerprint(component) +
           separator + projectAssetsFingerprint(assets) + separator +
           managedFilesFingerprint(managedFiles, paths) + separator +
           QString::number(rounded(renderSize.width())) + QLatin1Char('x') +
           QString::number(rounded(renderSize.height())) + separator +
           QString::number(project.resolution.width) + QLatin1Char('x') +
           QString::number(project.resolution.height);
}

std::optional<QImage> renderImage(const Project& project, const Slide& slide, QSizeF renderSize,
                                  const ManagedFileMap& managedFiles)
{
    const qint64 width = std::max<qint64>(rounded(renderSize.width()), 1);
    const qint64 height = std::max<qint64>(rounded(renderSize.height()), 1);

    Project temporary = project;
    temporary.id = project.id + QStringLiteral("-component-thumbnail");
    temporary.subtitle = std::nullopt;
    temporary.resolution = ExportResolution{width, height};
    temporary.exportFormat = ImageExportFormat::jpeg;
    temporary.jpegQuality = 0.95;
    temporary.sharpening = 0.28;
    temporary.border = BorderSettings{0, QStringLiteral("#000000"), 0};
    temporary.guideMode = GuideMode::off;
    temporary.video = VideoSettings::defaults();
    temporary.componentLibrary = {};
    temporary.slides = SlideList();
    temporary.slides.append(slide);
    temporary.watermark = WatermarkSettings{};
    temporary.publicationCredits.clear();

    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(managedFiles));
    const auto panels = renderer.renderSlide(temporary.slides.at(0), temporary,
                                             RenderOptions::forExport(width, height));
    if (!panels.hasValue() || panels.value().isEmpty() || panels.value().at(0).image.isNull())
        return std::nullopt;
    return panels.value().at(0).image;
}

} // namespace ComponentThumbnailImageCache

struct ComponentThumbnailLoader::State
{
    QMutex lock;
    QSet<QString> inFlight;
};

ComponentThumbnailLoader::ComponentThumbnailLoader(PreviewTaskScheduler& scheduler,
                                                   ComponentThumbnailImageCache::Cache& cache)
    : m_scheduler(scheduler)
    , m_cache(cache)
    , m_state(std::make_shared<State>())
{}

ComponentThumbnailLoader::~ComponentThumbnailLoader() = default;

ComponentThumbnailLoader& ComponentThumbnailLoader::shared()
{
    static QtPreviewTaskScheduler* scheduler = new QtPreviewTaskScheduler(2);
    static ComponentThumbnailLoader* loader =
        new ComponentThumbnailLoader(*scheduler, ComponentThumbnailImageCache::shared());
    return *loader;
}

std::optional<QImage> ComponentThumbnailLoader::image(const CanvasComponent& component,
                                                      const Project& project,
                                                      const ManagedFileMap& managedFiles,
                                                      const std::function<void()>& ready)
{
    using namespace ComponentThumbnailImageCache;
    if (component.objects.isEmpty())
        return std::nullopt;
    const QSizeF size = ComponentThumbnailLayout::kRenderSize;
    const QString key = cacheKey(component, project, size, managedFiles);
    if (auto cached = m_cache.value(key))
        return cached;
    {
        QMutexLocker locker(&m_state->lock);
        if (m_state->inFlight.contains(key))
            return std::nullopt;
        m_state->inFlight.insert(key);
    }
    const Slide slide = ComponentThumbnailLayout::slide(
        component, ComponentThumbnailLayout::sourceCanvasSize(project), size);
    Cache* cache = &m_cache;
    PreviewTaskScheduler* scheduler = &m_scheduler;
    std::weak_ptr<State> state = m_state;
    m_scheduler.runInBackground([=] {
        const std::optional<QImage> image = renderImage(project, slide, size, managedFiles);
        if (image)
            cache->store(*image, key, qint64(image->width()) * image->height());
        scheduler->runOnMainThread([=] {
            if (const auto alive = state.lock()) {
                QMutexLocker locker(&alive->lock);
                alive->inFlight.remove(key);
            }
            if (image && ready)
                ready();
        });
    });
    return std::nullopt;
}
