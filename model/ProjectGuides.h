#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

enum class CanvasFormat; // model/ProjectPreset.h

// Which guides the canvas draws over the slide.
enum class GuideMode { off, safe, thirds, joints };
QString rawValue(GuideMode mode);
std::optional<GuideMode> guideModeFromRawValue(QStringView raw);
QList<GuideMode> allGuideModes();

// The part of a slide that a platform's own interface leaves uncovered.
enum class SafeZonePreset {
    square,
    portraitThreeFour,
    story,
    reelUI,
    youtubeShort,
    tiktok,
    reelCoverPortrait,
    feedPortrait,
    landscapeFourThree,
    landscapeThreeTwo,
    landscapeSixteenNine,
};
QString rawValue(SafeZonePreset preset);
std::optional<SafeZonePreset> safeZonePresetFromRawValue(QStringView raw);
// Stored files and imports also say "reel" for reelUI.
std::optional<SafeZonePreset> safeZonePresetFromStoredValue(QStringView raw);
QList<SafeZonePreset> allSafeZonePresets();

// Margins of the safe rectangle: top and bottom are fractions of the canvas height, left and
// right of its width.
struct SafeZoneInsetRatios
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool operator==(const SafeZoneInsetRatios&) const = default;
};

// Only reelCoverPortrait depends on the format: it marks the bands around a centred 4:5 window.
SafeZoneInsetRatios insetRatios(SafeZonePreset preset, CanvasFormat format);

// The frame drawn around slides; width and corner radius are stored as given.
struct BorderSettings
{
    double width = 0;
    QString colorHex = QStringLiteral("#FFFFFF");
    double cornerRadius = 0;

    bool operator==(const BorderSettings&) const = default;
};

struct WatermarkSettings
{
    bool isEnabled = false;
    std::optional<QString> text;
    double opacity = 0.75;

    bool operator==(const WatermarkSettings&) const = default;
};

template <> struct JsonCodec<GuideMode> : EnumJsonCodec<GuideMode, guideModeFromRawValue>
{
};

template <> struct JsonCodec<SafeZonePreset>
{
    static SafeZonePreset decode(const JsonNode& node);
    static QJsonValue encode(SafeZonePreset preset) { return rawValue(preset); }
};

template <> struct JsonCodec<BorderSettings>
{
    static BorderSettings decode(const JsonNode& node);
    static QJsonValue encode(const BorderSettings& border);
};

template <> struct JsonCodec<WatermarkSettings>
{
    static WatermarkSettings decode(const JsonNode& node);
    static QJsonValue encode(const WatermarkSettings& watermark);
};
