/*
 * Pins how video settings are decoded, built, encoded and listed. Decoding fills absent keys by a
 * chain: the transition gives its default duration, and both then serve as fallback for the entry
 * and exit values, as they do in VideoSettings::make. Present but invalid values fail the decode
 * instead of falling back. The remaining tests fix the stored identifiers, labels and list orders
 * that saved projects and menus rely on.
 */
#include "model/VideoSettings.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Takes the parse result with value() and no check, so the text passed in must be well-formed
// JSON. Only the decoding that follows may fail in these tests.
QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(VideoSettings, TolerantDecodeDerivesDurationsFromTheTransition)
{
    struct Case
    {
        const char* json;
        SlideTransition transition, entry, exit;
        double duration, entryDuration, exitDuration;
    };
    using enum SlideTransition;
    // An absent transitionDuration comes from the transition, for example 0.8 for fade and 0.75
    // for circleopen. Entry and exit durations then copy that resolved value and not the default
    // of their own transition: in the fourth row the wipetl exit gets 1.5 from transitionDuration.
    // A null entryTransition counts as absent.
    const Case cases[] = {
        {"{}", none, none, none, 0.0, 0.0, 0.0},
        {R"({"transition": "circleopen"})", circleOpen, circleOpen, circleOpen, 0.75, 0.75, 0.75},
        {R"({"transition": "fade", "exitTransitionDuration": 2.0})", fade, fade, fade, 0.8, 0.8,
         2.0},
        {R"({"transition": "fade", "transitionDuration": 1.5, "exitTransition": "wipetl"})", fade,
         fade, wipeTopLeft, 1.5, 1.5, 1.5},
        {R"({"transition": "smoothup", "entryTransition": null})", smoothUp, smoothUp, smoothUp,
         0.55, 0.55, 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const VideoSettings video = decodeJson<VideoSettings>(parsed(c.json)).value();
        EXPECT_EQ(video.transition, c.transition);
        EXPECT_EQ(video.entryTransition, c.entry);
        EXPECT_EQ(video.exitTransition, c.exit);
        EXPECT_EQ(video.transitionDuration, c.duration);
        EXPECT_EQ(video.entryTransitionDuration, c.entryDuration);
        EXPECT_EQ(video.exitTransitionDuration, c.exitDuration);
    }

    // Apart from the durations, an empty object reads as the settings of a new project.
    VideoSettings expected = VideoSettings::defaults();
    // The empty object has no transition, which reads as none with a duration of 0, while
    // defaults() carries 0.8. All three durations must be zeroed before the two can compare equal.
    expected.transitionDuration = expected.entryTransitionDuration =
        expected.exitTransitionDuration = 0;
    EXPECT_EQ(decodeJson<VideoSettings>(parsed("{}")).value(), expected);
    EXPECT_EQ(VideoSettings::defaults().transitionDuration, 0.8);
}

TEST(VideoSettings, PresentValuesMustBeValid)
{
    // Tolerance ends at the top level: a kenBurns or audio object that is present must be
    // complete, so the first row fails for want of a scale. Identifiers are matched by exact case,
    // and numbers and booleans do not stand in for each other. A frame rate of 29.97 fails here,
    // whereas the web import cuts it to 29.
    const char* failing[] = {
        R"({"kenBurns": {"isEnabled": true, "motion": "pushIn"}})",
        R"({"kenBurns": {"isEnabled": true, "motion": "PushIn", "scale": 1.1}})",
        R"({"audio": {"filePath": "/music/track.mp3"}})",
        R"({"audio": {"fadeInDuration": 1, "fadeOutDuration": 1}})",
        R"({"transition": "Fade"})",
        R"({"exitTransition": "circle-open"})",
        R"({"frameRate": 29.97})",
        R"({"frameRate": "30"})",
        R"({"exportPreset": "Custom"})",
        R"({"panDirection": "leftToRight"})",
        R"({"usesSlideTransitions": 1})",
        R"([])",
    };
    for (const char* json : failing) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<VideoSettings>(parsed(json)).hasValue());
    }
}

