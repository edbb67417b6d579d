#pragma once

class NativeWorkspaceView;

// Where commands leave the keyboard, so it stays in the document: the selected slide's row of
// the slide list after a slide is added or renamed (Up and Down then go on through the slides),
// and the canvas with its selection after Convert to Rich Text. Nothing when the target is not
// shown.
namespace WorkspaceFocus {

void focusSelectedSlideRow(NativeWorkspaceView& window);
void focusCanvas(NativeWorkspaceView& window);
// The keys go to the canvas, in its edit preview, where objects are selected.
bool canvasHasFocus(const NativeWorkspaceView& window);

} // namespace WorkspaceFocus
