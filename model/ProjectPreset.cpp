/*
 * Constant tables describe the canvas formats, image export formats and project presets, and the
 * functions here answer from them. Lookups of a format's or preset's properties go through one of
 * the two entry overloads, which scan a table for the matching row. Conversions to and from raw
 * strings use separate tables, so a new canvas format or preset needs a row in both its property
 * table and its raw table. The search for a preset by format and size runs over the option list
 * instead, whose order decides ties. The JSON codecs at the end build on the same raw strings.
 * Nothing here changes after initialization, so calls may come in any order.
 */
#include "model/ProjectPreset.h"

namespace {

struct CanvasFormatEntry
{
    CanvasFormat format;
    double aspectRatio;
    SafeZonePreset safeZone;
};

// Ratios are width divided by height, so portrait formats lie below 1: 4:5 is 0.8 and 9:16 is
// 0.5625. The first row doubles as the fallback of entry(CanvasFormat).
const CanvasFormatEntry kCanvasFormats[] = {
    {CanvasFormat::square, 1.0, SafeZonePreset::square},
    {CanvasFormat::portraitThreeFour, 0.75, SafeZonePreset::portraitThreeFour},
    {CanvasFormat::portraitFourFive, 0.8, SafeZonePreset::feedPortrait},
    {CanvasFormat::story, 0.5625, SafeZonePreset::story},
    {CanvasFormat::landscapeFourThree, 4.0 / 3.0, SafeZonePreset::landscapeFourThree},
    {CanvasFormat::landscapeThreeTwo, 1.5, SafeZonePreset::landscapeThreeTwo},
    {CanvasFormat::landscapeSixteenNine, 16.0 / 9.0, SafeZonePreset::landscapeSixteenNine},
};

const EnumRawEntry<CanvasFormat> kCanvasFormatRaws[] = {
    {CanvasFormat::square, "1:1"},
    {CanvasFormat::portraitThreeFour, "3:4"},
    {CanvasFormat::portraitFourFive, "4:5"},
    {CanvasFormat::story, "9:16"},
    {CanvasFormat::landscapeFourThree, "4:3"},
    {CanvasFormat::landscapeThreeTwo, "3:2"},
    {CanvasFormat::landscapeSixteenNine, "16:9"},
};

const EnumRawEntry<ImageExportFormat> kImageExportFormats[] = {
    {ImageExportFormat::jpeg, "jpeg"},
    {ImageExportFormat::png, "png"},
};

// The safe zone is held per preset rather than taken from the format, because presets that share a
// format can differ in it: storyReel, youtubeShort and tiktok are all story at 1080 by 1920, each
// with its own zone.
struct ProjectPresetEntry
{
    ProjectPreset preset;
    const char* displayName;
    const char* shortLabel;
    CanvasFormat format;
    ExportResolution resolution;
    SafeZonePreset safeZone;
    MP4ExportPreset mp4Preset;
    bool safeZoneGuides;
};

// Each resolution has its format's aspect ratio, for example 1080 / 1350 = 0.8 for
// portraitFourFive; keep the two in step when editing a row. The first row is also the fallback of
// entry(ProjectPreset), so moving it changes what an unlisted preset gets.
const ProjectPresetEntry kProjectPresets[] = {
    {ProjectPreset::instagramPortrait,
     "Instagram Portrait",
     "4:5",
     CanvasFormat::portraitFourFive,
     {1080, 1350},
     SafeZonePreset::feedPortrait,
     MP4ExportPreset::socialHighQuality,
     false},
    {ProjectPreset::storyReel,
     "Story / Reel",
     "9:16",
     CanvasFormat::story,
     {1080, 1920},
     SafeZonePreset::story,
     MP4ExportPreset::tiktokReelsUploadMaster,
     false},
    {ProjectPreset::youtubeShort,
     "YouTube Short",
     "YouTube Short",
     CanvasFormat::story,
     {1080, 1920},
     SafeZonePreset::youtubeShort,
     MP4ExportPreset::youtubeUploadMaster,
     true},
    {ProjectPreset::tiktok,
     "TikTok",
     "TikTok",
     CanvasFormat::story,
     {1080, 1920},
     SafeZonePreset::tiktok,
     MP4ExportPreset::tiktokReelsUploadMaster,
     true},
    {ProjectPreset::square,
     "Square",
     "1:1",
     CanvasFormat::square,
     {1080, 1080},
     SafeZonePreset::square,
     MP4ExportPreset::socialHighQuality,
     false},
    {ProjectPreset::portraitThreeFour,
     "Portrait",
     "3:4",
     CanvasFormat::portraitThreeFour,
     {1080, 1440},
     SafeZonePreset::portraitThreeFour,
     MP4ExportPreset::socialHighQuality,
     false},
    {ProjectPreset::landscapeFourThree,
     "Landscape",
     "4:3",
     CanvasFormat::landscapeFourThree,
     {1080, 810},
     SafeZonePreset::landscapeFourThree,
     MP4ExportPreset::socialHighQuality,
     false},
    {ProjectPreset::landscapeThreeTwo,
     "Wide Landscape",
     "3:2",
     CanvasFormat::landscapeThreeTwo,
     {1080, 720},
     SafeZonePreset::landscapeThreeTwo,
     MP4ExportPreset::socialHighQuality,
     false},
    {ProjectPreset::youtubeHD,
     "Youtube HD",
     "Youtube HD",
     CanvasFormat::landscapeSixteenNine,
     {1920, 1080},
     SafeZonePreset::landscapeSixteenNine,
     MP4ExportPreset::youtubeUploadMaster,
     false},
    {ProjectPreset::custom,
     "Custom",
     "custom",
     CanvasFormat::portraitFourFive,
     {1080, 1350},
     SafeZonePreset::feedPortrait,
     MP4ExportPreset::socialHighQuality,
     false},
};

// These strings are what the JSON decoder accepts from stored projects. Renaming one makes files
// holding the old string fail to decode, unless the decoder maps it as it does "youtube-demo".
const EnumRawEntry<ProjectPreset> kProjectPresetRaws[] = {
    {ProjectPreset::instagramPortrait, "instagram-portrait"},
    {ProjectPreset::storyReel, "story-reel"},
    {ProjectPreset::youtubeShort, "youtube-short"},
    {ProjectPreset::tiktok, "tiktok"},
    {ProjectPreset::square, "square"},
    {ProjectPreset::portraitThreeFour, "portrait-3-4"},
    {ProjectPreset::landscapeFourThree, "landscape-4-3"},
    {ProjectPreset::landscapeThreeTwo, "landscape-3-2"},
    {ProjectPreset::youtubeHD, "youtube-hd"},
    {ProjectPreset::custom, "custom"},
};

const CanvasFormatEntry& entry(CanvasFormat format)
{
    for (const CanvasFormatEntry& candidate : kCanvasFormats) {
        if (candidate.format == format)
            return candidate;
    }
    // A format without a row gets the square one, so callers always receive a valid reference into
    // the static table.
    return kCanvasFormats[0];
}

const ProjectPresetEntry& entry(ProjectPreset preset)
{
    for (const ProjectPresetEntry& candidate : kProjectPresets) {
        if (candidate.preset == preset)
            return candidate;
    }
    // A preset without a row is answered as instagramPortrait.
    return kProjectPresets[0];
}

} // namespace

