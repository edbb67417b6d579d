#pragma once

#include <QList>

#include "canvas/CanvasObjectClipboardData.h"
#include "model/CanvasObjectReference.h"

class NativeWorkspaceView;
class QMimeData;
class WorkspaceWindowState;

// Cut, Copy and Paste of canvas objects on the system clipboard, for the Edit menu, its keys
// and the canvas's context menu. A focused text field keeps these keys; the menu sends them
// there before any of these runs.
namespace WorkspaceClipboardCommands {

// The selected objects of the shown slide that exist, in selection order.
QList<CanvasObjectReference> selectedObjects(const WorkspaceWindowState& state);

// What the clipboard holds, read without its bytes: enough for the menus.
CanvasObjectClipboardData::PasteSource clipboardSource();

// Puts the selected objects on the clipboard: ours, a picture, their words.
void copySelectedObjects(NativeWorkspaceView& window);
// The same, then the objects go in one "Cut" step.
void cutSelectedObjects(NativeWorkspaceView& window);
// Puts what the clipboard holds on the shown slide and selects it: copied objects, a picture
// from another program (checked as Import Image checks a file), image files, or text.
void paste(NativeWorkspaceView& window);
// The same with given data (tests, drops).
void paste(NativeWorkspaceView& window, const QMimeData* data);

} // namespace WorkspaceClipboardCommands
