/*
 * Supplies downscaled asset pictures to views that draw without waiting for a decode. A request
 * that misses the cache goes through load to a worker, comes back in finishLoad, and is announced
 * to the observers, who then ask again. preheat plans a queue that preheatNext works off one
 * decode at a time, each result calling for the next. Both paths share the loading keys, which
 * prevent double work, and the generation, which marks results read from outdated files.
 * updateManagedFiles belongs before preheat, because it discards the queue and the remembered
 * image set.
 */
#include "canvas/PreviewAssetStore.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "canvas/PreviewLogging.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"

// Adapts a plain decoder to the checked form; its null image then counts as "nothing to decode",
// never as a failure. An empty decoder is passed on as an empty CheckedDecoder instead of being
// wrapped, since the wrapper would look usable and hide from the other constructor that the
// built-in decoder is needed.
PreviewAssetStore::PreviewAssetStore(qint64 maxPixelSize, Decoder decoder,
                                     std::shared_ptr<PreviewTaskScheduler> scheduler)
    : PreviewAssetStore(
          maxPixelSize, std::move(scheduler),
          decoder ? CheckedDecoder(
                        [decoder](const Asset& asset, qint64 size,
                                  const ManagedFileMap& files) -> Expected<QImage, RenderingError> {
                            return decoder(asset, size, files);
                        })
                  : CheckedDecoder())
{}

PreviewAssetStore::PreviewAssetStore(qint64 maxPixelSize,
                                     std::shared_ptr<PreviewTaskScheduler> scheduler,
                                     CheckedDecoder decoder)
    : m_maxPixelSize(maxPixelSize)
    , m_decoder(decoder ? std::move(decoder)
                        : CheckedDecoder(&PreviewAssetStore::decodeCheckedImage))
    , m_runner(std::move(scheduler))
{}

std::unique_ptr<PreviewAssetStore> PreviewAssetStore::forCanvas(qint64 maxPixelSize)
{
    return std::make_unique<PreviewAssetStore>(maxPixelSize, Decoder(),
                                               std::make_shared<QtPreviewTaskScheduler>(2));
}

// A managed file enters by its path alone, so its key stays the same when its bytes change. That
// is why updateManagedFiles has to empty the cache for such a change.
QString PreviewAssetStore::cacheKey(const Asset& asset, qint64 maxPixelSize)
{
    return asset.id + QStringLiteral("|preview|") + QString::number(maxPixelSize) + u'|' +
           PreviewAssetSourceFingerprint::of(asset.source).description();
}

QImage PreviewAssetStore::image(const Asset& asset)
{
    const QString key = cacheKey(asset);
    if (std::optional<QImage> cached = m_images.value(key))
        return *cached;
    // Checked before load, or a damaged picture would be decoded again at every redraw.
    if (m_failures.contains(key))
        return QImage();
    // Started before looking for a glimpse, because a glimpse only bridges the time until the
    // preview arrives and must not stop it from being decoded.
    load(asset, key);
    if (QImage shown = glimpse(asset); !shown.isNull())
        return shown;
    return exifGlimpse(asset);
}

QImage PreviewAssetStore::exifGlimpse(const Asset& asset)
{
    // Only managed files have their bytes in memory already; another source would have to be read
    // or unpacked in the middle of drawing.
    if (asset.mediaType != MediaType::image || asset.source.kind != AssetSource::Kind::managedFile)
        return QImage();
    const QString key = glimpseKey(asset);
    if (m_withoutExifGlimpse.contains(key))
        return QImage();
    // The upright size is passed on only when both sides are known, otherwise an empty QSize.
    const auto file = m_managedFiles.constFind(asset.source.value);
    const QSize upright =
        asset.width && asset.height ? QSize(int(*asset.width), int(*asset.height)) : QSize();
    const QImage thumbnail = file == m_managedFiles.cend()
                                 ? QImage()
                                 : AssetImageDecoding::exifThumbnail(file.value(), upright);
    if (thumbnail.isNull()) {
        // Remembered so that the bytes are not searched again at every redraw. A file missing from
        // the map lands here too, under "bytes:0"; once it arrives with content its key differs,
        // and it is tried afresh.
        m_withoutExifGlimpse.insert(key);
        return QImage();
    }
    // Kept as the glimpse until the decode's own, sharper one replaces it.
    m_glimpses.store(thumbnail, key, qint64(thumbnail.width()) * thumbnail.height());
    return thumbnail;
}

QImage PreviewAssetStore::glimpse(const Asset& asset)
{
    return m_glimpses.value(glimpseKey(asset)).value_or(QImage());
}

std::optional<RenderingError> PreviewAssetStore::failure(const Asset& asset) const
{
    const auto found = m_failures.constFind(cacheKey(asset));
    if (found == m_failures.cend())
        return std::nullopt;
    return found.value();
}

