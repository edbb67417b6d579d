#pragma once

#include <chrono>

#include "model/RemoteMediaLoading.h"

// Blocking GET requests over the shared transfer code (see HttpTransfer.h): redirects only
// when no less safe, a stall time-out and an overall deadline, and the byte limit enforced
// from the announced length and while streaming. Each call runs its own loop on its thread.
class HttpRemoteMediaLoader final : public RemoteMediaLoading
{
public:
    struct Options
    {
        std::chrono::milliseconds transferTimeout{30000}; // no bytes for this long: give up
        std::chrono::milliseconds totalTimeout{180000};
        int maxRedirects = 5;
    };

    HttpRemoteMediaLoader();
    explicit HttpRemoteMediaLoader(Options options);

    Expected<std::optional<QByteArray>, RemoteMediaLoadError> load(const QUrl& url,
                                                                   qint64 maxBytes) const override;

private:
    Options m_options;
};