QString rawValue(CanvasFormat format)
{
    return enumToRaw(kCanvasFormatRaws, format);
}

std::optional<CanvasFormat> canvasFormatFromRawValue(QStringView raw)
{
    return enumFromRaw(kCanvasFormatRaws, raw);
}

QList<CanvasFormat> allCanvasFormats()
{
    return enumAllCases(kCanvasFormatRaws);
}

double aspectRatio(CanvasFormat format)
{
    return entry(format).aspectRatio;
}

SafeZonePreset defaultSafeZonePreset(CanvasFormat format)
{
    return entry(format).safeZone;
}

QString rawValue(ImageExportFormat format)
{
    return enumToRaw(kImageExportFormats, format);
}

std::optional<ImageExportFormat> imageExportFormatFromRawValue(QStringView raw)
{
    return enumFromRaw(kImageExportFormats, raw);
}

QList<ImageExportFormat> allImageExportFormats()
{
    return enumAllCases(kImageExportFormats);
}

QString rawValue(ProjectPreset preset)
{
    return enumToRaw(kProjectPresetRaws, preset);
}

std::optional<ProjectPreset> projectPresetFromRawValue(QStringView raw)
{
    return enumFromRaw(kProjectPresetRaws, raw);
}

QList<ProjectPreset> allProjectPresets()
{
    return enumAllCases(kProjectPresetRaws);
}

