/*
 * Checks the values the settings inspector shows and writes by calling the functions directly,
 * without widgets or undo. The with... functions take video settings and return a changed set, so
 * one input can serve several checks. SlideVideoTimingValues is built from a project and a slide:
 * its readers combine the slide's own timing with the project's, and its setting... methods return
 * a new SlideTiming instead of changing the slide. The last test covers the limits within which a
 * rotated box may be placed on a canvas.
 */
#include "BrelvoMac/Inspector/SettingsInspectorValues.h"

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/CanvasFrameOriginBounds.h"
#include "BrelvoMac/Inspector/SlideVideoTimingValues.h"
#include "export/VideoEncoderSettings.h"
#include "model/ProjectMutationsSlides.h"

using namespace SettingsInspectorValues;

namespace {

// The ids run from s1 upwards, and the panel position test looks its slides up by them.
Project projectWithSlides(int count)
{
    Project project;
    for (int i = 0; i < count; ++i)
        project.slides.append(ProjectMutations::newSlide(QStringLiteral("s%1").arg(i + 1),
                                                         QStringLiteral("Slide %1").arg(i + 1)));
    return project;
}

} // namespace

TEST(SettingsInspectorValues, TextsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(secondsText(4), QStringLiteral("4.0s"));
    EXPECT_EQ(secondsText(0.8), QStringLiteral("0.8s"));
    // 10.5 and 12.5 both go up, to 11 and 13. Rounding halves to the even number would give 10 and
    // 12, so these two inputs tell the rules apart.
    EXPECT_EQ(pixelsText(10.5), QStringLiteral("11 px"));
    EXPECT_EQ(pixelsText(2.4), QStringLiteral("2 px"));
    EXPECT_EQ(pixelsText(12.5), QStringLiteral("13 px"));
    // NaN needs its own answer before rounding, since converting it to an integer is undefined in
    // C++.
    EXPECT_EQ(pixelsText(std::nan("")), QStringLiteral("0 px"));
    EXPECT_EQ(roundedPercent(0.95), QStringLiteral("95%"));
    EXPECT_EQ(roundedPercent(0.28), QStringLiteral("28%"));
    // The text is the growth over full size, so 1.08 reads as 8%. The difference 1.08 - 1 is not
    // exactly 0.08 in binary, which is why it has to be rounded.
    for (auto [scale, text] : {std::pair{1.01, "1%"}, {1.08, "8%"}, {1.25, "25%"}})
        EXPECT_EQ(kenBurnsScaleText(scale), QString::fromLatin1(text)) << scale;
    EXPECT_EQ(imageExportFormatTitle(ImageExportFormat::jpeg), QStringLiteral("JPEG"));
    EXPECT_EQ(guideModeTitle(GuideMode::joints), QStringLiteral("Panel Joints"));
}

TEST(SettingsInspectorValues, CustomPresetRowOnlyWhileTheProjectIsCustom)
{
    Project project;
    project.preset = ProjectPreset::custom;
    project.format = CanvasFormat::story;
    const QList<PresetRow> rows = projectPresetRows(project);
    // A custom project gets two rows more than the nine of a named preset: its own, titled with
    // the ratio of the current format, and one that carries no preset. Code that picks a row must
    // therefore cope with an empty preset.
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], (PresetRow{ProjectPreset::custom, QStringLiteral("Custom - 9:16")}));
    EXPECT_FALSE(rows[1].preset.has_value());
    EXPECT_EQ(rows[2].title, QStringLiteral("Instagram Portrait - 4:5"));

    project.preset = ProjectPreset::square;
    const QList<PresetRow> named = projectPresetRows(project);
    ASSERT_EQ(named.size(), 9);
    for (const PresetRow& row : named)
        EXPECT_NE(row.preset, ProjectPreset::custom);
}

