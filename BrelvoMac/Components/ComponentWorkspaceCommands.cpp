/*
 * Connects the window's component commands to the transfer flows, supplying the window's editor,
 * its current project and a dialog set adapted to the window.
 */
#include "BrelvoMac/Components/ComponentWorkspaceCommands.h"

#include <QCoreApplication>

#include "BrelvoMac/Components/ComponentLibraryTransfer.h"
#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "BrelvoMac/NativeWorkspaceView.h"

namespace ComponentWorkspaceCommands {

ComponentTransferDialogs dialogs(NativeWorkspaceView& window)
{
    ComponentTransferDialogs dialogs = ComponentTransferDialogs::forWindow(&window);
    dialogs.alerts = window.alertPresenter();
    // Calling an empty std::function throws, so code that receives this set must test these three
    // before use.
    if (!window.isInteractive()) {
        dialogs.chooseImportFile = nullptr;
        dialogs.chooseExportFile = nullptr;
        dialogs.fontMapping = nullptr;
    }
    return dialogs;
}

void importComponents(NativeWorkspaceView& window)
{
    ComponentLibraryTransfer::importComponents(window.editor(), dialogs(window));
}

void exportProjectComponents(NativeWorkspaceView& window)
{
    // A local copy, so the component list passed by reference stays unchanged while panels are
    // open.
    const Project project = window.editor().currentProject();
    ComponentLibraryTransfer::exportComponents(
        project.componentLibrary.components,
        project.title + QCoreApplication::translate("ComponentWorkspaceCommands", " Components"),
        dialogs(window));
}

} // namespace ComponentWorkspaceCommands
