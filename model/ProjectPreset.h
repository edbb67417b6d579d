#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"
#include "model/ProjectGuides.h"
#include "model/VideoSettings.h"

// The aspect ratio every slide of a project has.
enum class CanvasFormat {
    square,
    portraitThreeFour,
    portraitFourFive,
    story,
    landscapeFourThree,
    landscapeThreeTwo,
    landscapeSixteenNine,
};
QString rawValue(CanvasFormat format);
std::optional<CanvasFormat> canvasFormatFromRawValue(QStringView raw);
QList<CanvasFormat> allCanvasFormats();
double aspectRatio(CanvasFormat format); // width divided by height
SafeZonePreset defaultSafeZonePreset(CanvasFormat format);

// Pixel size of exported slide images; stored as given, ranges are the validator's.
struct ExportResolution
{
    qint64 width = 1080;
    qint64 height = 1350;

    static constexpr ExportResolution standard() { return {1080, 1350}; }
    static constexpr ExportResolution story() { return {1080, 1920}; }
    static constexpr ExportResolution youtube1080p() { return {1920, 1080}; }

    bool operator==(const ExportResolution&) const = default;
};

enum class ImageExportFormat { jpeg, png };
QString rawValue(ImageExportFormat format);
std::optional<ImageExportFormat> imageExportFormatFromRawValue(QStringView raw);
QList<ImageExportFormat> allImageExportFormats();

// A size preset: format and resolution for a target platform, with the safe zone, guides and
// MP4 preset that suit it.
enum class ProjectPreset {
    instagramPortrait,
    storyReel,
    youtubeShort,
    tiktok,
    square,
    portraitThreeFour,
    landscapeFourThree,
    landscapeThreeTwo,
    youtubeHD,
    custom,
};
QString rawValue(ProjectPreset preset);
// Exact identifiers only; the stored alias "youtube-demo" is the codec's.
std::optional<ProjectPreset> projectPresetFromRawValue(QStringView raw);
QList<ProjectPreset> allProjectPresets();
// The presets offered for new projects and in the project settings (never custom).
QList<ProjectPreset> projectPresetProjectOptions();

QString displayName(ProjectPreset preset);
QString shortLabel(ProjectPreset preset);
QString menuTitle(ProjectPreset preset);      // "Instagram Portrait - 4:5"
QString resolutionText(ProjectPreset preset); // "1080 x 1350"
// Named so that they stay callable inside records with `format` and `resolution` fields.
CanvasFormat canvasFormat(ProjectPreset preset);
ExportResolution exportResolution(ProjectPreset preset);
SafeZonePreset defaultSafeZonePreset(ProjectPreset preset);
// Custom follows the format; every other preset keeps its own safe zone.
SafeZonePreset defaultSafeZonePreset(ProjectPreset preset, CanvasFormat format);
MP4ExportPreset defaultMP4ExportPreset(ProjectPreset preset);
bool enablesSafeZoneGuidesByDefault(ProjectPreset preset);

// The first offered preset of this format and size; never custom.
std::optional<ProjectPreset> matchingProjectPreset(CanvasFormat format,
                                                   ExportResolution resolution);

template <> struct JsonCodec<CanvasFormat> : EnumJsonCodec<CanvasFormat, canvasFormatFromRawValue>
{
};

template <>
struct JsonCodec<ImageExportFormat>
    : EnumJsonCodec<ImageExportFormat, imageExportFormatFromRawValue>
{
};

template <> struct JsonCodec<ExportResolution>
{
    static ExportResolution decode(const JsonNode& node);
    static QJsonValue encode(const ExportResolution& resolution);
};

template <> struct JsonCodec<ProjectPreset>
{
    static ProjectPreset decode(const JsonNode& node);
    static QJsonValue encode(ProjectPreset preset) { return rawValue(preset); }
};
