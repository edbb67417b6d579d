#pragma once

class NativeWorkspaceView;
struct ComponentTransferDialogs;

// The window's Import Components... and Export Components... commands.
namespace ComponentWorkspaceCommands {

// The window's own alert presenter; no panels while the window is not interactive.
ComponentTransferDialogs dialogs(NativeWorkspaceView& window);

void importComponents(NativeWorkspaceView& window);
// Every project component, named after the project.
void exportProjectComponents(NativeWorkspaceView& window);

} // namespace ComponentWorkspaceCommands
