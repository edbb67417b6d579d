#include "BrelvoMac/NativeWorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "BrelvoMac/AppUpdateController.h"
#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/DocumentWindowReader.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "BrelvoMac/SlideListSidebarView.h"
#include "BrelvoMac/StartAssistantPending.h"
#include "BrelvoMac/WebProjectImportCommand.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspacePlaceholderView.h"
#include "BrelvoMac/WorkspaceToolbar.h"
#include "model/IconOverlay.h"
#include "model/ProjectMutationsSettings.h"
#include "model/ProjectMutationsSlides.h"
#include "model/TextUtilities.h"

namespace {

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

QSettings applicationSettings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// The objects named by the selection that lie on the slide, by kind.
CanvasObjectDeletionTargets deletionTargetsFor(const QList<CanvasSelection>& selections,
                                               const QString& slideId)
{
    CanvasObjectDeletionTargets targets;
    for (const CanvasSelection& selection : selections) {
        if (selection.slideId != slideId)
            continue;
        switch (selection.kind) {
        case CanvasSelection::Kind::textBlock:
            targets.textBlockIds.insert(selection.objectId);
            break;
        case CanvasSelection::Kind::richTextBlock:
            targets.richTextBlockIds.insert(selection.objectId);
            break;
        case CanvasSelection::Kind::shapeOverlay:
            targets.shapeOverlayIds.insert(selection.objectId);
            break;
        case CanvasSelection::Kind::iconOverlay:
            targets.iconOverlayIds.insert(selection.objectId);
            break;
        case CanvasSelection::Kind::mediaOverlay:
            targets.mediaOverlayIds.insert(selection.objectId);
            break;
        case CanvasSelection::Kind::collageCell:
        case CanvasSelection::Kind::none:
            break;
        }
    }
    return targets;
}

QStringList slideIds(const Project& project)
{
    QStringList ids;
    ids.reserve(project.slides.size());
    for (const Slide& slide : project.slides)
        ids.append(slide.id);
    return ids;
}

void showAlert(QWidget* parent, QMessageBox::Icon icon, const QString& title,
               const QString& informative)
{
    QMessageBox alert(icon, title, title, QMessageBox::Ok, parent);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(informative);
    alert.setWindowModality(Qt::WindowModal);
    alert.exec();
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
{
    resize(kDefaultWidth, kDefaultHeight);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_sidebar = new SlideListSidebarView(splitter);
    m_sidebar->setMinimumWidth(240);
    m_sidebar->setMaximumWidth(340);
    m_content = new WorkspaceContentView(splitter);
    m_content->setMinimumWidth(520);
    auto* inspector = new WorkspacePlaceholderView(
        tr("Inspector"),
        tr("Settings of the project, the slide and the selected objects will "
           "appear here."),
        splitter);
    inspector->setMinimumWidth(280);
    inspector->setMaximumWidth(420);
    splitter->addWidget(m_sidebar);
    splitter->addWidget(m_content);
    splitter->addWidget(inspector);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 760, 320});
    splitter->setChildrenCollapsible(false);

    // A zero-size view inside the window, through which the window reader finds its window.
    setCentralWidget(splitter);
    m_readerView = new QWidget(this);
    m_readerView->setFixedSize(0, 0);

    m_toolbar = new WorkspaceToolbar(*this);
    addToolBar(m_toolbar);

    buildActions();
    buildMenus();

    m_windowReader = new DocumentWindowReader(
        m_readerView, [this](QWidget* window) { onWindowFound(window); }, this);
    m_deleteKeyBridge = new DeleteKeyCommandBridge(
        this,
        {[this] { return m_state.selectedGeometryObjectCount(); },
         [this] { return m_state.selectedGeometryObjectCount() > 0; },
         [this] { requestDeleteSelectedObject(); },
         [this](const DeleteKeyDebugSnapshot& snapshot) { m_debugSnapshot = snapshot; }},
        this);

