#pragma once

class NativeWorkspaceView;

// The window's menus while no command menu bar is installed: the standard File and Edit items
// and the slide and object commands of the toolbar.
void installInterimWorkspaceMenus(NativeWorkspaceView& window);
