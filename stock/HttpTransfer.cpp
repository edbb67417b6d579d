#include "stock/HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

using Failure = HttpTransferOutcome::Failure;

struct TransferState
{
    HttpTransferOutcome outcome;
    int hops = 0;
    bool answered = false;
    bool contextGone = false;
};

// Reads what the reply holds, up to `limit` bytes, straight into `body`: no buffer of the limit's
// size per read, and no copy beyond the one out of the network layer.
void appendAvailable(QNetworkReply* reply, QByteArray& body, qint64 limit)
{
    const qint64 take = qMin(reply->bytesAvailable(), limit);
    if (take <= 0)
        return;
    const qsizetype before = body.size();
    body.resize(before + take);
    const qint64 got = reply->read(body.data() + before, take);
    body.resize(before + qMax<qint64>(got, 0));
}

} // namespace

QNetworkReply* startHttpTransfer(QNetworkAccessManager& manager, const HttpTransferRequest& request,
                                 QObject* context, std::function<void(HttpTransferOutcome)> done)
{
    QNetworkRequest networkRequest(request.url);
    // The network layer follows each hop itself and refuses https to http; the checks below
    // add the allowed schemes and the hop cap.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(request.maxRedirects);
    networkRequest.setTransferTimeout(int(request.transferTimeout.count()));
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply* reply = manager.get(networkRequest);
    auto state = std::make_shared<TransferState>();
    state->outcome.finalURL = request.url;
    const qint64 maxBytes = request.maxBytes;
    const QSet<QString> schemes = request.allowedSchemes;
    const int maxRedirects = request.maxRedirects;

    const auto abortWith = [reply, state](Failure failure) {
        if (!state->outcome.failure)
            state->outcome.failure = failure;
        reply->abort();
    };

    QObject::connect(
        reply, &QNetworkReply::redirected, reply,
        [state, schemes, maxRedirects, abortWith](const QUrl& target) {
            const QUrl from = state->outcome.finalURL;
            const QString scheme = target.scheme().toLower();
            const bool downgrade = from.scheme().toLower() == u"https" && scheme != u"https";
            if (++state->hops > maxRedirects || !schemes.contains(scheme) || downgrade) {
                abortWith(Failure::refusedRedirect);
                return;
            }
            state->outcome.finalURL = target;
        });
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply, state, maxBytes, abortWith] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!length.isValid())
                return;
            const qint64 announced = length.toLongLong();
            if (announced > maxBytes) {
                state->outcome.bytesSeen = announced;
                abortWith(Failure::tooLarge);
            } else if (announced > state->outcome.body.capacity()) {
                state->outcome.body.reserve(announced);
            }
        });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBytes, abortWith] {
        if (state->outcome.failure)
            return;
        const qint64 room = maxBytes - state->outcome.body.size();
        // Read one byte past the cap, so a body of exactly the cap still passes.
        appendAvailable(reply, state->outcome.body, qMax<qint64>(room + 1, 1));
        if (state->outcome.body.size() > maxBytes) {
            state->outcome.bytesSeen = state->outcome.body.size() + reply->bytesAvailable();
            abortWith(Failure::tooLarge);
        }
    });

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply,
                     [abortWith] { abortWith(Failure::timedOut); });
    deadline->start(request.totalTimeout);

    // Ending the caller's object ends its transfers.
    // A widget emits destroyed() while its guarded pointers still hold it, so the flag, not the
    // guard, keeps the answer from reaching a half-destroyed caller.
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply, state] {
            state->contextGone = true;
            reply->abort();
        });
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, state, maxBytes, guard, hasContext, done = std::move(done)] {
            reply->deleteLater();
            if (state->answered)
                return;
            state->answered = true;
            HttpTransferOutcome& outcome = state->outcome;
            if (!outcome.failure && reply->isOpen()) {
                appendAvailable(reply, outcome.body, maxBytes + 1 - outcome.body.size());
                if (outcome.body.size() > maxBytes) {
                    outcome.bytesSeen = outcome.body.size();
                    outcome.failure = Failure::tooLarge;
                }
            }
            const QNetworkReply::NetworkError error = reply->error();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            outcome.status = status.isValid() ? status.toInt() : 0;
            const QByteArray type = reply->rawHeader("Content-Type");
            if (reply->hasRawHeader("Content-Type"))
                outcome.contentType = QString::fromLatin1(type);
            outcome.detail = reply->errorString();
            if (!outcome.failure) {
                if (error == QNetworkReply::OperationCanceledError ||
                    error == QNetworkReply::TimeoutError)
                    outcome.failure = Failure::timedOut;
                else if (error == QNetworkReply::TooManyRedirectsError ||
                         error == QNetworkReply::InsecureRedirectError ||
                         (outcome.status >= 300 && outcome.status <= 399 &&
                          reply->hasRawHeader("Location")))
                    // A redirect still pointing somewhere is a hop the network layer would not
                    // take, such as one to a file.
                    outcome.failure = Failure::refusedRedirect;
                else if ((outcome.status >= 100 && outcome.status <= 199) ||
                         (outcome.status >= 300 && outcome.status <= 399))
                    outcome.failure = Failure::noFinalAnswer;
                else if (outcome.status == 0 || (error != QNetworkReply::NoError &&
                                                 outcome.status >= 200 && outcome.status <= 299))
                    // A success status whose body broke off half way is no
                    // success.
                    outcome.failure = Failure::transportFailed;
            }
            if (outcome.failure)
                outcome.body.clear();
            if (hasContext && (!guard || state->contextGone))
                return;
            done(std::move(outcome));
        });
    return reply;
}

QString encodedQuery(const QList<std::pair<QString, QString>>& items)
{
    QString query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

QUrl urlWithPathAndQuery(const QUrl& base, const QString& path,
                         const QList<std::pair<QString, QString>>& items)
{
    if (!base.isValid() || base.isRelative() || base.host().isEmpty())
        return {};
    QUrl url = base;
    QString basePath = url.path();
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path);
    url.setQuery(encodedQuery(items), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