TEST(SettingsInspectorValues, TransitionWritesCarryTheirDefaultLength)
{
    VideoSettings video;
    // Both exit lengths are given a value that a change of transition has to overwrite with the
    // new transition's default.
    video.transitionDuration = video.exitTransitionDuration = 2;
    const VideoSettings opening = withEntryTransition(video, SlideTransition::fade);
    EXPECT_EQ(opening.entryTransition, SlideTransition::fade);
    EXPECT_DOUBLE_EQ(opening.entryTransitionDuration, defaultDuration(SlideTransition::fade));
    // Choosing none still writes a length, the default of none, so the length of the earlier
    // transition does not linger.
    EXPECT_DOUBLE_EQ(withEntryTransition(video, SlideTransition::none).entryTransitionDuration,
                     defaultDuration(SlideTransition::none));

    const VideoSettings exit = withExitTransition(video, SlideTransition::wipeLeft);
    EXPECT_EQ(exit.exitTransition, SlideTransition::wipeLeft);
    EXPECT_EQ(exit.transition, SlideTransition::wipeLeft);
    EXPECT_DOUBLE_EQ(exit.exitTransitionDuration, defaultDuration(SlideTransition::wipeLeft));
    EXPECT_DOUBLE_EQ(exit.transitionDuration, exit.exitTransitionDuration);
    // A change of length is mirrored like a change of transition: 1.5 goes to the exit length and
    // to the plain one, and the two never drift apart through these functions.
    const VideoSettings longer = withExitTransitionDuration(video, 1.5);
    EXPECT_DOUBLE_EQ(longer.exitTransitionDuration, 1.5);
    EXPECT_DOUBLE_EQ(longer.transitionDuration, 1.5);

    // push falls back to none against the video options, while fade passes through, so a picker
    // built from that list has an entry to select.
    EXPECT_EQ(shownTransition(SlideTransition::push, slideTransitionVideoOptions()),
              SlideTransition::none);
    EXPECT_EQ(shownTransition(SlideTransition::fade, slideTransitionVideoOptions()),
              SlideTransition::fade);
}

TEST(SettingsInspectorValues, SoundtrackChooseKeepsFadesAndRemoveClearsAll)
{
    VideoSettings video;
    video.audio.fadeInDuration = 1.5;
    video.audio.fadeOutDuration = 2;
    const VideoSettings chosen = withSoundtrack(video, QStringLiteral("/music/song.mp3"));
    EXPECT_TRUE(chosen.audio.isEnabled);
    EXPECT_EQ(chosen.audio.filePath, QStringLiteral("/music/song.mp3"));
    EXPECT_DOUBLE_EQ(chosen.audio.fadeInDuration, 1.5);
    EXPECT_EQ(soundtrackFileName(chosen.audio), QStringLiteral("song.mp3"));
    EXPECT_EQ(audioSummary(chosen.audio), QStringLiteral("On - song.mp3"));

    // The two texts follow different rules. The summary needs the soundtrack to be on, so it reads
    // as if nothing were chosen; the file name depends on the path alone and still gives song.mp3.
    VideoSettings off = chosen;
    off.audio.isEnabled = false;
    EXPECT_EQ(audioSummary(off.audio), QStringLiteral("No MP3 selected"));
    EXPECT_EQ(soundtrackFileName(off.audio), QStringLiteral("song.mp3"));

    // Removing resets the whole audio struct, the fades of 1.5 and 2 included, whereas choosing a
    // file keeps them.
    const VideoSettings removed = withoutSoundtrack(chosen);
    EXPECT_EQ(removed.audio, VideoAudioSettings{});
    EXPECT_EQ(soundtrackFileName(removed.audio), std::nullopt);
    VideoAudioSettings empty;
    // A path that is set but holds no text counts as no soundtrack, the same as a path that was
    // never set.
    empty.filePath = QString();
    EXPECT_EQ(soundtrackFileName(empty), std::nullopt);
}

TEST(SettingsInspectorValues, PresetAndFrameRateMoveTogether)
{
    VideoSettings video;
    video.frameRate = 60;
    const VideoSettings youtube = withExportPreset(video, MP4ExportPreset::youtubeUploadMaster);
    EXPECT_EQ(youtube.exportPreset, MP4ExportPreset::youtubeUploadMaster);
    EXPECT_EQ(youtube.frameRate, 30);
    // The custom preset brings no rate of its own, so the 60 stays.
    EXPECT_EQ(withExportPreset(video, MP4ExportPreset::custom).frameRate, 60);

    // 23.5 is stored as the whole rate 24. Setting a rate by hand also drops the named preset,
    // which would otherwise claim a rate the project no longer has.
    const VideoSettings slower = withFrameRate(youtube, 23.5);
    EXPECT_EQ(slower.frameRate, 24);
    EXPECT_EQ(slower.exportPreset, MP4ExportPreset::custom);
}

