#pragma once

#include <QUrl>

#include <functional>
#include <memory>

#include "model/CostAwareCache.h"
#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"
#include "stock/MediaDownloader.h"

class QNetworkAccessManager;

using MediaPreviewResult = Expected<MediaIntakePayload, MediaDownloadError>;

// Checked preview bytes, downloaded once per URL and kept in memory bounded by total bytes.
// Failures are not remembered, so the next request tries again.
class MediaPreviewDownloadCache
{
public:
    static constexpr qint64 kGiphyPreviewMaximumBytes = 25'165'824;
    static constexpr double kGiphyPreviewTimeout = 15;

    MediaPreviewDownloadCache(std::shared_ptr<const MediaDownloading> downloader,
                              MediaIntakePolicy policy, double timeout, qint64 maximumBytes);

    // The application's GIPHY preview cache, made on first use on the GUI thread.
    static MediaPreviewDownloadCache& giphyAnimatedPreview();

    // A hit answers at once, before returning; a miss answers later unless `context` is gone.
    void payload(const QUrl& url, QObject* context, std::function<void(MediaPreviewResult)> done);

    qint64 totalBytes() const { return m_storage->totalCost(); }

private:
    std::shared_ptr<const MediaDownloading> m_downloader;
    MediaIntakePolicy m_policy;
    double m_timeout;
    std::shared_ptr<CostAwareCache<QUrl, MediaIntakePayload>> m_storage;
};
