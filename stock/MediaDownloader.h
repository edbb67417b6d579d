#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"

class QNetworkAccessManager;
class QObject;

struct MediaDownloadRequest
{
    QUrl url;
    MediaIntakePolicy policy;
    double timeout = 25; // seconds without progress before the transfer is given up
};

// A finished download is the payload its policy accepted.
using MediaDownload = MediaIntakePayload;

// Why a download failed. Its texts are fixed, so no URL or key ever reaches the user.
struct MediaDownloadError
{
    enum class Kind {
        invalidHTTPStatus,
        intake,
        transportFailed,
        timedOut,
        refusedRedirect,
        noFinalAnswer, // the server's last word was an interim or redirect status
    };
    Kind kind = Kind::transportFailed;
    int status = 0;                         // invalidHTTPStatus, noFinalAnswer
    std::optional<MediaIntakeError> intake; // intake

    static MediaDownloadError invalidHTTPStatus(int status);
    static MediaDownloadError intakeRefused(MediaIntakeError error);

    QString description() const;
    bool operator==(const MediaDownloadError&) const = default;
};

using MediaDownloadResult = Expected<MediaDownload, MediaDownloadError>;
using MediaDownloadDone = std::function<void(MediaDownloadResult)>;

// Fetches one media file and hands it back only once the request's policy accepted it. The
// answer comes later on the calling thread, unless `context` is destroyed first.
class MediaDownloading
{
public:
    virtual ~MediaDownloading() = default;
    virtual void download(const MediaDownloadRequest& request, QObject* context,
                          MediaDownloadDone done) const = 0;
};

class NetworkMediaDownloader final : public MediaDownloading
{
public:
    static constexpr int kMaxRedirects = 5;

    explicit NetworkMediaDownloader(QNetworkAccessManager& manager);

    void download(const MediaDownloadRequest& request, QObject* context,
                  MediaDownloadDone done) const override;

    // The redirect note for an answer that ended elsewhere than asked.
    static QList<MediaIntakeWarning> warnings(const QUrl& finalURL, const QUrl& originalURL);

private:
    QNetworkAccessManager* m_manager;
};