TEST(SettingsInspectorValues, MotionSummaryAndEncodingRows)
{
    Project project;
    project.video.entryTransition = SlideTransition::none;
    // This length of 2 must not show up: with the transition at none, the row reads just "None".
    project.video.entryTransitionDuration = 2;
    project.video.exitTransition = SlideTransition::fade;
    project.video.exitTransitionDuration = 0.8;
    project.video.kenBurns = {true, KenBurnsMotion::pushIn, 1.08};
    project.video.usesSlideTransitions = true;
    const VideoExportTechnicalSummary summary = VideoEncoderSettings::technicalSummary(project);
    const QList<LabelledValue> rows = motionSummaryRows(project, summary);
    ASSERT_EQ(rows.size(), 8);
    // The 4.0s here and the 6.0s of the pan row come from values this test leaves alone, so a
    // changed default will move them.
    EXPECT_EQ(rows[0].value, QStringLiteral("4.0s"));
    EXPECT_EQ(rows[1].value, QStringLiteral("None"));
    EXPECT_EQ(rows[2].value, displayName(SlideTransition::fade) + QStringLiteral(" - 0.8s"));
    EXPECT_EQ(rows[3].value, QStringLiteral("Left to Right - 6.0s"));
    EXPECT_EQ(rows[4].value, QStringLiteral("Push In - 8%"));
    EXPECT_EQ(rows[5].value, QStringLiteral("On"));
    EXPECT_EQ(rows[6].value, summary.exportPreset);
    project.video.kenBurns.isEnabled = false;
    EXPECT_EQ(kenBurnsSummary(project.video.kenBurns), QStringLiteral("Off"));

    // Filled in by hand so that the rows are judged apart from the encoder settings. 12,340,000
    // bits per second become 12.34 million and show as 12.3 Mbps.
    VideoExportTechnicalSummary fixed;
    fixed.frameRate = 30;
    fixed.averageBitRate = 12'340'000;
    fixed.maxKeyFrameInterval = 30;
    fixed.maxKeyFrameIntervalSeconds = 1;
    fixed.resolution = QStringLiteral("1080x1350");
    fixed.aspectRatio = QStringLiteral("4:5");
    const QList<LabelledValue> details = encodingDetailRows(fixed);
    ASSERT_EQ(details.size(), 13);
    EXPECT_EQ(details[4].value, QStringLiteral("1080x1350 - 4:5"));
    EXPECT_EQ(details[5].value, QStringLiteral("30 fps"));
    EXPECT_EQ(details[6].value, QStringLiteral("12.3 Mbps"));
    EXPECT_EQ(details[7].value, QStringLiteral("30 frames - 1.0s max"));
}

TEST(SettingsInspectorValues, PanelPositionsCountSpannedPanels)
{
    Project project = projectWithSlides(3);
    EXPECT_EQ(panelPositionsText(project, QStringLiteral("s2")), QStringLiteral("2/3"));
    EXPECT_EQ(panelPositionsText(project, QStringLiteral("elsewhere")), std::nullopt);

    // Two slides remain, but the first now spans two panels, so the total is 2 + 1 = 3. The first
    // reads 1-2/3 and the second starts after both, at 3/3.
    project.slides.removeLast();
    project.slides[0].layout = SlideLayout::splitFocus;
    project.slides[0].span = 2;
    EXPECT_EQ(panelPositionsText(project, QStringLiteral("s1")), QStringLiteral("1-2/3"));
    EXPECT_EQ(panelPositionsText(project, QStringLiteral("s2")), QStringLiteral("3/3"));
}

TEST(SettingsInspectorValues, InheritedBorderRowsRoundThePixels)
{
    // Size and radius round to whole pixels, 12.5 to 13 and 7.4 to 7, while the color passes
    // through as it is.
    const QList<LabelledValue> rows = inheritedBorderRows({12.5, QStringLiteral("#112233"), 7.4});
    EXPECT_EQ(rows, (QList<LabelledValue>{{QStringLiteral("Inherited Size"), "13 px"},
                                          {QStringLiteral("Inherited Radius"), "7 px"},
                                          {QStringLiteral("Inherited Color"), "#112233"}}));
}

