#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "model/Slide.h"

struct VideoExportTechnicalSummary;

// What the project, export, motion, border, guides and selection sections show and write,
// kept apart from the widgets so each rule can be checked on plain values.
namespace SettingsInspectorValues {

// Texts shared by the settings sections.
QString secondsText(double seconds);     // "4.0s"
QString pixelsText(double value);        // "11 px", halves away from zero
QString roundedPercent(double fraction); // 0.28 -> "28%"
QString kenBurnsScaleText(double scale); // 1.08 -> "8%"
QString kenBurnsMotionTitle(KenBurnsMotion motion);
QString panDirectionTitle(VideoPanDirection direction);
QString imageExportFormatTitle(ImageExportFormat format); // "JPEG", "PNG"
QString guideModeTitle(GuideMode mode);

// The preset picker: a "Custom - <aspect>" row and a divider (no preset) only while the project
// is custom, then the offered presets.
struct PresetRow
{
    std::optional<ProjectPreset> preset; // none for the divider
    QString title;

    bool operator==(const PresetRow&) const = default;
};
QList<PresetRow> projectPresetRows(const Project& project);

// A picker row for a stored transition the list does not offer shows "None".
SlideTransition shownTransition(SlideTransition stored, const QList<SlideTransition>& options);

// Project motion settings: each returns the whole new settings.
VideoSettings withEntryTransition(VideoSettings video, SlideTransition transition);
VideoSettings withExitTransition(VideoSettings video, SlideTransition transition);
VideoSettings withExitTransitionDuration(VideoSettings video, double seconds);
VideoSettings withSoundtrack(VideoSettings video, const QString& path);
VideoSettings withoutSoundtrack(VideoSettings video);
// The soundtrack row's file name, or none when no path is stored.
std::optional<QString> soundtrackFileName(const VideoAudioSettings& audio);

// MP4 export: the named presets fix 30 fps; moving the frame rate makes the preset custom.
VideoSettings withExportPreset(VideoSettings video, MP4ExportPreset preset);
VideoSettings withFrameRate(VideoSettings video, double frameRate);

QString transitionSummary(SlideTransition transition, double seconds);
QString kenBurnsSummary(const KenBurnsSettings& kenBurns);
QString audioSummary(const VideoAudioSettings& audio);
QString panSummary(const VideoSettings& video);

struct LabelledValue
{
    QString label;
    QString value;

    bool operator==(const LabelledValue&) const = default;
};
// The motion summary rows of the MP4 section, in order.
QList<LabelledValue> motionSummaryRows(const Project& project,
                                       const VideoExportTechnicalSummary& summary);
// The encoding detail rows, in order.
QList<LabelledValue> encodingDetailRows(const VideoExportTechnicalSummary& summary);

// Slide border: the rows shown while the slide inherits the project's border.
QList<LabelledValue> inheritedBorderRows(const BorderSettings& projectBorder);

// Selection: "2/3" or "1-2/3"; none when the slide is not in the project.
std::optional<QString> panelPositionsText(const Project& project, const QString& slideId);

} // namespace SettingsInspectorValues
