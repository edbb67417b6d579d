/*
 * Pins the tables that tie a project preset to its canvas format, export size, safe zone, MP4
 * preset, labels and JSON spelling. Some checks compare with literal values; others loop over the
 * full lists, so a newly listed preset or format is covered without being named here. Decoding is
 * tested in both directions, including one older spelling that is still read but no longer
 * written.
 */
#include "model/ProjectPreset.h"

#include <gtest/gtest.h>

namespace {

// The result is unwrapped without a check, so the literal must be valid JSON.
QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(ProjectPreset, MatchingWalksTheOfferedPresetsInOrder)
{
    struct Case
    {
        CanvasFormat format;
        ExportResolution resolution;
        std::optional<ProjectPreset> expected;
    };
    // A preset matches only when format and size both agree. 16:9 at 1080 x 608 has a known format
    // but no preset of that size, and 4:3 at 810 x 1080 has its sides swapped, so both give
    // nothing.
    const Case cases[] = {
        {CanvasFormat::story, ExportResolution::story(), ProjectPreset::storyReel},
        {CanvasFormat::portraitFourFive, ExportResolution::standard(),
         ProjectPreset::instagramPortrait},
        {CanvasFormat::landscapeSixteenNine, ExportResolution::youtube1080p(),
         ProjectPreset::youtubeHD},
        {CanvasFormat::landscapeSixteenNine, {1080, 608}, std::nullopt},
        {CanvasFormat::square, {1080, 1080}, ProjectPreset::square},
        {CanvasFormat::landscapeThreeTwo, {1080, 720}, ProjectPreset::landscapeThreeTwo},
        {CanvasFormat::story, ExportResolution::standard(), std::nullopt},
        {CanvasFormat::landscapeFourThree, {810, 1080}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.format).toStdString());
        EXPECT_EQ(matchingProjectPreset(c.format, c.resolution), c.expected);
    }

    // Every offered preset is found again from its own size, custom never.
    for (const ProjectPreset preset : allProjectPresets()) {
        // The preset found may differ from the one asked about, so only the formats are compared.
        // A tiktok project, for one, starts in story format at story size, and that pair is found
        // as storyReel.
        const auto found = matchingProjectPreset(canvasFormat(preset), exportResolution(preset));
        ASSERT_TRUE(found.has_value());
        EXPECT_NE(*found, ProjectPreset::custom);
        EXPECT_EQ(canvasFormat(*found), canvasFormat(preset));
    }
}

TEST(ProjectPreset, SafeZoneOfCustomFollowsTheFormat)
{
    // Custom has no zone of its own and takes that of the format. A named preset ignores the
    // format argument, which is why tiktok with a square canvas still gives the tiktok zone.
    EXPECT_EQ(defaultSafeZonePreset(ProjectPreset::custom, CanvasFormat::story),
              SafeZonePreset::story);
    EXPECT_EQ(defaultSafeZonePreset(ProjectPreset::custom, CanvasFormat::square),
              SafeZonePreset::square);
    EXPECT_EQ(defaultSafeZonePreset(ProjectPreset::custom, CanvasFormat::landscapeSixteenNine),
              SafeZonePreset::landscapeSixteenNine);
    EXPECT_EQ(defaultSafeZonePreset(ProjectPreset::tiktok, CanvasFormat::square),
              SafeZonePreset::tiktok);
    EXPECT_EQ(defaultSafeZonePreset(CanvasFormat::portraitFourFive), SafeZonePreset::feedPortrait);
}

TEST(ProjectPreset, LabelsAndOptions)
{
    EXPECT_EQ(menuTitle(ProjectPreset::instagramPortrait), "Instagram Portrait - 4:5");
    // Custom shows a ratio in the menu title, but its short label is the word "custom" and not
    // 4:5.
    EXPECT_EQ(menuTitle(ProjectPreset::custom), "Custom - 4:5");
    EXPECT_EQ(menuTitle(ProjectPreset::youtubeHD), "Youtube HD - 16:9");
    EXPECT_EQ(resolutionText(ProjectPreset::youtubeHD), "1920 x 1080");
    EXPECT_EQ(resolutionText(ProjectPreset::landscapeThreeTwo), "1080 x 720");
    EXPECT_EQ(shortLabel(ProjectPreset::custom), "custom");
    EXPECT_EQ(shortLabel(ProjectPreset::storyReel), "9:16");
    EXPECT_EQ(displayName(ProjectPreset::storyReel), "Story / Reel");

    // The two counts differ by custom, which is a preset but is not offered as a choice. Adding a
    // preset means updating them.
    EXPECT_EQ(allProjectPresets().size(), 10);
    const QList<ProjectPreset> options = projectPresetProjectOptions();
    ASSERT_EQ(options.size(), 9);
    EXPECT_FALSE(options.contains(ProjectPreset::custom));
    // The order is part of what the user sees: 4:3 landscape comes directly after Youtube HD.
    EXPECT_EQ(options.indexOf(ProjectPreset::youtubeHD) + 1,
              options.indexOf(ProjectPreset::landscapeFourThree));

    // Comparing two truth values checks both sides: guides are on for these two presets and off
    // for the others.
    for (const ProjectPreset preset : allProjectPresets())
        EXPECT_EQ(enablesSafeZoneGuidesByDefault(preset),
                  preset == ProjectPreset::youtubeShort || preset == ProjectPreset::tiktok);
    EXPECT_EQ(defaultMP4ExportPreset(ProjectPreset::storyReel),
              MP4ExportPreset::tiktokReelsUploadMaster);
    EXPECT_EQ(defaultMP4ExportPreset(ProjectPreset::youtubeHD),
              MP4ExportPreset::youtubeUploadMaster);
}

