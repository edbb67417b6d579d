#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// The built-in gradients. Only the identifier is stored; the colours belong to the code that
// draws backgrounds. The raw value is also the preset's id.
enum class SlideBackgroundGradientPreset {
    instagramSunsetNeon,
    instagramGradient,
    softPastel,
    darkCinematic,
    auroraMeshLiquid
};

QString rawValue(SlideBackgroundGradientPreset preset);
std::optional<SlideBackgroundGradientPreset>
slideBackgroundGradientPresetFromRawValue(QStringView raw);
QList<SlideBackgroundGradientPreset> allSlideBackgroundGradientPresets();
QString displayName(SlideBackgroundGradientPreset preset);

// Maps the gradient names of web-edition exports (and our own raw values) to a preset; anything
// unknown, and no name at all, gives `instagramSunsetNeon`. Never fails.
SlideBackgroundGradientPreset
slideBackgroundGradientPresetFromWebIdentifier(const std::optional<QString>& identifier);

inline size_t qHash(SlideBackgroundGradientPreset value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

template <>
struct JsonCodec<SlideBackgroundGradientPreset>
    : EnumJsonCodec<SlideBackgroundGradientPreset, slideBackgroundGradientPresetFromRawValue>
{
};

// What fills a slide behind everything else. Built through the factories, so that the payload
// fields a case does not use stay empty and the defaulted equality compares case and payload.
class SlideBackground
{
public:
    enum class Kind { solid, gradient, asset, transparent };

    SlideBackground() = default; // transparent

    static SlideBackground solid(QString color);
    static SlideBackground gradient(SlideBackgroundGradientPreset preset);
    static SlideBackground asset(QString assetId);
    static SlideBackground transparent() { return SlideBackground(); }

    Kind kind() const { return m_kind; }
    // Each answers only for its own case.
    std::optional<QString> solidColor() const;
    std::optional<SlideBackgroundGradientPreset> gradientPreset() const;
    std::optional<QString> assetId() const;

    bool operator==(const SlideBackground&) const = default;

private:
    Kind m_kind = Kind::transparent;
    QString m_text; // colour string or asset id
    SlideBackgroundGradientPreset m_gradient = SlideBackgroundGradientPreset::instagramSunsetNeon;
};

QString rawValue(SlideBackground::Kind kind);
std::optional<SlideBackground::Kind> slideBackgroundKindFromRawValue(QStringView raw);

template <>
struct JsonCodec<SlideBackground::Kind>
    : EnumJsonCodec<SlideBackground::Kind, slideBackgroundKindFromRawValue>
{
};

template <> struct JsonCodec<SlideBackground>
{
    static SlideBackground decode(const JsonNode& node);
    static QJsonValue encode(const SlideBackground& background);
};

// Whether a slide follows the project's watermark, shows none, or uses its own.
enum class WatermarkMode { inheritProject, hidden, custom };

QString rawValue(WatermarkMode mode);
std::optional<WatermarkMode> watermarkModeFromRawValue(QStringView raw);
QList<WatermarkMode> allWatermarkModes();

inline size_t qHash(WatermarkMode value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

template <>
struct JsonCodec<WatermarkMode> : EnumJsonCodec<WatermarkMode, watermarkModeFromRawValue>
{
};
