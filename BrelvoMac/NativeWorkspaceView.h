#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/AccessibleShownText.h"
#include "BrelvoMac/DeleteKeyCommandBridge.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/WorkspaceChangeObserver.h"
#include "BrelvoMac/WorkspaceEditFlows.h"
#include "BrelvoMac/WorkspaceStandardActions.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectPreset.h"
#include "model/UndoManager.h"

class CarouselProjectDocument;
class DocumentController;
class DocumentWindowReader;
class QAction;
class ProjectInspectorView;
struct ObjectsPanelContext;
class ProjectSidebarView;
class WorkspaceContentView;
class WorkspaceSplitView;
class WorkspaceToolbar;

// One document window: the split view of sidebar, content and inspector, its toolbar and menus,
// the window's undo stack and selection. Every edit goes through editor(), and every change of
// the document or the selection runs the window's change handlers and refreshes the views from
// the envelope.
class NativeWorkspaceView : public QMainWindow
{
    Q_OBJECT

public:
    // Commands that live outside the window; an item whose service is missing is disabled.
    struct Services
    {
        std::function<void(NativeWorkspaceView&)> exportCarouselImages;
        std::function<void(NativeWorkspaceView&)> exportSelectedPNG;
        std::function<void(NativeWorkspaceView&)> exportMP4;
        std::function<void(NativeWorkspaceView&)> importImage;
        std::function<void(NativeWorkspaceView&)> importComponents;
        std::function<void(NativeWorkspaceView&)> exportProjectComponents;
    };
    static void setServices(Services services);
    static const Services& services();

    // Builds the window's menu bar; without one the window installs the document menu bar.
    using MenuBarBuilder = std::function<void(NativeWorkspaceView&)>;
    static void setMenuBarBuilder(MenuBarBuilder builder);

    static constexpr int kDefaultWidth = 1440;
    static constexpr int kDefaultHeight = 900;

    NativeWorkspaceView(std::unique_ptr<CarouselProjectDocument> document,
                        DocumentController* controller = nullptr, QWidget* parent = nullptr);
    ~NativeWorkspaceView() override;

    CarouselProjectDocument& document() const { return *m_document; }
    UndoManager& undoManager() { return m_undoManager; }
    DocumentUndoCoordinator& undoCoordinator() { return m_undoCoordinator; }
    WorkspaceWindowState& state() { return m_state; }
    const WorkspaceWindowState& state() const { return m_state; }
    DocumentController* controller() const;
    // A fresh editor bound to this window's document, coordinator and undo stack.
    ProjectDocumentEditor editor();

    // Off in tests: no alerts, sheets or prompts are shown.
    void setInteractive(bool interactive) { m_interactive = interactive; }
    bool isInteractive() const { return m_interactive; }
    // Shows the window's alerts: over the window when interactive, else answering each with its
    // escape button, unless a presenter was set (tests script their answers with one).
    WorkspaceAlertPresenter alertPresenter();
    void setAlertPresenter(std::optional<WorkspaceAlertPresenter> presenter)
    {
        m_alertPresenter = std::move(presenter);
    }
    bool hasAlertPresenter() const { return m_alertPresenter.has_value(); }

    ProjectSidebarView* sidebarView() const { return m_sidebar; }
    WorkspaceContentView* contentView() const { return m_content; }
    ProjectInspectorView* inspectorView() const { return m_inspector; }
    WorkspaceToolbar* workspaceToolbar() const { return m_toolbar; }
    WorkspaceSplitView* splitView() const { return m_split; }

    // "Show Sidebar" and "Hide Sidebar". Shown where the three columns do not fit, the window
    // widens as far as its screen allows, and the inspector gives way if that is not enough.
    bool isSidebarShown() const;
    void toggleSidebar();
    // "Show Inspector" and "Hide Inspector", shown on request as the sidebar is.
    bool isInspectorShown() const;
    void toggleInspector();
    // Shows the inspector, as Show Inspector does, for a command that leads into it.
    void showInspector();
    // Whether sidebar and inspector fit side by side, once the window has widened as far as
    // its screen allows.
    bool sideColumnsFitTogether() const;
    const WorkspaceStandardActions& standardActions() const { return m_actions; }

    // Runs the change handlers for whatever changed since the last run, then refreshes the
    // views. Call it after writing state() directly, or write through editState().
    void noteStateChanged();
    // Refreshes the inspector column alone from the document and the state; part of every
    // refresh of the views.
    void refreshInspector();

    // A scoped write of the window's selection: the change handlers run when it ends, as in
    // `window.editState()->selectSlide(id);`.
    class StateEdit
    {
    public:
        explicit StateEdit(NativeWorkspaceView& window)
            : m_window(window)
        {}
        StateEdit(const StateEdit&) = delete;
        StateEdit& operator=(const StateEdit&) = delete;
        ~StateEdit() { m_window.noteStateChanged(); }
        WorkspaceWindowState* operator->() const { return &m_window.m_state; }
        WorkspaceWindowState& operator*() const { return m_window.m_state; }

    private:
        NativeWorkspaceView& m_window;
    };
    StateEdit editState() { return StateEdit(*this); }

    // What a window command works on at this moment.
    WorkspaceCommandContext commandContext();
    // Runs one window command as its own undo group, then notes the change.
    void perform(const std::function<void(WorkspaceCommandContext&)>& command);

