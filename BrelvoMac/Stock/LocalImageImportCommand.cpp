/*
 * Imports a local image onto the slide the window resolves as selected, does nothing when there is
 * none, and reports refused files only if the window is interactive.
 */
#include "BrelvoMac/Stock/LocalImageImportCommand.h"

#include <QObject>

#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"

namespace LocalImageImportCommand {

void importForSelectedSlide(NativeWorkspaceView& window)
{
    const std::optional<QString> slideId = window.state().resolvedSelectedSlideId();
    if (!slideId)
        return;
    const LocalImageImportResult result =
        LocalImageImporter::importImage(*slideId, window.editor(), &window);
    if (window.isInteractive())
        LocalImageImporter::reportRefusals(&window, QObject::tr("Import Image"), result);
}

} // namespace LocalImageImportCommand
