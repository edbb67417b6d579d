#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

enum class StockProvider { unsplash, pexels, pixabay, giphy };
QString rawValue(StockProvider provider);
std::optional<StockProvider> stockProviderFromRawValue(QStringView raw);
QList<StockProvider> allStockProviders();

enum class GiphyContentType { gif, sticker };
QString rawValue(GiphyContentType type);
std::optional<GiphyContentType> giphyContentTypeFromRawValue(QStringView raw);
QList<GiphyContentType> allGiphyContentTypes();

template <>
struct JsonCodec<StockProvider> : EnumJsonCodec<StockProvider, stockProviderFromRawValue>
{
};

template <>
struct JsonCodec<GiphyContentType> : EnumJsonCodec<GiphyContentType, giphyContentTypeFromRawValue>
{
};

// Attribution of a stock photo, or of a GIPHY item under the provider "giphy".
struct StockPhotoMetadata
{
    StockProvider provider = StockProvider::unsplash;
    QString providerPhotoId;
    QString authorName;
    std::optional<QString> authorURL;
    std::optional<QString> sourceURL;
    std::optional<QString> licenseName;

    bool operator==(const StockPhotoMetadata&) const = default;
};

// Identity, rendition addresses and attribution of a GIPHY item.
struct GiphyAssetMetadata
{
    QString giphyId;
    GiphyContentType contentType = GiphyContentType::gif;
    QString title;
    std::optional<QString> username;
    std::optional<QString> displayName;
    QString giphyURL;
    QString stillImageURL;
    std::optional<QString> animatedImageURL;
    std::optional<QString> mp4URL;
    std::optional<QString> webpURL;
    std::optional<QString> rating;
    QString attributionLabel;

    // The display name, else the user name, else "GIPHY"; only empty names are skipped, so a
    // name of blanks is returned as it is.
    QString creditName() const;

    bool operator==(const GiphyAssetMetadata&) const = default;
};

template <> struct JsonCodec<StockPhotoMetadata>
{
    static StockPhotoMetadata decode(const JsonNode& node);
    static QJsonValue encode(const StockPhotoMetadata& metadata);
};

template <> struct JsonCodec<GiphyAssetMetadata>
{
    static GiphyAssetMetadata decode(const JsonNode& node);
    static QJsonValue encode(const GiphyAssetMetadata& metadata);
};
