#include <QCloseEvent>
#include <QStringList>
#include <QTimer>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/SelectedSlideExporter.h"

// Saving and closing the window, and the questions a close asks first: about the exports it
// runs, then about unsaved changes.

bool NativeWorkspaceView::save()
{
    return m_controller && m_controller->saveDocument(*this);
}

bool NativeWorkspaceView::saveAs()
{
    return m_controller && m_controller->saveDocumentAs(*this);
}

void NativeWorkspaceView::presentReadWarnings()
{
    // Told once every medium is read, so the notice lists them all.
    if (m_document->hasPendingMedia()) {
        connect(m_document.get(), &CarouselProjectDocument::pendingMediaAdded, this,
                &NativeWorkspaceView::presentReadWarnings, Qt::SingleShotConnection);
        return;
    }
    const QList<ManagedFileWarning>& warnings = m_document->contents().warnings;
    if (warnings.isEmpty() || !m_interactive)
        return;
    QStringList lines;
    for (const ManagedFileWarning& warning : warnings)
        lines.append(warning.description());
    QTimer::singleShot(0, this, [this, lines] {
        alertPresenter().present(WorkspaceAlert::notice(
            WorkspaceAlert::Icon::warning, tr("Some media of this project could not be loaded."),
            lines.join(QLatin1Char('\n'))));
    });
}

bool NativeWorkspaceView::confirmClose()
{
    if (!m_document->isModified() || (!m_interactive && !m_alertPresenter))
        return true;
    WorkspaceAlert prompt;
    prompt.windowTitle = tr("Save Changes");
    prompt.title = tr("Do you want to save the changes made to the document “%1”?")
                       .arg(m_document->displayName());
    prompt.informativeText = tr("Your changes will be lost if you don’t save them.");
    prompt.buttons = {{tr("Save"), WorkspaceAlert::Role::accept},
                      {tr("Don’t Save"), WorkspaceAlert::Role::destructive},
                      {tr("Cancel"), WorkspaceAlert::Role::reject}};
    prompt.defaultButton = 0;
    prompt.escapeButton = 2;
    switch (alertPresenter().present(prompt)) {
    case 0:
        return save();
    case 1:
        return true;
    default:
        return false;
    }
}

void NativeWorkspaceView::closeEvent(QCloseEvent* event)
{
    // The exports are asked about first and stopped as soon as the user says so: a later Cancel
    // or Save must not let them write what the question promised to leave alone.
    if (!m_closeConfirmed) {
        const SelectedSlideExporter::CloseAnswer exports =
            SelectedSlideExporter::confirmStopOnClose(*this);
        if (!exports.mayClose || !confirmClose()) {
            if (!exports.stopped.isEmpty())
                alertPresenter().present(ExportCommandTexts::stoppedOnCloseNotice(exports.stopped));
            event->ignore();
            return;
        }
    }
    m_closeConfirmed = true;
    SelectedSlideExporter::stopExports(*this);
    ObjectGroupsFloatingPanelController& panel = ObjectGroupsFloatingPanelController::shared();
    if (m_documentWindow && panel.parentWindow() == m_documentWindow.data())
        panel.close();
    event->accept();
}
