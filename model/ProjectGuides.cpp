/*
 * Maps guide modes and safe zone presets to their stored strings, works out the margins of each
 * preset, and codes presets, border and watermark settings as JSON. One table per enum serves both
 * directions of the conversion and the list of cases. Margins leave here as fractions of the
 * canvas, whether they were given as fractions or as pixels of the reference canvas.
 */
#include "model/ProjectGuides.h"

#include <algorithm>

#include "model/ProjectPreset.h"

namespace {

// These strings are what decoding accepts, so changing one makes values already stored under it
// unreadable.
const EnumRawEntry<GuideMode> kGuideModes[] = {
    {GuideMode::off, "off"},
    {GuideMode::safe, "safe"},
    {GuideMode::thirds, "thirds"},
    {GuideMode::joints, "joints"},
};

// Several strings differ from the enumerator names, as with reelCoverPortrait and
// "reel-cover-4-5". A new preset needs an entry here and a case in insetRatios.
const EnumRawEntry<SafeZonePreset> kSafeZonePresets[] = {
    {SafeZonePreset::square, "square"},
    {SafeZonePreset::portraitThreeFour, "portrait-3-4"},
    {SafeZonePreset::story, "story"},
    {SafeZonePreset::reelUI, "reel-ui"},
    {SafeZonePreset::youtubeShort, "youtube-short"},
    {SafeZonePreset::tiktok, "tiktok"},
    {SafeZonePreset::reelCoverPortrait, "reel-cover-4-5"},
    {SafeZonePreset::feedPortrait, "feed-4-5"},
    {SafeZonePreset::landscapeFourThree, "landscape-4-3"},
    {SafeZonePreset::landscapeThreeTwo, "landscape-3-2"},
    {SafeZonePreset::landscapeSixteenNine, "landscape-16-9"},
};

// The platform margins are measured in pixels of a 1080 by 1920 canvas.
constexpr double kReferenceWidth = 1080;
constexpr double kReferenceHeight = 1920;

// Vertical margins are divided by the height and horizontal ones by the width. A top of 250 gives
// 250 / 1920, about 0.130, and a left of 30 gives 30 / 1080, about 0.028.
SafeZoneInsetRatios referencePixels(double top, double left, double bottom, double right)
{
    return SafeZoneInsetRatios{top / kReferenceHeight, left / kReferenceWidth,
                               bottom / kReferenceHeight, right / kReferenceWidth};
}

} // namespace

QString rawValue(GuideMode mode)
{
    return enumToRaw(kGuideModes, mode);
}

std::optional<GuideMode> guideModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kGuideModes, raw);
}

QList<GuideMode> allGuideModes()
{
    return enumAllCases(kGuideModes);
}

QString rawValue(SafeZonePreset preset)
{
    return enumToRaw(kSafeZonePresets, preset);
}

std::optional<SafeZonePreset> safeZonePresetFromRawValue(QStringView raw)
{
    return enumFromRaw(kSafeZonePresets, raw);
}

std::optional<SafeZonePreset> safeZonePresetFromStoredValue(QStringView raw)
{
    // Only this lookup knows the short form; safeZonePresetFromRawValue refuses it. Encoding goes
    // through the table, so a value read as "reel" is written back as "reel-ui".
    if (raw == QLatin1String("reel"))
        return SafeZonePreset::reelUI;
    return safeZonePresetFromRawValue(raw);
}

QList<SafeZonePreset> allSafeZonePresets()
{
    return enumAllCases(kSafeZonePresets);
}

SafeZoneInsetRatios insetRatios(SafeZonePreset preset, CanvasFormat format)
{
    switch (preset) {
    case SafeZonePreset::square:
    case SafeZonePreset::portraitThreeFour:
        return {0.08, 0.05, 0.08, 0.05};
    case SafeZonePreset::story:
        return referencePixels(250, 30, 250, 30);
    case SafeZonePreset::reelUI:
        return referencePixels(150, 30, 420, 120);
    case SafeZonePreset::youtubeShort:
        return referencePixels(220, 60, 390, 180);
    case SafeZonePreset::tiktok:
        return referencePixels(160, 80, 380, 150);
    case SafeZonePreset::reelCoverPortrait: {
        // A 4:5 window as wide as the canvas covers aspectRatio / 0.8 of its height, and the rest
        // is split between top and bottom. For 9:16 that is 0.5625 / 0.8, about 0.703, leaving
        // margins of about 0.148. A square canvas would give 1.25 and a margin of -0.125, which
        // the lower bound turns into 0.
        const double margin = std::max(0.0, (1 - aspectRatio(format) / 0.8) / 2);
        return {margin, 0, margin, 0};
    }
    case SafeZonePreset::feedPortrait:
        return {0.08, 0.03, 0.08, 0.03};
    case SafeZonePreset::landscapeFourThree:
    case SafeZonePreset::landscapeThreeTwo:
        return {0.06, 0.05, 0.06, 0.05};
    case SafeZonePreset::landscapeSixteenNine:
        // Leaves the switch for the even margins below, which also give the function a value after
        // the switch. With no default label, a compiler can warn about a preset that has no case.
        break;
    }
    return {0.05, 0.05, 0.05, 0.05};
}

SafeZonePreset JsonCodec<SafeZonePreset>::decode(const JsonNode& node)
{
    const QString raw = node.string();
    if (const std::optional<SafeZonePreset> preset = safeZonePresetFromStoredValue(raw))
        return *preset;
    // No return follows because this call is relied on to leave the function by reporting the
    // error.
    node.failDataCorrupted(QStringLiteral("Unknown safe zone preset '%1'").arg(raw));
}

BorderSettings JsonCodec<BorderSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // A missing key takes its value from a default-constructed object, so the defaults are kept in
    // the struct alone: width 0, white, radius 0.
    const BorderSettings defaults;
    return BorderSettings{reader.valueOr("width", defaults.width),
                          reader.valueOr("colorHex", defaults.colorHex),
                          reader.valueOr("cornerRadius", defaults.cornerRadius)};
}

QJsonValue JsonCodec<BorderSettings>::encode(const BorderSettings& border)
{
    JsonObjectWriter writer;
    writer.set("width", border.width);
    writer.set("colorHex", border.colorHex);
    writer.set("cornerRadius", border.cornerRadius);
    return writer.object();
}

WatermarkSettings JsonCodec<WatermarkSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    WatermarkSettings watermark;
    // Unlike the border, a watermark must state whether it is enabled and how opaque it is. The
    // struct's default opacity of 0.75 does not fill in for a missing key.
    watermark.isEnabled = reader.required<bool>("isEnabled");
    watermark.text = reader.optional<QString>("text");
    watermark.opacity = reader.required<double>("opacity");
    return watermark;
}

QJsonValue JsonCodec<WatermarkSettings>::encode(const WatermarkSettings& watermark)
{
    JsonObjectWriter writer;
    writer.set("isEnabled", watermark.isEnabled);
    writer.setOptional("text", watermark.text);
    writer.set("opacity", watermark.opacity);
    return writer.object();
}
