#include "stock/HttpTransfer.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

using Failure = HttpTransferOutcome::Failure;

// How often a request whose connection closed under it before its answer began is sent again.
// Each close fails every request waiting on that connection, so in a large batch one request
// can meet a few of them; past this the host itself is taken to be closing on it.
constexpr int kMaxResends = 4;

// One transfer across its hops and its resends.
struct TransferState
{
    QNetworkAccessManager* manager = nullptr;
    HttpTransferRequest request; // url and headers of the hop under way
    QDeadlineTimer deadline;
    HttpTransferOutcome outcome;
    int hops = 0;
    int resends = 0;
    bool answerStarted = false; // of the hop under way
    bool contextGone = false;
    QObject* context = nullptr;
    QPointer<QObject> guard;
    std::function<void(HttpTransferOutcome)> done;
};

void startHop(const std::shared_ptr<TransferState>& state);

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

bool isCredential(const QByteArray& name)
{
    return name.compare("authorization", Qt::CaseInsensitive) == 0 ||
           name.compare("proxy-authorization", Qt::CaseInsensitive) == 0 ||
           name.compare("cookie", Qt::CaseInsensitive) == 0;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

int statusOf(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// A redirect the transfer follows itself: the network layer would carry every header along.
bool isFollowedRedirect(const QNetworkReply* reply)
{
    const int status = statusOf(reply);
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
           reply->hasRawHeader("Location");
}

// Where the redirect leads, when the transfer may go there; sets the failure otherwise.
std::optional<QUrl> redirectTarget(QNetworkReply* reply, TransferState& state)
{
    const QUrl from = state.request.url;
    const QUrl target = from.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    const QString scheme = target.scheme().toLower();
    const bool downgrade = from.scheme().toLower() == u"https" && scheme != u"https";
    if (!target.isValid() || ++state.hops > state.request.maxRedirects ||
        !state.request.allowedSchemes.contains(scheme) || downgrade) {
        state.outcome.failure = Failure::refusedRedirect;
        state.outcome.detail = QStringLiteral("redirect to %1 refused")
                                   .arg(target.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        return std::nullopt;
    }
    return target;
}

// How long the body must be, by the length the answer announced: nothing for an answer without
// a body, a chunked one (its chunks say where it ends) or a compressed one that the network layer
// unpacks. It unpacks nothing when the request named its own encodings: the bytes are then
// handed over as sent, and the length counts them whatever their encoding.
std::optional<qint64> announcedBodyBytes(const QNetworkReply* reply, int status)
{
    if (status == 204 || status == 304 ||
        reply->operation() == QNetworkAccessManager::HeadOperation)
        return std::nullopt;
    if (reply->rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return std::nullopt;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0 &&
        !reply->request().hasRawHeader("Accept-Encoding"))
        return std::nullopt;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return std::nullopt;
    return length.toLongLong();
}

void answer(QNetworkReply* reply, TransferState& state)
{
    HttpTransferOutcome& outcome = state.outcome;
    const qint64 maxBytes = state.request.maxBytes;
    if (!outcome.failure && reply->isOpen()) {
        appendAvailable(reply, outcome.body, maxBytes + 1 - outcome.body.size());
        if (outcome.body.size() > maxBytes) {
            outcome.bytesSeen = outcome.body.size();
            outcome.failure = Failure::tooLarge;
        }
    }
    const QNetworkReply::NetworkError error = reply->error();
    outcome.status = statusOf(reply);
    if (reply->hasRawHeader("Content-Type"))
        outcome.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
    if (outcome.detail.isEmpty())
        outcome.detail = reply->errorString();
    if (!outcome.failure) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            outcome.failure = Failure::timedOut;
        else if (outcome.status >= 300 && outcome.status <= 399 && reply->hasRawHeader("Location"))
            // A redirect still pointing somewhere is a hop the transfer does not take.
            outcome.failure = Failure::refusedRedirect;
        else if ((outcome.status >= 100 && outcome.status <= 199) ||
                 (outcome.status >= 300 && outcome.status <= 399))
            outcome.failure = Failure::noFinalAnswer;
        else if (outcome.status == 0 || (error != QNetworkReply::NoError && outcome.status >= 200 &&
                                         outcome.status <= 299))
            // A success status whose body broke off half way is no success.
            outcome.failure = Failure::transportFailed;
    }
    if (!outcome.failure && outcome.status >= 200 && outcome.status <= 299) {
        // The network layer may end a body cut short without an error, after a resend above
        // all: the announced length tells.
        const std::optional<qint64> announced = announcedBodyBytes(reply, outcome.status);
        if (announced && outcome.body.size() < *announced) {
            outcome.failure = Failure::transportFailed;
            outcome.detail = QStringLiteral("the body ended after %1 of the %2 bytes announced")
                                 .arg(outcome.body.size())
                                 .arg(*announced);
        }
    }
    if (outcome.failure)
        outcome.body.clear();
    const auto done = std::exchange(state.done, nullptr);
    if (state.context && (!state.guard || state.contextGone))
        return;
    done(std::move(outcome));
}

void startHop(const std::shared_ptr<TransferState>& state)
{
    const HttpTransferRequest& request = state->request;
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setTransferTimeout(int(request.transferTimeout.count()));
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!request.acceptCompressed)
        networkRequest.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = state->manager->get(networkRequest);
    state->answerStarted = false;
    const qint64 maxBytes = request.maxBytes;
    // What the network layer holds for this reply, between two reads, stays within the cap
    // (and one byte to see it passed): an endless answer is stopped at its cap, not held in
    // full while the reads wait for their turn.
    reply->setReadBufferSize(qMax<qint64>(maxBytes + 1, 1));
    const auto abortWith = [reply, state](Failure failure) {
        if (!state->outcome.failure)
            state->outcome.failure = failure;
        reply->abort();
    };

    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply, state, maxBytes, abortWith] {
            state->answerStarted = true;
            if (isFollowedRedirect(reply))
                return;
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
        state->answerStarted = true;
        if (state->outcome.failure || isFollowedRedirect(reply))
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
    deadline->start(std::max<qint64>(state->deadline.remainingTime(), 0));

    // Ending the caller's object ends its transfers.
    // A widget emits destroyed() while its guarded pointers still hold it, so the flag, not the
    // guard, keeps the answer from reaching a half-destroyed caller.
    if (state->context)
        QObject::connect(state->context, &QObject::destroyed, reply, [reply, state] {
            state->contextGone = true;
            reply->abort();
        });

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state] {
        reply->deleteLater();
        if (!state->done)
            return;
        const bool ended = state->contextGone || (state->context && !state->guard);
        if (!state->outcome.failure && !ended && isFollowedRedirect(reply)) {
            if (const std::optional<QUrl> target = redirectTarget(reply, *state)) {
                if (!sameOrigin(state->request.url, *target))
                    state->request.headers.removeIf(
                        [](const auto& header) { return isCredential(header.first); });
                state->request.url = *target;
                state->outcome.finalURL = *target;
                startHop(state);
                return;
            }
        }
        if (!state->outcome.failure && !ended && state->resends < kMaxResends &&
            !state->answerStarted && reply->error() == QNetworkReply::RemoteHostClosedError &&
            state->deadline.remainingTime() != 0) {
            ++state->resends;
            startHop(state);
            return;
        }
        answer(reply, *state);
    });
}

} // namespace

void startHttpTransfer(QNetworkAccessManager& manager, const HttpTransferRequest& request,
                       QObject* context, std::function<void(HttpTransferOutcome)> done)
{
    auto state = std::make_shared<TransferState>();
    state->manager = &manager;
    state->request = request;
    state->deadline = QDeadlineTimer(request.totalTimeout);
    state->outcome.finalURL = request.url;
    state->context = context;
    state->guard = context;
    state->done = std::move(done);
    startHop(state);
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
