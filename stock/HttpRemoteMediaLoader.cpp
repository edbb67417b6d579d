/*
 * Makes a blocking download out of the callback-based HTTP transfer. load passes its options and
 * byte limit on, then waits in a local event loop until the outcome arrives. A 2xx body comes back
 * as bytes, any other final status as an empty optional, and a failed transfer as an error.
 */
#include "stock/HttpRemoteMediaLoader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

#include "stock/HttpTransfer.h"

namespace {

using Reason = RemoteMediaLoadError::Reason;
using Failure = HttpTransferOutcome::Failure;

Reason reasonOf(Failure failure)
{
    switch (failure) {
    case Failure::timedOut:
        return Reason::timedOut;
    case Failure::tooLarge:
        return Reason::tooLarge;
    // Refused redirects and answers without a final status are reported as plain transport
    // failures.
    case Failure::transportFailed:
    case Failure::refusedRedirect:
    case Failure::noFinalAnswer:
        break;
    }
    return Reason::transportFailed;
}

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
    // The transfer checks schemes only on redirects, so the first URL is checked here.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return Unexpected(RemoteMediaLoadError{Reason::transportFailed, "unsupported scheme"});

    HttpTransferRequest request;
    request.url = url;
    request.transferTimeout = m_options.transferTimeout;
    request.totalTimeout = m_options.totalTimeout;
    request.maxRedirects = m_options.maxRedirects;
    request.maxBytes = maxBytes;
    request.acceptCompressed = false;

    // Callers block by contract (the materializer runs off the GUI thread), so this loader
    // waits on its own loop and manager.
    QNetworkAccessManager manager;
    QEventLoop loop;
    std::optional<HttpTransferOutcome> outcome;
    startHttpTransfer(manager, request, &loop, [&](HttpTransferOutcome answer) {
        outcome = std::move(answer);
        loop.quit();
    });
    // If the answer came during the start, quit() has already run without effect, and exec() would
    // wait forever.
    if (!outcome)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (outcome->failure)
        return Unexpected(RemoteMediaLoadError{reasonOf(*outcome->failure), outcome->detail});
    if (outcome->status < 200 || outcome->status > 299)
        return std::optional<QByteArray>();
    return std::optional<QByteArray>(std::move(outcome->body));
}
