#include "BrelvoMac/Stock/LocalImageImportCommand.h"

#include <QMessageBox>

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
    if (window.isInteractive() && !result.rejectedFilenames.isEmpty())
        QMessageBox::warning(&window, QObject::tr("Import Image"),
                             LocalImageImporter::rejectionMessage(result.rejectedFilenames));
}

} // namespace LocalImageImportCommand
