#pragma once

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

class NativeWorkspaceView;

// The canvas's host in a document window: selection through the window's writers, commits
// through its editor, inline editing in its state.
CanvasEditingHost canvasEditingHost(NativeWorkspaceView& window);
