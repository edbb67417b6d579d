#include "stock/HttpRemoteMediaLoader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {

using Reason = RemoteMediaLoadError::Reason;

struct Transfer
{
    QByteArray body;
    std::optional<Reason> abortReason;
};

} // namespace

HttpRemoteMediaLoader::HttpRemoteMediaLoader()
    : HttpRemoteMediaLoader(Options())
{}

HttpRemoteMediaLoader::HttpRemoteMediaLoader(Options options)
    : m_options(options)
{}

Expected<std::optional<QByteArray>, RemoteMediaLoadError>
HttpRemoteMediaLoader::load(const QUrl& url, qint64 maxBytes) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return Unexpected(RemoteMediaLoadError{Reason::transportFailed, "unsupported scheme"});

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_options.maxRedirects);
    request.setTransferTimeout(int(m_options.transferTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    Transfer transfer;
    QEventLoop loop;
    const auto abortWith = [&](Reason reason) {
        if (!transfer.abortReason)
            transfer.abortReason = reason;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abortWith(Reason::tooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        transfer.body += reply->readAll();
        if (transfer.body.size() > maxBytes)
            abortWith(Reason::tooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { abortWith(Reason::timedOut); });
    deadline.start(m_options.totalTimeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (transfer.abortReason)
        return Unexpected(RemoteMediaLoadError{*transfer.abortReason, reply->errorString()});
    transfer.body += reply->readAll();
    if (transfer.body.size() > maxBytes)
        return Unexpected(RemoteMediaLoadError{Reason::tooLarge, {}});

    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return Unexpected(RemoteMediaLoadError{Reason::timedOut, reply->errorString()});
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return Unexpected(RemoteMediaLoadError{Reason::transportFailed, reply->errorString()});
    const int code = status.toInt();
    if (code < 200 || code > 299)
        return std::optional<QByteArray>();
    // A success status whose body broke off half way is no success.
    if (error != QNetworkReply::NoError)
        return Unexpected(RemoteMediaLoadError{Reason::transportFailed, reply->errorString()});
    return std::optional<QByteArray>(std::move(transfer.body));
}
