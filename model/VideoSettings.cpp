/*
 * Maps the video enums to raw strings and labels, and builds, reads and writes the video settings.
 * Each enum has one table behind its raw-string functions, so both directions and the list of
 * cases stay in step. VideoSettings::make and the decoder both fill missing entry and exit
 * transitions from the common one, so the finished settings hold a definite value for each. The
 * encoder writes those resolved values out in full.
 */
#include "model/VideoSettings.h"

#include "model/TextUtilities.h"

namespace {

// The raw strings differ from the enumerator names here, so renaming an enumerator leaves them as
// they are, while editing a string changes what is written and what is recognised.
const EnumRawEntry<VideoPanDirection> kPanDirections[] = {
    {VideoPanDirection::leftToRight, "ltr"},
    {VideoPanDirection::rightToLeft, "rtl"},
};

// A new motion needs an entry here as well as in the enum, since all three functions for this enum
// work from this table.
const EnumRawEntry<KenBurnsMotion> kKenBurnsMotions[] = {
    {KenBurnsMotion::auto_, "auto"},
    {KenBurnsMotion::pushIn, "pushIn"},
    {KenBurnsMotion::pullOut, "pullOut"},
    {KenBurnsMotion::leftToRight, "leftToRight"},
    {KenBurnsMotion::rightToLeft, "rightToLeft"},
    {KenBurnsMotion::topToBottom, "topToBottom"},
    {KenBurnsMotion::bottomToTop, "bottomToTop"},
};

const EnumRawEntry<MP4ExportPreset> kMP4ExportPresets[] = {
    {MP4ExportPreset::socialHighQuality, "social-high-quality"},
    {MP4ExportPreset::youtubeUploadMaster, "youtube-upload-master"},
    {MP4ExportPreset::tiktokReelsUploadMaster, "tiktok-reels-upload-master"},
    {MP4ExportPreset::custom, "custom"},
};

} // namespace

QString rawValue(VideoPanDirection direction)
{
    return enumToRaw(kPanDirections, direction);
}

std::optional<VideoPanDirection> videoPanDirectionFromRawValue(QStringView raw)
{
    return enumFromRaw(kPanDirections, raw);
}

QList<VideoPanDirection> allVideoPanDirections()
{
    return enumAllCases(kPanDirections);
}

QString rawValue(KenBurnsMotion motion)
{
    return enumToRaw(kKenBurnsMotions, motion);
}

std::optional<KenBurnsMotion> kenBurnsMotionFromRawValue(QStringView raw)
{
    return enumFromRaw(kKenBurnsMotions, raw);
}

QList<KenBurnsMotion> allKenBurnsMotions()
{
    return enumAllCases(kKenBurnsMotions);
}

QString rawValue(MP4ExportPreset preset)
{
    return enumToRaw(kMP4ExportPresets, preset);
}

std::optional<MP4ExportPreset> mp4ExportPresetFromRawValue(QStringView raw)
{
    return enumFromRaw(kMP4ExportPresets, raw);
}

QString displayName(MP4ExportPreset preset)
{
    // With no default label, a compiler that checks enum switches can point out a preset without a
    // case. Until it gets one, such a preset falls through to "Custom", as custom itself does by
    // its break.
    switch (preset) {
    case MP4ExportPreset::socialHighQuality:
        return QStringLiteral("Social High Quality");
    case MP4ExportPreset::youtubeUploadMaster:
        return QStringLiteral("YouTube Upload Master");
    case MP4ExportPreset::tiktokReelsUploadMaster:
        return QStringLiteral("TikTok / Reels Upload Master");
    case MP4ExportPreset::custom:
        break;
    }
    return QStringLiteral("Custom");
}

QString userSummary(MP4ExportPreset preset)
{
    // Built like displayName: custom and a preset without a case share the text after the switch.
    switch (preset) {
    case MP4ExportPreset::socialHighQuality:
        return QStringLiteral("General upload master with Brelvo's high-quality bitrate curve.");
    case MP4ExportPreset::youtubeUploadMaster:
        return QStringLiteral("YouTube-oriented MP4 master with extra bitrate headroom.");
    case MP4ExportPreset::tiktokReelsUploadMaster:
        return QStringLiteral(
            "Vertical short-form master for TikTok, Instagram Reels, and similar feeds.");
    case MP4ExportPreset::custom:
        break;
    }
    return QStringLiteral("Manual timing/FPS with Brelvo's high-quality bitrate curve.");
}

std::optional<qint64> recommendedFrameRate(MP4ExportPreset preset)
{
    // An empty result means that the preset has no rate to recommend. A preset added to the enum
    // gets 30 unless it is excluded here.
    if (preset == MP4ExportPreset::custom)
        return std::nullopt;
    return 30;
}

QList<MP4ExportPreset> allMP4ExportPresets()
{
    return enumAllCases(kMP4ExportPresets);
}

QList<MP4ExportPreset> mp4ExportPresetExportOptions()
{
    // The choice offered for export is currently the whole table, custom included.
    return allMP4ExportPresets();
}

bool VideoAudioSettings::hasPlayableFile() const
{
    // Judged from the settings alone, without looking at the disk. The path is tested for presence
    // before it is dereferenced, and one made of white space counts as no file.
    return isEnabled && filePath && !isBlank(*filePath);
}

