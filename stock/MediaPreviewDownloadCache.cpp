/*
 * Serves preview bytes from a cost-limited memory store and falls back to the downloader on a
 * miss. A successful download is stored under its URL before the caller hears of it, while an
 * error goes straight to the caller and leaves the store unchanged.
 */
#include "stock/MediaPreviewDownloadCache.h"

#include <QNetworkAccessManager>

MediaPreviewDownloadCache::MediaPreviewDownloadCache(
    std::shared_ptr<const MediaDownloading> downloader, MediaIntakePolicy policy, double timeout,
    qint64 maximumBytes)
    : m_downloader(std::move(downloader))
    , m_policy(std::move(policy))
    , m_timeout(timeout)
    , m_storage(std::make_shared<CostAwareCache<QUrl, MediaIntakePayload>>(maximumBytes))
{}

MediaPreviewDownloadCache& MediaPreviewDownloadCache::giphyAnimatedPreview()
{
    // Lives as long as the process; the manager must outlive every preview transfer.
    static auto* const session = new QNetworkAccessManager();
    static MediaPreviewDownloadCache cache(std::make_shared<NetworkMediaDownloader>(*session),
                                           MediaIntakePolicy::animatedPreview(),
                                           kGiphyPreviewTimeout, kGiphyPreviewMaximumBytes);
    return cache;
}

void MediaPreviewDownloadCache::payload(const QUrl& url, QObject* context,
                                        std::function<void(MediaPreviewResult)> done)
{
    if (auto hit = m_storage->value(url)) {
        done(std::move(*hit));
        return;
    }
    // The callback holds its own reference to the storage and not to this object, so a late
    // download can still be stored after the cache is destroyed.
    m_downloader->download(
        {url, m_policy, m_timeout}, context,
        [storage = m_storage, url, done = std::move(done)](MediaDownloadResult download) {
            if (!download) {
                done(Unexpected(download.error()));
                return;
            }
            // Storing comes first because the next line moves the payload away.
            storage->store(*download, url, download->byteCount);
            done(std::move(*download));
        });
}
