#include "BrelvoMac/NativeWorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/Canvas/CanvasWindowBindings.h"
#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentWindowReader.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandHostBinding.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WebProjectImportCommand.h"
#include "BrelvoMac/WindowPlacement.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceFocus.h"
#include "BrelvoMac/WorkspaceSplitView.h"
#include "BrelvoMac/WorkspaceToolbar.h"
#include "model/TextUtilities.h"
#include "model/UndoSlideReveal.h"

namespace {

// Calls the action once, on the turn of the event loop after the watched widget first paints.
class FirstPaintTrigger : public QObject
{
public:
    FirstPaintTrigger(QWidget* watched, std::function<void()> action)
        : QObject(watched)
        , m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), m_action);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

constexpr std::chrono::milliseconds kPendingMediaLatestStart{1000};

NativeWorkspaceView::Services& installedServices()
{
    static NativeWorkspaceView::Services services;
    return services;
}

NativeWorkspaceView::MenuBarBuilder& installedMenuBarBuilder()
{
    static NativeWorkspaceView::MenuBarBuilder builder;
    return builder;
}

// Takes the content view's selections, edits and zoom into the window.
void connectContentView(NativeWorkspaceView& window)
{
    WorkspaceContentView* content = window.contentView();
    const auto optionalId = [](const QString& id) {
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    QObject::connect(content, &WorkspaceContentView::selectedCellIdChanged, &window,
                     [&window, optionalId](const QString& id) {
                         window.editState()->setSelectedCellId(optionalId(id));
                     });
    QObject::connect(content, &WorkspaceContentView::selectedMediaOverlayIdChanged, &window,
                     [&window, optionalId](const QString& id) {
                         window.editState()->setSelectedMediaOverlayId(optionalId(id));
                     });
    QObject::connect(content, &WorkspaceContentView::selectedIconOverlayIdChanged, &window,
                     [&window, optionalId](const QString& id) {
                         window.editState()->setSelectedIconOverlayId(optionalId(id));
                     });
    QObject::connect(content, &WorkspaceContentView::objectSelectionChanged, &window,
                     [&window](const QList<CanvasSelection>& selection) {
                         window.editState()->setCanvasObjectSelectionSet(selection);
                     });
    content->storyboard()->canvas()->setEditingHost(canvasEditingHost(window));
    installRichTextEditorIsland(
        *content->storyboard()->islandHost(),
        {[&window] { window.undo(); }, [&window] { window.redo(); },
         [&window](const std::optional<RichTextInlineSelection>& selection) {
             // Nothing shown reads the inline selection, so no refresh
             // follows.
             const std::optional<QString>& editing = window.state().editingRichTextBlockId;
             if (editing && (!selection || selection->blockId == *editing))
                 window.state().richTextInlineSelection = selection;
         }});
    QObject::connect(content, &WorkspaceContentView::overviewSlideChosen, &window,
                     [&window](const QString& id) { window.selectSlide(id); });
    QObject::connect(content, &WorkspaceContentView::overviewSlideRoleChosen, &window,
                     [&window](const QString& id, std::optional<SlideRole> role) {
                         window.perform([&](WorkspaceCommandContext& context) {
                             context.editor.setSlideRole(role, id);
                         });
                     });
    content->setStoryboardPreviewZoom(window.state().storyboardPreviewZoom);
    QObject::connect(content, &WorkspaceContentView::storyboardPreviewZoomChanged, &window,
                     [&window](double zoom) { window.state().storyboardPreviewZoom = zoom; });
}

// After an undo or redo: selects the slide the step changed, or notes the change. The slide
// shown is taken before the step, which may have taken it away.
void revealUndone(NativeWorkspaceView& window, const Project& before,
                  const std::optional<QString>& shownSlideId)
{
    // An edit undone out of sight would look like nothing happened: show its slide.
    const std::optional<QString> slideId = UndoSlideReveal::slideToReveal(
        before, window.document().envelope().state.project, shownSlideId);
    if (slideId)
        window.selectSlide(*slideId);
    else
        window.noteStateChanged();
}

} // namespace

void NativeWorkspaceView::setServices(Services services)
{
    installedServices() = std::move(services);
}

const NativeWorkspaceView::Services& NativeWorkspaceView::services()
{
    return installedServices();
}

void NativeWorkspaceView::setMenuBarBuilder(MenuBarBuilder builder)
{
    installedMenuBarBuilder() = std::move(builder);
}

