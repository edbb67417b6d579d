#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceObjectCommands.h"

// The window's commands on slide order, slide layout, guides and the project-wide motion and
// soundtrack settings. Every change is one editor transaction.
namespace WorkspaceSlideCommands {

// Appends a slide after the selected one and selects it.
void addSlide(WorkspaceCommandContext& context);
// Duplicates the selected slide and selects the copy.
void duplicateSelectedSlide(WorkspaceCommandContext& context);
// Deletes the selected slide unless it is the last one; the slide that takes its place is
// selected.
void deleteSelectedSlide(WorkspaceCommandContext& context);
// Renames the selected slide to the trimmed title; a blank title changes nothing.
void renameSelectedSlide(WorkspaceCommandContext& context, const QString& title);

// One place towards the start or the end; the moved slide stays selected.
void moveSelectedSlideUp(WorkspaceCommandContext& context);
void moveSelectedSlideDown(WorkspaceCommandContext& context);
// Clears the primary canvas selection, then applies the preset to the resolved slide.
void setSelectedSlideLayout(WorkspaceCommandContext& context, SlideLayoutPreset preset);
void setGuideMode(WorkspaceCommandContext& context, GuideMode mode);

void setGlobalEntryTransition(WorkspaceCommandContext& context, SlideTransition transition);
// Sets both the slide-to-slide transition and the one after the last slide.
void setGlobalExitTransition(WorkspaceCommandContext& context, SlideTransition transition);
void setGlobalPanDirection(WorkspaceCommandContext& context, VideoPanDirection direction);

// A soundtrack must be an existing regular file on the local file system: no directory,
// device, pipe or socket, and no URL.
bool isAcceptableSoundtrackFile(const QString& path);
// Why `path` cannot be the soundtrack, or nothing when it is a regular local file whose bytes
// are MP3 and which decodes whole, as the MP4 export will read it. Decoding takes a while for a
// long file, so this runs off the GUI thread (SoundtrackFileCheck); `progress` sees the share
// done and may stop it.
std::optional<QString> soundtrackFileProblem(const QString& path,
                                             const std::function<bool(double)>& progress = {});
// Makes the checked file the soundtrack and turns it on, keeping the fades.
void useAudioTrack(WorkspaceCommandContext& context, const QString& path);
void removeAudioTrack(WorkspaceCommandContext& context);

} // namespace WorkspaceSlideCommands
