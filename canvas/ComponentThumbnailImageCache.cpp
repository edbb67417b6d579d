/*
 * Renders canvas components to thumbnail images and keeps them under keys built from the content
 * that goes into them. The key joins fingerprints of the component's objects, the assets they use
 * and the managed files behind those, plus the sizes, so an edit leads to a new key instead of
 * needing the old entry removed. The loader answers from the cache or starts a background render,
 * gathering later requests for the same key until it ends. Finished images are stored first, and
 * the waiting callbacks then run on the main thread.
 */
#include "canvas/ComponentThumbnailImageCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>

#include <cmath>

#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/ComponentThumbnailLayout.h"
#include "model/StableHash.h"
#include "model/ThreadBudget.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace ComponentThumbnailImageCache {

namespace {

// Bytes hashed from each end of a managed file. In files of up to 128 bytes the two ends meet or
// overlap and cover the whole content.
constexpr qsizetype kEndBytes = 64;
// Fingerprints remembered by component id; past this many the memory starts again.
constexpr qsizetype kRememberedFingerprints = 1024;

qint64 rounded(double value)
{
    return qint64(std::round(value));
}

// FNV-1a fed field by field. Every value is tagged and every text and list carries its length,
// so different values never run together into the same bytes.
class StreamingHash
{
public:
    // The value so far seeds the next round, so the order of calls matters as much as their
    // content.
    void bytes(const void* data, qsizetype size)
    {
        m_value =
            StableHash::fnv1a64(QByteArrayView(static_cast<const char*>(data), size), m_value);
    }
    void number(qint64 value) { bytes(&value, sizeof value); }
    void tag(char tag) { bytes(&tag, 1); }
    void text(QStringView text)
    {
        // Without the length, "ab" then "c" would feed the same characters as "a" then "bc".
        number(text.size());
        bytes(text.data(), text.size() * qsizetype(sizeof(QChar)));
    }
    // Recurses through arrays and objects. QJsonObject iterates in key order, so the order in
    // which fields were inserted has no effect on the hash.
    void json(const QJsonValue& value)
    {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            tag('n');
            return;
        case QJsonValue::Bool:
            tag(value.toBool() ? 't' : 'f');
            return;
        case QJsonValue::Double: {
            tag('d');
            const double number = value.toDouble();
            bytes(&number, sizeof number);
            // Whole numbers past 2^53 differ here though their doubles may not.
            this->number(value.toInteger());
            return;
        }
        case QJsonValue::String:
            tag('s');
            text(value.toString());
            return;
        case QJsonValue::Array: {
            const QJsonArray array = value.toArray();
            tag('a');
            number(array.size());
            for (const QJsonValue& element : array)
                json(element);
            return;
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            tag('o');
            number(object.size());
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                text(it.key());
                json(it.value());
            }
            return;
        }
        }
    }
    QString hex() const { return StableHash::hex(m_value); }

private:
    std::uint64_t m_value = StableHash::kOffsetBasis;
};

// The objects' fingerprint by component id, kept with the objects it was taken of. A list the
// project still shares compares equal at once, and an equal copy costs a comparison, far less
// than encoding the objects again.
struct RememberedFingerprint
{
    QList<CanvasComponentObject> objects;
    QString fingerprint;
};

// Guards remembered(); hold it for as long as a reference or iterator into the hash is in use,
// since another thread's insert or clear would invalidate it.
QMutex& rememberedLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, RememberedFingerprint>& remembered()
{
    static QHash<QString, RememberedFingerprint> fingerprints;
    return fingerprints;
}

QString encodedObjectsFingerprint(const QList<CanvasComponentObject>& objects)
{
    // The objects' JSON holds every field of every object, in order.
    StreamingHash hash;
    hash.json(encodeJson(objects));
    return hash.hex();
}

} // namespace

Cache& shared()
{
    static Cache cache(kMaximumPixels);
    return cache;
}

