#include "export/VideoEncoderSettings.h"

#include <gtest/gtest.h>

namespace {

using Profile = VideoExportCompressionProfile;

struct BitRateCase
{
    Profile profile;
    qint64 width, height, frameRate, expected;
};

const BitRateCase kBitRates[] = {
    {Profile::socialHighQuality, 1080, 1920, 30, 26'127'360},
    {Profile::socialHighQuality, 1080, 1920, 60, 44'789'760},
    {Profile::socialHighQuality, 1080, 1080, 24, 11'757'312},
    {Profile::socialHighQuality, 3840, 2160, 60, 80'000'000},
    {Profile::socialHighQuality, 320, 320, 1, 8'000'000},
    {Profile::socialHighQuality, 0, 0, 0, 8'000'000},
    {Profile::youtube1080pUpload, 1920, 1080, 30, 16'000'000},
    {Profile::youtube1080pUpload, 1920, 1080, 31, 24'000'000},
    {Profile::tiktok1080pUpload, 1080, 1920, 30, 20'000'000},
    {Profile::tiktok1080pUpload, 1080, 1920, 60, 30'000'000},
};

Project projectWith(MP4ExportPreset preset, qint64 frameRate)
{
    Project project = Project::empty(QStringLiteral("Test"));
    project.resolution = ExportResolution::story();
    project.video.exportPreset = preset;
    project.video.frameRate = frameRate;
    return project;
}

} // namespace

TEST(VideoEncoderSettings, AverageBitRateFollowsTheProfileRules)
{
    for (const BitRateCase& c : kBitRates) {
        SCOPED_TRACE(displayName(c.profile).toStdString() + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + "@" + std::to_string(c.frameRate));
        EXPECT_EQ(VideoEncoderSettings::averageBitRate(c.profile, c.width, c.height, c.frameRate),
                  c.expected);
    }
}

TEST(VideoEncoderSettings, OutputSettingsTagBt709AndOneKeyFramePerSecond)
{
    const VideoOutputSettings settings =
        VideoEncoderSettings::videoOutputSettings(1080, 1920, 240, Profile::socialHighQuality);
    EXPECT_EQ(settings.expectedSourceFrameRate, 120);
    EXPECT_EQ(settings.maxKeyFrameInterval, 120);
    EXPECT_EQ(settings.averageBitRate, 80'000'000);
    EXPECT_TRUE(settings.limitedRange);
    EXPECT_EQ(settings.profile, u"high");
}

TEST(VideoEncoderSettings, TechnicalSummaryOfEachPreset)
{
    const VideoExportTechnicalSummary social =
        VideoEncoderSettings::technicalSummary(projectWith(MP4ExportPreset::socialHighQuality, 30));
    const VideoExportTechnicalSummary custom =
        VideoEncoderSettings::technicalSummary(projectWith(MP4ExportPreset::custom, 30));
    EXPECT_EQ(social.exportPreset, u"Social High Quality");
    EXPECT_EQ(custom.exportPreset, u"Custom");
    EXPECT_EQ(custom.compressionProfile, social.compressionProfile);
    EXPECT_EQ(custom.averageBitRate, social.averageBitRate);
    EXPECT_NE(custom.platformNote, social.platformNote);
    EXPECT_EQ(social.resolution, u"1080x1920");
    EXPECT_EQ(social.aspectRatio, u"9:16");
    EXPECT_EQ(social.averageBitRate, 26'127'360);
    EXPECT_EQ(social.audio, u"No audio track");

    const VideoExportTechnicalSummary slow = VideoEncoderSettings::technicalSummary(
        projectWith(MP4ExportPreset::youtubeUploadMaster, 0));
    EXPECT_EQ(slow.frameRate, 1);
    EXPECT_EQ(slow.maxKeyFrameInterval, 1);
    EXPECT_EQ(slow.maxKeyFrameIntervalSeconds, 1.0);
    EXPECT_EQ(slow.compressionProfile, u"YouTube upload master");

    Project odd = projectWith(MP4ExportPreset::socialHighQuality, 30);
    odd.resolution = {1081, 1350};
    EXPECT_EQ(VideoEncoderSettings::technicalSummary(odd).resolution,
              u"1081x1350 (written as 1082x1350)");
}

TEST(VideoEncoderSettings, AspectRatioAndAudioTexts)
{
    EXPECT_EQ(VideoEncoderSettings::aspectRatioText(1080, 1350), u"4:5");
    EXPECT_EQ(VideoEncoderSettings::aspectRatioText(0, 1920), u"0:1920");

    VideoAudioSettings audio;
    audio.filePath = QStringLiteral("/Music/loop.mp3");
    audio.fadeInDuration = 1.5;
    audio.fadeOutDuration = 2;
    EXPECT_EQ(VideoEncoderSettings::audioSummary(audio), u"No audio track");
    audio.isEnabled = true;
    EXPECT_EQ(VideoEncoderSettings::audioSummary(audio),
              u"MP3 source loop.mp3; looped to video duration; fade in 1.5s, fade out 2.0s; "
              u"muxed by FFmpeg");
}
