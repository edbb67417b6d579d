#pragma once

#include <QString>

#include "model/ProjectEnvelope.h"

// Project-wide settings. Each operation clamps what it is given, writes only
// state.project, and couples preset, format, resolution, safe zone and guides.
namespace ProjectMutations {

void setProjectTitle(const QString& title, ProjectEnvelope& envelope);
// Custom keeps the current size; every other preset sets format, resolution and safe zone,
// and the short-video presets turn the safe-zone guides on.
void setProjectPreset(ProjectPreset preset, ProjectEnvelope& envelope);
// The format's default resolution, the preset that matches it (custom when none) and that
// preset's safe zone; the guide mode stays.
void setCanvasFormat(CanvasFormat format, ProjectEnvelope& envelope);
void setExportFormat(ImageExportFormat format, ProjectEnvelope& envelope);
void setJPEGQuality(double quality, ProjectEnvelope& envelope);   // 0.8...1
void setSharpening(double sharpening, ProjectEnvelope& envelope); // 0...1
void setProjectBorder(const BorderSettings& border, ProjectEnvelope& envelope);
void setGuideMode(GuideMode mode, ProjectEnvelope& envelope);
void setSafeZonePreset(SafeZonePreset preset, ProjectEnvelope& envelope);
void setVideoSettings(const VideoSettings& video, ProjectEnvelope& envelope);

// 1080 wide, with the height of the format's aspect (608 for 16:9).
ExportResolution defaultResolution(CanvasFormat format);
// Width 0...160, corner radius 0...240, a blank colour becomes "#FFFFFF"; shared by the project
// and the slide border.
BorderSettings normalizedBorder(BorderSettings border);
VideoSettings normalizedVideoSettings(VideoSettings video);
VideoAudioSettings normalizedVideoAudioSettings(VideoAudioSettings audio);

} // namespace ProjectMutations
