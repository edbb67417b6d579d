#pragma once

class NativeWorkspaceView;

// The toolbar's and the menu's Import Image: a local image for the window's selected slide; a
// refused file is named in an alert.
namespace LocalImageImportCommand {

void importForSelectedSlide(NativeWorkspaceView& window);

} // namespace LocalImageImportCommand
