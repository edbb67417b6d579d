#include "BrelvoMac/WorkspaceSlideCommands.h"

#include <QFileInfo>
#include <QObject>
#include <QUrl>

#include <sys/stat.h>

#include "export/SoundtrackMuxer.h"
#include "model/TextUtilities.h"

namespace {

void moveSelectedSlide(WorkspaceCommandContext& context, bool down)
{
    const std::optional<qsizetype> index = context.state.selectedSlideIndex();
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!index || !slideId)
        return;
    const qsizetype count = context.envelope().state.project.slides.size();
    if (down ? *index >= count - 1 : *index < 1)
        return;
    // The destination is an insertion offset in the list before the move.
    context.editor.moveSlides({qint64(*index)}, down ? *index + 2 : *index - 1);
    context.state.selectSlide(*slideId);
}

// Changes the project's video settings as one edit.
void editVideo(WorkspaceCommandContext& context, const std::function<void(VideoSettings&)>& change)
{
    VideoSettings video = context.envelope().state.project.video;
    change(video);
    context.editor.setVideoSettings(video);
}

void setTransition(SlideTransition& field, double& duration, SlideTransition transition)
{
    field = transition;
    duration = defaultDuration(transition);
}

} // namespace

namespace WorkspaceSlideCommands {

void addSlide(WorkspaceCommandContext& context)
{
    context.editor.appendSlide(context.state.resolvedSelectedSlideId());
    context.state.selectSlide(context.envelope().state.selectedSlideId);
}

void duplicateSelectedSlide(WorkspaceCommandContext& context)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    context.state.selectSlide(context.editor.duplicateSlide(*slideId));
}

void deleteSelectedSlide(WorkspaceCommandContext& context)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!context.state.canDeleteSelectedSlide() || !slideId)
        return;
    // The window's own choice is what the deletion hands on: a click in the slide list changes
    // only the window's selection, never the document's.
    context.editor.deleteSlide(*slideId, slideId);
    context.state.selectSlide(context.envelope().state.selectedSlideId);
}

void renameSelectedSlide(WorkspaceCommandContext& context, const QString& title)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    const QString trimmed = trimmedWhitespaceAndNewlines(title);
    if (trimmed.isEmpty())
        return;
    context.editor.setSlideTitle(trimmed, *slideId);
}

void moveSelectedSlideUp(WorkspaceCommandContext& context)
{
    moveSelectedSlide(context, false);
}

void moveSelectedSlideDown(WorkspaceCommandContext& context)
{
    moveSelectedSlide(context, true);
}

void setSelectedSlideLayout(WorkspaceCommandContext& context, SlideLayoutPreset preset)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    context.state.canvasSelectionRawValue.reset();
    context.editor.setSlideLayoutPreset(preset, *slideId);
}

void setGuideMode(WorkspaceCommandContext& context, GuideMode mode)
{
    context.editor.setGuideMode(mode);
}

void setGlobalEntryTransition(WorkspaceCommandContext& context, SlideTransition transition)
{
    editVideo(context, [&](VideoSettings& video) {
        setTransition(video.entryTransition, video.entryTransitionDuration, transition);
    });
}

void setGlobalExitTransition(WorkspaceCommandContext& context, SlideTransition transition)
{
    editVideo(context, [&](VideoSettings& video) {
        setTransition(video.transition, video.transitionDuration, transition);
        setTransition(video.exitTransition, video.exitTransitionDuration, transition);
    });
}

void setGlobalPanDirection(WorkspaceCommandContext& context, VideoPanDirection direction)
{
    editVideo(context, [&](VideoSettings& video) { video.panDirection = direction; });
}

bool isAcceptableSoundtrackFile(const QString& path)
{
    if (path.trimmed().isEmpty() || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return false;
    struct stat status;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode);
}

std::optional<QString> soundtrackFileProblem(const QString& path,
                                             const std::function<bool(double)>& progress)
{
    // Checked before FFmpeg opens anything, so a pipe or device is never read.
    if (!isAcceptableSoundtrackFile(path))
        return QObject::tr("The chosen item is not a regular local file and cannot be used as "
                           "the soundtrack.");
    if (auto usable = SoundtrackMuxer::checkSoundtrackFile(path, progress); !usable)
        return usable.error().description();
    return std::nullopt;
}

void useAudioTrack(WorkspaceCommandContext& context, const QString& path)
{
    editVideo(context, [&](VideoSettings& video) {
        video.audio.filePath = path;
        video.audio.isEnabled = true;
    });
}

void removeAudioTrack(WorkspaceCommandContext& context)
{
    editVideo(context, [](VideoSettings& video) {
        video.audio.filePath.reset();
        video.audio.fadeInDuration = 0;
        video.audio.fadeOutDuration = 0;
        video.audio.isEnabled = false;
    });
}

} // namespace WorkspaceSlideCommands
