/*
 * These tests pin down the model values for canvas guides, borders and watermarks, along with
 * their JSON forms. Safe zone ratios are compared with a table and then checked for every pairing
 * of preset and format. The JSON tests decode literals, encode values and decode them again. A
 * decoder returns either a value or an error, so bad input is checked through hasValue or the
 * error text.
 */
#include "model/ProjectGuides.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include "model/ProjectPreset.h"

namespace {

// Takes the value without checking for a parse error, so callers must pass well-formed JSON.
QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(SafeZonePreset, InsetRatios)
{
    struct Case
    {
        SafeZonePreset preset;
        CanvasFormat format;
        SafeZoneInsetRatios expected;
    };
    // The ratios of reelCoverPortrait depend on the canvas. Its non-zero pair matches the height
    // left over around a centred 4:5 area: on a 3:4 canvas of width 1 that is (1.3333 - 1.25) / 2
    // / 1.3333 = 0.03125, and on 4:5 nothing is left.
    const Case cases[] = {
        {SafeZonePreset::tiktok,
         CanvasFormat::square,
         {0.08333333333333333, 0.07407407407407407, 0.19791666666666666, 0.1388888888888889}},
        {SafeZonePreset::story,
         CanvasFormat::story,
         {0.13020833333333334, 0.027777777777777776, 0.13020833333333334, 0.027777777777777776}},
        {SafeZonePreset::reelUI,
         CanvasFormat::story,
         {0.078125, 0.027777777777777776, 0.21875, 0.1111111111111111}},
        {SafeZonePreset::youtubeShort,
         CanvasFormat::landscapeSixteenNine,
         {0.11458333333333333, 0.05555555555555555, 0.203125, 0.16666666666666666}},
        {SafeZonePreset::feedPortrait, CanvasFormat::story, {0.08, 0.03, 0.08, 0.03}},
        {SafeZonePreset::landscapeThreeTwo, CanvasFormat::story, {0.06, 0.05, 0.06, 0.05}},
        {SafeZonePreset::landscapeSixteenNine, CanvasFormat::square, {0.05, 0.05, 0.05, 0.05}},
        {SafeZonePreset::reelCoverPortrait, CanvasFormat::story, {0.1484375, 0, 0.1484375, 0}},
        {SafeZonePreset::reelCoverPortrait,
         CanvasFormat::portraitThreeFour,
         {0.03125, 0, 0.03125, 0}},
        {SafeZonePreset::reelCoverPortrait, CanvasFormat::portraitFourFive, {0, 0, 0, 0}},
        {SafeZonePreset::reelCoverPortrait, CanvasFormat::landscapeSixteenNine, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString() + " on " + rawValue(c.format).toStdString());
        const SafeZoneInsetRatios ratios = insetRatios(c.preset, c.format);
        EXPECT_DOUBLE_EQ(ratios.top, c.expected.top);
        EXPECT_DOUBLE_EQ(ratios.left, c.expected.left);
        EXPECT_DOUBLE_EQ(ratios.bottom, c.expected.bottom);
        EXPECT_DOUBLE_EQ(ratios.right, c.expected.right);
    }

    // Opposite insets must add up to less than 1, or no area would remain between them. The story
    // preset on a story canvas, for example, uses about 0.26 of one dimension and 0.056 of the
    // other.
    for (const SafeZonePreset preset : allSafeZonePresets()) {
        for (const CanvasFormat format : allCanvasFormats()) {
            const SafeZoneInsetRatios ratios = insetRatios(preset, format);
            EXPECT_GE(ratios.top, 0);
            EXPECT_LT(ratios.top + ratios.bottom, 1);
            EXPECT_LT(ratios.left + ratios.right, 1);
        }
    }
}

TEST(SafeZonePreset, StoredValuesAcceptTheShortReelName)
{
    // The short name is an alias known to the stored-value parser but not to the raw-value parser,
    // and matching is case-sensitive in both names.
    EXPECT_EQ(safeZonePresetFromStoredValue(u"reel"), SafeZonePreset::reelUI);
    EXPECT_EQ(safeZonePresetFromStoredValue(u"reel-ui"), SafeZonePreset::reelUI);
    EXPECT_FALSE(safeZonePresetFromStoredValue(u"Reel"));
    EXPECT_FALSE(safeZonePresetFromRawValue(u"reel"));
    // Adding or removing a preset means updating this count.
    EXPECT_EQ(allSafeZonePresets().size(), 11);

    // Decoding accepts the alias but encoding writes the full identifier, so "reel" turns into
    // "reel-ui" after one round trip.
    const auto reel = decodeJson<SafeZonePreset>(QJsonValue(QStringLiteral("reel")));
    EXPECT_EQ(encodeJson(reel.value()), QJsonValue(QStringLiteral("reel-ui")));
    for (const SafeZonePreset preset : allSafeZonePresets())
        EXPECT_EQ(decodeJson<SafeZonePreset>(encodeJson(preset)).value(), preset);

    const auto unknown = decodeJson<SafeZonePreset>(QJsonValue(QStringLiteral("Reel")));
    ASSERT_FALSE(unknown.hasValue());
    // The error quotes the rejected text exactly as it was given.
    EXPECT_EQ(unknown.error().debugDescription, "Unknown safe zone preset 'Reel'");
}

TEST(GuideMode, ExactIdentifiersOnly)
{
    for (const GuideMode mode : allGuideModes())
        EXPECT_EQ(decodeJson<GuideMode>(encodeJson(mode)).value(), mode);
    EXPECT_EQ(rawValue(GuideMode::joints), "joints");
    // Unlike the safe zone presets, an unknown name and a known one in the wrong case both fail
    // here.
    EXPECT_FALSE(decodeJson<GuideMode>(QJsonValue(QStringLiteral("grid"))).hasValue());
    EXPECT_FALSE(decodeJson<GuideMode>(QJsonValue(QStringLiteral("Safe"))).hasValue());
}

TEST(BorderSettings, EveryKeyDefaultsButTypesAreChecked)
{
    EXPECT_EQ(decodeJson<BorderSettings>(parsed("{}")).value(), BorderSettings{});
    // A null colour is treated like a missing key and gives the default, while the width that is
    // present is kept.
    EXPECT_EQ(decodeJson<BorderSettings>(parsed(R"({"colorHex": null, "width": 0.02})")).value(),
              (BorderSettings{0.02, QStringLiteral("#FFFFFF"), 0}));
    // A number inside a string is refused; it is neither converted nor replaced by the default.
    EXPECT_FALSE(decodeJson<BorderSettings>(parsed(R"({"width": "2"})")).hasValue());

    const BorderSettings border{0.01, QStringLiteral("#112233"), 12};
    EXPECT_EQ(decodeJson<BorderSettings>(encodeJson(border)).value(), border);
    // Defaults are written out too, so an untouched border still encodes all three keys.
    EXPECT_EQ(encodeJson(BorderSettings{}).toObject().size(), 3);
}

TEST(WatermarkSettings, EnabledAndOpacityAreRequired)
{
    EXPECT_FALSE(decodeJson<WatermarkSettings>(parsed(R"({"isEnabled": true})")).hasValue());
    EXPECT_FALSE(decodeJson<WatermarkSettings>(parsed(R"({"opacity": 0.5})")).hasValue());
    // The number 1 does not pass for true, although both required keys are present.
    EXPECT_FALSE(
        decodeJson<WatermarkSettings>(parsed(R"({"isEnabled": 1, "opacity": 0.5})")).hasValue());

    const WatermarkSettings plain;
    // A watermark without text leaves that key out of the JSON altogether, so exactly two keys
    // remain.
    EXPECT_EQ(encodeJson(plain), parsed(R"({"isEnabled": false, "opacity": 0.75})"));
    EXPECT_EQ(decodeJson<WatermarkSettings>(encodeJson(plain)).value(), plain);

    const WatermarkSettings withText{true, QStringLiteral("@studio"), 0.4};
    EXPECT_EQ(decodeJson<WatermarkSettings>(encodeJson(withText)).value(), withText);
    EXPECT_NE(withText, (WatermarkSettings{true, QString(), 0.4})); // empty text is still a text
}