    // Sheets and alerts.
    bool isShowingFrameworkPicker() const { return m_isShowingFrameworkPicker; }
    // The brief the framework sheet last held; the next opening starts from it.
    const CarouselFrameworkBrief& frameworkBrief() const { return m_frameworkBrief; }
    bool isShowingGiphyPicker() const { return m_isShowingGiphyPicker; }
    void showFrameworkPicker();
    // "Create Slides from Framework" after the resolved selected slide (or in place of a new
    // project's untouched first slide); selects the first new slide.
    QList<QString> appendSlides(const CarouselFramework& framework,
                                const CarouselFrameworkBrief& brief);
    // Makes the slide the selected one and shows it in the content pane.
    void selectSlide(const QString& slideId);
    void showGiphyPicker(); // only with a selected slide
    // Asks for the selected slide's new name.
    void beginRenameSelectedSlide();
    const WorkspaceSlideRenameFlow& slideRename() const { return m_rename; }
    // Asks whether to delete the selected objects, and deletes them in one step.
    void requestDeleteSelectedObject();
    const WorkspaceObjectDeletionFlow& objectDeletion() const { return m_deletion; }
    // The platform's delete command: a delete request when objects are selected.
    void performDeleteCommand();
    // Escape: clears a selected object (a selected collage cell stays).
    void handleEscape();
    QString deleteKeyBridgeIdentity() const;
    const DeleteKeyDebugSnapshot& keyboardEventDebugSnapshot() const { return m_debugSnapshot; }

    // The start assistant's choice for the new project it asked this window for: the preset,
    // applied as part of making the document (no undo step), then the framework sheet.
    void applyStartAssistantChoice(ProjectPreset preset, bool openFrameworkPicker);

    // Commands served outside the window.
    void importImage();
    void importComponents();
    void exportCarouselImages();
    void exportSelectedPNG();
    void exportMP4();
    void exportProjectComponents();

    // The shared objects panel.
    QSizeF objectGroupsPanelPreferredContentSize() const;
    void refreshObjectGroupsPanel();
    void showObjectGroupsPanel();
    QWidget* resolvedDocumentWindow() const;

    void undo();
    void redo();
    bool save();
    bool saveAs();
    // Tells the user about media the last read could not load.
    void presentReadWarnings();

signals:
    void activated();
    // After the views were refreshed from the document and the selection.
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // How much wider the window may grow on its screen; 0 when maximized, full screen or
    // not shown.
    int roomToWiden() const;
    // Widens the window towards the width of all three columns, as far as its screen allows.
    void widenForAllColumns();

    // What the views are refreshed from, besides the undo stack: the document's revision and
    // the window's stored selection, scope and editing state.
    struct ViewInputs
    {
        quint64 documentRevision = 0;
        std::optional<QString> sidebarSelection;
        QString panelMode;
        std::optional<QString> selectedSlideId;
        std::optional<QString> canvasSelection;
        std::optional<QString> objectSelectionSet;
        std::optional<QString> editingRichTextBlockId;
        QString inspectorScope;

        bool operator==(const ViewInputs&) const = default;
    };
    ViewInputs viewInputs() const;

    void buildActions();
    void refreshViews();
    void refreshUndoActions();
    InspectorContext inspectorContext();
    ObjectsPanelContext objectsPanelContext();
    void refreshTitle();
    void onShown();
    // The canvas, or the slide list when no slide shows.
    void focusInitialView();
    void onSlidesChanged();
    void onEnvelopeChanged();
    void onResolvedSlideChanged();
    void onWindowFound(QWidget* window);
    void runService(const std::function<void(NativeWorkspaceView&)>& service);
    void scheduleEndOfUndoEvent();
    bool confirmClose();

    std::unique_ptr<CarouselProjectDocument> m_document;
    QPointer<DocumentController> m_controller;
    UndoManager m_undoManager;
    DocumentUndoCoordinator m_undoCoordinator;
    WorkspaceWindowState m_state;

    ProjectSidebarView* m_sidebar = nullptr;
    WorkspaceContentView* m_content = nullptr;
    ProjectInspectorView* m_inspector = nullptr;
    WorkspaceToolbar* m_toolbar = nullptr;
    WorkspaceSplitView* m_split = nullptr;
    QWidget* m_readerView = nullptr;
    DocumentWindowReader* m_windowReader = nullptr;
    DeleteKeyCommandBridge* m_deleteKeyBridge = nullptr;
    WorkspaceStandardActions m_actions;

    bool m_interactive = true;
    bool m_wasShown = false;
    bool m_isShowingFrameworkPicker = false;
    CarouselFrameworkBrief m_frameworkBrief;
    bool m_isShowingGiphyPicker = false;
    WorkspaceSlideRenameFlow m_rename;
    WorkspaceObjectDeletionFlow m_deletion;
    DeleteKeyDebugSnapshot m_debugSnapshot = DeleteKeyDebugSnapshot::initial();
    QPointer<QWidget> m_documentWindow;

    std::optional<WorkspaceAlertPresenter> m_alertPresenter;
    WorkspaceChangeObserver m_observer;
    bool m_undoEventPending = false;
    std::optional<ViewInputs> m_refreshedInputs;
    bool m_closeConfirmed = false;
    // The window's name as readers were told it: its title and modified mark.
    AccessibleShownText m_shownTitle{static_cast<QObject*>(this)};
};
