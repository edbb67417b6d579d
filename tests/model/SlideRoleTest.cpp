#include "model/SlideRole.h"

#include <gtest/gtest.h>

#include "model/SlideBackground.h"

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(SlideRole, DecodesOnlyExactRawValues)
{
    EXPECT_EQ(decodeJson<SlideRole>(QJsonValue("practical-info")).value(),
              SlideRole::practicalInfo);
    EXPECT_EQ(displayName(SlideRole::practicalInfo), QStringLiteral("Practical Info"));
    EXPECT_EQ(displayName(SlideRole::cta), QStringLiteral("CTA"));
    for (const char* raw : {"practicalInfo", "Practical-Info", " hook", "HOOK"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(decodeJson<SlideRole>(QJsonValue(raw)).hasValue());
    }
    EXPECT_EQ(decodeJson<SlideRole>(QJsonValue(3)).error().reason,
              JsonDecodingError::Reason::typeMismatch);
    EXPECT_EQ(allSlideRoles().size(), 9);
    for (SlideLayout layout : allSlideLayouts())
        EXPECT_EQ(decodeJson<SlideLayout>(encodeJson(layout)).value(), layout);
    for (SlideSourceType type : allSlideSourceTypes())
        EXPECT_EQ(decodeJson<SlideSourceType>(encodeJson(type)).value(), type);
}

TEST(SlideLayout, FlagsFollowTheLayout)
{
    for (SlideLayout layout : allSlideLayouts()) {
        SCOPED_TRACE(rawValue(layout).toStdString());
        EXPECT_EQ(usesSlideCopy(layout), layout == SlideLayout::cover ||
                                             layout == SlideLayout::title ||
                                             layout == SlideLayout::credits);
        EXPECT_EQ(supportsMultiPanel(layout),
                  layout == SlideLayout::splitFocus || layout == SlideLayout::collage);
    }
}

TEST(SlideLayoutPreset, PresetsMapBothWays)
{
    struct Case
    {
        SlideLayout layout;
        SlideSourceType sourceType;
        std::optional<QString> collagePreset;
        SlideLayoutPreset expected;
    };
    const Case cases[] = {
        {SlideLayout::cover, SlideSourceType::generated, {}, SlideLayoutPreset::cover},
        {SlideLayout::singleImage, SlideSourceType::stock, {}, SlideLayoutPreset::noCaption},
        {SlideLayout::singleImage, SlideSourceType::generated, {}, SlideLayoutPreset::background},
        {SlideLayout::title, SlideSourceType::local, {}, SlideLayoutPreset::editorial},
        {SlideLayout::splitFocus, SlideSourceType::local, {}, SlideLayoutPreset::splitFocus},
        {SlideLayout::collage, SlideSourceType::local, "ribbon-story",
         SlideLayoutPreset::editorialRibbon},
        {SlideLayout::collage, SlideSourceType::local, "classic-2x2",
         SlideLayoutPreset::collage2x2},
        {SlideLayout::collage, SlideSourceType::local, "Ribbon-Story",
         SlideLayoutPreset::collage2x2},
        {SlideLayout::collage, SlideSourceType::local, {}, SlideLayoutPreset::collage2x2},
        {SlideLayout::credits, SlideSourceType::local, {}, SlideLayoutPreset::caption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.expected).toStdString());
        EXPECT_EQ(slideLayoutPresetFor(c.layout, c.sourceType, c.collagePreset), c.expected);
        EXPECT_EQ(layout(c.expected), c.layout);
    }

    EXPECT_EQ(defaultSpan(SlideLayoutPreset::editorialRibbon), 4);
    EXPECT_EQ(defaultCellCount(SlideLayoutPreset::editorialRibbon), 8);
    EXPECT_EQ(defaultCollagePreset(SlideLayoutPreset::editorialRibbon), u"ribbon-story");
    EXPECT_EQ(defaultSpan(SlideLayoutPreset::splitFocus), 3);
    EXPECT_EQ(defaultCellCount(SlideLayoutPreset::splitFocus), 0);
    EXPECT_EQ(defaultSpan(SlideLayoutPreset::collage2x2), 1);
    EXPECT_EQ(defaultCellCount(SlideLayoutPreset::collage2x2), 4);
    EXPECT_EQ(defaultCollagePreset(SlideLayoutPreset::collage2x2), u"classic-2x2");
    EXPECT_FALSE(defaultCollagePreset(SlideLayoutPreset::cover));
}

