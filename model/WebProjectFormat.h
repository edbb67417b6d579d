/*
 * Mirrors the JSON of the web export as plain value types, nested from wrapper through state and
 * project down to assets and credits. A plain field is a key the export must have, and an optional
 * one keeps absence visible, so that the importer can tell a missing value from a given one. Names
 * such as ratios and transitions stay raw text, and numbers stay in the export's own units. The
 * codecs at the end offer decode only, since these records are never written back.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"
#include "model/WebSlideFormat.h"

// The top level of the earlier web edition's JSON export: either a wrapper holding the state or
// a bare state. Read only and strict, like the slide records.

struct WebStockMetadata
{
    std::optional<QString> provider;
    std::optional<QString> id;
    std::optional<QString> htmlUrl;
    std::optional<QString> creditName;
    std::optional<QString> creditUrl;
    std::optional<QString> copyright;
    // Copied to the native asset even when the provider is not recognised.
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const WebStockMetadata&) const = default;
};

// The older form of an Unsplash credit.
struct WebLegacyUnsplash
{
    std::optional<QString> id;
    std::optional<QString> htmlUrl;
    // Takes precedence over authorName when both are present.
    std::optional<QString> userName;
    std::optional<QString> authorName;
    std::optional<QString> userUrl;
    std::optional<QString> copyright;

    bool operator==(const WebLegacyUnsplash&) const = default;
};

struct WebAsset
{
    QString id;
    std::optional<QString> name;
    QString type; // required, though every imported asset is an image
    // The importer tells embedded data, a web address and a file reference apart by the prefix of
    // this text.
    QString src;
    std::optional<WebStockMetadata> stock;
    std::optional<WebLegacyUnsplash> unsplash;

    bool operator==(const WebAsset&) const = default;
};

struct WebPublicationCredit
{
    std::optional<QString> provider;
    // Used to build the credit's id; sourceUrl stands in when it is absent.
    std::optional<QString> photoId;
    std::optional<QString> sourceUrl;
    std::optional<QString> authorName;
    std::optional<QString> copyright;

    bool operator==(const WebPublicationCredit&) const = default;
};

struct WebPublicationCredits
{
    // Absent or empty, the importer derives the credits from the imported project instead.
    std::optional<QList<WebPublicationCredit>> items;

    bool operator==(const WebPublicationCredits&) const = default;
};

struct WebProject
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> ratio;
    std::optional<double> resolution;  // export width in pixels
    std::optional<double> sharpen;     // percent
    std::optional<double> jpegQuality; // percent
    std::optional<QString> exportFormat;
    std::optional<double> videoSlideDuration;
    std::optional<double> videoTransitionDuration;
    std::optional<QString> videoTransitionType;
    std::optional<QString> videoPanDirection;
    std::optional<double> videoPanDuration;
    // May be fractional; the importer truncates it, so 29.97 becomes 29.
    std::optional<double> videoFps;
    std::optional<QString> borderColor;
    std::optional<double> borderWidth;
    std::optional<double> borderRadius;
    // Counts only when guideMode is absent or not recognised.
    std::optional<bool> guidesEnabled;
    std::optional<QString> guideMode;
    std::optional<QString> safeZonePreset;
    std::optional<WebWatermark> watermark;
    std::optional<WebPublicationCredits> publicationCredits;
    QList<WebAsset> assets; // required
    QList<WebSlide> slides; // required

    bool operator==(const WebProject&) const = default;
};

struct WebState
{
    std::optional<qint64> schemaVersion;
    // May name a slide that does not exist; the importer then selects the first one.
    std::optional<QString> selectedSlideId;
    WebProject project;

    bool operator==(const WebState&) const = default;
};

struct WebWrapper
{
    // When present it must equal the native application identifier, or the import is refused.
    std::optional<QString> app;
    // Separate from the version inside the state; the importer checks each on its own.
    std::optional<qint64> schemaVersion;
    WebState state;

    bool operator==(const WebWrapper&) const = default;
};

template <> struct JsonCodec<WebStockMetadata>
{
    static WebStockMetadata decode(const JsonNode& node);
};

template <> struct JsonCodec<WebLegacyUnsplash>
{
    static WebLegacyUnsplash decode(const JsonNode& node);
};

template <> struct JsonCodec<WebAsset>
{
    static WebAsset decode(const JsonNode& node);
};

template <> struct JsonCodec<WebPublicationCredit>
{
    static WebPublicationCredit decode(const JsonNode& node);
};

template <> struct JsonCodec<WebPublicationCredits>
{
    static WebPublicationCredits decode(const JsonNode& node);
};

template <> struct JsonCodec<WebProject>
{
    static WebProject decode(const JsonNode& node);
};

template <> struct JsonCodec<WebState>
{
    static WebState decode(const JsonNode& node);
};

template <> struct JsonCodec<WebWrapper>
{
    static WebWrapper decode(const JsonNode& node);
};
