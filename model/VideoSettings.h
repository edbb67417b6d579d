#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"
#include "model/SlideTransition.h"

enum class VideoPanDirection { leftToRight, rightToLeft };
QString rawValue(VideoPanDirection direction);
std::optional<VideoPanDirection> videoPanDirectionFromRawValue(QStringView raw);
QList<VideoPanDirection> allVideoPanDirections();

// `auto_` is stored as "auto"; the other identifiers are the case names.
enum class KenBurnsMotion {
    auto_,
    pushIn,
    pullOut,
    leftToRight,
    rightToLeft,
    topToBottom,
    bottomToTop
};
QString rawValue(KenBurnsMotion motion);
std::optional<KenBurnsMotion> kenBurnsMotionFromRawValue(QStringView raw);
QList<KenBurnsMotion> allKenBurnsMotions();

// Names the encoder presets; their encoder parameters belong to the MP4 writer.
enum class MP4ExportPreset {
    socialHighQuality,
    youtubeUploadMaster,
    tiktokReelsUploadMaster,
    custom
};
QString rawValue(MP4ExportPreset preset);
std::optional<MP4ExportPreset> mp4ExportPresetFromRawValue(QStringView raw);
QString displayName(MP4ExportPreset preset);
QString userSummary(MP4ExportPreset preset);
std::optional<qint64> recommendedFrameRate(MP4ExportPreset preset); // none for custom
QList<MP4ExportPreset> allMP4ExportPresets();
QList<MP4ExportPreset> mp4ExportPresetExportOptions();

struct KenBurnsSettings
{
    bool isEnabled = false;
    KenBurnsMotion motion = KenBurnsMotion::auto_;
    double scale = 1.08;

    bool operator==(const KenBurnsSettings&) const = default;
};

struct VideoAudioSettings
{
    std::optional<QString> filePath; // the soundtrack, an MP3
    double fadeInDuration = 0;
    double fadeOutDuration = 0;
    bool isEnabled = false;

    // Enabled with a path that is not blank; the file itself is not looked at.
    bool hasPlayableFile() const;

    bool operator==(const VideoAudioSettings&) const = default;
};

// The project's MP4 slideshow settings. Values are stored as given; ranges are the validator's.
// The member defaults are those of a new project.
struct VideoSettings
{
    MP4ExportPreset exportPreset = MP4ExportPreset::socialHighQuality;
    qint64 frameRate = 30;
    double slideDuration = 4.0;
    SlideTransition transition = SlideTransition::none;
    double transitionDuration = 0.8;
    SlideTransition entryTransition = SlideTransition::none;
    double entryTransitionDuration = 0.8;
    SlideTransition exitTransition = SlideTransition::none;
    double exitTransitionDuration = 0.8;
    bool usesSlideTransitions = false;
    VideoPanDirection panDirection = VideoPanDirection::leftToRight;
    double panDuration = 6.0;
    KenBurnsSettings kenBurns;
    VideoAudioSettings audio;

    static VideoSettings defaults() { return {}; }

    // Absent entry and exit transitions take `transition`, absent durations `transitionDuration`.
    static VideoSettings make(MP4ExportPreset exportPreset, qint64 frameRate, double slideDuration,
                              SlideTransition transition, double transitionDuration,
                              std::optional<SlideTransition> entryTransition,
                              std::optional<double> entryTransitionDuration,
                              std::optional<SlideTransition> exitTransition,
                              std::optional<double> exitTransitionDuration,
                              bool usesSlideTransitions, VideoPanDirection panDirection,
                              double panDuration, KenBurnsSettings kenBurns,
                              VideoAudioSettings audio);

    bool operator==(const VideoSettings&) const = default;
};

template <>
struct JsonCodec<VideoPanDirection>
    : EnumJsonCodec<VideoPanDirection, videoPanDirectionFromRawValue>
{
};

template <>
struct JsonCodec<KenBurnsMotion> : EnumJsonCodec<KenBurnsMotion, kenBurnsMotionFromRawValue>
{
};

template <>
struct JsonCodec<MP4ExportPreset> : EnumJsonCodec<MP4ExportPreset, mp4ExportPresetFromRawValue>
{
};

template <> struct JsonCodec<KenBurnsSettings>
{
    static KenBurnsSettings decode(const JsonNode& node);
    static QJsonValue encode(const KenBurnsSettings& kenBurns);
};

template <> struct JsonCodec<VideoAudioSettings>
{
    static VideoAudioSettings decode(const JsonNode& node);
    static QJsonValue encode(const VideoAudioSettings& audio);
};

// Reading is tolerant: every key may be missing, and the durations then follow the transition
// read (its default duration), not the 0.8 of a new project.
template <> struct JsonCodec<VideoSettings>
{
    static VideoSettings decode(const JsonNode& node);
    static QJsonValue encode(const VideoSettings& video);
};
