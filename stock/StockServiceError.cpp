/*
 * Turns the outcome of a stock provider call into a value and that value into a fixed English
 * sentence. fromTransfer picks the kind from a transfer outcome, and description words it with the
 * provider's display name and, for two kinds, the status. usableAPIKey stands apart and decides
 * whether a key can be sent at all.
 */
#include "stock/StockServiceError.h"

QString providerDisplayName(StockProvider provider)
{
    switch (provider) {
    case StockProvider::unsplash:
        return QStringLiteral("Unsplash");
    case StockProvider::pexels:
        return QStringLiteral("Pexels");
    case StockProvider::pixabay:
        return QStringLiteral("Pixabay");
    case StockProvider::giphy:
        return QStringLiteral("GIPHY");
    }
    // The switch has no default label, so compilers can warn when a new provider lacks a name.
    // Only a value outside the enumeration gets here.
    return {};
}

QString StockServiceError::description() const
{
    const QString name = providerDisplayName(provider);
    switch (kind) {
    case Kind::missingAPIKey:
        return QStringLiteral("Missing %1 API key.").arg(name);
    case Kind::invalidHTTPStatus:
        return QStringLiteral("%1 API returned HTTP %2.").arg(name).arg(status);
    case Kind::invalidURL:
        return provider == StockProvider::giphy ? QStringLiteral("Invalid GIPHY API URL.")
                                                : QStringLiteral("Invalid stock image API URL.");
    case Kind::transportFailed:
        return QStringLiteral("%1 could not be reached. Check your connection and try again.")
            .arg(name);
    case Kind::timedOut:
        return QStringLiteral("%1 did not answer in time.").arg(name);
    case Kind::invalidResponse:
        return QStringLiteral("%1 sent an answer that could not be read.").arg(name);
    case Kind::refusedRedirect:
        return QStringLiteral("%1 redirected the request to an address that is not allowed.")
            .arg(name);
    case Kind::noFinalAnswer:
        // Each arg call fills the lowest numbered marker left, so the name has to come before the
        // status.
        return QStringLiteral("%1 did not send an answer (it ended on HTTP %2).")
            .arg(name)
            .arg(status);
    }
    return {};
}

StockServiceError StockServiceError::fromTransfer(StockProvider provider,
                                                  const HttpTransferOutcome& outcome)
{
    using Failure = HttpTransferOutcome::Failure;
    // The named failures must come before the general test below, which would otherwise turn a
    // timeout into transportFailed.
    if (outcome.failure == Failure::timedOut)
        return {Kind::timedOut, provider};
    if (outcome.failure == Failure::tooLarge)
        return {Kind::invalidResponse, provider};
    if (outcome.failure == Failure::refusedRedirect)
        return {Kind::refusedRedirect, provider};
    if (outcome.failure == Failure::noFinalAnswer)
        return {Kind::noFinalAnswer, provider, outcome.status};
    if (outcome.failure)
        return {Kind::transportFailed, provider};
    // Reached only when no transfer failure was set. Both 199 and 300 are refused, while 200 to
    // 299 pass on.
    if (outcome.status < 200 || outcome.status > 299)
        return {Kind::invalidHTTPStatus, provider, outcome.status};
    // A 2xx transfer still yields an error, so call this only once the answer is known to be
    // unusable.
    return {Kind::invalidResponse, provider};
}

std::optional<QString> usableAPIKey(const QString& key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Trimming came first, so "abc \n" passes as "abc" while "a\nc" is refused.
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return trimmed;
}
