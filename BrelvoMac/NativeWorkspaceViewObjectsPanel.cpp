#include <QApplication>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Components/ComponentWorkspaceCommands.h"
#include "BrelvoMac/FocusReturn.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "model/GlobalComponentLibraryStore.h"

// The window's part in the objects panel that all document windows share.

QSizeF NativeWorkspaceView::objectGroupsPanelPreferredContentSize() const
{
    const ObjectFloatingPanelMode mode = m_state.objectFloatingPanelMode();
    // The per-user library is read only when it is the one shown.
    const QList<CanvasComponent> globalComponents =
        mode == ObjectFloatingPanelMode::globalComponents
            ? GlobalComponentLibraryStore::shared().document().components
            : QList<CanvasComponent>();
    const ObjectPanelContentState content = ObjectPanelContentState::make(
        m_document->project(), m_state.resolvedSelectedSlideId(), globalComponents);
    return objectPanelWantedContentSize(content, mode);
}

void NativeWorkspaceView::refreshObjectGroupsPanel()
{
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget* window = resolvedDocumentWindow();
    QWidget* panel = controller.panel();
    if (!panel)
        return;
    controller.attach(panel, window);
    // A hidden panel catches up when the show command brings it back.
    if (!panel->isVisible())
        return;
    // One view per panel, updated in place: a rebuild would drop a name being typed.
    auto* view = qobject_cast<ObjectGroupsFloatingPanelView*>(controller.content());
    if (!view) {
        view = new ObjectGroupsFloatingPanelView;
        controller.setContent(view);
    }
    view->refresh(objectsPanelContext());
    controller.resizePanel(panel, view->wantedContentSize());
}

ObjectsPanelContext NativeWorkspaceView::objectsPanelContext()
{
    ObjectsPanelContext context;
    context.project = m_document->project();
    context.selectedSlideId = m_state.resolvedSelectedSlideId();
    context.managedFiles = m_document->managedFilesSoFar();
    context.selection = CanvasObjectSelectionSet{m_state.activeObjectSelectionSet()};
    context.mode = m_state.objectFloatingPanelMode();
    context.setSelection = [this](const CanvasObjectSelectionSet& selection) {
        editState()->setCanvasObjectSelectionSet(selection.selections);
    };
    context.setMode = [this](ObjectFloatingPanelMode mode) {
        editState()->setObjectFloatingPanelMode(mode);
    };
    context.editor = [this] { return editor(); };
    // The panel's questions show over this window, which takes the keyboard when they close:
    // it goes back to the panel's row.
    context.presentAlert = [this](const WorkspaceAlert& alert) {
        return FocusReturn::around([&] { return alertPresenter().present(alert); });
    };
    context.objectMenuItems = [this] {
        return DocumentMenuModel::canvasObjectMenu(
            WorkspaceCommandWiring::documentMenuContext(*this));
    };
    context.importComponents = [this] { importComponents(); };
    context.exportProjectComponents = [this] { exportProjectComponents(); };
    context.componentDialogs = [this] {
        ComponentTransferDialogs dialogs = ComponentWorkspaceCommands::dialogs(*this);
        const WorkspaceAlertPresenter alerts = dialogs.alerts;
        dialogs.alerts = WorkspaceAlertPresenter(
            [alerts](const WorkspaceAlert& alert) {
                return FocusReturn::around([&] { return alerts.present(alert); });
            },
            [alerts](const WorkspaceTextPrompt& prompt) {
                return FocusReturn::around([&] { return alerts.prompt(prompt); });
            });
        return dialogs;
    };
    // The per-user library is read only once a component mode is shown.
    if (context.mode == ObjectFloatingPanelMode::components ||
        context.mode == ObjectFloatingPanelMode::globalComponents) {
        context.globalStore = &GlobalComponentLibraryStore::shared();
        context.globalComponents = context.globalStore->document().components;
    }
    return context;
}

void NativeWorkspaceView::showObjectGroupsPanel()
{
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget* window = resolvedDocumentWindow();
    QWidget* panel = controller.resolvedPanel(window);
    controller.attach(panel, window);
    // A library fixed or removed since it last failed to load is taken up as its mode shows.
    if (m_state.objectFloatingPanelMode() == ObjectFloatingPanelMode::globalComponents)
        GlobalComponentLibraryStore::shared().reload();
    // Shown first, so the refresh fills it; nothing paints in between.
    panel->show();
    refreshObjectGroupsPanel();
    panel->raise();
    panel->activateWindow();
    // The keys and a reader go to the panel's row, on the first opening too, when the panel has
    // no focus of its own yet.
    if (auto* view = qobject_cast<ObjectGroupsFloatingPanelView*>(controller.content()))
        view->focusCurrentRow();
}

QWidget* NativeWorkspaceView::resolvedDocumentWindow() const
{
    if (m_documentWindow)
        return m_documentWindow.data();
    QWidget* active = QApplication::activeWindow();
    if (active && !(active->windowFlags() & Qt::Tool))
        return active;
    return nullptr;
}
