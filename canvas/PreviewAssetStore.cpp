#include "canvas/PreviewAssetStore.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "canvas/PreviewLogging.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"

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
    if (!m_failures.contains(key))
        load(asset, key);
    return QImage();
}

std::optional<RenderingError> PreviewAssetStore::failure(const Asset& asset) const
{
    const auto found = m_failures.constFind(cacheKey(asset));
    if (found == m_failures.cend())
        return std::nullopt;
    return found.value();
}

void PreviewAssetStore::forgetImages()
{
    m_images.removeAll();
    m_failures.clear();
    ++m_revision;
}

void PreviewAssetStore::load(const Asset& asset, const QString& key)
{
    if (m_loadingKeys.contains(key))
        return;
    m_loadingKeys.insert(key, m_generation);
    const quint64 generation = m_generation;
    const qint64 maxPixelSize = m_maxPixelSize;
    const ManagedFileMap files = m_managedFiles;
    const CheckedDecoder decoder = m_decoder;
    m_runner.run(
        [decoder, asset, maxPixelSize, files] {
            QElapsedTimer timer;
            timer.start();
            Expected<QImage, RenderingError> image = decoder(asset, maxPixelSize, files);
            return std::pair(std::move(image), double(timer.nsecsElapsed()) / 1.0e6);
        },
        [this, key, assetId = asset.id,
         generation](std::pair<Expected<QImage, RenderingError>, double> decoded) {
            finishLoad(key, assetId, generation, decoded.first, decoded.second);
        });
}

void PreviewAssetStore::finishLoad(const QString& key, const QString& assetId, quint64 generation,
                                   const Expected<QImage, RenderingError>& decoded,
                                   double milliseconds)
{
    // A decode from before the managed files changed read the old bytes: drop it, and leave a
    // newer decode of the same key alone.
    if (generation != m_generation) {
        qCDebug(lcPreviewAssets, "Preview asset decode dropped id=%s generation=%llu",
                qUtf8Printable(assetId), static_cast<unsigned long long>(generation));
        return;
    }
    m_loadingKeys.remove(key);
    if (!decoded) {
        qCInfo(lcPreviewAssets, "Preview asset decode failed id=%s: %s", qUtf8Printable(assetId),
               qUtf8Printable(decoded.error().description()));
        m_failures.insert(key, decoded.error());
        ++m_revision;
        scheduleChangeNotification();
        return;
    }
    const QImage& image = *decoded;
    if (image.isNull()) {
        qCDebug(lcPreviewAssets, "Preview asset decode skipped id=%s ms=%f",
                qUtf8Printable(assetId), milliseconds);
        return;
    }
    m_images.store(image, key, qint64(image.width()) * image.height());
    ++m_revision;
    qCDebug(lcPreviewAssets, "Decoded preview asset id=%s pixels=%dx%d ms=%f",
            qUtf8Printable(assetId), image.width(), image.height(), milliseconds);
    scheduleChangeNotification();
}

QString PreviewAssetStore::preheatSourceFingerprint(const Asset& asset) const
{
    if (asset.source.kind != AssetSource::Kind::managedFile)
        return PreviewAssetSourceFingerprint::of(asset.source).description();
    const auto found = m_managedFiles.constFind(asset.source.value);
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
    if (images.isEmpty())
        return;
    QStringList parts;
    parts.reserve(images.size());
    for (const Asset* asset : images) {
        parts.append(asset->id + u'|' + QString::number(asset->width.value_or(0)) + u'x' +
                     QString::number(asset->height.value_or(0)) + u'|' +
                     preheatSourceFingerprint(*asset));
    }
    const QString setKey = parts.join(QStringLiteral("||"));
    if (m_preheatedProjectKey) {
        if (*m_preheatedProjectKey == setKey)
            return;
        forgetImages();
    }
    m_preheatedProjectKey = setKey;
    for (const Asset* asset : images) {
        const QString key = cacheKey(*asset);
        if (!m_images.value(key))
            load(*asset, key);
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
    m_preheatedProjectKey.reset();
    if (!onlyAdded)
        forgetImages();
    // Decodes under way read the old files; their results are dropped when they arrive, so the
    // keys are free for a fresh decode now.
    ++m_generation;
    m_loadingKeys.clear();
    scheduleChangeNotification();
}

int PreviewAssetStore::addChangeObserver(Observer observer)
{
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
    if (m_changeNotificationPending)
        return;
    m_changeNotificationPending = true;
    m_runner.runAfter(kChangeNoticeDelay, [this] { deliverChangeNotification(); });
}

void PreviewAssetStore::deliverChangeNotification()
{
    m_changeNotificationPending = false;
    // Observers may remove themselves while being told.
    const std::map<int, Observer> observers = m_observers;
    for (const auto& [token, observer] : observers) {
        if (m_observers.count(token))
            observer();
    }
}

QImage PreviewAssetStore::decodeImage(const Asset& asset, qint64 maxPixelSize,
                                      const ManagedFileMap& managedFiles)
{
    const Expected<QImage, RenderingError> image =
        decodeCheckedImage(asset, maxPixelSize, managedFiles);
    return image ? *image : QImage();
}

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
    return AssetImageDecoding::decodeStillImageThumbnail(bytes, policy, maxPixelSize);
}
