#include "model/ProjectMutationsSettings.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ProjectMutations;

namespace {

ProjectEnvelope squareProject()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Test"));
    setProjectPreset(ProjectPreset::square, envelope);
    envelope.state.project.guideMode = GuideMode::off;
    return envelope;
}

struct SizeState
{
    ProjectPreset preset;
    CanvasFormat format;
    ExportResolution resolution;
    SafeZonePreset safeZone;
    GuideMode guides;
};

SizeState sizeOf(const ProjectEnvelope& envelope)
{
    const Project& p = envelope.state.project;
    return {p.preset, p.format, p.resolution, p.safeZonePreset, p.guideMode};
}

void expectSize(const ProjectEnvelope& envelope, const SizeState& expected)
{
    const SizeState actual = sizeOf(envelope);
    EXPECT_EQ(actual.preset, expected.preset);
    EXPECT_EQ(actual.format, expected.format);
    EXPECT_EQ(actual.resolution, expected.resolution);
    EXPECT_EQ(actual.safeZone, expected.safeZone);
    EXPECT_EQ(actual.guides, expected.guides);
}

} // namespace

TEST(ProjectMutationsSettings, PresetSetsSizeSafeZoneAndShortVideoGuides)
{
    struct Case
    {
        ProjectPreset preset;
        GuideMode guidesBefore;
        SizeState expected;
    };
    const Case cases[] = {
        {ProjectPreset::instagramPortrait,
         GuideMode::thirds,
         {ProjectPreset::instagramPortrait,
          CanvasFormat::portraitFourFive,
          {1080, 1350},
          SafeZonePreset::feedPortrait,
          GuideMode::thirds}},
        {ProjectPreset::storyReel,
         GuideMode::off,
         {ProjectPreset::storyReel,
          CanvasFormat::story,
          {1080, 1920},
          SafeZonePreset::story,
          GuideMode::off}},
        {ProjectPreset::youtubeShort,
         GuideMode::off,
         {ProjectPreset::youtubeShort,
          CanvasFormat::story,
          {1080, 1920},
          SafeZonePreset::youtubeShort,
          GuideMode::safe}},
        {ProjectPreset::tiktok,
         GuideMode::thirds,
         {ProjectPreset::tiktok,
          CanvasFormat::story,
          {1080, 1920},
          SafeZonePreset::tiktok,
          GuideMode::safe}},
        {ProjectPreset::portraitThreeFour,
         GuideMode::joints,
         {ProjectPreset::portraitThreeFour,
          CanvasFormat::portraitThreeFour,
          {1080, 1440},
          SafeZonePreset::portraitThreeFour,
          GuideMode::joints}},
        {ProjectPreset::landscapeFourThree,
         GuideMode::off,
         {ProjectPreset::landscapeFourThree,
          CanvasFormat::landscapeFourThree,
          {1080, 810},
          SafeZonePreset::landscapeFourThree,
          GuideMode::off}},
        {ProjectPreset::landscapeThreeTwo,
         GuideMode::off,
         {ProjectPreset::landscapeThreeTwo,
          CanvasFormat::landscapeThreeTwo,
          {1080, 720},
          SafeZonePreset::landscapeThreeTwo,
          GuideMode::off}},
        {ProjectPreset::youtubeHD,
         GuideMode::off,
         {ProjectPreset::youtubeHD,
          CanvasFormat::landscapeSixteenNine,
          {1920, 1080},
          SafeZonePreset::landscapeSixteenNine,
          GuideMode::off}},
        // Custom keeps whatever size the square project had.
        {ProjectPreset::custom,
         GuideMode::thirds,
         {ProjectPreset::custom,
          CanvasFormat::square,
          {1080, 1080},
          SafeZonePreset::square,
          GuideMode::thirds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        ProjectEnvelope envelope = squareProject();
        envelope.state.project.guideMode = c.guidesBefore;
        setProjectPreset(c.preset, envelope);
        expectSize(envelope, c.expected);
    }
}

TEST(ProjectMutationsSettings, FormatSetsDefaultResolutionMatchingPresetAndSafeZone)
{
    struct Case
    {
        CanvasFormat format;
        ExportResolution resolution;
        ProjectPreset preset;
        SafeZonePreset safeZone;
    };
    const Case cases[] = {
        {CanvasFormat::square, {1080, 1080}, ProjectPreset::square, SafeZonePreset::square},
        {CanvasFormat::portraitThreeFour,
         {1080, 1440},
         ProjectPreset::portraitThreeFour,
         SafeZonePreset::portraitThreeFour},
        {CanvasFormat::portraitFourFive,
         {1080, 1350},
         ProjectPreset::instagramPortrait,
         SafeZonePreset::feedPortrait},
        {CanvasFormat::story, {1080, 1920}, ProjectPreset::storyReel, SafeZonePreset::story},
        {CanvasFormat::landscapeFourThree,
         {1080, 810},
         ProjectPreset::landscapeFourThree,
         SafeZonePreset::landscapeFourThree},
        {CanvasFormat::landscapeThreeTwo,
         {1080, 720},
         ProjectPreset::landscapeThreeTwo,
         SafeZonePreset::landscapeThreeTwo},
        {CanvasFormat::landscapeSixteenNine,
         {1080, 608},
         ProjectPreset::custom,
         SafeZonePreset::landscapeSixteenNine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.format).toStdString());
        // Start from tiktok with safe guides: the story format must still pick storyReel, and
        // the guides stay on.
        ProjectEnvelope envelope = squareProject();
        setProjectPreset(ProjectPreset::tiktok, envelope);
        setCanvasFormat(c.format, envelope);
        EXPECT_EQ(defaultResolution(c.format), c.resolution);
        expectSize(envelope, {c.preset, c.format, c.resolution, c.safeZone, GuideMode::safe});
    }
}

TEST(ProjectMutationsSettings, SafeZoneAloneChangesNothingElse)
{
    ProjectEnvelope envelope = squareProject();
    setProjectPreset(ProjectPreset::youtubeHD, envelope);
    const SizeState before = sizeOf(envelope);
    setSafeZonePreset(SafeZonePreset::reelUI, envelope);
    expectSize(envelope, {before.preset, before.format, before.resolution, SafeZonePreset::reelUI,
                          before.guides});
}

TEST(ProjectMutationsSettings, ScalarSettingsAreClamped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double given;
        double jpegQuality;
        double sharpening;
    };
    const Case cases[] = {
        {0.5, 0.8, 0.5}, {1.2, 1, 1},     {0.93, 0.93, 0.93}, {-0.2, 0.8, 0},
        {3, 1, 1},       {0.8, 0.8, 0.8}, {nan, 0.8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ProjectEnvelope envelope = squareProject();
        setJPEGQuality(c.given, envelope);
        setSharpening(c.given, envelope);
        EXPECT_EQ(envelope.state.project.jpegQuality, c.jpegQuality);
        EXPECT_EQ(envelope.state.project.sharpening, c.sharpening);
    }
}

TEST(ProjectMutationsSettings, BorderIsClampedAndBlankColourBecomesWhite)
{
    struct Case
    {
        BorderSettings given;
        BorderSettings expected;
    };
    const Case cases[] = {
        {{500, QStringLiteral("  \n "), -4}, {160, QStringLiteral("#FFFFFF"), 0}},
        {{12, QString(), 300}, {12, QStringLiteral("#FFFFFF"), 240}},
        {{-1, QStringLiteral(" #FF0000 "), 18}, {0, QStringLiteral(" #FF0000 "), 18}},
    };
    for (const Case& c : cases) {
        ProjectEnvelope envelope = squareProject();
        setProjectBorder(c.given, envelope);
        EXPECT_EQ(envelope.state.project.border, c.expected);
    }
}

TEST(ProjectMutationsSettings, VideoSettingsAreClamped)
{
    struct Case
    {
        const char* name;
        void (*change)(VideoSettings&);
        void (*check)(const VideoSettings&);
    };
    const Case cases[] = {
        {"frame rate low", [](VideoSettings& v) { v.frameRate = 0; },
         [](const VideoSettings& v) { EXPECT_EQ(v.frameRate, 1); }},
        {"frame rate high", [](VideoSettings& v) { v.frameRate = 240; },
         [](const VideoSettings& v) { EXPECT_EQ(v.frameRate, 120); }},
        {"slide duration", [](VideoSettings& v) { v.slideDuration = 0.1; },
         [](const VideoSettings& v) { EXPECT_EQ(v.slideDuration, 0.25); }},
        {"pan duration", [](VideoSettings& v) { v.panDuration = 61; },
         [](const VideoSettings& v) { EXPECT_EQ(v.panDuration, 60); }},
        {"transition durations",
         [](VideoSettings& v) {
             v.transitionDuration = 11;
             v.entryTransitionDuration = -1;
             v.exitTransitionDuration = 10;
         },
         [](const VideoSettings& v) {
             EXPECT_EQ(v.transitionDuration, 10);
             EXPECT_EQ(v.entryTransitionDuration, 0);
             EXPECT_EQ(v.exitTransitionDuration, 10);
         }},
        {"ken burns low", [](VideoSettings& v) { v.kenBurns.scale = 1; },
         [](const VideoSettings& v) { EXPECT_EQ(v.kenBurns.scale, 1.01); }},
        {"ken burns high", [](VideoSettings& v) { v.kenBurns.scale = 2; },
         [](const VideoSettings& v) { EXPECT_EQ(v.kenBurns.scale, 1.25); }},
        {"blank soundtrack disables",
         [](VideoSettings& v) {
             v.audio.isEnabled = true;
             v.audio.filePath = QStringLiteral(" \t\n");
         },
         [](const VideoSettings& v) {
             EXPECT_FALSE(v.audio.isEnabled);
             EXPECT_EQ(v.audio.filePath, std::nullopt);
         }},
        {"disabled soundtrack keeps its trimmed path",
         [](VideoSettings& v) {
             v.audio.isEnabled = false;
             v.audio.filePath = QStringLiteral(" /music/a.mp3\n");
         },
         [](const VideoSettings& v) {
             EXPECT_FALSE(v.audio.isEnabled);
             EXPECT_EQ(v.audio.filePath, QStringLiteral("/music/a.mp3"));
         }},
        {"enabled soundtrack with a path stays enabled",
         [](VideoSettings& v) {
             v.audio.isEnabled = true;
             v.audio.filePath = QStringLiteral("/music/a.mp3");
         },
         [](const VideoSettings& v) { EXPECT_TRUE(v.audio.isEnabled); }},
        {"fades",
         [](VideoSettings& v) {
             v.audio.fadeInDuration = 45;
             v.audio.fadeOutDuration = -2;
         },
         [](const VideoSettings& v) {
             EXPECT_EQ(v.audio.fadeInDuration, 30);
             EXPECT_EQ(v.audio.fadeOutDuration, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = squareProject();
        VideoSettings video = VideoSettings::defaults();
        video.transition = SlideTransition::fade;
        c.change(video);
        setVideoSettings(video, envelope);
        c.check(envelope.state.project.video);
        EXPECT_EQ(envelope.state.project.video.transition, SlideTransition::fade);
    }
    // Values in range pass unchanged.
    EXPECT_EQ(normalizedVideoSettings(VideoSettings::defaults()), VideoSettings::defaults());
}
