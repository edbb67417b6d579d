#pragma once

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

class NativeWorkspaceView;

// The canvas's host in a document window: selection through the window's writers, commits
// through its editor, inline editing in its state.
CanvasEditingHost canvasEditingHost(NativeWorkspaceView& window);

namespace CanvasWindowBindings {

// A double-click on the object (at the global point), Return on it or Edit Text: rich text is
// edited in place, a text block's words in the inspector's Text field, a shape, icon or media
// overlay opens its inspector section. A locked or rotated rich-text block says why instead.
// False when the selection is no object of the shown slide.
bool activateObject(NativeWorkspaceView& window, const CanvasSelection& selection,
                    std::optional<QPoint> globalPoint);
void editSelectedText(NativeWorkspaceView& window);
// The inspector's slide background, for the empty slide's context menu.
void showSlideBackground(NativeWorkspaceView& window);

} // namespace CanvasWindowBindings
