#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QObject;

// One GET with the limits every outside fetch needs: redirects only to allowed schemes and
// never from https to http, a hop cap, a stall time-out and an overall deadline, and the byte
// cap enforced from the announced length and while streaming. Credentials (Authorization,
// Proxy-Authorization, Cookie) go only to the origin they were given for: a redirect to another
// scheme, host or port is followed without them.
struct HttpTransferRequest
{
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds transferTimeout{30000}; // no bytes for this long: give up
    std::chrono::milliseconds totalTimeout{180000};
    qint64 maxBytes = 16 * 1024 * 1024;
    QSet<QString> allowedSchemes{QStringLiteral("http"), QStringLiteral("https")};
    int maxRedirects = 5;
    // Off for media: the answer is asked for as stored (Accept-Encoding: identity), so its
    // announced length tells a body cut short even when a server compresses it anyway. A JPEG
    // or PNG gains nothing from compression.
    bool acceptCompressed = true;
};

struct HttpTransferOutcome
{
    // noFinalAnswer: the reply ended on an interim (1xx) or redirect (3xx) status, so it holds
    // no answer to the request.
    enum class Failure { transportFailed, timedOut, tooLarge, refusedRedirect, noFinalAnswer };
    std::optional<Failure> failure;
    int status = 0; // 0 when the answer carried no HTTP status
    std::optional<QString> contentType;
    QUrl finalURL;
    QByteArray body;
    qint64 bytesSeen = 0; // announced or received when the cap was passed
    QString detail;       // the network layer's text, for logs only
};

// Starts the transfer and answers exactly once, on the manager's thread, through `done`,
// unless `context` is destroyed first (then nothing is called and the transfer is aborted).
// A request the server's side closed before any byte of its answer came is sent again, a few
// times at most: the network layer fails every request queued on a connection that one answer
// broke. The network layer holds at most the cap of an answer that has not been read yet.
void startHttpTransfer(QNetworkAccessManager& manager, const HttpTransferRequest& request,
                       QObject* context, std::function<void(HttpTransferOutcome)> done);

// Each value percent-encoded in full, so "+", "&", "=" and "#" reach the server as sent.
QString encodedQuery(const QList<std::pair<QString, QString>>& items);
// `base` with `path` appended after its own path and the query set; invalid when it cannot be
// formed.
QUrl urlWithPathAndQuery(const QUrl& base, const QString& path,
                         const QList<std::pair<QString, QString>>& items);