TEST(VideoSettings, RoundTripsEveryField)
{
    // The three durations are 0.3, 1.25 and 0, and the three transitions differ as well. A decoder
    // that refilled entry or exit from the shared transition would therefore be caught, as would
    // one that took the exit duration of 0 for an absent value.
    const VideoSettings video{MP4ExportPreset::custom,
                              24,
                              2.5,
                              SlideTransition::push,
                              0.3,
                              SlideTransition::diagonalBottomRight,
                              1.25,
                              SlideTransition::verticalClose,
                              0,
                              true,
                              VideoPanDirection::rightToLeft,
                              9,
                              {true, KenBurnsMotion::auto_, 1.2},
                              {QStringLiteral("/music/a b.mp3"), 1.5, 2, true}};
    const QJsonValue encoded = encodeJson(video);
    // One key per initializer above. When a field is added to VideoSettings, this count and the
    // initializer list have to change together.
    EXPECT_EQ(encoded.toObject().size(), 14);
    EXPECT_EQ(encoded["kenBurns"]["motion"], QJsonValue(QStringLiteral("auto")));
    EXPECT_EQ(encoded["panDirection"], QJsonValue(QStringLiteral("rtl")));
    EXPECT_EQ(decodeJson<VideoSettings>(encoded).value(), video);

    EXPECT_EQ(decodeJson<VideoSettings>(encodeJson(VideoSettings::defaults())).value(),
              VideoSettings::defaults());
    // A path that is not set leaves its key out of the object; it is not written as null.
    EXPECT_FALSE(encodeJson(VideoAudioSettings{}).toObject().contains("filePath"));
}

TEST(VideoSettings, MakeFillsEntryAndExitFromTheTransition)
{
    // With all four entry and exit arguments left as nullopt, each takes its value from the shared
    // dissolve and 1.2.
    const VideoSettings derived = VideoSettings::make(
        MP4ExportPreset::socialHighQuality, 30, 4, SlideTransition::dissolve, 1.2, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, false, VideoPanDirection::leftToRight, 6, {}, {});
    EXPECT_EQ(derived.entryTransition, SlideTransition::dissolve);
    EXPECT_EQ(derived.exitTransition, SlideTransition::dissolve);
    EXPECT_EQ(derived.entryTransitionDuration, 1.2);
    EXPECT_EQ(derived.exitTransitionDuration, 1.2);

    // Here none and 0.0 are given values and must survive, since only nullopt asks for the
    // fallback. The exit has a transition but no duration, so it takes the shared 1.2 and not the
    // 0.8 that belongs to fade.
    const VideoSettings given =
        VideoSettings::make(MP4ExportPreset::socialHighQuality, 30, 4, SlideTransition::dissolve,
                            1.2, SlideTransition::none, 0.0, SlideTransition::fade, std::nullopt,
                            false, VideoPanDirection::leftToRight, 6, {}, {});
    EXPECT_EQ(given.entryTransition, SlideTransition::none);
    EXPECT_EQ(given.entryTransitionDuration, 0.0);
    EXPECT_EQ(given.exitTransition, SlideTransition::fade);
    EXPECT_EQ(given.exitTransitionDuration, 1.2);
}

TEST(VideoAudioSettings, PlayableFileNeedsEnabledAndANonBlankPath)
{
    struct Case
    {
        std::optional<QString> path;
        bool enabled;
        bool playable;
    };
    // The path is judged by its text alone: whitespace of any kind shown here counts as blank,
    // while blanks around a name do no harm. The test creates none of these files, so a playable
    // result does not promise that the file exists.
    const Case cases[] = {
        {QStringLiteral("\n  \t"), true, false},
        {QStringLiteral("/music/track.mp3"), false, false},
        {QStringLiteral("/music/track.mp3"), true, true},
        {QStringLiteral(" missing.mp3 "), true, true},
        {std::nullopt, true, false},
        {QString(), true, false},
    };
    for (const Case& c : cases) {
        VideoAudioSettings audio;
        audio.filePath = c.path;
        audio.isEnabled = c.enabled;
        EXPECT_EQ(audio.hasPlayableFile(), c.playable) << c.path.value_or("(none)").toStdString();
    }
}