QSet<QString> referencedAssetIds(const CanvasComponent& component)
{
    // Being a set, it holds an asset once even if several objects use it. Shapes without a fill
    // asset add nothing.
    QSet<QString> ids;
    for (const CanvasComponentObject& object : component.objects) {
        if (const MediaOverlay* media = object.mediaOverlay())
            ids.insert(media->assetId);
        else if (const ShapeOverlay* shape = object.shapeOverlay(); shape && shape->fillAssetId)
            ids.insert(*shape->fillAssetId);
    }
    return ids;
}

// Looks the component up by id but trusts the entry only if its objects still equal the
// component's, because an edit changes the objects under the same id.
QString objectsFingerprint(const CanvasComponent& component)
{
    {
        const QMutexLocker locker(&rememberedLock());
        const auto found = remembered().constFind(component.id);
        if (found != remembered().cend() && found->objects == component.objects)
            return found->fingerprint;
    }
    // Encoding runs without the lock so that other threads aren't held up by it. Two threads may
    // then encode the same objects, which costs time but gives the same text; the later insert
    // replaces the earlier.
    const QString fingerprint = encodedObjectsFingerprint(component.objects);
    const QMutexLocker locker(&rememberedLock());
    if (remembered().size() >= kRememberedFingerprints)
        remembered().clear();
    // Keyed by id alone, so a component has one entry, for its latest objects to be fingerprinted.
    remembered().insert(component.id, {component.objects, fingerprint});
    return fingerprint;
}

// The order of the list counts, and so does its length. A missing width or height is hashed as 0.
QString projectAssetsFingerprint(const QList<Asset>& assets)
{
    StreamingHash hash;
    hash.number(assets.size());
    for (const Asset& asset : assets) {
        hash.text(asset.id);
        hash.tag(asset.mediaType == MediaType::video ? 'v' : 'i');
        hash.number(asset.width.value_or(0));
        hash.number(asset.height.value_or(0));
        // The tag tells a missing filename from an empty one, which would both feed an empty text
        // below.
        hash.tag(asset.filename ? 'f' : '-');
        hash.text(asset.filename.value_or(QString()));
        const PreviewAssetSourceFingerprint source =
            PreviewAssetSourceFingerprint::of(asset.source);
        hash.number(qint64(source.kind));
        hash.number(source.characterCount);
        hash.text(source.head);
        hash.text(source.tail);
        hash.text(source.value);
    }
    return hash.hex();
}

// A referenced file contributes its path, its size and its two ends, so the work per file stays
// small however large the file is. Referenced paths that are not in the map add nothing.
QString managedFilesFingerprint(const ManagedFileMap& managedFiles,
                                const QSet<QString>& referencedPaths)
{
    StreamingHash hash;
    // The map is ordered by path already.
    for (auto it = managedFiles.cbegin(); it != managedFiles.cend(); ++it) {
        if (!referencedPaths.contains(it.key()))
            continue;
        const QByteArray& bytes = it.value();
        // A file of 1000 bytes feeds bytes 0 to 63 and 936 to 999; one of 40 bytes feeds all 40
        // twice. The smaller of the two sizes keeps the second pointer from starting before the
        // data.
        const qsizetype ends = std::min(kEndBytes, bytes.size());
        hash.text(it.key());
        hash.number(bytes.size());
        hash.bytes(bytes.constData(), ends);
        hash.bytes(bytes.constData() + bytes.size() - ends, ends);
    }
    return hash.hex();
}

// Only assets the component refers to take part, so adding or changing an unrelated asset leaves
// the key, and with it the cached image, in use. The assets come in project order. Sizes are
// rounded to whole numbers, as renderImage() does with the render size.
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
        // Only managed files have bytes in the map; for other kinds of source the asset
        // fingerprint alone has to show a change.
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

// Renders the slide as the single slide of a stripped copy of the project. The copy keeps the
// project's assets, while border, watermark, guides and the like are reset so that project
// settings don't show in the thumbnail. A setting that is let through here and affects the picture
// must also go into cacheKey(), or old images would be served after it changes.
std::optional<QImage> renderImage(const Project& project, const Slide& slide, QSizeF renderSize,
                                  const ManagedFileMap& managedFiles)
{
    // A size of 0.4 rounds to 0 and is raised to 1, so the renderer gets at least one pixel each
    // way.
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
    // A failed render, an empty panel list and a null image all count as no image. Only the first
    // panel is used.
    if (!panels.hasValue() || panels.value().isEmpty() || panels.value().at(0).image.isNull())
        return std::nullopt;
    return panels.value().at(0).image;
}

} // namespace ComponentThumbnailImageCache

