#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

#include "model/Expected.h"

struct RemoteMediaLoadError
{
    enum class Reason { transportFailed, timedOut, tooLarge };
    Reason reason = Reason::transportFailed;
    QString detail; // for logs

    bool operator==(const RemoteMediaLoadError&) const = default;
};

// Fetches the bytes behind a media URL. Implementations must be safe to call from any thread
// and block the caller until the answer is complete.
class RemoteMediaLoading
{
public:
    virtual ~RemoteMediaLoading() = default;

    // The body of a successful (2xx) answer, or no bytes for any other status. Fails on
    // transport errors and time-outs, and as soon as more than maxBytes are announced or
    // received.
    virtual Expected<std::optional<QByteArray>, RemoteMediaLoadError>
    load(const QUrl& url, qint64 maxBytes) const = 0;
};