NativeWorkspaceView::NativeWorkspaceView(std::unique_ptr<CarouselProjectDocument> document,
                                         DocumentController* controller, QWidget* parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
    , m_controller(controller)
    , m_state([this]() -> const ProjectEnvelope& { return m_document->envelope(); })
    , m_observer(
          [this] {
              return WorkspaceObservation::of(m_state, m_document->envelope(),
                                              m_document->envelopeRevision());
          },
          {[this] { onSlidesChanged(); }, [this] { onEnvelopeChanged(); },
           [this] { onResolvedSlideChanged(); }, [this] { refreshObjectGroupsPanel(); },
           [this] { refreshViews(); }})
{
    resize(kDefaultWidth, kDefaultHeight);

    // Made first, so that Tab follows the window from its top: the toolbar, then the sidebar,
    // the canvas and the inspector.
    m_toolbar = new WorkspaceToolbar(*this);
    addToolBar(m_toolbar);

    m_sidebar = new ProjectSidebarView([this] { return editor(); },
                                       [this] { return m_document->envelope(); });
    m_content = new WorkspaceContentView([this] { return editor(); });
    m_inspector = new ProjectInspectorView(
        [this](const QString& raw) { m_state.inspectorScopeRawValue = raw; });
    m_split = new WorkspaceSplitView(m_sidebar, m_content, m_inspector, this);
    connect(m_split, &WorkspaceSplitView::columnsChanged, this, [this] { m_toolbar->refresh(); });

    // A zero-size view inside the window, through which the window reader finds its window.
    setCentralWidget(m_split);
    m_readerView = new QWidget(this);
    m_readerView->setFixedSize(0, 0);

    buildActions();
    if (const MenuBarBuilder& builder = installedMenuBarBuilder())
        builder(*this);
    else
        WorkspaceCommandWiring::installDocumentMenuBar(*this);

    m_windowReader = new DocumentWindowReader(
        m_readerView, [this](QWidget* window) { onWindowFound(window); }, this);
    m_deleteKeyBridge = new DeleteKeyCommandBridge(
        this,
        {[this] { return m_state.selectedGeometryObjectCount(); },
         [this] { return m_state.selectedGeometryObjectCount() > 0; },
         [this] { requestDeleteSelectedObject(); },
         [this](const DeleteKeyDebugSnapshot& snapshot) { m_debugSnapshot = snapshot; }},
        this);

    connect(m_sidebar, &ProjectSidebarView::selectionChosen, this,
            [this](const WorkspaceSidebarSelection& selection) {
                editState()->setSidebarSelection(selection);
            });
    connectContentView(*this);

    connect(m_document.get(), &CarouselProjectDocument::envelopeChanged, this, [this] {
        scheduleEndOfUndoEvent();
        noteStateChanged();
    });
    connect(m_document.get(), &CarouselProjectDocument::pendingMediaAdded, this,
            [this] { refreshViews(); });
    if (m_document->hasPendingMedia()) {
        // The rest of a large package is read once the first slide is drawn, so the reading
        // does not slow that first frame; a window that never draws its canvas soon reads it
        // all the same.
        const QPointer<CarouselProjectDocument> document(m_document.get());
        const auto startReading = [document] {
            if (document)
                document->startReadingPendingMedia();
        };
        new FirstPaintTrigger(m_content->storyboard()->canvas(), startReading);
        QTimer::singleShot(kPendingMediaLatestStart, this, startReading);
    }
    connect(m_document.get(), &CarouselProjectDocument::modifiedChanged, this,
            [this] { refreshTitle(); });
    connect(m_document.get(), &CarouselProjectDocument::filePathChanged, this,
            [this] { refreshTitle(); });

    refreshTitle();
    refreshViews();
}

NativeWorkspaceView::~NativeWorkspaceView()
{
    ObjectGroupsFloatingPanelController& panel = ObjectGroupsFloatingPanelController::shared();
    if (panel.parentWindow() == this)
        panel.close();
}

bool NativeWorkspaceView::isSidebarShown() const
{
    return !m_split || m_split->isSidebarShown();
}

void NativeWorkspaceView::toggleSidebar()
{
    if (m_split->isSidebarShown()) {
        m_split->setSidebarShown(false);
        return;
    }
    widenForAllColumns();
    m_split->setSidebarShown(true);
}

bool NativeWorkspaceView::isInspectorShown() const
{
    return !m_split || m_split->isInspectorShown();
}

void NativeWorkspaceView::toggleInspector()
{
    if (m_split->isInspectorShown())
        m_split->setInspectorShown(false);
    else
        showInspector();
}

void NativeWorkspaceView::showInspector()
{
    if (m_split->isInspectorShown())
        return;
    widenForAllColumns();
    m_split->setInspectorShown(true);
}

bool NativeWorkspaceView::sideColumnsFitTogether() const
{
    if (!m_split)
        return true;
    const int missing = WorkspaceColumns::fullWidth(m_split->handleWidth()) - m_split->width();
    return missing <= roomToWiden();
}

int NativeWorkspaceView::roomToWiden() const
{
    if (!isVisible() || isMaximized() || isFullScreen() || !screen())
        return 0;
    return std::max(0, screen()->availableGeometry().width() - frameGeometry().width());
}

void NativeWorkspaceView::widenForAllColumns()
{
    const int missing = WorkspaceColumns::fullWidth(m_split->handleWidth()) - m_split->width();
    const int grow = std::min(missing, roomToWiden());
    if (grow <= 0)
        return;
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect placed = WindowPlacement::keptInside(frame.adjusted(0, 0, grow, 0), area);
    setGeometry(geometry().translated(placed.topLeft() - frame.topLeft()).adjusted(0, 0, grow, 0));
}

DocumentController* NativeWorkspaceView::controller() const
{
    return m_controller.data();
}

ProjectDocumentEditor NativeWorkspaceView::editor()
{
    return ProjectDocumentEditor(m_document->binding(), m_undoCoordinator, &m_undoManager);
}

void NativeWorkspaceView::buildActions()
{
    WorkspaceStandardActionBuilder::DocumentHandlers handlers;
    handlers.newDocument = [this] {
        if (m_controller)
            m_controller->newDocument();
    };
    handlers.open = [this] {
        if (m_controller)
            ProjectOpenCommand::run(*m_controller, this);
    };
    handlers.save = [this] { save(); };
    handlers.saveAs = [this] { saveAs(); };
    handlers.close = [this] { close(); };
    handlers.undo = [this] { undo(); };
    handlers.redo = [this] { redo(); };
    handlers.importWebProject = [this] {
        if (m_controller)
            WebProjectImportCommand::run(*m_controller, this);
    };
    handlers.checkForUpdates = [this] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->checkForUpdates(this);
    };
    m_actions = WorkspaceStandardActionBuilder::build(this, handlers);
}

