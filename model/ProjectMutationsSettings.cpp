#include "model/ProjectMutationsSettings.h"

#include "model/TextUtilities.h"
#include "model/ValueClamping.h"

namespace ProjectMutations {

void setProjectTitle(const QString& title, ProjectEnvelope& envelope)
{
    envelope.state.project.title = title;
}

void setProjectPreset(ProjectPreset preset, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    project.preset = preset;
    if (preset == ProjectPreset::custom)
        return;
    project.format = canvasFormat(preset);
    project.resolution = exportResolution(preset);
    project.safeZonePreset = defaultSafeZonePreset(preset);
    if (preset == ProjectPreset::youtubeShort || preset == ProjectPreset::tiktok)
        project.guideMode = GuideMode::safe;
}

void setCanvasFormat(CanvasFormat format, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    project.format = format;
    project.resolution = defaultResolution(format);
    project.preset =
        matchingProjectPreset(format, project.resolution).value_or(ProjectPreset::custom);
    project.safeZonePreset = defaultSafeZonePreset(project.preset, format);
}

void setExportFormat(ImageExportFormat format, ProjectEnvelope& envelope)
{
    envelope.state.project.exportFormat = format;
}

void setJPEGQuality(double quality, ProjectEnvelope& envelope)
{
    envelope.state.project.jpegQuality = clampedToRange(quality, 0.8, 1);
}

void setSharpening(double sharpening, ProjectEnvelope& envelope)
{
    envelope.state.project.sharpening = clampedToRange(sharpening, 0, 1);
}

void setProjectBorder(const BorderSettings& border, ProjectEnvelope& envelope)
{
    envelope.state.project.border = normalizedBorder(border);
}

void setGuideMode(GuideMode mode, ProjectEnvelope& envelope)
{
    envelope.state.project.guideMode = mode;
}

void setSafeZonePreset(SafeZonePreset preset, ProjectEnvelope& envelope)
{
    envelope.state.project.safeZonePreset = preset;
}

void setVideoSettings(const VideoSettings& video, ProjectEnvelope& envelope)
{
    envelope.state.project.video = normalizedVideoSettings(video);
}

ExportResolution defaultResolution(CanvasFormat format)
{
    switch (format) {
    case CanvasFormat::square:
        return {1080, 1080};
    case CanvasFormat::portraitThreeFour:
        return {1080, 1440};
    case CanvasFormat::portraitFourFive:
        return {1080, 1350};
    case CanvasFormat::story:
        return {1080, 1920};
    case CanvasFormat::landscapeFourThree:
        return {1080, 810};
    case CanvasFormat::landscapeThreeTwo:
        return {1080, 720};
    case CanvasFormat::landscapeSixteenNine:
        return {1080, 608};
    }
    return ExportResolution::standard();
}

BorderSettings normalizedBorder(BorderSettings border)
{
    border.width = clampedToRange(border.width, 0, 160);
    border.cornerRadius = clampedToRange(border.cornerRadius, 0, 240);
    if (isBlank(border.colorHex))
        border.colorHex = QStringLiteral("#FFFFFF");
    return border;
}

VideoSettings normalizedVideoSettings(VideoSettings video)
{
    video.frameRate = clampedToRange(video.frameRate, qint64(1), qint64(120));
    video.slideDuration = clampedToRange(video.slideDuration, 0.25, 60);
    video.transitionDuration = clampedToRange(video.transitionDuration, 0, 10);
    video.entryTransitionDuration = clampedToRange(video.entryTransitionDuration, 0, 10);
    video.exitTransitionDuration = clampedToRange(video.exitTransitionDuration, 0, 10);
    video.panDuration = clampedToRange(video.panDuration, 0.25, 60);
    video.kenBurns.scale = clampedToRange(video.kenBurns.scale, 1.01, 1.25);
    video.audio = normalizedVideoAudioSettings(video.audio);
    return video;
}

VideoAudioSettings normalizedVideoAudioSettings(VideoAudioSettings audio)
{
    std::optional<QString> path;
    if (audio.filePath) {
        const QString trimmed = trimmedWhitespaceAndNewlines(*audio.filePath);
        if (!trimmed.isEmpty())
            path = trimmed;
    }
    audio.isEnabled = audio.isEnabled && path.has_value();
    audio.filePath = path;
    audio.fadeInDuration = clampedToRange(audio.fadeInDuration, 0, 30);
    audio.fadeOutDuration = clampedToRange(audio.fadeOutDuration, 0, 30);
    return audio;
}

} // namespace ProjectMutations
