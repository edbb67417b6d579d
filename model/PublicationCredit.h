#pragma once

#include <QString>

#include <optional>

#include "model/IconOverlayProvider.h"
#include "model/JsonCoding.h"
#include "model/StockMetadata.h"

// One attribution to publish with the post: a stock photo, a GIPHY item, an icon set or an
// asset that names its own author. The kind follows from which provider field is set.
struct PublicationCredit
{
    QString id;
    std::optional<StockProvider> provider;
    std::optional<IconOverlayProvider> iconProvider;
    std::optional<QString> iconIdentifier;
    QString authorName;
    std::optional<QString> sourceURL;
    std::optional<QString> licenseName;

    bool operator==(const PublicationCredit&) const = default;
};

template <> struct JsonCodec<PublicationCredit>
{
    static PublicationCredit decode(const JsonNode& node);
    static QJsonValue encode(const PublicationCredit& credit);
};