void NativeWorkspaceView::refreshTitle()
{
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowFilePath(m_document->filePath());
    setWindowModified(m_document->isModified());
    // Qt tells readers of neither change.
    m_shownTitle.announce();
}

NativeWorkspaceView::ViewInputs NativeWorkspaceView::viewInputs() const
{
    return {m_document->revision(),
            m_state.sidebarSelectionRawValue,
            m_state.objectFloatingPanelModeRawValue,
            m_state.selectedSlideId,
            m_state.canvasSelectionRawValue,
            m_state.canvasObjectSelectionSetRawValue,
            m_state.editingRichTextBlockId,
            m_state.inspectorScopeRawValue};
}

void NativeWorkspaceView::refreshViews()
{
    // Taken before the views run, so a view that writes the state brings a second refresh.
    m_refreshedInputs = viewInputs();
    QWidget* const focusedBefore = QApplication::focusWidget();
    const bool hadFocus = focusedBefore && isAncestorOf(focusedBefore);
    const QPointer<QWidget> focused = hadFocus ? focusedBefore : nullptr;
    const Project& project = m_document->project();
    m_sidebar->refresh(project, m_state.resolvedSidebarSelection(),
                       m_state.resolvedSelectedSlideId());
    m_content->storyboard()->observeEditingRichTextBlockId(m_state.editingRichTextBlockId);
    m_content->refresh(project, m_document->managedFilesSoFar(), m_state.resolvedSidebarSelection(),
                       m_state.selectedSlide(), m_state.activeObjectSelectionSet(),
                       m_state.canvasSelection());
    refreshInspector();
    m_toolbar->refresh();
    refreshUndoActions();
    // A refresh that hid the focused control (its inspector gave way to another, as Convert to
    // Rich Text does) leaves the keyboard where Qt moved it next, often on the slide search; it
    // stays in the document instead.
    if (hadFocus && (!focused || !focused->isVisibleTo(this)))
        WorkspaceFocus::focusCanvas(*this);
    // The views refreshed with their signals blocked: what a control now shows differently
    // reaches readers here.
    AccessibleShownText::announceAll();
    emit refreshed();
}

void NativeWorkspaceView::refreshUndoActions()
{
    m_actions.undo->setText(m_undoManager.undoMenuItemTitle());
    m_actions.undo->setEnabled(m_undoManager.canUndo());
    m_actions.redo->setText(m_undoManager.redoMenuItemTitle());
    m_actions.redo->setEnabled(m_undoManager.canRedo());
}

void NativeWorkspaceView::refreshInspector()
{
    m_inspector->refresh(inspectorContext(), m_state.inspectorScopeRawValue);
}

InspectorContext NativeWorkspaceView::inspectorContext()
{
    InspectorContext context;
    context.project = m_document->project();
    if (const Slide* slide = m_state.selectedSlide())
        context.slide = *slide;
    context.managedFiles = m_document->managedFilesSoFar();
    context.state = &m_state;
    context.editSelection = [this](const std::function<void(WorkspaceWindowState&)>& edit) {
        StateEdit scoped = editState();
        edit(*scoped);
    };
    context.editor = [this] { return editor(); };
    context.undoManager = &m_undoManager;
    context.chooseSoundtrack = WorkspaceCommandWiring::chooseAudioTrackCommand(*this);
    return context;
}

