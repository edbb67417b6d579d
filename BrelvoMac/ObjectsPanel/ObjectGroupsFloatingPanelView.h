#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "BrelvoMac/DocumentMenuModel.h"
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"
#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectRowDelegate.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/ComponentLibrarySurfaces.h"
#include "model/ProjectDocumentEditor.h"
#include "model/ProjectPackage.h"

class QAction;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ObjectGroupsControlSurface;
class SlideObjectListModel;
class SlideObjectListView;

// What the panel gets from its document window on every refresh.
class GlobalComponentLibraryStore;

struct ObjectsPanelContext
{
    Project project;
    std::optional<QString> selectedSlideId;
    ManagedFileMap managedFiles;
    QList<CanvasComponent> globalComponents;
    CanvasObjectSelectionSet selection; // the window's multi-selection
    ObjectFloatingPanelMode mode = ObjectFloatingPanelMode::objects;
    // Write the window's selection and stored mode; the window refreshes the panel afterwards.
    std::function<void(const CanvasObjectSelectionSet&)> setSelection;
    std::function<void(ObjectFloatingPanelMode)> setMode;
    std::function<ProjectDocumentEditor()> editor;
    std::function<int(const WorkspaceAlert&)> presentAlert;
    // The project library's import and export-all commands of the window.
    std::function<void()> importComponents;
    std::function<void()> exportProjectComponents;
    // The component libraries' transfer dialogs and the global store; without them the two
    // component modes show their lists but offer no transfers.
    std::function<ComponentTransferDialogs()> componentDialogs;
    GlobalComponentLibraryStore* globalStore = nullptr;
    // The window's object actions on its selection, as the canvas's context menu lists them;
    // a layer row's menu shows them after Rename. Without it the row menu keeps its own rows.
    std::function<QList<CommandMenuItem>()> objectMenuItems;
};

// The content of the floating "Objects" panel: the mode picker, the header and the mode's
// content. A refresh updates the widgets in place, so a name being typed survives it.
class ComponentsControlSurface;
class GlobalComponentsControlSurface;
class ObjectGroupsFloatingPanelView final : public QWidget
{
    Q_OBJECT

public:
    // The private drag type: the slide id and the row id, one per line.
    static QString rowMimeType() { return QStringLiteral("application/x-brelvo-object-row"); }

    explicit ObjectGroupsFloatingPanelView(QWidget* parent = nullptr);
    void refresh(ObjectsPanelContext context);

    const ObjectPanelContentState& contentState() const { return m_content; }
    // The content size to ask the panel window for in the shown mode.
    QSizeF wantedContentSize() const;
    ObjectFloatingPanelMode mode() const { return m_context.mode; }
    SlideObjectListView* objectList() const { return m_objectList; }
    ObjectGroupsControlSurface* groupsSurface() const { return m_groups; }
    ComponentsControlSurface* projectComponentsSurface() const { return m_projectComponents; }
    GlobalComponentsControlSurface* globalComponentsSurface() const { return m_globalComponents; }
    QLineEdit* newGroupNameField() const { return m_newGroupName; }
    QPushButton* createGroupButton() const { return m_createGroup; }
    std::optional<CanvasSelection> selectionAnchor() const { return m_anchor; }
    std::optional<CanvasObjectReference> draggedObjectReference() const { return m_dragged; }
    std::optional<QString> highlightedComponentId() const { return m_highlightedComponentId; }

    // The row operations, as the rows call them. They take their row by value: each one
    // refreshes the rows it came from.
    void selectObjectRow(SlideObjectPanelItem item, Qt::KeyboardModifiers modifiers);
    QMimeData* beginObjectDrag(SlideObjectPanelItem item);
    void endObjectDrag();
    bool acceptsDrop(const QMimeData* data, QObject* source) const;
    bool dropObject(SlideObjectPanelItem target, ObjectPanelDropPlacement placement,
                    const QMimeData* data, QObject* source);
    void requestObjectDeletion(SlideObjectPanelItem item);
    void triggerRowAction(SlideObjectPanelItem item, SlideObjectRowDelegate::Button button);
    // A row key, or the row menu's item: with two or more rows selected the action takes all of
    // them in one undo step (a key), or all of them when the menu's row is one of them; else the
    // one selected row (a key) or the row itself. Locked rows are never shown or hidden.
    ObjectRowActionPlan selectionActionPlan(const SlideObjectPanelItem& current,
                                            SlideObjectRowDelegate::Button button,
                                            bool fromMenu) const;
    void triggerSelectionAction(SlideObjectPanelItem current, SlideObjectRowDelegate::Button button,
                                bool fromMenu = false);
    void createObjectGroupFromSelection();
    void highlightCreatedComponent(const QString& componentId);
    // Gives the keys to the current row of the shown mode's list, its first selected or first
    // row when it has none; false when the mode shows no row.
    bool focusCurrentRow();

    static WorkspaceAlert objectDeletionAlert(const std::optional<QString>& objectTitle,
                                              bool isLocked = false);

private:
    void showMode();
    void refreshHeader();
    std::optional<ComponentLibrarySurfaces::LoadFailureNotice> globalLoadFailure() const;
    void refreshObjects();
    void refreshGroups();
    QWidget* buildPicker();
    QHBoxLayout* buildHeader();
    void buildObjectsPage();
    void buildObjectList(QWidget* parent);
    void buildGroupsPage();
    void buildComponentPages();
    std::optional<CanvasObjectReference> droppedReference(const QMimeData* data,
                                                          QObject* source) const;
    bool isOwnDrag(QObject* source) const;
    void runRowActionPlan(const ObjectRowActionPlan& plan);
    void requestSelectionDeletion(const Slide& slide, const CanvasObjectSelectionSet& selection);
    // After a deletion on the slide: the selection and anchor keep only what is left.
    void pruneSelectionAfterDeletion(const QString& slideId);
    ProjectDocumentEditor editor() const;

    ObjectsPanelContext m_context;
    ObjectPanelContentState m_content;
    std::optional<CanvasSelection> m_anchor;
    std::optional<CanvasObjectReference> m_dragged;
    std::optional<QString> m_highlightedComponentId;

    QButtonGroup* m_picker = nullptr;
    QLabel* m_scopeTitle = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_scopeActions = nullptr;
    QAction* m_exportComponents = nullptr;
    QStackedWidget* m_pages = nullptr;

    QStackedWidget* m_objectsPage = nullptr;
    QWidget* m_objectsNoObjects = nullptr;
    QWidget* m_groupControls = nullptr;
    QLineEdit* m_newGroupName = nullptr;
    QPushButton* m_createGroup = nullptr;
    QLabel* m_selectedCount = nullptr;
    SlideObjectListModel* m_objectRows = nullptr;
    SlideObjectListView* m_objectList = nullptr;

    QStackedWidget* m_groupsPage = nullptr;
    ObjectGroupsControlSurface* m_groups = nullptr;
    ComponentsControlSurface* m_projectComponents = nullptr;
    GlobalComponentsControlSurface* m_globalComponents = nullptr;
};
