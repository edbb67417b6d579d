#include "model/Project.h"

#include <algorithm>

#include "model/ProjectMutationsSlides.h"
#include "model/TextUtilities.h"

QString newProjectId()
{
    return QStringLiteral("project-") + newLowercaseUuid();
}

Project Project::make(QString id, QString title, std::optional<QString> subtitle,
                      std::optional<ProjectPreset> preset, CanvasFormat format,
                      ExportResolution resolution, ImageExportFormat exportFormat,
                      double jpegQuality, double sharpening, BorderSettings border,
                      GuideMode guideMode, SafeZonePreset safeZonePreset, VideoSettings video,
                      QList<Asset> assets, CanvasComponentLibrary componentLibrary,
                      QList<Slide> slides, WatermarkSettings watermark,
                      QList<PublicationCredit> publicationCredits)
{
    Project project;
    project.id = std::move(id);
    project.title = std::move(title);
    project.subtitle = std::move(subtitle);
    project.preset =
        preset.value_or(matchingProjectPreset(format, resolution).value_or(ProjectPreset::custom));
    project.format = format;
    project.resolution = resolution;
    project.exportFormat = exportFormat;
    project.jpegQuality = jpegQuality;
    project.sharpening = sharpening;
    project.border = std::move(border);
    project.guideMode = guideMode;
    project.safeZonePreset = safeZonePreset;
    project.video = std::move(video);
    project.assets = std::move(assets);
    project.componentLibrary = std::move(componentLibrary);
    project.slides = std::move(slides);
    project.watermark = std::move(watermark);
    project.publicationCredits = std::move(publicationCredits);
    return project;
}

Project Project::empty(const QString& title, ProjectPreset preset)
{
    Project project;
    project.id = newProjectId();
    project.title = title;
    project.preset = preset;
    project.format = canvasFormat(preset);
    project.resolution = exportResolution(preset);
    project.guideMode = enablesSafeZoneGuidesByDefault(preset) ? GuideMode::safe : GuideMode::off;
    project.safeZonePreset = defaultSafeZonePreset(preset);
    project.video = VideoSettings::defaults();
    project.video.exportPreset = defaultMP4ExportPreset(preset);
    // The same slide the editor adds, so that an untouched first slide can be told apart.
    project.slides = {
        ProjectMutations::newSlide(QStringLiteral("slide-1"), QStringLiteral("First slide"))};
    return project;
}

bool Project::operator==(const Project& other) const
{
    // Scalars and settings first: an edit usually changes one of them, and the lists are long.
    return id == other.id && title == other.title && subtitle == other.subtitle &&
           preset == other.preset && format == other.format && resolution == other.resolution &&
           exportFormat == other.exportFormat && jpegQuality == other.jpegQuality &&
           sharpening == other.sharpening && border == other.border &&
           guideMode == other.guideMode && safeZonePreset == other.safeZonePreset &&
           video == other.video && watermark == other.watermark && assets == other.assets &&
           componentLibrary == other.componentLibrary && slides == other.slides &&
           publicationCredits == other.publicationCredits;
}

Project JsonCodec<Project>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    Project project;
    project.id = reader.contains("id") ? reader.required<QString>("id") : newProjectId();
    project.title = reader.valueOr<QString>("title", QString());
    project.subtitle = reader.optional<QString>("subtitle");
    project.format = reader.valueOr("format", CanvasFormat::portraitFourFive);
    project.resolution = reader.valueOr("resolution", ExportResolution::standard());
    if (reader.contains("preset"))
        project.preset = reader.required<ProjectPreset>("preset");
    else
        project.preset = matchingProjectPreset(project.format, project.resolution)
                             .value_or(ProjectPreset::custom);
    project.exportFormat = reader.valueOr("exportFormat", ImageExportFormat::jpeg);
    project.jpegQuality = reader.valueOr("jpegQuality", 0.95);
    project.sharpening = reader.valueOr("sharpening", 0.28);
    project.border = reader.valueOr("border", BorderSettings{});
    project.guideMode = reader.valueOr("guideMode", GuideMode::off);
    if (reader.contains("safeZonePreset"))
        project.safeZonePreset = reader.required<SafeZonePreset>("safeZonePreset");
    else
        project.safeZonePreset = defaultSafeZonePreset(project.preset, project.format);
    project.video = reader.valueOr("video", VideoSettings::defaults());
    // A stored video object that names no export preset takes the size preset's recommendation.
    const QJsonValue storedVideo = reader.object().value(QLatin1String("video"));
    const QJsonValue storedExportPreset =
        storedVideo.isObject() ? storedVideo.toObject().value(QLatin1String("exportPreset"))
                               : QJsonValue(QJsonValue::Undefined);
    if (storedExportPreset.isUndefined() || storedExportPreset.isNull())
        project.video.exportPreset = defaultMP4ExportPreset(project.preset);
    project.assets = reader.valueOr("assets", QList<Asset>());
    project.componentLibrary = reader.valueOr("componentLibrary", CanvasComponentLibrary{});
    project.slides = reader.valueOr("slides", SlideList());
    project.watermark = reader.valueOr("watermark", WatermarkSettings{});
    project.publicationCredits = reader.valueOr("publicationCredits", QList<PublicationCredit>());
    return project;
}

QJsonValue JsonCodec<Project>::encode(const Project& project)
{
    JsonObjectWriter writer;
    writer.set("id", project.id);
    writer.set("title", project.title);
    writer.setOptional("subtitle", project.subtitle);
    writer.set("preset", project.preset);
    writer.set("format", project.format);
    writer.set("resolution", project.resolution);
    writer.set("exportFormat", project.exportFormat);
    writer.set("jpegQuality", project.jpegQuality);
    writer.set("sharpening", project.sharpening);
    writer.set("border", project.border);
    writer.set("guideMode", project.guideMode);
    writer.set("safeZonePreset", project.safeZonePreset);
    writer.set("video", project.video);
    writer.set("assets", project.assets);
    writer.set("componentLibrary", project.componentLibrary);
    writer.set("slides", project.slides);
    writer.set("watermark", project.watermark);
    writer.set("publicationCredits", project.publicationCredits);
    return writer.object();
}
