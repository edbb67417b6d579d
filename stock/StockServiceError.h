#pragma once

#include <QString>

#include "model/StockMetadata.h"
#include "stock/HttpTransfer.h"

// The failure of one search or trending call. Every text is fixed: none holds a key, a URL or
// the network layer's own words.
struct StockServiceError
{
    enum class Kind {
        missingAPIKey,
        invalidHTTPStatus,
        invalidURL,
        transportFailed,
        timedOut,
        invalidResponse,
        refusedRedirect,
        noFinalAnswer, // the last status was an interim or redirect one
    };
    Kind kind = Kind::transportFailed;
    StockProvider provider = StockProvider::unsplash;
    int status = 0; // invalidHTTPStatus, noFinalAnswer

    QString description() const;
    bool operator==(const StockServiceError&) const = default;

    static StockServiceError fromTransfer(StockProvider provider,
                                          const HttpTransferOutcome& outcome);
};

QString providerDisplayName(StockProvider provider); // "Unsplash", ..., "GIPHY"

// The key as sent: trimmed, and none when blank or holding a control character.
std::optional<QString> usableAPIKey(const QString& key);