// Leaves out custom, which the raw table does list. The order matters beyond display:
// matchingProjectPreset returns the first fit, so storyReel must stay ahead of youtubeShort and
// tiktok to win for their shared format and size.
QList<ProjectPreset> projectPresetProjectOptions()
{
    return {ProjectPreset::instagramPortrait,
            ProjectPreset::storyReel,
            ProjectPreset::youtubeShort,
            ProjectPreset::tiktok,
            ProjectPreset::square,
            ProjectPreset::portraitThreeFour,
            ProjectPreset::youtubeHD,
            ProjectPreset::landscapeFourThree,
            ProjectPreset::landscapeThreeTwo};
}

QString displayName(ProjectPreset preset)
{
    return QString::fromUtf8(entry(preset).displayName);
}

QString shortLabel(ProjectPreset preset)
{
    return QString::fromUtf8(entry(preset).shortLabel);
}

// Uses the format's raw value rather than shortLabel, which for some presets only repeats the
// name: tiktok gives "TikTok - 9:16".
QString menuTitle(ProjectPreset preset)
{
    return displayName(preset) + QLatin1String(" - ") + rawValue(canvasFormat(preset));
}

QString resolutionText(ProjectPreset preset)
{
    const ExportResolution resolution = exportResolution(preset);
    return QString::number(resolution.width) + QLatin1String(" x ") +
           QString::number(resolution.height);
}

CanvasFormat canvasFormat(ProjectPreset preset)
{
    return entry(preset).format;
}

ExportResolution exportResolution(ProjectPreset preset)
{
    return entry(preset).resolution;
}

SafeZonePreset defaultSafeZonePreset(ProjectPreset preset)
{
    return entry(preset).safeZone;
}

// Only custom follows the format passed in: custom with story gives the story zone, where the
// one-argument overload would give feedPortrait. Any other preset keeps its own zone whatever the
// format, so tiktok with square still gives tiktok.
SafeZonePreset defaultSafeZonePreset(ProjectPreset preset, CanvasFormat format)
{
    if (preset == ProjectPreset::custom)
        return defaultSafeZonePreset(format);
    return defaultSafeZonePreset(preset);
}

MP4ExportPreset defaultMP4ExportPreset(ProjectPreset preset)
{
    return entry(preset).mp4Preset;
}

bool enablesSafeZoneGuidesByDefault(ProjectPreset preset)
{
    return entry(preset).safeZoneGuides;
}

// Both format and exact size must agree; the ratio alone is not enough. Story at 1080 by 1920
// gives storyReel, while story at 720 by 1280 gives no match. Custom is never returned, though its
// row equals instagramPortrait in both values, because it is not among the options searched.
std::optional<ProjectPreset> matchingProjectPreset(CanvasFormat format, ExportResolution resolution)
{
    for (const ProjectPreset preset : projectPresetProjectOptions()) {
        if (canvasFormat(preset) == format && exportResolution(preset) == resolution)
            return preset;
    }
    return std::nullopt;
}

ExportResolution JsonCodec<ExportResolution>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return ExportResolution{reader.required<qint64>("width"), reader.required<qint64>("height")};
}

QJsonValue JsonCodec<ExportResolution>::encode(const ExportResolution& resolution)
{
    JsonObjectWriter writer;
    writer.set("width", resolution.width);
    writer.set("height", resolution.height);
    return writer.object();
}

ProjectPreset JsonCodec<ProjectPreset>::decode(const JsonNode& node)
{
    const QString raw = node.string();
    // Checked before the table, which has no such string. The alias works for reading only:
    // rawValue gives "youtube-hd" for the resulting preset.
    if (raw == QLatin1String("youtube-demo")) // an identifier stored files may still hold
        return ProjectPreset::youtubeHD;
    if (const std::optional<ProjectPreset> preset = projectPresetFromRawValue(raw))
        return *preset;
    // No return follows, so this call must not come back to the function.
    node.failDataCorrupted(QStringLiteral("Unknown project preset '%1'").arg(raw));
}