TEST(SlideTransition, IdentifiersLabelsAndOptions)
{
    const QList<SlideTransition> all = allSlideTransitions();
    ASSERT_EQ(all.size(), 53);
    QSet<QString> raws;
    // Every identifier must lead back to its own transition. Together with the set size of 53
    // checked below, this shows that no two transitions share an identifier.
    for (const SlideTransition transition : all) {
        raws.insert(rawValue(transition));
        EXPECT_EQ(slideTransitionFromRawValue(rawValue(transition)), transition);
        EXPECT_FALSE(displayName(transition).isEmpty());
    }
    EXPECT_EQ(raws.size(), 53);

    const QList<SlideTransition> options = slideTransitionVideoOptions();
    // The menu holds all transitions but push, 53 - 1 = 52. Counting them again as a set rules out
    // a transition listed twice.
    EXPECT_EQ(options.size(), 52);
    EXPECT_FALSE(options.contains(SlideTransition::push));
    EXPECT_EQ(QSet<SlideTransition>(options.begin(), options.end()).size(), 52);

    // Although push is not offered in the menu, its identifier still has to resolve, so that
    // settings stored with it can be read.
    EXPECT_EQ(slideTransitionFromRawValue(u"push"), SlideTransition::push);
    EXPECT_EQ(displayName(SlideTransition::push), "Push Left");
    EXPECT_FALSE(slideTransitionFromRawValue(u"Fade"));
    EXPECT_EQ(displayName(SlideTransition::none), "Cut");
    EXPECT_EQ(defaultDuration(SlideTransition::none), 0.0);
    EXPECT_EQ(defaultDuration(SlideTransition::smoothUp), 0.55);
    EXPECT_EQ(defaultDuration(SlideTransition::smoothLeft), 0.9);
    EXPECT_EQ(rawValue(SlideTransition::horizontalClose), "horzclose");
    EXPECT_EQ(rawValue(SlideTransition::diagonalBottomRight), "diagbr");
}

// Menus list the transitions by family; stored order and identifiers follow the declaration.
TEST(SlideTransition, MenuAndDeclarationOrdersStayPut)
{
    // Joins the identifiers into one string, so a single comparison covers content, count and
    // order.
    const auto rawValues = [](const QList<SlideTransition>& transitions) {
        QStringList raws;
        for (const SlideTransition transition : transitions)
            raws << rawValue(transition);
        return raws.join(u' ');
    };
    EXPECT_EQ(rawValues(slideTransitionVideoOptions()),
              "none fade fadewhite fadefast fadeslow fadeblack blurfadestandard blurfade dissolve "
              "pixelize fadegrays zoomin squeezeh squeezev wipeleft wiperight wipeup wipedown "
              "slideleft slideright slideup slidedown pushleft pushright smoothleft smoothright "
              "smoothup smoothdown coverleft coverright coverup coverdown revealleft revealright "
              "revealup revealdown circleopen circleclose circlecrop rectcrop vertopen vertclose "
              "horzopen horzclose wipetl wipetr wipebl wipebr diagtl diagtr diagbl diagbr");
    // This order differs from the menu in more than push: fadeblack follows blurfade here but
    // comes before blurfadestandard there. Neither list can be derived by filtering the other.
    EXPECT_EQ(
        rawValues(allSlideTransitions()),
        "none fade fadewhite fadefast fadeslow blurfadestandard blurfade fadeblack wipeleft "
        "wiperight wipeup wipedown dissolve push pushleft pushright slideleft slideright slideup "
        "slidedown coverleft coverright coverup coverdown revealleft revealright revealup "
        "revealdown circleopen circleclose circlecrop rectcrop vertopen vertclose horzopen "
        "horzclose pixelize fadegrays zoomin squeezeh squeezev smoothleft smoothright smoothup "
        "smoothdown wipetl wipetr wipebl wipebr diagtl diagtr diagbl diagbr");
}

TEST(MP4ExportPreset, FrameRateAndLabels)
{
    // The custom preset gives nullopt, not 0, because it leaves the frame rate to the user.
    // Callers must handle the case without a recommendation.
    EXPECT_EQ(recommendedFrameRate(MP4ExportPreset::custom), std::nullopt);
    EXPECT_EQ(recommendedFrameRate(MP4ExportPreset::youtubeUploadMaster), 30);
    EXPECT_EQ(displayName(MP4ExportPreset::tiktokReelsUploadMaster),
              "TikTok / Reels Upload Master");
    EXPECT_EQ(userSummary(MP4ExportPreset::custom),
              "Manual timing/FPS with Brelvo's high-quality bitrate curve.");
    EXPECT_EQ(mp4ExportPresetExportOptions(),
              (QList<MP4ExportPreset>{
                  MP4ExportPreset::socialHighQuality, MP4ExportPreset::youtubeUploadMaster,
                  MP4ExportPreset::tiktokReelsUploadMaster, MP4ExportPreset::custom}));
    EXPECT_EQ(allKenBurnsMotions().size(), 7);
    // The enumerator ends in an underscore because auto is a C++ keyword. The stored identifier
    // has none.
    EXPECT_EQ(kenBurnsMotionFromRawValue(u"auto"), KenBurnsMotion::auto_);
}
