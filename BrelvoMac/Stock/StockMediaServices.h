#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Settings/APIKeyStore.h"
#include "model/CostAwareCache.h"
#include "stock/GiphySearch.h"
#include "stock/MediaDownloader.h"
#include "stock/MediaImportService.h"
#include "stock/MediaPreviewDownloadCache.h"
#include "stock/StockImageSearch.h"

class QNetworkAccessManager;
class QObject;

// Checked bytes of local animated files, read off the GUI thread and kept by path and
// modification time, so an unchanged file is read once.
class LocalAnimatedFileCache
{
public:
    explicit LocalAnimatedFileCache(qint64 maximumBytes = 32 * 1024 * 1024);

    // Answers later on the calling thread unless `context` is gone; none when the file cannot
    // be read or fails the animated-image policy.
    void load(const QString& path, QObject* context,
              std::function<void(std::optional<QByteArray>)> done);

private:
    std::shared_ptr<CostAwareCache<QString, QByteArray>> m_storage;
};

// What the stock and GIPHY views reach outside the process: one HTTP session, the API roots,
// the checked downloader, the preview caches and the user's keys. The application keeps the
// defaults; tests and the preview tool install their own, pointed at a loopback server.
struct StockMediaServices
{
    QNetworkAccessManager* session = nullptr;
    QUrl unsplashBaseURL = StockImageClient::kUnsplashBaseURL;
    QUrl pexelsBaseURL = StockImageClient::kPexelsBaseURL;
    QUrl pixabayBaseURL = StockImageClient::kPixabayBaseURL;
    QUrl giphyBaseURL = GiphyClient::kBaseURL;
    std::shared_ptr<const MediaDownloading> downloader;
    std::shared_ptr<MediaPreviewDownloadCache> animatedPreviews; // GIPHY animated renditions
    std::shared_ptr<MediaPreviewDownloadCache> thumbnails;       // result stills and thumbnails
    std::shared_ptr<LocalAnimatedFileCache> localAnimations;
    // The raw key of a provider; the application reads APIKeyStore::shared().
    std::function<std::optional<QString>(APIKeyProvider)> keySource;
    // Whether a downloaded photo decodes whole; by default the check a picked file passes.
    MediaImportService::PictureCheck photoDecodesWhole;

    static constexpr double kPreviewTimeout = 15;
    static constexpr qint64 kThumbnailCacheBytes = 48 * 1024 * 1024;

    // The process's services, made on first use on the GUI thread.
    static StockMediaServices& shared();
    // Replaces the shared services; unset members keep the defaults.
    static void install(StockMediaServices services);

    // The usable key: trimmed, none when blank or holding a control character.
    std::optional<QString> key(APIKeyProvider provider) const;
    StockImageClient stockClient() const;
    std::unique_ptr<GiphySearching> giphyClient(const QString& key) const;
    MediaImportService importer() const;
};

APIKeyProvider apiKeyProvider(StockProvider provider);
