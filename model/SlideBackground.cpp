#include "model/SlideBackground.h"

#include <QCoreApplication>

#include "model/TextUtilities.h"

namespace {

const EnumRawEntry<SlideBackgroundGradientPreset> kGradientTable[] = {
    {SlideBackgroundGradientPreset::instagramSunsetNeon, "instagram-sunset-neon"},
    {SlideBackgroundGradientPreset::instagramGradient, "instagram-gradient"},
    {SlideBackgroundGradientPreset::softPastel, "soft-pastel"},
    {SlideBackgroundGradientPreset::darkCinematic, "dark-cinematic"},
    {SlideBackgroundGradientPreset::auroraMeshLiquid, "aurora-mesh-liquid"},
};

// The web edition's names, raw values included; exact and case-sensitive after trimming.
const EnumRawEntry<SlideBackgroundGradientPreset> kWebIdentifierTable[] = {
    {SlideBackgroundGradientPreset::softPastel, "soft-pastel"},
    {SlideBackgroundGradientPreset::softPastel, "paper"},
    {SlideBackgroundGradientPreset::darkCinematic, "dark-cinematic"},
    {SlideBackgroundGradientPreset::darkCinematic, "graphite"},
    {SlideBackgroundGradientPreset::auroraMeshLiquid, "aurora-mesh-liquid"},
    {SlideBackgroundGradientPreset::auroraMeshLiquid, "aurora"},
    {SlideBackgroundGradientPreset::auroraMeshLiquid, "candy"},
    {SlideBackgroundGradientPreset::instagramGradient, "instagram-gradient"},
    {SlideBackgroundGradientPreset::instagramGradient, "instagram-brand-gradient"},
    {SlideBackgroundGradientPreset::instagramGradient, "brand-gradient"},
};

const EnumRawEntry<SlideBackground::Kind> kKindTable[] = {
    {SlideBackground::Kind::solid, "solid"},
    {SlideBackground::Kind::gradient, "gradient"},
    {SlideBackground::Kind::asset, "asset"},
    {SlideBackground::Kind::transparent, "transparent"},
};

const EnumRawEntry<WatermarkMode> kWatermarkModeTable[] = {
    {WatermarkMode::inheritProject, "inheritProject"},
    {WatermarkMode::hidden, "hidden"},
    {WatermarkMode::custom, "custom"},
};

} // namespace

QString rawValue(SlideBackgroundGradientPreset preset)
{
    return enumToRaw(kGradientTable, preset);
}

std::optional<SlideBackgroundGradientPreset>
slideBackgroundGradientPresetFromRawValue(QStringView raw)
{
    return enumFromRaw(kGradientTable, raw);
}

QList<SlideBackgroundGradientPreset> allSlideBackgroundGradientPresets()
{
    return enumAllCases(kGradientTable);
}

QString displayName(SlideBackgroundGradientPreset preset)
{
    switch (preset) {
    case SlideBackgroundGradientPreset::instagramSunsetNeon:
        return QCoreApplication::translate("SlideBackgroundGradientPreset",
                                           "Instagram Sunset / Neon");
    case SlideBackgroundGradientPreset::instagramGradient:
        return QCoreApplication::translate("SlideBackgroundGradientPreset", "Instagram Gradient");
    case SlideBackgroundGradientPreset::softPastel:
        return QCoreApplication::translate("SlideBackgroundGradientPreset", "Soft Pastel");
    case SlideBackgroundGradientPreset::darkCinematic:
        return QCoreApplication::translate("SlideBackgroundGradientPreset", "Dark Cinematic");
    case SlideBackgroundGradientPreset::auroraMeshLiquid:
        return QCoreApplication::translate("SlideBackgroundGradientPreset",
                                           "Aurora / Mesh / Liquid");
    }
    return {};
}

SlideBackgroundGradientPreset
slideBackgroundGradientPresetFromWebIdentifier(const std::optional<QString>& identifier)
{
    if (!identifier)
        return SlideBackgroundGradientPreset::instagramSunsetNeon;
    const QString trimmed = trimmedWhitespaceAndNewlines(*identifier);
    return enumFromRaw(kWebIdentifierTable, trimmed)
        .value_or(SlideBackgroundGradientPreset::instagramSunsetNeon);
}

SlideBackground SlideBackground::solid(QString color)
{
    SlideBackground background;
    background.m_kind = Kind::solid;
    background.m_text = std::move(color);
    return background;
}

SlideBackground SlideBackground::gradient(SlideBackgroundGradientPreset preset)
{
    SlideBackground background;
    background.m_kind = Kind::gradient;
    background.m_gradient = preset;
    return background;
}

SlideBackground SlideBackground::asset(QString assetId)
{
    SlideBackground background;
    background.m_kind = Kind::asset;
    background.m_text = std::move(assetId);
    return background;
}

std::optional<QString> SlideBackground::solidColor() const
{
    if (m_kind != Kind::solid)
        return std::nullopt;
    return m_text;
}

std::optional<SlideBackgroundGradientPreset> SlideBackground::gradientPreset() const
{
    if (m_kind != Kind::gradient)
        return std::nullopt;
    return m_gradient;
}

std::optional<QString> SlideBackground::assetId() const
{
    if (m_kind != Kind::asset)
        return std::nullopt;
    return m_text;
}

QString rawValue(SlideBackground::Kind kind)
{
    return enumToRaw(kKindTable, kind);
}

std::optional<SlideBackground::Kind> slideBackgroundKindFromRawValue(QStringView raw)
{
    return enumFromRaw(kKindTable, raw);
}

SlideBackground JsonCodec<SlideBackground>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    switch (reader.required<SlideBackground::Kind>("kind")) {
    case SlideBackground::Kind::solid:
        return SlideBackground::solid(reader.required<QString>("value"));
    case SlideBackground::Kind::gradient:
        return SlideBackground::gradient(reader.required<SlideBackgroundGradientPreset>("value"));
    case SlideBackground::Kind::asset:
        return SlideBackground::asset(reader.required<QString>("value"));
    case SlideBackground::Kind::transparent:
        break; // any "value" is ignored
    }
    return SlideBackground::transparent();
}

QJsonValue JsonCodec<SlideBackground>::encode(const SlideBackground& background)
{
    JsonObjectWriter writer;
    writer.set("kind", background.kind());
    switch (background.kind()) {
    case SlideBackground::Kind::solid:
        writer.set("value", *background.solidColor());
        break;
    case SlideBackground::Kind::gradient:
        writer.set("value", *background.gradientPreset());
        break;
    case SlideBackground::Kind::asset:
        writer.set("value", *background.assetId());
        break;
    case SlideBackground::Kind::transparent:
        break;
    }
    return writer.object();
}

QString rawValue(WatermarkMode mode)
{
    return enumToRaw(kWatermarkModeTable, mode);
}

std::optional<WatermarkMode> watermarkModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kWatermarkModeTable, raw);
}

QList<WatermarkMode> allWatermarkModes()
{
    return enumAllCases(kWatermarkModeTable);
}
