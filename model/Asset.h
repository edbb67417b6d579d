#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

#include "model/JsonCoding.h"
#include "model/StockMetadata.h"

enum class MediaType { image, video };
QString rawValue(MediaType type);
std::optional<MediaType> mediaTypeFromRawValue(QStringView raw);
QList<MediaType> allMediaTypes();

template <> struct JsonCodec<MediaType> : EnumJsonCodec<MediaType, mediaTypeFromRawValue>
{
};

// Where an asset's bytes live: one of four kinds, each carrying one string.
struct AssetSource
{
    enum class Kind { embeddedDataURL, fileReference, managedFile, remoteURL };

    Kind kind = Kind::embeddedDataURL;
    QString value; // the data URL, the local path, the package-relative path or the URL

    static AssetSource embeddedDataURL(QString dataURL)
    {
        return {Kind::embeddedDataURL, std::move(dataURL)};
    }
    static AssetSource fileReference(QString path)
    {
        return {Kind::fileReference, std::move(path)};
    }
    static AssetSource managedFile(QString path) { return {Kind::managedFile, std::move(path)}; }
    static AssetSource remoteURL(QString url) { return {Kind::remoteURL, std::move(url)}; }

    // Snapshot copies share one long data URL, so shared text is equal without a scan.
    bool operator==(const AssetSource& other) const;
};

QString rawValue(AssetSource::Kind kind);
std::optional<AssetSource::Kind> assetSourceKindFromRawValue(QStringView raw);
QList<AssetSource::Kind> allAssetSourceKinds();

template <>
struct JsonCodec<AssetSource::Kind> : EnumJsonCodec<AssetSource::Kind, assetSourceKindFromRawValue>
{
};

// One media item of a project. Slides and objects refer to it by id; the crop belongs to them.
struct Asset
{
    QString id;
    AssetSource source;
    MediaType mediaType = MediaType::image;
    std::optional<QString> filename;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<StockPhotoMetadata> providerMetadata;
    std::optional<GiphyAssetMetadata> giphyMetadata;
    std::optional<QString> author;
    std::optional<QString> copyright;
    std::optional<QString> contentHash; // lower-case hexadecimal SHA-256 of the bytes

    // The eleven fields in declaration order; the optional ones may be left out.
    static Asset make(QString id, AssetSource source, MediaType mediaType,
                      std::optional<QString> filename = {}, std::optional<qint64> width = {},
                      std::optional<qint64> height = {},
                      std::optional<StockPhotoMetadata> providerMetadata = {},
                      std::optional<GiphyAssetMetadata> giphyMetadata = {},
                      std::optional<QString> author = {}, std::optional<QString> copyright = {},
                      std::optional<QString> contentHash = {});

    // All eleven fields; the cheap ones first so that most differences skip the source.
    bool operator==(const Asset& other) const;
};

template <> struct JsonCodec<AssetSource>
{
    static AssetSource decode(const JsonNode& node);
    static QJsonValue encode(const AssetSource& source);
};

template <> struct JsonCodec<Asset>
{
    static Asset decode(const JsonNode& node);
    static QJsonValue encode(const Asset& asset);
};