TEST(SlideBackground, RoundTripsEveryCase)
{
    const SlideBackground backgrounds[] = {
        SlideBackground::solid("#FFFFFF"),
        SlideBackground::gradient(SlideBackgroundGradientPreset::auroraMeshLiquid),
        SlideBackground::asset("asset-1"),
        SlideBackground::transparent(),
    };
    for (const SlideBackground& background : backgrounds)
        EXPECT_EQ(decodeJson<SlideBackground>(encodeJson(background)).value(), background);

    EXPECT_EQ(encodeJson(SlideBackground::solid("#FFFFFF")).toObject(),
              parsed(R"({"kind": "solid", "value": "#FFFFFF"})").toObject());
    EXPECT_EQ(encodeJson(SlideBackground::transparent()).toObject(),
              parsed(R"({"kind": "transparent"})").toObject());
    EXPECT_EQ(decodeJson<SlideBackground>(parsed(R"({"kind": "transparent", "value": 7})")).value(),
              SlideBackground::transparent());
    EXPECT_NE(SlideBackground::solid("a"), SlideBackground::asset("a"));
    EXPECT_EQ(displayName(SlideBackgroundGradientPreset::auroraMeshLiquid),
              QStringLiteral("Aurora / Mesh / Liquid"));
}

TEST(SlideBackground, RejectsBrokenObjects)
{
    const char* const broken[] = {
        R"({"value": "#FFFFFF"})",
        R"({"kind": "color", "value": "#FFFFFF"})",
        R"({"kind": "solid"})",
        R"({"kind": "solid", "value": null})",
        R"({"kind": "asset", "value": 1})",
        R"({"kind": "gradient", "value": "sunset"})",
        R"({"kind": "gradient", "value": "Soft-Pastel"})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<SlideBackground>(parsed(json)).hasValue());
    }
}

TEST(SlideBackground, WebIdentifiersAlwaysGiveAPreset)
{
    using P = SlideBackgroundGradientPreset;
    const std::pair<std::optional<QString>, P> cases[] = {
        {std::nullopt, P::instagramSunsetNeon},
        {"", P::instagramSunsetNeon},
        {"sunset", P::instagramSunsetNeon},
        {" \n graphite\t\n", P::darkCinematic},
        {"Graphite", P::instagramSunsetNeon},
        {"paper", P::softPastel},
        {"candy", P::auroraMeshLiquid},
        {"brand-gradient", P::instagramGradient},
        {"instagram-brand-gradient", P::instagramGradient},
        {"instagram-gradient", P::instagramGradient},
    };
    for (const auto& [identifier, expected] : cases) {
        SCOPED_TRACE(identifier.value_or("<absent>").toStdString());
        EXPECT_EQ(slideBackgroundGradientPresetFromWebIdentifier(identifier), expected);
    }
    for (P preset : allSlideBackgroundGradientPresets())
        EXPECT_EQ(slideBackgroundGradientPresetFromWebIdentifier(rawValue(preset)), preset);
}

TEST(WatermarkMode, OnlyTheThreeRawValuesDecode)
{
    EXPECT_EQ(allWatermarkModes().size(), 3);
    for (WatermarkMode mode : allWatermarkModes())
        EXPECT_EQ(decodeJson<WatermarkMode>(encodeJson(mode)).value(), mode);
    for (const char* raw : {"inherit", "Hidden", "none"})
        EXPECT_FALSE(decodeJson<WatermarkMode>(QJsonValue(raw)).hasValue());
}
