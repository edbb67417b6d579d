#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "stock/MediaDownloader.h"

// Answers from a table of URLs, later on the event loop like the real one, and records every
// request; an unknown URL fails with HTTP 404.
class FakeMediaDownloader final : public MediaDownloading
{
public:
    QHash<QUrl, MediaDownloadResult> answers;
    mutable QList<MediaDownloadRequest> requests;
    std::function<void()> beforeAnswer; // runs on the answer's turn, just before it

    void download(const MediaDownloadRequest& request, QObject* context,
                  MediaDownloadDone done) const override
    {
        requests.append(request);
        MediaDownloadResult result =
            answers.value(request.url, Unexpected(MediaDownloadError::invalidHTTPStatus(404)));
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                           [done, result, before = beforeAnswer] {
                               if (before)
                                   before();
                               done(result);
                           });
    }

    static MediaDownload media(const QByteArray& data, const QString& mimeType,
                               const QString& extension,
                               std::optional<MediaPixelDimensions> size = std::nullopt)
    {
        return MediaDownload{data, mimeType, extension, data.size(), size, {}};
    }
};