TEST(SlideVideoTimingValues, PositionDecidesOpeningAndExitLabels)
{
    // In a project of one slide that slide is both the first and the last, so the two answers are
    // not opposites.
    const Project one = projectWithSlides(1);
    const SlideVideoTimingValues only(one, one.slides[0]);
    EXPECT_TRUE(only.isFirstSlide());
    EXPECT_TRUE(only.isLastSlide());

    const Project three = projectWithSlides(3);
    const SlideVideoTimingValues middle(three, three.slides[1]);
    EXPECT_FALSE(middle.isFirstSlide());
    EXPECT_FALSE(middle.isLastSlide());

    // A slide the project does not contain has no index, and it must not be taken for the last one
    // either.
    const Slide stranger = ProjectMutations::newSlide(QStringLiteral("x"), QStringLiteral("X"));
    const SlideVideoTimingValues missing(three, stranger);
    EXPECT_EQ(missing.slideIndex(), std::nullopt);
    EXPECT_FALSE(missing.isLastSlide());
}

// This slide has only the plain transition pair. It is read as the slide's exit and wins over the
// project's wipeUp of 1.2 seconds.
TEST(SlideVideoTimingValues, LegacyTransitionIsReadAsTheExitAndClearedByWrites)
{
    Project project = projectWithSlides(2);
    project.video.exitTransition = SlideTransition::wipeUp;
    project.video.exitTransitionDuration = 1.2;
    project.slides[0].timing.transition = SlideTransition::dissolve;
    project.slides[0].timing.transitionDuration = 0.6;
    const SlideVideoTimingValues legacy(project, project.slides[0]);
    EXPECT_TRUE(legacy.hasCustomExitTransition());
    EXPECT_TRUE(legacy.hasCustomExitDuration());
    EXPECT_EQ(legacy.exitTransition(), SlideTransition::dissolve);
    EXPECT_DOUBLE_EQ(legacy.exitDuration(), 0.6);

    // Switching the override off leaves an empty timing. Had the plain pair stayed, it would still
    // be read as a custom exit and the switch would seem to have done nothing.
    EXPECT_EQ(legacy.settingCustomExitTransition(false), SlideTiming{});
    const SlideTiming fade = legacy.settingExitTransition(SlideTransition::fade);
    EXPECT_EQ(fade.exitTransition, SlideTransition::fade);
    EXPECT_EQ(fade.exitTransitionDuration, defaultDuration(SlideTransition::fade));
    EXPECT_EQ(fade.transition, std::nullopt);
    EXPECT_EQ(fade.transitionDuration, std::nullopt);
    // Only the length moves to the exit field. The dissolve is kept in the plain field because
    // dropping it would change the slide's transition to the project's as a side effect.
    const SlideTiming longer = legacy.settingExitDuration(2);
    EXPECT_EQ(longer.transition, SlideTransition::dissolve); // kept
    EXPECT_EQ(longer.transitionDuration, std::nullopt);
    EXPECT_EQ(longer.exitTransitionDuration, 2);
    // The opening writes clear the older fields too.
    EXPECT_EQ(legacy.settingCustomEntryTransition(true).transition, std::nullopt);
    // The duration writes carry them over.
    EXPECT_EQ(legacy.settingCustomDuration(true).transition, SlideTransition::dissolve);

    // This slide has no timing of its own. Switching the override on copies the project's
    // transition but leaves the length empty, so exitDuration still follows the project's 1.2.
    const SlideVideoTimingValues plain(project, project.slides[1]);
    const SlideTiming on = plain.settingCustomExitTransition(true);
    EXPECT_EQ(on.exitTransition, SlideTransition::wipeUp);
    EXPECT_EQ(on.exitTransitionDuration, std::nullopt);
    EXPECT_DOUBLE_EQ(plain.exitDuration(), 1.2);
}

