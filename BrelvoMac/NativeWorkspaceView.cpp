#include "BrelvoMac/NativeWorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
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
#include "BrelvoMac/Components/ComponentWorkspaceCommands.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentWindowReader.h"
#include "BrelvoMac/ExportProgressModel.h"
#include "BrelvoMac/FocusReturn.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandHostBinding.h"
#include "BrelvoMac/SelectedSlideExporter.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/WebProjectImportCommand.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceFocus.h"
#include "BrelvoMac/WorkspaceToolbar.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/ProjectMutationsSettings.h"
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

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_sidebar = new ProjectSidebarView([this] { return editor(); },
                                       [this] { return m_document->envelope(); }, splitter);
    m_content = new WorkspaceContentView([this] { return editor(); }, splitter);
    m_content->setMinimumWidth(520);
    m_inspector = new ProjectInspectorView(
        [this](const QString& raw) { m_state.inspectorScopeRawValue = raw; }, splitter);
    m_inspector->setMinimumWidth(280);
    m_inspector->setMaximumWidth(420);
    splitter->addWidget(m_sidebar);
    splitter->addWidget(m_content);
    splitter->addWidget(m_inspector);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 760, 320});
    splitter->setChildrenCollapsible(false);

    // A zero-size view inside the window, through which the window reader finds its window.
    setCentralWidget(splitter);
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
    const auto optionalId = [](const QString& id) {
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    connect(
        m_content, &WorkspaceContentView::selectedCellIdChanged, this,
        [this, optionalId](const QString& id) { editState()->setSelectedCellId(optionalId(id)); });
    connect(m_content, &WorkspaceContentView::selectedMediaOverlayIdChanged, this,
            [this, optionalId](const QString& id) {
                editState()->setSelectedMediaOverlayId(optionalId(id));
            });
    connect(m_content, &WorkspaceContentView::selectedIconOverlayIdChanged, this,
            [this, optionalId](const QString& id) {
                editState()->setSelectedIconOverlayId(optionalId(id));
            });
    connect(m_content, &WorkspaceContentView::objectSelectionChanged, this,
            [this](const QList<CanvasSelection>& selection) {
                editState()->setCanvasObjectSelectionSet(selection);
            });
    m_content->storyboard()->canvas()->setEditingHost(canvasEditingHost(*this));
    installRichTextEditorIsland(*m_content->storyboard()->islandHost(),
                                {[this] { undo(); }, [this] { redo(); },
                                 [this](const std::optional<RichTextInlineSelection>& selection) {
                                     // Nothing shown reads the inline selection, so no refresh
                                     // follows.
                                     const std::optional<QString>& editing =
                                         m_state.editingRichTextBlockId;
                                     if (editing && (!selection || selection->blockId == *editing))
                                         m_state.richTextInlineSelection = selection;
                                 }});
    connect(m_content, &WorkspaceContentView::overviewSlideChosen, this,
            [this](const QString& id) { selectSlide(id); });
    connect(m_content, &WorkspaceContentView::overviewSlideRoleChosen, this,
            [this](const QString& id, std::optional<SlideRole> role) {
                perform([&](WorkspaceCommandContext& context) {
                    context.editor.setSlideRole(role, id);
                });
            });
    m_content->setStoryboardPreviewZoom(m_state.storyboardPreviewZoom);
    connect(m_content, &WorkspaceContentView::storyboardPreviewZoomChanged, this,
            [this](double zoom) { m_state.storyboardPreviewZoom = zoom; });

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
    m_sidebar->refresh(project, m_state.resolvedSidebarSelection());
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

// Sheets and alerts

void NativeWorkspaceView::showFrameworkPicker()
{
    m_isShowingFrameworkPicker = true;
    if (!m_interactive)
        return;
    // A new sheet for every presentation, so each opens in its initial state.
    CarouselFrameworkPickerView sheet(
        [this](const CarouselFramework& framework, const CarouselFrameworkBrief& brief) {
            appendSlides(framework, brief);
        },
        this);
    sheet.exec();
    m_isShowingFrameworkPicker = false;
}

QList<QString> NativeWorkspaceView::appendSlides(const CarouselFramework& framework,
                                                 const CarouselFrameworkBrief& brief)
{
    QList<QString> ids;
    perform([&](WorkspaceCommandContext& context) {
        ids = context.editor.appendSlidesFromFramework(
            framework, context.state.resolvedSelectedSlideId(), brief);
    });
    // After the edit's change handlers, which keep the destination the window had.
    if (!ids.isEmpty())
        selectSlide(ids.first());
    return ids;
}

void NativeWorkspaceView::selectSlide(const QString& slideId)
{
    editState()->selectSlide(slideId);
}

void NativeWorkspaceView::showGiphyPicker()
{
    const std::optional<QString> slideId = m_state.resolvedSelectedSlideId();
    if (!slideId || m_isShowingGiphyPicker)
        return;
    m_isShowingGiphyPicker = true;
    if (!m_interactive)
        return;
    QPointer<NativeWorkspaceView> window(this);
    GiphyMediaPickerView* sheet = GiphyMediaPickerView::present(
        this, GiphyMediaPickerRequest{
                  m_document->envelope().state.project, *slideId, [this] { return editor(); },
                  [window, slideId = *slideId](const QString& overlayId) {
                      // The new overlay comes up selected.
                      if (window)
                          window->editState()->setPrimaryCanvasSelection(CanvasSelection::object(
                              CanvasObjectReferenceKind::mediaOverlay, slideId, overlayId));
                  }});
    connect(sheet, &QDialog::finished, this, [this] { m_isShowingGiphyPicker = false; });
}

WorkspaceAlertPresenter NativeWorkspaceView::alertPresenter()
{
    if (m_alertPresenter)
        return *m_alertPresenter;
    return m_interactive ? WorkspaceAlertDialogs::presenter(this) : WorkspaceAlertPresenter();
}

void NativeWorkspaceView::beginRenameSelectedSlide()
{
    const WorkspaceAlertPresenter presenter = alertPresenter();
    const QString before = m_state.selectedSlide() ? m_state.selectedSlide()->title : QString();
    perform(
        [this, &presenter](WorkspaceCommandContext& context) { m_rename.run(context, presenter); });
    // Once renamed, the keyboard is on the slide's row; a cancelled prompt leaves it alone.
    if (m_state.selectedSlide() && m_state.selectedSlide()->title != before)
        WorkspaceFocus::focusSelectedSlideRow(*this);
}

void NativeWorkspaceView::requestDeleteSelectedObject()
{
    const WorkspaceAlertPresenter presenter = alertPresenter();
    perform([this, &presenter](WorkspaceCommandContext& context) {
        m_deletion.run(context, presenter);
    });
}

void NativeWorkspaceView::performDeleteCommand()
{
    if (m_state.selectedSlide() && m_state.selectedGeometryObjectCount() > 0)
        requestDeleteSelectedObject();
}

void NativeWorkspaceView::handleEscape()
{
    if (m_state.canEditSelectedObject())
        editState()->clearCanvasSelection();
}

QString NativeWorkspaceView::deleteKeyBridgeIdentity() const
{
    const CanvasSelection primary = m_state.canvasSelection();
    const CanvasObjectSelectionSet stored = m_state.storedObjectSelectionSet();
    return QStringList{
        m_state.resolvedSelectedSlideId().value_or(QStringLiteral("no-slide")),
        primary.storageValue().value_or(QStringLiteral("no-primary-selection")),
        stored.storageValue().value_or(QStringLiteral("no-selection-set")),
        QString::number(m_state.selectedGeometryObjectCount()),
    }
        .join(QLatin1Char('\n'));
}

void NativeWorkspaceView::applyStartAssistantChoice(ProjectPreset preset, bool openFrameworkPicker)
{
    // Part of making the document, so it is no undo step.
    ProjectEnvelope envelope = m_document->envelope();
    ProjectMutations::setProjectPreset(preset, envelope);
    m_document->setEnvelope(std::move(envelope));
    noteStateChanged();
    if (openFrameworkPicker)
        QTimer::singleShot(0, this, [this] { showFrameworkPicker(); });
}

// Commands served outside the window

void NativeWorkspaceView::runService(const std::function<void(NativeWorkspaceView&)>& service)
{
    if (service)
        service(*this);
}

void NativeWorkspaceView::importImage()
{
    if (m_state.resolvedSelectedSlideId())
        runService(services().importImage);
}

void NativeWorkspaceView::importComponents()
{
    runService(services().importComponents);
}

void NativeWorkspaceView::exportCarouselImages()
{
    runService(services().exportCarouselImages);
}

void NativeWorkspaceView::exportSelectedPNG()
{
    if (m_state.resolvedSelectedSlideId())
        runService(services().exportSelectedPNG);
}

void NativeWorkspaceView::exportMP4()
{
    runService(services().exportMP4);
}

void NativeWorkspaceView::exportProjectComponents()
{
    runService(services().exportProjectComponents);
}

// The shared objects panel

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
    // Shown first, so the refresh fills it; nothing paints in between.
    panel->show();
    refreshObjectGroupsPanel();
    panel->raise();
    panel->activateWindow();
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

// Undo, saving, closing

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

void NativeWorkspaceView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_windowReader->update([this](QWidget* window) { onWindowFound(window); });
    if (m_wasShown)
        return;
    m_wasShown = true;
    onShown();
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
