/*
 * Fetches one media file and answers with a payload the policy accepted, or with an error saying
 * which stage refused it. The policy is asked twice: about the URL before the network is used, and
 * about the body and its content type once the transfer ends. In between, the transfer's callback
 * tests for a failed transfer, then the HTTP status, then the content, and answers at the first
 * that fails. It works on copies, so the downloader object need not outlive the call.
 */
#include "stock/MediaDownloader.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include <chrono>

#include "stock/HttpTransfer.h"

using Failure = HttpTransferOutcome::Failure;

// Leaves `intake` at its default. Comparison covers all three fields, so a value left in one this
// kind does not use would make equal errors differ.
MediaDownloadError MediaDownloadError::invalidHTTPStatus(int status)
{
    MediaDownloadError error;
    error.kind = Kind::invalidHTTPStatus;
    error.status = status;
    return error;
}

MediaDownloadError MediaDownloadError::intakeRefused(MediaIntakeError intakeError)
{
    MediaDownloadError error;
    error.kind = Kind::intake;
    error.intake = std::move(intakeError);
    return error;
}

QString MediaDownloadError::description() const
{
    switch (kind) {
    case Kind::invalidHTTPStatus:
        return QStringLiteral("The media download failed with HTTP %1.").arg(status);
    case Kind::intake:
        return intake ? intake->description() : QString();
    case Kind::transportFailed:
        return QStringLiteral("The media could not be downloaded. Check your connection and try "
                              "again.");
    case Kind::timedOut:
        return QStringLiteral("The media download timed out.");
    case Kind::refusedRedirect:
        return QStringLiteral("The media download was redirected to an address that is not "
                              "allowed.");
    case Kind::noFinalAnswer:
        return QStringLiteral("The media server did not send the media (it ended on HTTP %1).")
            .arg(status);
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return {};
}

// The manager is borrowed, not owned, so it must outlive every call to download.
NetworkMediaDownloader::NetworkMediaDownloader(QNetworkAccessManager& manager)
    : m_manager(&manager)
{}

QList<MediaIntakeWarning> NetworkMediaDownloader::warnings(const QUrl& finalURL,
                                                           const QUrl& originalURL)
{
    // The whole URL is compared, so a change from http to https alone counts as a redirect.
    if (finalURL.isEmpty() || finalURL == originalURL)
        return {};
    return {MediaIntakeWarning::redirected(finalURL)};
}

void NetworkMediaDownloader::download(const MediaDownloadRequest& request, QObject* context,
                                      MediaDownloadDone done) const
{
    const MediaIntakePolicy policy = request.policy;
    // A refused URL never reaches the network. Without a context the manager is the timer's
    // receiver, so the answer still has a thread to run on.
    if (auto refused = policy.validateRemoteURL(request.url); !refused.hasValue()) {
        // Still later, like every other answer.
        QTimer::singleShot(0, context ? context : static_cast<QObject*>(m_manager),
                           [done, error = refused.error()] {
                               done(Unexpected(MediaDownloadError::intakeRefused(error)));
                           });
        return;
    }
    HttpTransferRequest transfer;
    transfer.url = request.url;
    // Seconds become whole milliseconds, with 1 ms as the floor for zero or negative values. The
    // default of 25 gives 25000 ms without progress and 100000 ms in total; a value of 10 comes to
    // 40000 ms in total, which the 60000 ms minimum raises.
    const auto timeout = std::chrono::milliseconds(qint64(qMax(0.001, request.timeout) * 1000));
    transfer.transferTimeout = timeout;
    transfer.totalTimeout = std::max(timeout * 4, std::chrono::milliseconds(60000));
    transfer.maxBytes = policy.maxBytes;
    transfer.allowedSchemes = policy.allowedURLSchemes;
    transfer.maxRedirects = kMaxRedirects;
    transfer.acceptCompressed = false;
    const QUrl original = request.url;
    startHttpTransfer(
        *m_manager, transfer, context,
        [policy, original, done = std::move(done)](HttpTransferOutcome outcome) {
            if (outcome.failure) {
                switch (*outcome.failure) {
                case Failure::tooLarge:
                    done(Unexpected(MediaDownloadError::intakeRefused(
                        MediaIntakeError::payloadTooLarge(outcome.bytesSeen, policy.maxBytes))));
                    return;
                case Failure::timedOut:
                    done(Unexpected(
                        MediaDownloadError{MediaDownloadError::Kind::timedOut, 0, std::nullopt}));
                    return;
                case Failure::refusedRedirect:
                    done(Unexpected(MediaDownloadError{MediaDownloadError::Kind::refusedRedirect, 0,
                                                       std::nullopt}));
                    return;
                case Failure::noFinalAnswer:
                    done(Unexpected(MediaDownloadError{MediaDownloadError::Kind::noFinalAnswer,
                                                       outcome.status, std::nullopt}));
                    return;
                case Failure::transportFailed:
                    break;
                }
                done(Unexpected(MediaDownloadError{MediaDownloadError::Kind::transportFailed, 0,
                                                   std::nullopt}));
                return;
            }
            // An answer without an HTTP status has 0 here and is refused like a 404.
            if (outcome.status < 200 || outcome.status > 299) {
                done(Unexpected(MediaDownloadError::invalidHTTPStatus(outcome.status)));
                return;
            }
            // The policy is given the address that sent the body, which after a redirect is not
            // the one asked for.
            const QUrl fallback = outcome.finalURL.isEmpty() ? original : outcome.finalURL;
            auto checked = policy.validate(outcome.body, outcome.contentType, fallback,
                                           warnings(outcome.finalURL, original));
            if (!checked) {
                done(Unexpected(MediaDownloadError::intakeRefused(checked.error())));
                return;
            }
            done(MediaIntakePayload::make(std::move(outcome.body), *checked));
        });
}