TEST(SlideVideoTimingValues, PanAndKenBurnsFillFromTheProject)
{
    Project project = projectWithSlides(2);
    project.video.panDirection = VideoPanDirection::rightToLeft;
    project.video.panDuration = 9;
    project.video.kenBurns = {true, KenBurnsMotion::pullOut, 1.12};
    // The layout alone makes the difference between the two slides here: splitFocus rules out a
    // Ken Burns override and shows the note instead.
    project.slides[0].layout = SlideLayout::splitFocus;
    const SlideVideoTimingValues panorama(project, project.slides[0]);
    EXPECT_FALSE(panorama.supportsKenBurnsOverride());
    EXPECT_TRUE(panorama.showsPanoramaKenBurnsNote());
    // Direction and length are stored as a pair. Setting one fills the other from the project: a
    // new direction brings the 9 seconds along, and a new length brings rightToLeft.
    const SlideTiming direction = panorama.settingPanDirection(VideoPanDirection::leftToRight);
    EXPECT_EQ(direction.panDuration, 9);
    const SlideTiming length = panorama.settingPanDuration(3);
    EXPECT_EQ(length.panDirection, VideoPanDirection::rightToLeft);

    const SlideVideoTimingValues plain(project, project.slides[1]);
    EXPECT_TRUE(plain.supportsKenBurnsOverride());
    EXPECT_EQ(plain.settingCustomKenBurns(true).kenBurns, project.video.kenBurns);
    // Changing the motion starts from the project's settings, so the enabled flag and the scale of
    // 1.12 come along.
    const SlideTiming motion = plain.settingKenBurnsMotion(KenBurnsMotion::topToBottom);
    EXPECT_EQ(motion.kenBurns, (KenBurnsSettings{true, KenBurnsMotion::topToBottom, 1.12}));
    EXPECT_EQ(plain.settingCustomDuration(true).duration, project.video.slideDuration);
    EXPECT_EQ(plain.settingCustomDuration(false).duration, std::nullopt);

    // The note depends on the project as well: with Ken Burns off there, the panorama slide has
    // nothing to explain.
    project.video.kenBurns.isEnabled = false;
    EXPECT_FALSE(SlideVideoTimingValues(project, project.slides[0]).showsPanoramaKenBurnsNote());
}

TEST(CanvasFrameOriginBounds, RotatedBoxStaysOnTheCanvas)
{
    struct Case
    {
        double width, height, rotation, canvasWidth, canvasHeight;
        CanvasFrameOriginBounds expected;
    };
    // The text height is rounded up to a whole pixel before it is divided: 100.2 becomes 101. With
    // a height of 0.2 on a canvas of 0, both count as one pixel and the fraction is 1.
    const double hf = CanvasFrameOrigin::textHeightFraction(100.2, 1350);
    EXPECT_DOUBLE_EQ(hf, 101.0 / 1350.0);
    EXPECT_DOUBLE_EQ(CanvasFrameOrigin::textHeightFraction(0.2, 0), 1);
    // The limits are for the unrotated origin, but the rotated outline must fit. For 0.64 by 0.16
    // at 90 degrees, the box is 691.2 by 216 pixels and its outline 216 wide. The center may go
    // from 108 to 972, and taking off half the width, 345.6, gives -237.6 to 626.4, or -0.22 to
    // 0.58 of 1080. A size or rotation that is not finite gives 0 to 1 on both axes.
    const QList<Case> cases = {
        {0.64, hf, 0, 1080, 1350, {0, 0.36, 0, 1 - hf}},
        {0.64, hf, 90, 1080, 1350, {-0.27324, 0.63324, 0.21859, 0.70660}},
        {0.64, hf, -90, 1080, 1350, {-0.27324, 0.63324, 0.21859, 0.70660}},
        {0.64, 0.16, 90, 1080, 1350, {-0.22, 0.58, 0.176, 0.664}},
        // Larger than the canvas allows: the limits change places.
        {1, 0.5, 45, 1080, 1080, {-0.03033, 0.03033, 0.21967, 0.28033}},
        // A resolution of 0 counts as one pixel.
        {0.5, 1, 0, 0, 0, {0, 0.5, 0, 0}},
        {std::nan(""), 10, 0, 1080, 1350, {0, 1, 0, 1}},
        {0.5, 10, INFINITY, 1080, 1350, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const CanvasFrameOriginBounds b = CanvasFrameOrigin::bounds(
            c.width, c.height, c.rotation, {qint64(c.canvasWidth), qint64(c.canvasHeight)});
        // The tolerance matches the expected values, which are written to five decimals at most.
        EXPECT_NEAR(b.minX, c.expected.minX, 1e-4) << c.rotation;
        EXPECT_NEAR(b.maxX, c.expected.maxX, 1e-4) << c.rotation;
        EXPECT_NEAR(b.minY, c.expected.minY, 1e-4) << c.rotation;
        EXPECT_NEAR(b.maxY, c.expected.maxY, 1e-4) << c.rotation;
    }
}