TEST(ProjectPreset, IdentifiersRoundTripAndOnlyTheOldNameIsExtra)
{
    for (const ProjectPreset preset : allProjectPresets())
        EXPECT_EQ(decodeJson<ProjectPreset>(encodeJson(preset)).value(), preset);
    for (const CanvasFormat format : allCanvasFormats())
        EXPECT_EQ(decodeJson<CanvasFormat>(encodeJson(format)).value(), format);
    for (const ImageExportFormat format : allImageExportFormats())
        EXPECT_EQ(decodeJson<ImageExportFormat>(encodeJson(format)).value(), format);

    // The old name is read as youtubeHD and encoded as "youtube-hd", so saving a project replaces
    // it. Only the JSON decoder knows the alias; the raw value lookup must refuse it.
    const auto legacy = decodeJson<ProjectPreset>(QJsonValue(QStringLiteral("youtube-demo")));
    EXPECT_EQ(legacy.value(), ProjectPreset::youtubeHD);
    EXPECT_EQ(encodeJson(legacy.value()), QJsonValue(QStringLiteral("youtube-hd")));
    EXPECT_FALSE(projectPresetFromRawValue(u"youtube-demo"));

    // Matching is case sensitive. An unknown string is reported as corrupted data with the value
    // quoted, while a number in its place is a type mismatch.
    const auto wrongCase = decodeJson<ProjectPreset>(QJsonValue(QStringLiteral("YouTube-HD")));
    ASSERT_FALSE(wrongCase.hasValue());
    EXPECT_EQ(wrongCase.error().reason, JsonDecodingError::Reason::dataCorrupted);
    EXPECT_EQ(wrongCase.error().debugDescription, "Unknown project preset 'YouTube-HD'");
    EXPECT_EQ(decodeJson<ProjectPreset>(QJsonValue(3)).error().reason,
              JsonDecodingError::Reason::typeMismatch);

    // Nothing is trimmed or folded: a trailing space or capital letters are enough to fail.
    EXPECT_FALSE(decodeJson<CanvasFormat>(QJsonValue(QStringLiteral("4:5 "))).hasValue());
    EXPECT_FALSE(decodeJson<ImageExportFormat>(QJsonValue(QStringLiteral("JPEG"))).hasValue());
}

TEST(ExportResolution, BothKeysAreRequiredIntegers)
{
    // A missing height is an error and gets no default, and 1080.5 is refused, not rounded.
    EXPECT_FALSE(decodeJson<ExportResolution>(parsed(R"({"width": 1080})")).hasValue());
    EXPECT_FALSE(
        decodeJson<ExportResolution>(parsed(R"({"width": 1080.5, "height": 1350})")).hasValue());
    // Sizes are not judged here: an odd width and a height of 7 must survive the round trip.
    const ExportResolution odd{1081, 7};
    EXPECT_EQ(decodeJson<ExportResolution>(encodeJson(odd)).value(), odd);
    EXPECT_EQ(encodeJson(ExportResolution::story()), parsed(R"({"width": 1080, "height": 1920})"));
}

TEST(CanvasFormat, AspectRatios)
{
    // Width divided by height, compared exactly, so the literals must be the nearest doubles to
    // 4/3 and 16/9. 9/16 is 0.5625 without rounding.
    EXPECT_EQ(aspectRatio(CanvasFormat::landscapeFourThree), 1.3333333333333333);
    EXPECT_EQ(aspectRatio(CanvasFormat::landscapeSixteenNine), 1.7777777777777777);
    EXPECT_EQ(aspectRatio(CanvasFormat::story), 0.5625);
    EXPECT_EQ(allCanvasFormats().first(), CanvasFormat::square);
}
