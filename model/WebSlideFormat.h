#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"

// The slide records of the earlier web edition's JSON export. They are read only, strictly: a
// present value of the wrong JSON type fails the whole export, null counts as missing, and no
// default is applied while reading (the importer's mapping supplies the fallbacks). Percent
// values are on a 0 to 100 scale.

struct WebBackground
{
    std::optional<bool> enabled;
    std::optional<QString> type;
    std::optional<QString> color;
    std::optional<QString> gradient;

    bool operator==(const WebBackground&) const = default;
};

struct WebWatermark
{
    std::optional<bool> enabled;
    std::optional<QString> name;
    std::optional<double> opacity; // percent

    bool operator==(const WebWatermark&) const = default;
};

// Serves both slides and collage cells.
struct WebAdjustments
{
    std::optional<double> brightness;
    std::optional<double> contrast;   // offset around 0
    std::optional<double> saturation; // offset around 0
    std::optional<double> temperature;
    std::optional<double> fade;
    std::optional<double> vignette;
    std::optional<double> grainAmount;
    std::optional<double> grainSize;
    std::optional<double> grainRoughness;

    bool operator==(const WebAdjustments&) const = default;
};

struct WebCell
{
    QString id;
    std::optional<QString> assetId;
    std::optional<double> zoom;    // percent
    std::optional<double> overlay; // percent
    std::optional<double> focusX;  // percent
    std::optional<double> focusY;  // percent
    std::optional<QString> filterPreset;
    std::optional<double> filterIntensity;
    std::optional<WebAdjustments> adjustments;

    bool operator==(const WebCell&) const = default;
};

struct WebTextBlock
{
    QString id;
    std::optional<QString> text;
    std::optional<double> x;     // percent of the slide width
    std::optional<double> y;     // percent of the slide height
    std::optional<double> width; // percent of the slide width
    std::optional<QString> widthMode;
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<double> fontWeight;
    std::optional<double> lineHeight;
    std::optional<double> letterSpacing;
    std::optional<QString> color;
    std::optional<QString> align;
    std::optional<double> rotation;
    std::optional<double> opacity; // percent
    std::optional<QString> effect;
    std::optional<double> zIndex; // any number; the mapping truncates it
    std::optional<bool> visible;
    std::optional<bool> locked;
    std::optional<QString> groupId;

    bool operator==(const WebTextBlock&) const = default;
};

struct WebSlide
{
    QString id;
    std::optional<QString> title;
    std::optional<QString> caption;
    std::optional<double> titleSize;
    std::optional<double> captionSize;
    std::optional<QString> titleColor;
    std::optional<QString> captionColor;
    std::optional<QString> layout;
    std::optional<qint64> span;
    std::optional<QString> assetId;
    std::optional<QString> sourceType;
    std::optional<WebBackground> background;
    std::optional<double> zoom;    // percent
    std::optional<double> overlay; // percent
    std::optional<double> focusX;  // percent
    std::optional<double> focusY;  // percent
    std::optional<QString> borderMode;
    std::optional<QString> borderColor;
    std::optional<double> borderWidth;
    std::optional<double> borderRadius;
    std::optional<QString> watermarkMode;
    std::optional<WebWatermark> watermark;
    std::optional<QString> videoDurationMode;
    std::optional<double> videoDuration;
    std::optional<QString> transitionMode;
    std::optional<QString> entryTransitionType;
    std::optional<double> entryTransitionDuration;
    std::optional<QString> exitTransitionType;
    std::optional<double> exitTransitionDuration;
    std::optional<QString> panMode;
    std::optional<QString> panDirection;
    std::optional<double> panDuration;
    std::optional<QString> filterPreset;
    std::optional<double> filterIntensity;
    std::optional<WebAdjustments> adjustments;
    std::optional<QString> collagePreset;
    QList<WebCell> cells;           // empty when missing or null
    QList<WebTextBlock> textBlocks; // empty when missing or null

    bool operator==(const WebSlide&) const = default;
};

// Read only: there is no encoder for any web-edition record.
template <> struct JsonCodec<WebBackground>
{
    static WebBackground decode(const JsonNode& node);
};

template <> struct JsonCodec<WebWatermark>
{
    static WebWatermark decode(const JsonNode& node);
};

template <> struct JsonCodec<WebAdjustments>
{
    static WebAdjustments decode(const JsonNode& node);
};

template <> struct JsonCodec<WebCell>
{
    static WebCell decode(const JsonNode& node);
};

template <> struct JsonCodec<WebTextBlock>
{
    static WebTextBlock decode(const JsonNode& node);
};

template <> struct JsonCodec<WebSlide>
{
    static WebSlide decode(const JsonNode& node);
};
