#pragma once

#include "BrelvoMac/DocumentMenuModel.h"
#include "BrelvoMac/WorkspaceCommandActions.h"
#include "BrelvoMac/WorkspaceWindowState.h"

class CanvasTextMeasuring;
class NativeWorkspaceView;
class DocumentMenuBar;

namespace WorkspaceCommandWiring {

// The flags and current values of the record, from the window's selection and the project;
// the actions stay empty.
WorkspaceCommandActions commandFlags(const WorkspaceWindowState& state, const Project& project,
                                     const CanvasTextMeasuring* textMeasurer);

// The window's whole record: the flags of this moment and actions that read the window's live
// state when they run. Each action is one undo group and refreshes the window afterwards.
WorkspaceCommandActions workspaceCommandActions(NativeWorkspaceView& window);

// "Choose Audio Track...": the open panel, then the chosen file stored or refused with its
// reason. The menu and the inspector's "Choose MP3" both run it.
std::function<void()> chooseAudioTrackCommand(NativeWorkspaceView& window);

// The text layout the window's alignment and distribution use.
const CanvasTextMeasuring& canvasTextMeasurer();

// Everything the window's menu bar reads, for windows that add their storyboard or canvas
// records before installing it.
DocumentMenuContext documentMenuContext(NativeWorkspaceView& window);
// The builder for NativeWorkspaceView::setMenuBarBuilder().
DocumentMenuBar* installDocumentMenuBar(NativeWorkspaceView& window);

} // namespace WorkspaceCommandWiring
