/*
 * Turns project, motion, export, border and selection data into the texts and rows the inspector
 * displays, and works out the new settings an edit should store. The display functions build on
 * one another: small formatters such as secondsText feed the one-line summaries, and these feed
 * the row lists. The edit functions take VideoSettings by value, change the fields that must move
 * together and return the copy, so the caller has to store the result for an edit to count.
 * Nothing here keeps state between calls.
 */
#include "BrelvoMac/Inspector/SettingsInspectorValues.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>

#include "BrelvoMac/CommandMenuTitles.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "export/VideoEncoderSettings.h"
#include "rendering/CarouselPanelLayout.h"

namespace {

// Free functions have no QObject to supply a translation context, so the context is named here.
// Changing it would detach these texts from their existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("SettingsInspector", text);
}

qint64 rounded(double value)
{
    return inspectorRoundedInteger(value);
}

} // namespace

namespace SettingsInspectorValues {

QString secondsText(double seconds)
{
    // One decimal is kept even for whole numbers, so 4 gives "4.0s".
    return QString::asprintf("%.1f", seconds) + u's';
}

QString pixelsText(double value)
{
    return QString::number(rounded(value)) + QLatin1String(" px");
}

QString roundedPercent(double fraction)
{
    return inspectorPercent(fraction);
}

QString kenBurnsScaleText(double scale)
{
    // A scale of 1 means no enlargement, so only the part above it counts: 1.08 - 1 = 0.08, shown
    // as "8%".
    return roundedPercent(scale - 1);
}

QString kenBurnsMotionTitle(KenBurnsMotion motion)
{
    switch (motion) {
    case KenBurnsMotion::auto_:
        return tr("Auto");
    case KenBurnsMotion::pushIn:
        return tr("Push In");
    case KenBurnsMotion::pullOut:
        return tr("Pull Out");
    case KenBurnsMotion::leftToRight:
        return tr("Left to Right");
    case KenBurnsMotion::rightToLeft:
        return tr("Right to Left");
    case KenBurnsMotion::topToBottom:
        return tr("Top to Bottom");
    case KenBurnsMotion::bottomToTop:
        return tr("Bottom to Top");
    }
    // Reached only by a value outside the listed enumerators. Without a default label, the
    // compiler can warn when a new motion has no case.
    return {};
}

QString panDirectionTitle(VideoPanDirection direction)
{
    return commandMenuTitle(direction, false);
}

QString imageExportFormatTitle(ImageExportFormat format)
{
    return rawValue(format).toUpper();
}

QString guideModeTitle(GuideMode mode)
{
    return commandMenuTitle(mode, false);
}

// While the project is custom, the two extra rows push the offered presets down by two places. A
// picker must therefore go by the preset in the row, not by a fixed index.
QList<PresetRow> projectPresetRows(const Project& project)
{
    QList<PresetRow> rows;
    if (project.preset == ProjectPreset::custom) {
        rows.append({ProjectPreset::custom, tr("Custom - ") + rawValue(project.format)});
        // The divider carries neither preset nor title, which tells it apart from the selectable
        // rows.
        rows.append({std::nullopt, {}});
    }
    for (ProjectPreset preset : projectPresetProjectOptions())
        rows.append({preset, menuTitle(preset)});
    return rows;
}

// Affects display only: the stored transition stays as it is until the user picks another.
SlideTransition shownTransition(SlideTransition stored, const QList<SlideTransition>& options)
{
    return options.contains(stored) ? stored : SlideTransition::none;
}

// The duration is reset to the new transition's default, so a length set for the previous
// transition is not carried over.
VideoSettings withEntryTransition(VideoSettings video, SlideTransition transition)
{
    video.entryTransition = transition;
    video.entryTransitionDuration = defaultDuration(transition);
    return video;
}

VideoSettings withExitTransition(VideoSettings video, SlideTransition transition)
{
    // The general transition mirrors the default exit so older readers agree with it.
    video.transition = video.exitTransition = transition;
    // Both durations follow the new transition, so picking an exit transition changes four fields
    // in all.
    video.transitionDuration = video.exitTransitionDuration = defaultDuration(transition);
    return video;
}

// Keeps the general duration equal to the exit duration, the same pairing withExitTransition sets
// up.
VideoSettings withExitTransitionDuration(VideoSettings video, double seconds)
{
    video.transitionDuration = video.exitTransitionDuration = seconds;
    return video;
}

VideoSettings withSoundtrack(VideoSettings video, const QString& path)
{
    video.audio.filePath = path;
    // Choosing a file also switches the audio on, even if it was off before.
    video.audio.isEnabled = true;
    return video;
}

VideoSettings withoutSoundtrack(VideoSettings video)
{
    // Replaces the whole audio record, so its other options return to their defaults along with
    // the path.
    video.audio = VideoAudioSettings{};
    return video;
}

// Tests only that a path is stored, not that the file exists or that audio is enabled. A path
// ending in "/Music/song.mp3" gives "song.mp3".
std::optional<QString> soundtrackFileName(const VideoAudioSettings& audio)
{
    if (!audio.filePath || audio.filePath->isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(*audio.filePath).fileName();
}

VideoSettings withExportPreset(VideoSettings video, MP4ExportPreset preset)
{
    video.exportPreset = preset;
    // A preset without a recommended rate leaves the current frame rate alone.
    if (const std::optional<qint64> rate = recommendedFrameRate(preset))
        video.frameRate = *rate;
    return video;
}

VideoSettings withFrameRate(VideoSettings video, double frameRate)
{
    // The slider delivers a double but the setting holds whole frames: 29.6 becomes 30. The preset
    // turns custom even when the rounded rate equals the old one.
    video.frameRate = rounded(frameRate);
    video.exportPreset = MP4ExportPreset::custom;
    return video;
}

QString transitionSummary(SlideTransition transition, double seconds)
{
    // With no transition the stored duration has no meaning, so it is left out.
    if (transition == SlideTransition::none)
        return tr("None");
    return displayName(transition) + QLatin1String(" - ") + secondsText(seconds);
}

QString kenBurnsSummary(const KenBurnsSettings& kenBurns)
{
    if (!kenBurns.isEnabled)
        return tr("Off");
    // Push In at a scale of 1.08 reads "Push In - 8%".
    return kenBurnsMotionTitle(kenBurns.motion) + QLatin1String(" - ") +
           kenBurnsScaleText(kenBurns.scale);
}

QString audioSummary(const VideoAudioSettings& audio)
{
    // The dereference below relies on hasPlayableFile() being true only when a path is stored.
    if (!audio.hasPlayableFile())
        return tr("No MP3 selected");
    return tr("On") + QLatin1String(" - ") + QUrl::fromLocalFile(*audio.filePath).fileName();
}

QString panSummary(const VideoSettings& video)
{
    return panDirectionTitle(video.panDirection) + QLatin1String(" - ") +
           secondsText(video.panDuration);
}

// The export preset text comes from the technical summary; the other rows are read from the
// project's video settings.
QList<LabelledValue> motionSummaryRows(const Project& project,
                                       const VideoExportTechnicalSummary& summary)
{
    const VideoSettings& video = project.video;
    return {
        {tr("Slide Duration"), secondsText(video.slideDuration)},
        {tr("Opening Transition"),
         transitionSummary(video.entryTransition, video.entryTransitionDuration)},
        {tr("Default Exit Transition"),
         transitionSummary(video.exitTransition, video.exitTransitionDuration)},
        {tr("Pan"), panSummary(video)},
        {tr("Ken Burns"), kenBurnsSummary(video.kenBurns)},
        {tr("Slide Overrides"), video.usesSlideTransitions ? tr("On") : tr("Off")},
        {tr("Export Preset"), summary.exportPreset},
        {tr("Audio"), audioSummary(video.audio)},
    };
}

// Values are joined with their units here: a bit rate of 8,000,000 reads "8.0 Mbps", and 60 frames
// at 2 seconds reads "60 frames - 2.0s max".
QList<LabelledValue> encodingDetailRows(const VideoExportTechnicalSummary& summary)
{
    return {
        {tr("Container"), summary.container},
        {tr("Video Codec"), summary.videoCodec},
        {tr("Compression"), summary.compressionProfile},
        {tr("Profile"), summary.videoProfile},
        {tr("Resolution"), summary.resolution + QLatin1String(" - ") + summary.aspectRatio},
        {tr("Frame Rate"), QString::number(summary.frameRate) + QLatin1String(" fps")},
        {tr("Average Bitrate"),
         QString::asprintf("%.1f", double(summary.averageBitRate) / 1'000'000.0) +
             QLatin1String(" Mbps")},
        {tr("Keyframes"), QString::number(summary.maxKeyFrameInterval) +
                              QLatin1String(" frames - ") +
                              QString::asprintf("%.1f", summary.maxKeyFrameIntervalSeconds) +
                              QLatin1String("s max")},
        {tr("Color"), summary.colorSpace},
        {tr("Scan / Chroma"), summary.scan + QLatin1String(", ") + summary.chromaSubsampling},
        {tr("MP4 Optimization"), summary.mp4Optimization},
        {tr("Audio Encoding"), summary.audio},
        {tr("Reference"), summary.referenceNote},
    };
}

QList<LabelledValue> inheritedBorderRows(const BorderSettings& projectBorder)
{
    return {
        {tr("Inherited Size"), pixelsText(projectBorder.width)},
        {tr("Inherited Radius"), pixelsText(projectBorder.cornerRadius)},
        {tr("Inherited Color"), projectBorder.colorHex},
    };
}

std::optional<QString> panelPositionsText(const Project& project, const QString& slideId)
{
    const CarouselPanelLayout layout;
    const QList<CarouselPanelPosition> positions = layout.positions(project);
    // The end of the last position serves as the panel total, so the layout must return positions
    // in carousel order. The empty check is needed because last() may not be called on an empty
    // list.
    const qint64 total = positions.isEmpty() ? 0 : positions.last().end;
    for (const CarouselPanelPosition& position : positions) {
        // With a total of 3, a slide whose range label is "1-2" yields "1-2/3". An unknown slide
        // id falls through to no text.
        if (position.slideId == slideId)
            return position.rangeLabel() + u'/' + QString::number(total);
    }
    return std::nullopt;
}

} // namespace SettingsInspectorValues