// Entry and exit values may be left out, each on its own. With a transitionDuration of 0.5, no
// entry duration and an exit duration of 0.8, the result has 0.5 for entry and 0.8 for exit.
VideoSettings VideoSettings::make(
    MP4ExportPreset exportPreset, qint64 frameRate, double slideDuration,
    SlideTransition transition, double transitionDuration,
    std::optional<SlideTransition> entryTransition, std::optional<double> entryTransitionDuration,
    std::optional<SlideTransition> exitTransition, std::optional<double> exitTransitionDuration,
    bool usesSlideTransitions, VideoPanDirection panDirection, double panDuration,
    KenBurnsSettings kenBurns, VideoAudioSettings audio)
{
    // The values are positional and must follow the order VideoSettings expects. Swapping the
    // entry pair with the exit pair would still compile, as their types are the same.
    return VideoSettings{exportPreset,
                         frameRate,
                         slideDuration,
                         transition,
                         transitionDuration,
                         entryTransition.value_or(transition),
                         entryTransitionDuration.value_or(transitionDuration),
                         exitTransition.value_or(transition),
                         exitTransitionDuration.value_or(transitionDuration),
                         usesSlideTransitions,
                         panDirection,
                         panDuration,
                         kenBurns,
                         std::move(audio)};
}

// All three members are required, so a partial object is not completed from defaults. The fallback
// for Ken Burns settings as a whole sits in the VideoSettings decoder.
KenBurnsSettings JsonCodec<KenBurnsSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    KenBurnsSettings kenBurns;
    kenBurns.isEnabled = reader.required<bool>("isEnabled");
    kenBurns.motion = reader.required<KenBurnsMotion>("motion");
    kenBurns.scale = reader.required<double>("scale");
    return kenBurns;
}

QJsonValue JsonCodec<KenBurnsSettings>::encode(const KenBurnsSettings& kenBurns)
{
    JsonObjectWriter writer;
    writer.set("isEnabled", kenBurns.isEnabled);
    writer.set("motion", kenBurns.motion);
    writer.set("scale", kenBurns.scale);
    return writer.object();
}

VideoAudioSettings JsonCodec<VideoAudioSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    VideoAudioSettings audio;
    // The path is the one member that may be absent; the encoder mirrors this with setOptional.
    audio.filePath = reader.optional<QString>("filePath");
    audio.fadeInDuration = reader.required<double>("fadeInDuration");
    audio.fadeOutDuration = reader.required<double>("fadeOutDuration");
    audio.isEnabled = reader.required<bool>("isEnabled");
    return audio;
}

QJsonValue JsonCodec<VideoAudioSettings>::encode(const VideoAudioSettings& audio)
{
    JsonObjectWriter writer;
    writer.setOptional("filePath", audio.filePath);
    writer.set("fadeInDuration", audio.fadeInDuration);
    writer.set("fadeOutDuration", audio.fadeOutDuration);
    writer.set("isEnabled", audio.isEnabled);
    return writer.object();
}

VideoSettings JsonCodec<VideoSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // A default-constructed instance supplies the fallbacks, so the default values are not
    // repeated here.
    const VideoSettings defaults;
    VideoSettings video;
    video.exportPreset = reader.valueOr("exportPreset", defaults.exportPreset);
    video.frameRate = reader.valueOr("frameRate", defaults.frameRate);
    video.slideDuration = reader.valueOr("slideDuration", defaults.slideDuration);
    video.transition = reader.valueOr("transition", defaults.transition);
    // The fallback depends on the transition just read, not on the default transition, so
    // `transition` has to be decoded first.
    video.transitionDuration =
        reader.valueOr("transitionDuration", defaultDuration(video.transition));
    // Entry and exit fall back to the common values decoded above, so they must come after them.
    // An object with transitionDuration 0.4 and exitTransitionDuration 0.9 yields 0.4 for entry
    // and 0.9 for exit; one that names only a transition uses it, with its default duration, in
    // all three places.
    video.entryTransition = reader.valueOr("entryTransition", video.transition);
    video.entryTransitionDuration =
        reader.valueOr("entryTransitionDuration", video.transitionDuration);
    video.exitTransition = reader.valueOr("exitTransition", video.transition);
    video.exitTransitionDuration =
        reader.valueOr("exitTransitionDuration", video.transitionDuration);
    video.usesSlideTransitions =
        reader.valueOr("usesSlideTransitions", defaults.usesSlideTransitions);
    video.panDirection = reader.valueOr("panDirection", defaults.panDirection);
    video.panDuration = reader.valueOr("panDuration", defaults.panDuration);
    // The default applies to the nested object as a whole; once it is present, its own decoder
    // decides which members it needs.
    video.kenBurns = reader.valueOr("kenBurns", defaults.kenBurns);
    video.audio = reader.valueOr("audio", defaults.audio);
    return video;
}

// Each key here has its counterpart in decode. A member added to only one of the two would fall
// back to its default after a round trip.
QJsonValue JsonCodec<VideoSettings>::encode(const VideoSettings& video)
{
    JsonObjectWriter writer;
    writer.set("exportPreset", video.exportPreset);
    writer.set("frameRate", video.frameRate);
    writer.set("slideDuration", video.slideDuration);
    writer.set("transition", video.transition);
    writer.set("transitionDuration", video.transitionDuration);
    // Entry and exit are written even when they equal the common transition. Once stored they are
    // independent: changing only `transition` in the stored object leaves them as they were.
    writer.set("entryTransition", video.entryTransition);
    writer.set("entryTransitionDuration", video.entryTransitionDuration);
    writer.set("exitTransition", video.exitTransition);
    writer.set("exitTransitionDuration", video.exitTransitionDuration);
    writer.set("usesSlideTransitions", video.usesSlideTransitions);
    writer.set("panDirection", video.panDirection);
    writer.set("panDuration", video.panDuration);
    writer.set("kenBurns", video.kenBurns);
    writer.set("audio", video.audio);
    return writer.object();
}
