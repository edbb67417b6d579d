#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/DeleteKeyCommandBridge.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"

class CarouselProjectDocument;
class DocumentController;
class DocumentWindowReader;
class QAction;
class QMenu;
class SlideListSidebarView;
class WorkspaceContentView;
class WorkspaceToolbar;

// A deletion waiting for the user's confirmation.
struct CanvasObjectDeletionRequest
{
    QString slideId;
    CanvasObjectDeletionTargets targets;

    bool operator==(const CanvasObjectDeletionRequest&) const = default;
};

// The application-wide and document commands every window offers in its menus; a menu bar
// places them where it wants.
struct WorkspaceStandardActions
{
    QAction* newDocument = nullptr;
    QAction* open = nullptr;
    QMenu* openRecent = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* close = nullptr;
    QAction* quit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* importWebProject = nullptr;
    QAction* about = nullptr;
    QAction* checkForUpdates = nullptr;
    QAction* help = nullptr;
    QAction* settings = nullptr;
    QAction* startAssistant = nullptr;
};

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

    SlideListSidebarView* sidebarView() const { return m_sidebar; }
    WorkspaceContentView* contentView() const { return m_content; }
    WorkspaceToolbar* workspaceToolbar() const { return m_toolbar; }
    const WorkspaceStandardActions& standardActions() const { return m_actions; }

    // Runs the change handlers for whatever changed since the last run, then refreshes the
    // views. Every writer below calls it; call it after writing state() directly.
    void noteStateChanged();

    // Selection writers.
    void selectSlide(const std::optional<QString>& id);
    void setSidebarSelection(const std::optional<WorkspaceSidebarSelection>& selection);
    void setPrimaryCanvasSelection(const CanvasSelection& selection);
    void setCanvasObjectSelectionSet(const QList<CanvasSelection>& selections);
    void setSelectedTextBlockId(const std::optional<QString>& id);
    void setSelectedRichTextBlockId(const std::optional<QString>& id);
    void setSelectedShapeOverlayId(const std::optional<QString>& id);
    void setSelectedMediaOverlayId(const std::optional<QString>& id);
    void setSelectedIconOverlayId(const std::optional<QString>& id);
    void setSelectedCellId(const std::optional<QString>& id);
    void setObjectFloatingPanelMode(ObjectFloatingPanelMode mode);
    void clearCanvasSelection();

    // Sheets and alerts.
    bool isShowingFrameworkPicker() const { return m_isShowingFrameworkPicker; }
    bool isShowingGiphyPicker() const { return m_isShowingGiphyPicker; }
    void showFrameworkPicker();
    void showGiphyPicker(); // only with a selected slide
    bool isRenamingSelectedSlide() const { return m_isRenamingSelectedSlide; }
    QString slideRenameTitle() const { return m_slideRenameTitle; }
    void beginRenameSelectedSlide();
    void renameSelectedSlide(const QString& title, const ProjectDocumentEditor& editor);
    const std::optional<CanvasObjectDeletionRequest>& pendingObjectDeletion() const
    {
        return m_pendingObjectDeletion;
    }
    void requestDeleteSelectedObject();
    QString objectDeletionTitle() const;
    QString objectDeletionMessage() const;
    void confirmObjectDeletion();
    void cancelObjectDeletion();
    // The platform's delete command: a delete request when objects are selected.
    void performDeleteCommand();
    // Escape: clears a selected object (a selected collage cell stays).
    void handleEscape();
    QString deleteKeyBridgeIdentity() const;
    const DeleteKeyDebugSnapshot& keyboardEventDebugSnapshot() const { return m_debugSnapshot; }

    void applyPendingStartAssistantProjectSettings();
    void handlePendingStartAssistantAction();

    // Toolbar and menu operations.
    void addSlide();
    void duplicateSelectedSlide();
    void deleteSelectedSlide();
    void moveSelectedSlide(int offset); // -1 up, +1 down, keeping it selected
    void addTextBlock();
    void addRichTextBlock();
    void addShapeOverlay();
    void addIconOverlay();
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
    struct Observed
    {
        QStringList slideIds;
        ProjectEnvelope envelope;
        std::optional<QString> resolvedSlideId;
        std::optional<QString> selectionSetRawValue;
        QString panelModeRawValue;
    };

    void buildActions();
    void buildMenus();
    void refreshRecentMenu();
    void refreshViews();
    void refreshTitle();
    Observed observe() const;
    void runChangeHandlers();
    void onShown();
    void onSlidesChanged();
    void onEnvelopeChanged();
    void onResolvedSlideChanged();
    void onWindowFound(QWidget* window);
    void addObject(CanvasObjectReferenceKind kind);
    void presentDeletionAlert();
    void presentRenameAlert();
    void presentPlaceholderSheet(const QString& title, const QString& detail, bool& flag);
    void runService(const std::function<void(NativeWorkspaceView&)>& service);
    void scheduleEndOfUndoEvent();
    bool confirmClose();

    std::unique_ptr<CarouselProjectDocument> m_document;
    QPointer<DocumentController> m_controller;
    UndoManager m_undoManager;
    DocumentUndoCoordinator m_undoCoordinator;
    WorkspaceWindowState m_state;

    SlideListSidebarView* m_sidebar = nullptr;
    WorkspaceContentView* m_content = nullptr;
    WorkspaceToolbar* m_toolbar = nullptr;
    QWidget* m_readerView = nullptr;
    DocumentWindowReader* m_windowReader = nullptr;
    DeleteKeyCommandBridge* m_deleteKeyBridge = nullptr;
    WorkspaceStandardActions m_actions;

    bool m_interactive = true;
    bool m_wasShown = false;
    bool m_isShowingFrameworkPicker = false;
    bool m_isShowingGiphyPicker = false;
    bool m_isRenamingSelectedSlide = false;
    QString m_slideRenameTitle;
    std::optional<CanvasObjectDeletionRequest> m_pendingObjectDeletion;
    DeleteKeyDebugSnapshot m_debugSnapshot = DeleteKeyDebugSnapshot::initial();
    QPointer<QWidget> m_documentWindow;
    std::optional<QString> m_canvasEditingRichTextBlockId;

    std::optional<Observed> m_observed;
    bool m_observing = false;
    bool m_observeAgain = false;
    bool m_undoEventPending = false;
    bool m_closeConfirmed = false;
};