void NativeWorkspaceView::noteStateChanged()
{
    m_observer.noteChanged();
}

WorkspaceCommandContext NativeWorkspaceView::commandContext()
{
    return WorkspaceCommandContext{m_state, editor(),
                                   [document = m_document.get()] { return document->envelope(); },
                                   &WorkspaceCommandWiring::canvasTextMeasurer()};
}

void NativeWorkspaceView::perform(const std::function<void(WorkspaceCommandContext&)>& command)
{
    m_undoManager.endEvent(); // what came before is not part of this command
    WorkspaceCommandContext context = commandContext();
    command(context);
    m_undoManager.endEvent();
    noteStateChanged();
}

void NativeWorkspaceView::onShown()
{
    editor().bindDocument();
    if (m_state.sidebarSelectionRawValue)
        m_state.selectedSlideId = m_state.resolvedSelectedSlideId();
    else
        m_state.selectSlide(m_state.resolvedSelectedSlideId());
    noteStateChanged();
    focusInitialView();
}

void NativeWorkspaceView::focusInitialView()
{
    // Not the first field in the tab order (the slide search): keys go to the document.
    QWidget* target = nullptr;
    if (StoryboardView* storyboard = m_content->storyboard();
        storyboard && storyboard->isVisibleTo(this) && storyboard->canvas() &&
        storyboard->canvas()->isVisibleTo(this))
        target = storyboard->canvas();
    else if (m_sidebar->slideList()->isVisibleTo(this))
        target = m_sidebar->slideList();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void NativeWorkspaceView::onSlidesChanged()
{
    if (const auto stored = m_state.storedSidebarSelectedSlideId())
        m_state.selectSlide(stored);
    else if (m_state.storedSidebarSelectionIsValid())
        m_state.selectedSlideId = m_state.resolvedSelectedSlideId();
    else
        m_state.selectSlide(m_state.resolvedSelectedSlideId());
}

void NativeWorkspaceView::onEnvelopeChanged()
{
    // The island must not go on editing a block that is gone, whichever view deleted it.
    if (const std::optional<QString>& editing = m_state.editingRichTextBlockId) {
        const Slide* slide = m_state.selectedSlide();
        const bool exists =
            slide && std::any_of(slide->richTextBlocks.cbegin(), slide->richTextBlocks.cend(),
                                 [&](const RichTextBlock& b) { return b.id == *editing; });
        if (!exists)
            m_state.endRichTextEditing();
    }
    refreshObjectGroupsPanel();
}

void NativeWorkspaceView::onResolvedSlideChanged()
{
    m_state.canvasSelectionRawValue.reset();
    m_state.endRichTextEditing();
    refreshObjectGroupsPanel();
}

void NativeWorkspaceView::onWindowFound(QWidget* window)
{
    m_documentWindow = window;
    const ObjectGroupsFloatingPanelController& panel =
        ObjectGroupsFloatingPanelController::shared();
    if (!panel.isPanelVisible())
        return;
    QWidget* active = QApplication::activeWindow();
    if ((window && window == active) || (!window && !active))
        refreshObjectGroupsPanel();
}

void NativeWorkspaceView::scheduleEndOfUndoEvent()
{
    // Everything registered while one user event is handled forms one undo group.
    if (m_undoEventPending)
        return;
    m_undoEventPending = true;
    QTimer::singleShot(0, this, [this] {
        m_undoEventPending = false;
        m_undoManager.endEvent();
        // The edit's own change already refreshed the views; only the undo titles are new,
        // unless something else changed since.
        if (m_refreshedInputs == viewInputs())
            refreshUndoActions();
        else
            refreshViews();
    });
}

// Undo and the window's events

void NativeWorkspaceView::undo()
{
    const Project before = m_document->envelope().state.project;
    const std::optional<QString> shown = m_state.resolvedSelectedSlideId();
    m_undoManager.undo();
    revealUndone(*this, before, shown);
}

void NativeWorkspaceView::redo()
{
    const Project before = m_document->envelope().state.project;
    const std::optional<QString> shown = m_state.resolvedSelectedSlideId();
    m_undoManager.redo();
    revealUndone(*this, before, shown);
}

void NativeWorkspaceView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_windowReader->update([this](QWidget* window) { onWindowFound(window); });
    if (m_wasShown)
        return;
    m_wasShown = true;
    onShown();
}

void NativeWorkspaceView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    emit activated();
    refreshViews();
    const ObjectGroupsFloatingPanelController& panel =
        ObjectGroupsFloatingPanelController::shared();
    if (panel.isPanelVisible() && m_documentWindow == this)
        refreshObjectGroupsPanel();
}

void NativeWorkspaceView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        handleEscape();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