// Glimpses stay, since their keys carry the byte count and a file of another size looks up another
// key. Decodes under way are not cancelled here: their results are still stored unless the caller
// also raises the generation, as updateManagedFiles does.
void PreviewAssetStore::forgetImages()
{
    m_images.removeAll();
    m_failures.clear();
    m_withoutExifGlimpse.clear();
    ++m_revision;
}

void PreviewAssetStore::load(const Asset& asset, const QString& key)
{
    load(asset, key, LoadKind::preview);
}

void PreviewAssetStore::load(const Asset& asset, const QString& key, LoadKind kind)
{
    // A glimpse decodes under a key of its own, so that it never holds up the preview's.
    const QString loading = kind == LoadKind::preview ? key : key + QStringLiteral("|glimpse");
    if (m_loadingKeys.contains(loading))
        return;
    // Entered before the work starts and taken out by finishLoad, so a second request in between
    // returns above.
    m_loadingKeys.insert(loading, m_generation);
    const quint64 generation = m_generation;
    const qint64 maxPixelSize = kind == LoadKind::preview ? m_maxPixelSize : kGlimpsePixelSize;
    // The worker gets copies of the files and the decoder and does not touch the store, whose
    // members may change on the main thread meanwhile.
    const ManagedFileMap files = m_managedFiles;
    const CheckedDecoder decoder = m_decoder;
    m_runner.run(
        [decoder, asset, maxPixelSize, files] {
            QElapsedTimer timer;
            timer.start();
            Decoded decoded{decoder(asset, maxPixelSize, files), QImage(), 0};
            // The glimpse is made here, off the main thread, from the picture just decoded.
            if (decoded.image && !decoded.image->isNull()) {
                const QImage& image = *decoded.image;
                // A 1600x1200 preview gives a 192x144 glimpse, while a 150x100 picture is used as
                // it is rather than enlarged. A glimpse-only load has already decoded to at most
                // 192, so its picture passes through unscaled.
                decoded.glimpse = std::max(image.width(), image.height()) > kGlimpsePixelSize
                                      ? image.scaled(int(kGlimpsePixelSize), int(kGlimpsePixelSize),
                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                      : image;
            }
            decoded.milliseconds = double(timer.nsecsElapsed()) / 1.0e6;
            return decoded;
        },
        [this, key, glimpse = glimpseKey(asset), assetId = asset.id, generation,
         kind](Decoded decoded) { finishLoad(key, glimpse, assetId, generation, kind, decoded); });
}

void PreviewAssetStore::finishLoad(const QString& key, const QString& glimpse,
                                   const QString& assetId, quint64 generation, LoadKind kind,
                                   const Decoded& decoded)
{
    // A decode from before the managed files changed read the old bytes: drop it, and leave a
    // newer decode of the same key alone.
    if (generation != m_generation) {
        qCDebug(lcPreviewAssets, "Preview asset decode dropped id=%s generation=%llu",
                qUtf8Printable(assetId), static_cast<unsigned long long>(generation));
        return;
    }
    // Has to build the same key as load did, or the asset would count as loading until the managed
    // files change.
    m_loadingKeys.remove(kind == LoadKind::preview ? key : key + QStringLiteral("|glimpse"));
    // The kind is compared too: a view's full preview of the same photo may finish while
    // preheating still decodes its glimpse, and that must not start a second preheating decode.
    if (m_preheatLoading == std::pair(key, kind)) {
        m_preheatLoading.reset();
        // The next one after this result is stored, whatever it is.
        m_runner.runAfter(std::chrono::milliseconds(0), [this] { preheatNext(); });
    }
    if (kind == LoadKind::glimpseOnly) {
        // A glimpse that does not decode says nothing yet: the preview's own decode tells why.
        if (!decoded.glimpse.isNull()) {
            m_glimpses.store(decoded.glimpse, glimpse,
                             qint64(decoded.glimpse.width()) * decoded.glimpse.height());
            ++m_revision;
            scheduleChangeNotification();
        }
        return;
    }
    // The reason is kept for failure(), and from now on image() returns a null image for this key.
    // Removing the glimpse, perhaps taken from the Exif block, keeps glimpse() in line with that.
    if (!decoded.image) {
        qCInfo(lcPreviewAssets, "Preview asset decode failed id=%s: %s", qUtf8Printable(assetId),
               qUtf8Printable(decoded.image.error().description()));
        m_failures.insert(key, decoded.image.error());
        m_glimpses.remove(glimpse);
        ++m_revision;
        scheduleChangeNotification();
        return;
    }
    const QImage& image = *decoded.image;
    // Nothing to decode, such as a video or a file not in the map yet. It is not recorded as a
    // failure, so a later request tries again. No notice is sent either: a redraw would ask for
    // the image, decode it in vain and cause the next notice, without end.
    if (image.isNull()) {
        qCDebug(lcPreviewAssets, "Preview asset decode skipped id=%s ms=%f",
                qUtf8Printable(assetId), decoded.milliseconds);
        return;
    }
    // The cost of an entry is its pixel count, the unit in which both cache limits are given.
    m_images.store(image, key, qint64(image.width()) * image.height());
    m_glimpses.store(decoded.glimpse, glimpse,
                     qint64(decoded.glimpse.width()) * decoded.glimpse.height());
    ++m_revision;
    qCDebug(lcPreviewAssets, "Decoded preview asset id=%s pixels=%dx%d ms=%f",
            qUtf8Printable(assetId), image.width(), image.height(), decoded.milliseconds);
    scheduleChangeNotification();
}

QString PreviewAssetStore::preheatSourceFingerprint(const Asset& asset) const
{
    if (asset.source.kind != AssetSource::Kind::managedFile)
        return PreviewAssetSourceFingerprint::of(asset.source).description();
    const auto found = m_managedFiles.constFind(asset.source.value);
    // A file missing from the map counts as 0 bytes, so its arrival with content changes both the
    // preheat set key and the glimpse key.
    const qsizetype bytes = found == m_managedFiles.cend() ? 0 : found.value().size();
    return QStringLiteral("managed|") + asset.source.value + QStringLiteral("|bytes:") +
           QString::number(bytes);
}

void PreviewAssetStore::preheat(const QList<Asset>& assets)
{
    QList<const Asset*> images;
    for (const Asset& asset : assets) {
        if (asset.mediaType == MediaType::image)
            images.append(&asset);
    }
    // A list without still images leaves the cache, the queue and the remembered set as they are.
    if (images.isEmpty())
        return;
    QStringList parts;
    parts.reserve(images.size());
    for (const Asset* asset : images) {
        // The declared size is part of the key because the plan below is worked out from it.
        parts.append(asset->id + u'|' + QString::number(asset->width.value_or(0)) + u'x' +
                     QString::number(asset->height.value_or(0)) + u'|' +
                     preheatSourceFingerprint(*asset));
    }
    const QString setKey = parts.join(QStringLiteral("||"));
    // The remembered set is empty on the first call and after updateManagedFiles. The queue is
    // then planned anew without emptying the cache, so previews that survived the file change are
    // kept.
    if (m_preheatedProjectKey) {
        if (*m_preheatedProjectKey == setKey)
            return;
        forgetImages();
    }
    m_preheatedProjectKey = setKey;
    // Previews in the library's order for as many as the cache holds with room to spare, then a
    // glimpse of each of the rest, so that none of them shows as an empty slide.
    const qint64 budget = kMaximumTotalPixels * 3 / 4;
    qint64 planned = 0;
    m_preheatQueue.clear();
    for (const Asset* asset : images) {
        // An unknown side counts as the full limit, so the plan rather over- than underestimates
        // it.
        const double width = double(asset->width.value_or(m_maxPixelSize));
        const double height = double(asset->height.value_or(m_maxPixelSize));
        // Capped at 1 because small pictures are not enlarged; the 1.0 in the maximum avoids a
        // division by zero when both sides are 0.
        const double scale = std::min(1.0, double(m_maxPixelSize) / std::max({width, height, 1.0}));
        // The sum also grows for images that did not fit, so once the budget is exceeded no later
        // image, however small, gets back under it.
        planned += qint64(width * scale) * qint64(height * scale);
        m_preheatQueue.append(
            {*asset, planned <= budget ? LoadKind::preview : LoadKind::glimpseOnly});
    }
    // A preheating decode still running from the previous set continues with the new queue when it
    // finishes.
    if (!m_preheatLoading)
        preheatNext();
}

void PreviewAssetStore::preheatNext()
{
    if (m_preheatLoading)
        return;
    while (!m_preheatQueue.isEmpty()) {
        const auto [asset, kind] = m_preheatQueue.takeFirst();
        const QString key = cacheKey(asset);
        const bool wanted = kind == LoadKind::preview
                                ? !m_images.value(key)
                                : !m_images.value(key) && !m_glimpses.value(glimpseKey(asset));
        // The preview's key is checked for glimpses as well: a preview already being decoded
        // brings its own glimpse. Skipped entries are not queued again.
        if (!wanted || m_failures.contains(key) || m_loadingKeys.contains(key))
            continue;
        // Set before the decode starts, since finishLoad recognises the preheating decode by this
        // pair and only then moves on.
        m_preheatLoading = std::pair(key, kind);
        return load(asset, key, kind);
    }
}

void PreviewAssetStore::updateManagedFiles(const ManagedFileMap& managedFiles)
{
    const QString fingerprint = previewManagedFilesFingerprint(managedFiles);
    if (fingerprint == m_managedFilesKey)
        return;
    // Files only added (the rest of a package read after its first slide) leave every image
    // decoded so far as it is: nothing it was decoded from has changed.
    const bool onlyAdded = std::all_of(
        m_managedFiles.keyValueBegin(), m_managedFiles.keyValueEnd(), [&](const auto& entry) {
            const auto found = managedFiles.constFind(entry.first);
            return found != managedFiles.cend() && found.value().size() == entry.second.size();
        });
    m_managedFiles = managedFiles;
    m_managedFilesKey = fingerprint;
    // Without this, preheat would take the same assets for already handled and return early,
    // although their files may only now be there.
    m_preheatedProjectKey.reset();
    m_preheatQueue.clear();
    // The running preheating decode now belongs to an old generation, and finishLoad drops it
    // before reaching the line that clears this. Left set, it would block preheatNext for good.
    m_preheatLoading.reset();
    if (!onlyAdded)
        forgetImages();
    // Decodes under way read the old files; their results are dropped when they arrive, so the
    // keys are free for a fresh decode now.
    ++m_generation;
    m_loadingKeys.clear();
    // Sent even when nothing was emptied, so that views ask again for photos whose files have just
    // been added.
    scheduleChangeNotification();
}

int PreviewAssetStore::addChangeObserver(Observer observer)
{
    // Tokens only count up, so removing an old one never hits a later observer, and the map calls
    // observers in the order they were added.
    const int token = m_nextObserverToken++;
    m_observers.emplace(token, std::move(observer));
    return token;
}

void PreviewAssetStore::removeChangeObserver(int token)
{
    m_observers.erase(token);
}

void PreviewAssetStore::scheduleChangeNotification()
{
    // Changes during the delay join the notice already scheduled: five decodes finishing within 16
    // ms cause one redraw, not five.
    if (m_changeNotificationPending)
        return;
    m_changeNotificationPending = true;
    m_runner.runAfter(kChangeNoticeDelay, [this] { deliverChangeNotification(); });
}

void PreviewAssetStore::deliverChangeNotification()
{
    // Cleared before the observers run, so that a change they cause schedules a notice of its own
    // instead of being swallowed.
    m_changeNotificationPending = false;
    // Observers may remove themselves while being told.
    const std::map<int, Observer> observers = m_observers;
    for (const auto& [token, observer] : observers) {
        // Looked up in the live map, so an observer removed by an earlier one in this round is not
        // called; one added during the round waits for the next notice.
        if (m_observers.count(token))
            observer();
    }
}

// Folds a failure and "nothing to decode" into the same null image, for callers that do not need
// the reason.
QImage PreviewAssetStore::decodeImage(const Asset& asset, qint64 maxPixelSize,
                                      const ManagedFileMap& managedFiles)
{
    const Expected<QImage, RenderingError> image =
        decodeCheckedImage(asset, maxPixelSize, managedFiles);
    return image ? *image : QImage();
}

// Runs on the worker, so it uses only its arguments. A null image means there is nothing to decode
// and the asset may be asked for again; an error means bytes that could not be used, which
// finishLoad remembers.
Expected<QImage, RenderingError>
PreviewAssetStore::decodeCheckedImage(const Asset& asset, qint64 maxPixelSize,
                                      const ManagedFileMap& managedFiles)
{
    if (asset.mediaType == MediaType::video)
        return QImage();
    // What the package reader and the renderer accept (up to 64 megapixels), so a photo that
    // Final and the export show is never a blank slide here; the decode scales while reading.
    const MediaIntakePolicy policy = MediaIntakePolicy::projectAsset();
    QByteArray bytes;
    switch (asset.source.kind) {
    case AssetSource::Kind::remoteURL:
        return QImage();
    case AssetSource::Kind::managedFile: {
        const auto found = managedFiles.constFind(asset.source.value);
        // Not an error, because the file may still be added later, and a recorded failure would
        // outlast an update that only adds files.
        if (found == managedFiles.cend())
            return QImage();
        bytes = found.value();
        break;
    }
    case AssetSource::Kind::fileReference: {
        auto read = AssetImageDecoding::localFileBytes(asset.source.value, policy);
        if (!read)
            return Unexpected(read.error());
        bytes = *read;
        break;
    }
    case AssetSource::Kind::embeddedDataURL: {
        auto decoded = AssetImageDecoding::dataURLBytes(asset.source.value, policy);
        if (!decoded)
            return Unexpected(decoded.error());
        bytes = *decoded;
        break;
    }
    }
    // All kinds that yielded bytes meet here, so the same policy and size limit hold wherever they
    // came from.
    return AssetImageDecoding::decodeStillImageThumbnail(bytes, policy, maxPixelSize);
}
