/*
 * Holds the one set of network services that the stock and GIPHY views share, and caches local
 * animated files. shared() returns a single static struct and fills whatever members are still
 * unset; install() replaces its contents with a prepared set. Clients and importers are made on
 * request from that struct, so they use the session, addresses and downloader set at that moment.
 * Local files are read on the global thread pool, and the answer is queued back to the thread of
 * the context.
 */
#include "BrelvoMac/Stock/StockMediaServices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThreadPool>

#include "model/MediaIntakePolicy.h"
#include "rendering/LocalImageCheck.h"

// Shared ownership lets a running read store its result even if the cache object has been
// destroyed meanwhile.
LocalAnimatedFileCache::LocalAnimatedFileCache(qint64 maximumBytes)
    : m_storage(std::make_shared<CostAwareCache<QString, QByteArray>>(maximumBytes))
{}

// A hit calls done before load() returns, while a miss answers later through the event loop, so
// callers must be ready for both. Without a context the later answer runs on the application's
// thread. A file that fails the policy is not stored, so it is read again next time.
void LocalAnimatedFileCache::load(const QString& path, QObject* context,
                                  std::function<void(std::optional<QByteArray>)> done)
{
    const QFileInfo info(path);
    // Path, modification time in milliseconds and size form the key, such as
    // "/a/b.gif|1700000000000|2048". An edited file gets a new key and the old bytes are no longer
    // found.
    const QString key = path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        u'|' + QString::number(info.size());
    if (auto hit = m_storage->value(key)) {
        done(std::move(*hit));
        return;
    }
    QPointer<QObject> guard(context);
    // A guard that is null cannot tell a context that was destroyed from one that was never given.
    // The first must stay silent, the second must still be answered.
    const bool hasContext = context != nullptr;
    QThreadPool::globalInstance()->start(
        [storage = m_storage, path, key, guard, hasContext, done = std::move(done)] {
            std::optional<QByteArray> bytes;
            if (auto payload = MediaIntakePolicy::animatedImage().loadLocalFile(path)) {
                bytes = payload->data;
                storage->store(payload->data, key, payload->byteCount);
            }
            QObject* receiver = guard.data();
            if (hasContext && !receiver)
                return;
            // Back on the thread of the context (the GUI thread) to answer.
            QMetaObject::invokeMethod(
                receiver ? receiver : QCoreApplication::instance(),
                [guard, hasContext, bytes, done] {
                    if (hasContext && !guard)
                        return;
                    done(bytes);
                },
                Qt::QueuedConnection);
        });
}

namespace {

// The bare struct without defaults, which install() can overwrite before anything has been
// created.
StockMediaServices& storage()
{
    static StockMediaServices services;
    return services;
}

// The order matters: the downloader is built on the session, and both preview caches are built on
// the downloader.
void fillDefaults(StockMediaServices& services)
{
    if (!services.session)
        // Lives as long as the process; every transfer ends before it does.
        services.session = new QNetworkAccessManager();
    if (!services.downloader)
        services.downloader = std::make_shared<NetworkMediaDownloader>(*services.session);
    if (!services.animatedPreviews)
        services.animatedPreviews = std::make_shared<MediaPreviewDownloadCache>(
            services.downloader, MediaIntakePolicy::animatedPreview(),
            MediaPreviewDownloadCache::kGiphyPreviewTimeout,
            MediaPreviewDownloadCache::kGiphyPreviewMaximumBytes);
    if (!services.thumbnails)
        services.thumbnails = std::make_shared<MediaPreviewDownloadCache>(
            services.downloader, MediaIntakePolicy::animatedPreview(),
            StockMediaServices::kPreviewTimeout, StockMediaServices::kThumbnailCacheBytes);
    if (!services.localAnimations)
        services.localAnimations = std::make_shared<LocalAnimatedFileCache>();
    if (!services.photoDecodesWhole)
        services.photoDecodesWhole = [](const QByteArray& bytes) {
            return LocalImageCheck::decodesWhole(bytes).hasValue();
        };
    if (!services.keySource)
        services.keySource = [](APIKeyProvider provider) {
            return APIKeyStore::shared().load(provider);
        };
}

} // namespace

StockMediaServices& StockMediaServices::shared()
{
    StockMediaServices& services = storage();
    fillDefaults(services);
    return services;
}

void StockMediaServices::install(StockMediaServices services)
{
    // Defaults are filled in before the move, so a downloader that was left unset is built on the
    // installed session and not on the earlier one. The static struct is assigned in place, so
    // references from shared() stay valid and see the new members.
    fillDefaults(services);
    storage() = std::move(services);
}

std::optional<QString> StockMediaServices::key(APIKeyProvider provider) const
{
    const std::optional<QString> raw = keySource ? keySource(provider) : std::nullopt;
    return raw ? usableAPIKey(*raw) : std::nullopt;
}

StockImageClient StockMediaServices::stockClient() const
{
    return StockImageClient(*session, unsplashBaseURL, pexelsBaseURL, pixabayBaseURL);
}

std::unique_ptr<GiphySearching> StockMediaServices::giphyClient(const QString& apiKey) const
{
    return std::make_unique<GiphyClient>(apiKey, *session, giphyBaseURL);
}

MediaImportService StockMediaServices::importer() const
{
    return MediaImportService(downloader, photoDecodesWhole);
}

// GIPHY leaves the switch and shares the final return. With no default label, compilers can warn
// when a new provider is not handled here.
APIKeyProvider apiKeyProvider(StockProvider provider)
{
    switch (provider) {
    case StockProvider::unsplash:
        return APIKeyProvider::unsplash;
    case StockProvider::pexels:
        return APIKeyProvider::pexels;
    case StockProvider::pixabay:
        return APIKeyProvider::pixabay;
    case StockProvider::giphy:
        break;
    }
    return APIKeyProvider::giphy;
}