// Held by shared pointer so that a background job can keep a weak reference and notice when the
// loader is gone.
struct ComponentThumbnailLoader::State
{
    // Guards inFlight, which the requesting side and the finishing step both change.
    QMutex lock;
    // Keys being rendered, each with everyone who asked for it meanwhile.
    QHash<QString, QList<std::function<void()>>> inFlight;
};

// Scheduler and cache are kept by reference and must outlive the loader and its running jobs,
// which use both through plain pointers.
ComponentThumbnailLoader::ComponentThumbnailLoader(PreviewTaskScheduler& scheduler,
                                                   ComponentThumbnailImageCache::Cache& cache)
    : m_scheduler(scheduler)
    , m_cache(cache)
    , m_state(std::make_shared<State>())
{}

ComponentThumbnailLoader::~ComponentThumbnailLoader() = default;

ComponentThumbnailLoader& ComponentThumbnailLoader::shared()
{
    // Scheduler and loader are created on first use and never deleted, so references to them stay
    // valid until the process ends.
    static QtPreviewTaskScheduler* scheduler = [] {
        auto* created =
            new QtPreviewTaskScheduler(ThreadBudget::threads(ThreadUse::componentThumbnails));
        // A render still running at exit would draw with fonts and caches being torn down.
        qAddPostRoutine([] { scheduler->finishRunningWork(); });
        return created;
    }();
    static ComponentThumbnailLoader* loader =
        new ComponentThumbnailLoader(*scheduler, ComponentThumbnailImageCache::shared());
    return *loader;
}

// Returns the image only if it is cached already. Otherwise it returns nothing, and ready, if
// given, is called once a successful render is stored; the caller then asks again to get the
// image. A component without objects starts no render and gets no call.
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
        // Looking up and inserting the key under one lock lets a single caller start the render
        // while the others join its list.
        QMutexLocker locker(&m_state->lock);
        const auto found = m_state->inFlight.find(key);
        if (found != m_state->inFlight.end()) {
            // A second view asking for the same new image is told too.
            if (ready)
                found->append(ready);
            return std::nullopt;
        }
        // The key goes in even without a callback, because its presence is what marks the render
        // as running.
        m_state->inFlight.insert(key, ready ? QList<std::function<void()>>{ready}
                                            : QList<std::function<void()>>{});
    }
    // The slide is built before the job starts, and the job captures its inputs by value, so it
    // doesn't depend on the caller's references staying alive.
    const Slide slide = ComponentThumbnailLayout::slide(
        component, ComponentThumbnailLayout::sourceCanvasSize(project), size);
    Cache* cache = &m_cache;
    PreviewTaskScheduler* scheduler = &m_scheduler;
    std::weak_ptr<State> state = m_state;
    m_scheduler.runInBackground([=] {
        const std::optional<QImage> image = renderImage(project, slide, size, managedFiles);
        // Stored before the main thread is told, so that a callback asking again can find the
        // image. The cost is the pixel count, 200 by 100 counting as 20000, to match the cache's
        // limit in pixels.
        if (image)
            cache->store(*image, key, qint64(image->width()) * image->height());
        scheduler->runOnMainThread([=] {
            QList<std::function<void()>> waiting;
            // If the loader has been destroyed the list stays empty and nobody is called, though
            // the image is in the cache by then.
            if (const auto alive = state.lock()) {
                QMutexLocker locker(&alive->lock);
                // Taking the list also removes the key. The lock is released at the end of this
                // block, before any callback runs, because a callback may call image() again and
                // would block on the same mutex.
                waiting = alive->inFlight.take(key);
            }
            // After a failed render the waiting callbacks are dropped without a call. The key is
            // gone by now, so the next request tries again.
            if (!image)
                return;
            for (const std::function<void()>& notify : waiting)
                notify();
        });
    });
    return std::nullopt;
}