    connect(m_sidebar, &SlideListSidebarView::selectionChosen, this,
            [this](const WorkspaceSidebarSelection& selection) { setSidebarSelection(selection); });
    connect(m_sidebar, &SlideListSidebarView::slideMoved, this, [this](qint64 from, qint64 to) {
        editor().moveSlides({from}, to);
        noteStateChanged();
    });
    connect(m_content, &WorkspaceContentView::objectSelectionChanged, this,
            [this](const QList<CanvasSelection>& selection) {
                setCanvasObjectSelectionSet(selection);
            });
    m_content->setStoryboardPreviewZoom(m_state.storyboardPreviewZoom);
    connect(m_content, &WorkspaceContentView::storyboardPreviewZoomChanged, this,
            [this](double zoom) { m_state.storyboardPreviewZoom = zoom; });

    connect(m_document.get(), &CarouselProjectDocument::envelopeChanged, this, [this] {
        scheduleEndOfUndoEvent();
        noteStateChanged();
    });
    connect(m_document.get(), &CarouselProjectDocument::modifiedChanged, this,
            [this] { refreshTitle(); });
    connect(m_document.get(), &CarouselProjectDocument::filePathChanged, this,
            [this] { refreshTitle(); });

    m_observed = observe();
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
    auto make = [this](const QString& title, QKeySequence shortcut, auto slot) {
        auto* action = new QAction(title, this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actions.newDocument = make(tr("New"), QKeySequence::New, [this] {
        if (m_controller)
            m_controller->newDocument();
    });
    m_actions.open = make(tr("Open..."), QKeySequence::Open, [this] {
        if (m_controller)
            ProjectOpenCommand::run(*m_controller, this);
    });
    m_actions.openRecent = new QMenu(tr("Open Recent"), this);
    connect(m_actions.openRecent, &QMenu::aboutToShow, this,
            &NativeWorkspaceView::refreshRecentMenu);
    m_actions.save = make(tr("Save"), QKeySequence::Save, [this] { save(); });
    m_actions.saveAs =
        make(tr("Save As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { saveAs(); });
    m_actions.close = make(tr("Close"), QKeySequence::Close, [this] { close(); });
    m_actions.quit = make(tr("Quit Brelvo"), QKeySequence::Quit, [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->quit();
        else
            QApplication::quit();
    });
    m_actions.quit->setMenuRole(QAction::QuitRole);
    m_actions.undo = make(tr("Undo"), QKeySequence::Undo, [this] { undo(); });
    m_actions.redo =
        make(tr("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [this] { redo(); });
    m_actions.importWebProject =
        make(tr("Import Web Project..."), QKeySequence(QStringLiteral("Ctrl+Alt+O")), [this] {
            if (m_controller)
                WebProjectImportCommand::run(*m_controller, this);
        });
    m_actions.about = make(tr("About Brelvo"), {}, [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showAboutWindow();
    });
    m_actions.about->setMenuRole(QAction::AboutRole);
    m_actions.checkForUpdates = make(tr("Check for Updates..."), {}, [this] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->checkForUpdates(this);
    });
    // Enabled exactly while the updater can start a check.
    if (BrelvoMacApp* app = BrelvoMacApp::shared()) {
        auto* model = new CheckForUpdatesViewModel(app->updateController().updater(), this);
        m_actions.checkForUpdates->setEnabled(model->canCheckForUpdates());
        connect(model, &CheckForUpdatesViewModel::canCheckForUpdatesChanged,
                m_actions.checkForUpdates, &QAction::setEnabled);
    } else {
        m_actions.checkForUpdates->setEnabled(false);
    }
    m_actions.help = make(tr("Brelvo Help"), QKeySequence(QStringLiteral("Ctrl+/")), [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showHelpWindow();
    });
    m_actions.settings = make(tr("Settings..."), QKeySequence(QStringLiteral("Ctrl+,")), [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showSettingsWindow();
    });
    m_actions.startAssistant = make(tr("Start Assistant"), {}, [] {
        if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showStartAssistant();
    });
}

void NativeWorkspaceView::buildMenus()
{
    if (const MenuBarBuilder& builder = installedMenuBarBuilder())
        builder(*this);
    else
        WorkspaceCommandWiring::installDocumentMenuBar(*this);
}

void NativeWorkspaceView::refreshRecentMenu()
{
    QMenu* menu = m_actions.openRecent;
    menu->clear();
    if (!m_controller) {
        menu->addAction(tr("No Recent Projects"))->setEnabled(false);
        return;
    }
    const QStringList recent = m_controller->recentDocuments();
    for (const QString& path : recent) {
        QAction* item = menu->addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] {
            if (m_controller)
                ProjectOpenCommand::openProject(*m_controller, path, this);
        });
    }
    if (recent.isEmpty())
        menu->addAction(tr("No Recent Projects"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(tr("Clear Menu"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->clearRecentDocuments();
    });
}

void NativeWorkspaceView::refreshTitle()
{
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowFilePath(m_document->filePath());
    setWindowModified(m_document->isModified());
}

void NativeWorkspaceView::refreshViews()
{
    const Project& project = m_document->project();
    m_sidebar->refresh(project, m_state.resolvedSidebarSelection());
    m_content->refresh(project, m_document->managedFiles(), m_state.resolvedSidebarSelection(),
                       m_state.selectedSlide(), m_state.activeObjectSelectionSet());
    m_toolbar->refresh();
    m_actions.undo->setText(m_undoManager.undoMenuItemTitle());
    m_actions.undo->setEnabled(m_undoManager.canUndo());
    m_actions.redo->setText(m_undoManager.redoMenuItemTitle());
    m_actions.redo->setEnabled(m_undoManager.canRedo());
    emit refreshed();
}

NativeWorkspaceView::Observed NativeWorkspaceView::observe() const
{
    return {slideIds(m_document->project()), m_document->envelope(),
            m_state.resolvedSelectedSlideId(), m_state.canvasObjectSelectionSetRawValue,
            m_state.objectFloatingPanelModeRawValue};
}

void NativeWorkspaceView::noteStateChanged()
{
    if (m_observing) {
        m_observeAgain = true;
        return;
    }
    m_observing = true;
    do {
        m_observeAgain = false;
        runChangeHandlers();
    } while (m_observeAgain);
    m_observing = false;
    refreshViews();
}

void NativeWorkspaceView::runChangeHandlers()
{
    // In the body's order; a handler's own writes are seen by the next round.
    const Observed now = observe();
    Observed& last = *m_observed;
    if (now.slideIds != last.slideIds) {
        last.slideIds = now.slideIds;
        onSlidesChanged();
    }
    if (!(now.envelope == last.envelope)) {
        last.envelope = now.envelope;
        onEnvelopeChanged();
    }
    const Observed after = observe();
    if (after.resolvedSlideId != last.resolvedSlideId) {
        last.resolvedSlideId = after.resolvedSlideId;
        onResolvedSlideChanged();
    }
    if (after.selectionSetRawValue != last.selectionSetRawValue) {
        last.selectionSetRawValue = after.selectionSetRawValue;
        refreshObjectGroupsPanel();
    }
    if (after.panelModeRawValue != last.panelModeRawValue) {
        last.panelModeRawValue = after.panelModeRawValue;
        refreshObjectGroupsPanel();
    }
    // Later handlers may have changed what earlier ones watch.
    const Observed settled = observe();
    if (settled.slideIds != last.slideIds || settled.resolvedSlideId != last.resolvedSlideId ||
        settled.selectionSetRawValue != last.selectionSetRawValue ||
        settled.panelModeRawValue != last.panelModeRawValue || !(settled.envelope == last.envelope))
        m_observeAgain = true;
}

void NativeWorkspaceView::onShown()
{
    editor().bindDocument();
    if (m_state.sidebarSelectionRawValue)
        m_state.selectedSlideId = m_state.resolvedSelectedSlideId();
    else
        m_state.selectSlide(m_state.resolvedSelectedSlideId());
    applyPendingStartAssistantProjectSettings();
    handlePendingStartAssistantAction();
    noteStateChanged();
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
    refreshObjectGroupsPanel();
}

void NativeWorkspaceView::onResolvedSlideChanged()
{
    m_state.canvasSelectionRawValue.reset();
    m_canvasEditingRichTextBlockId.reset();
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
        refreshViews();
    });
}

// Selection writers

void NativeWorkspaceView::selectSlide(const std::optional<QString>& id)
{
    m_state.selectSlide(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSidebarSelection(
    const std::optional<WorkspaceSidebarSelection>& selection)
{
    m_state.setSidebarSelection(selection);
    noteStateChanged();
}

void NativeWorkspaceView::setPrimaryCanvasSelection(const CanvasSelection& selection)
{
    m_state.setPrimaryCanvasSelection(selection);
    noteStateChanged();
}

void NativeWorkspaceView::setCanvasObjectSelectionSet(const QList<CanvasSelection>& selections)
{
    m_state.setCanvasObjectSelectionSet(selections);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedTextBlockId(const std::optional<QString>& id)
{
    m_state.setSelectedTextBlockId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedRichTextBlockId(const std::optional<QString>& id)
{
    m_state.setSelectedRichTextBlockId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedShapeOverlayId(const std::optional<QString>& id)
{
    m_state.setSelectedShapeOverlayId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedMediaOverlayId(const std::optional<QString>& id)
{
    m_state.setSelectedMediaOverlayId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedIconOverlayId(const std::optional<QString>& id)
{
    m_state.setSelectedIconOverlayId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setSelectedCellId(const std::optional<QString>& id)
{
    m_state.setSelectedCellId(id);
    noteStateChanged();
}

void NativeWorkspaceView::setObjectFloatingPanelMode(ObjectFloatingPanelMode mode)
{
    m_state.setObjectFloatingPanelMode(mode);
    noteStateChanged();
}

void NativeWorkspaceView::clearCanvasSelection()
{
    m_state.clearCanvasSelection();
    noteStateChanged();
}

// Sheets and alerts

void NativeWorkspaceView::presentPlaceholderSheet(const QString& title, const QString& detail,
                                                  bool& flag)
{
    flag = true;
    if (!m_interactive)
        return;
    QDialog sheet(this);
    sheet.setWindowTitle(title);
    sheet.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(new WorkspacePlaceholderView(title, detail, &sheet));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &sheet);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet.resize(480, 320);
    sheet.exec();
    flag = false;
}

void NativeWorkspaceView::showFrameworkPicker()
{
    presentPlaceholderSheet(tr("Create Slides from Framework"),
                            tr("Content frameworks will appear here."), m_isShowingFrameworkPicker);
}

void NativeWorkspaceView::showGiphyPicker()
{
    if (!m_state.resolvedSelectedSlideId())
        return;
    presentPlaceholderSheet(tr("Add GIF/Sticker"), tr("GIF and sticker search will appear here."),
                            m_isShowingGiphyPicker);
}

void NativeWorkspaceView::beginRenameSelectedSlide()
{
    const Slide* slide = m_state.selectedSlide();
    if (!slide)
        return;
    m_slideRenameTitle = slide->title;
    m_isRenamingSelectedSlide = true;
    presentRenameAlert();
}

void NativeWorkspaceView::presentRenameAlert()
{
    if (!m_interactive)
        return;
    QInputDialog prompt(this);
    prompt.setWindowTitle(tr("Rename Slide"));
    prompt.setLabelText(tr("Enter a new name for the selected slide."));
    prompt.setTextValue(m_slideRenameTitle);
    prompt.setOkButtonText(tr("Rename"));
    prompt.setCancelButtonText(tr("Cancel"));
    prompt.setWindowModality(Qt::WindowModal);
    if (auto* field = prompt.findChild<QLineEdit*>())
        field->setPlaceholderText(tr("Slide name"));
    const bool accepted = prompt.exec() == QDialog::Accepted;
    m_slideRenameTitle = prompt.textValue();
    m_isRenamingSelectedSlide = false;
    if (accepted)
        renameSelectedSlide(m_slideRenameTitle, editor());
}

void NativeWorkspaceView::renameSelectedSlide(const QString& title,
                                              const ProjectDocumentEditor& editor)
{
    m_isRenamingSelectedSlide = false;
    const auto slideId = m_state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    const QString trimmed = trimmedWhitespaceAndNewlines(title);
    if (trimmed.isEmpty())
        return;
    editor.setSlideTitle(trimmed, *slideId);
}

void NativeWorkspaceView::requestDeleteSelectedObject()
{
    const Slide* slide = m_state.selectedSlide();
    if (!slide)
        return;
    const CanvasObjectSelectionSet pruned =
        CanvasObjectSelectionSet{m_state.activeObjectSelectionSet()}.removingInvalidSelections(
            slide);
    CanvasObjectDeletionTargets targets = deletionTargetsFor(pruned.selections, slide->id);
    if (targets.count() <= 0)
        return;
    m_pendingObjectDeletion = CanvasObjectDeletionRequest{slide->id, std::move(targets)};
    presentDeletionAlert();
}

QString NativeWorkspaceView::objectDeletionTitle() const
{
    if (!m_pendingObjectDeletion || m_pendingObjectDeletion->targets.count() == 1)
        return tr("Delete Selected Object?");
    return tr("Delete Selected Objects?");
}

QString NativeWorkspaceView::objectDeletionMessage() const
{
    if (!m_pendingObjectDeletion || m_pendingObjectDeletion->targets.count() == 1)
        return tr("This will remove the selected object from the slide.");
    return tr("This will remove %1 selected objects from the slide.")
        .arg(m_pendingObjectDeletion->targets.count());
}

void NativeWorkspaceView::presentDeletionAlert()
{
    if (!m_interactive)
        return;
    QMessageBox alert(QMessageBox::Warning, objectDeletionTitle(), objectDeletionTitle(),
                      QMessageBox::NoButton, this);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(objectDeletionMessage());
    QPushButton* deleteButton = alert.addButton(tr("Delete"), QMessageBox::DestructiveRole);
    QPushButton* cancelButton = alert.addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(cancelButton);
    alert.setEscapeButton(cancelButton);
    alert.setWindowModality(Qt::WindowModal);
    alert.exec();
    if (alert.clickedButton() == deleteButton)
        confirmObjectDeletion();
    else
        cancelObjectDeletion();
}

void NativeWorkspaceView::confirmObjectDeletion()
{
    const auto request = std::exchange(m_pendingObjectDeletion, std::nullopt);
    if (!request)
        return;
    editor().deleteCanvasObjects(request->targets, request->slideId);
    m_state.setCanvasObjectSelectionSet({});
    m_state.canvasSelectionRawValue.reset();
    noteStateChanged();
}

void NativeWorkspaceView::cancelObjectDeletion()
{
    m_pendingObjectDeletion.reset();
}

void NativeWorkspaceView::performDeleteCommand()
{
    if (m_state.selectedSlide() && m_state.selectedGeometryObjectCount() > 0)
        requestDeleteSelectedObject();
}

void NativeWorkspaceView::handleEscape()
{
    if (!m_state.canEditSelectedObject())
        return;
    clearCanvasSelection();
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

void NativeWorkspaceView::applyPendingStartAssistantProjectSettings()
{
    QSettings settings = applicationSettings();
    const auto preset = StartAssistantPendingProjectSettings::consumePreset(settings);
    if (!preset)
        return;
    // Part of making the document, so it is no undo step.
    ProjectEnvelope envelope = m_document->envelope();
    ProjectMutations::setProjectPreset(*preset, envelope);
    m_document->setEnvelope(std::move(envelope));
}

void NativeWorkspaceView::handlePendingStartAssistantAction()
{
    QSettings settings = applicationSettings();
    if (StartAssistantPendingActions::consume(settings) == StartAssistantPendingAction::framework)
        QTimer::singleShot(0, this, [this] { showFrameworkPicker(); });
}

// Toolbar and menu operations

void NativeWorkspaceView::addSlide()
{
    editor().appendSlide(m_state.resolvedSelectedSlideId());
    m_state.selectSlide(m_document->envelope().state.selectedSlideId);
    noteStateChanged();
}

void NativeWorkspaceView::duplicateSelectedSlide()
{
    const auto slideId = m_state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    const auto copy = editor().duplicateSlide(*slideId);
    m_state.selectSlide(copy);
    noteStateChanged();
}

void NativeWorkspaceView::deleteSelectedSlide()
{
    const auto slideId = m_state.resolvedSelectedSlideId();
    if (!m_state.canDeleteSelectedSlide() || !slideId)
        return;
    editor().deleteSlide(*slideId);
    m_state.selectSlide(m_document->envelope().state.selectedSlideId);
    noteStateChanged();
}

void NativeWorkspaceView::moveSelectedSlide(int offset)
{
    const auto index = m_state.selectedSlideIndex();
    const auto slideId = m_state.resolvedSelectedSlideId();
    if (!index || !slideId)
        return;
    const qsizetype count = m_document->project().slides.size();
    if (offset < 0 && *index < 1)
        return;
    if (offset > 0 && *index >= count - 1)
        return;
    // Offsets count in the list before the move: down by one lands before the slide after next.
    const qint64 to = offset < 0 ? *index - 1 : *index + 2;
    editor().moveSlides({qint64(*index)}, to);
    m_state.selectSlide(slideId);
    noteStateChanged();
}

void NativeWorkspaceView::addObject(CanvasObjectReferenceKind kind)
{
    const auto slideId = m_state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    m_state.setSelectedCellId(std::nullopt);
    const CanvasObjectReferenceKind order[] = {
        CanvasObjectReferenceKind::textBlock, CanvasObjectReferenceKind::richTextBlock,
        CanvasObjectReferenceKind::shapeOverlay, CanvasObjectReferenceKind::mediaOverlay,
        CanvasObjectReferenceKind::iconOverlay};
    for (CanvasObjectReferenceKind other : order) {
        if (other == kind)
            continue;
        switch (other) {
        case CanvasObjectReferenceKind::textBlock:
            m_state.setSelectedTextBlockId(std::nullopt);
            break;
        case CanvasObjectReferenceKind::richTextBlock:
            m_state.setSelectedRichTextBlockId(std::nullopt);
            break;
        case CanvasObjectReferenceKind::shapeOverlay:
            m_state.setSelectedShapeOverlayId(std::nullopt);
            break;
        case CanvasObjectReferenceKind::mediaOverlay:
            m_state.setSelectedMediaOverlayId(std::nullopt);
            break;
        case CanvasObjectReferenceKind::iconOverlay:
            m_state.setSelectedIconOverlayId(std::nullopt);
            break;
        }
    }
    const ProjectDocumentEditor edit = editor();
    switch (kind) {
    case CanvasObjectReferenceKind::textBlock:
        m_state.setSelectedTextBlockId(edit.appendTextBlock(*slideId));
        break;
    case CanvasObjectReferenceKind::richTextBlock:
        m_state.setSelectedRichTextBlockId(edit.appendRichTextBlock(*slideId));
        break;
    case CanvasObjectReferenceKind::shapeOverlay:
        m_state.setSelectedShapeOverlayId(
            edit.appendShapeOverlay(ShapeOverlayKind::roundedRectangle, *slideId));
        break;
    case CanvasObjectReferenceKind::iconOverlay:
        m_state.setSelectedIconOverlayId(edit.appendIconOverlay(
            IconOverlayProvider::lucide, QStringLiteral("arrow-right"), *slideId));
        break;
    case CanvasObjectReferenceKind::mediaOverlay:
        break;
    }
    noteStateChanged();
}

void NativeWorkspaceView::addTextBlock()
{
    addObject(CanvasObjectReferenceKind::textBlock);
}

void NativeWorkspaceView::addRichTextBlock()
{
    addObject(CanvasObjectReferenceKind::richTextBlock);
}

void NativeWorkspaceView::addShapeOverlay()
{
    addObject(CanvasObjectReferenceKind::shapeOverlay);
}

void NativeWorkspaceView::addIconOverlay()
{
    addObject(CanvasObjectReferenceKind::iconOverlay);
}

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
    const ObjectPanelContentState content =
        ObjectPanelContentState::make(m_document->project(), m_state.resolvedSelectedSlideId(), {});
    const double height =
        ObjectPanelSizing::requiredHeight(content, m_state.objectFloatingPanelMode());
    return QSizeF(340, std::max(std::ceil(height + 26), 400.0));
}

void NativeWorkspaceView::refreshObjectGroupsPanel()
{
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    const QSizeF size = objectGroupsPanelPreferredContentSize();
    QWidget* window = resolvedDocumentWindow();
    QWidget* panel = controller.panel();
    if (!panel)
        return;
    controller.attach(panel, window);
    const Slide* slide = m_state.selectedSlide();
    const QString detail = slide
                               ? tr("The objects, groups and components of “%1” will appear here.")
                                     .arg(trimmedWhitespaceAndNewlines(slide->title))
                               : tr("Select a slide to see its objects.");
    controller.setContent(new WorkspacePlaceholderView(tr("Objects"), detail));
    controller.resizePanel(panel, size);
}

void NativeWorkspaceView::showObjectGroupsPanel()
{
    ObjectGroupsFloatingPanelController& controller = ObjectGroupsFloatingPanelController::shared();
    QWidget* window = resolvedDocumentWindow();
    QWidget* panel = controller.resolvedPanel(window);
    controller.attach(panel, window);
    refreshObjectGroupsPanel();
    panel->show();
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
    m_undoManager.undo();
    noteStateChanged();
}

void NativeWorkspaceView::redo()
{
    m_undoManager.redo();
    noteStateChanged();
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
    const QList<ManagedFileWarning>& warnings = m_document->contents().warnings;
    if (warnings.isEmpty() || !m_interactive)
        return;
    QStringList lines;
    for (const ManagedFileWarning& warning : warnings)
        lines.append(warning.description());
    QTimer::singleShot(0, this, [this, lines] {
        showAlert(this, QMessageBox::Warning, tr("Some media of this project could not be loaded."),
                  lines.join(QLatin1Char('\n')));
    });
}

bool NativeWorkspaceView::confirmClose()
{
    if (!m_document->isModified() || !m_interactive)
        return true;
    QMessageBox prompt(QMessageBox::Warning, tr("Save Changes"),
                       tr("Do you want to save the changes made to the document “%1”?")
                           .arg(m_document->displayName()),
                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    prompt.setTextFormat(Qt::PlainText);
    prompt.setInformativeText(tr("Your changes will be lost if you don’t save them."));
    prompt.button(QMessageBox::Discard)->setText(tr("Don’t Save"));
    prompt.setDefaultButton(QMessageBox::Save);
    prompt.setWindowModality(Qt::WindowModal);
    switch (prompt.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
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
    if (!m_closeConfirmed && !confirmClose()) {
        event->ignore();
        return;
    }
    m_closeConfirmed = true;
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
