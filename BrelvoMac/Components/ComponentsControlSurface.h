#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/CanvasComponent.h"
#include "model/CanvasSelection.h"
#include "model/ComponentLibrarySurfaces.h"
#include "model/Project.h"
#include "model/ProjectDocumentEditor.h"

class ComponentInspectionCard;
class ComponentLibraryRow;
class ComponentLibraryRowList;
class ComponentListView;
class EmptySidebarDestinationState;
class QToolButton;

// The project's component library: rows with inline rename, insert, re-template, duplicate,
// export, save to the global library and delete, one inspection card at a time. Hosts embed it
// at full size (the Components page) or compact (the objects panel); the compact host passes
// no library-wide import or export, which hides the toolbar.
class ComponentsControlSurface : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;

    struct Inputs
    {
        Project project;
        std::optional<Slide> selectedSlide;
        ManagedFileMap managedFiles;
        CanvasObjectSelectionSet selection;
        std::optional<QString> highlightedComponentId;
    };

    struct Actions
    {
        std::function<void()> importComponents; // optional
        std::function<void()> exportComponents; // optional
        std::function<void(const CanvasComponent&)> exportComponent;
        std::function<void(const CanvasComponent&)> saveToGlobal;
        // The window's canvas selection becomes these objects.
        std::function<void(const QList<CanvasSelection>&)> selectObjects;
    };

    ComponentsControlSurface(EditorSource editor, bool isCompact, Actions actions,
                             QWidget* parent = nullptr);

    // The confirmations ask through this presenter.
    void setAlertPresenter(std::function<WorkspaceAlertPresenter()> presenter);

    void refresh(const Inputs& inputs);

    const std::optional<QString>& selectedComponentId() const;
    const std::optional<QString>& inspectedComponentId() const;
    ComponentLibraryRow* row(const QString& componentId) const;
    ComponentInspectionCard* card() const;
    // The compact surface's rows; null at full size, where row() gives them.
    ComponentListView* listView() const;
    QToolButton* importButton() const { return m_importButton; }
    QToolButton* exportButton() const { return m_exportButton; }

private:
    const QList<CanvasComponent>& components() const;
    std::optional<CanvasComponent> component(const QString& id) const;
    void rebuild();
    ComponentLibraryRow* makeRow(const QString& id, QWidget* parent);
    ComponentLibraryRow::Actions rowActions(const QString& id);
    ComponentInspectionCard* makeCard(const CanvasComponent& component, QWidget* parent);
    // Calls `action` with the component `id` names while it exists; none without an action.
    std::function<void()> componentAction(const std::function<void(const CanvasComponent&)>& action,
                                          const QString& id);
    void insert(const QString& id, std::optional<CanvasComponentPlacement> placement);
    void duplicate(const QString& id, bool fromCard);
    void requestTemplateReplacement(const QString& id);
    void requestDeletion(const QString& id);

    EditorSource m_editor;
    bool m_isCompact;
    Actions m_actions;
    std::function<WorkspaceAlertPresenter()> m_alerts;
    Inputs m_inputs;
    std::optional<CanvasObjectGroup> m_selectedGroup;
    std::optional<QString> m_lastHighlight;

    QWidget* m_toolbar = nullptr;
    QToolButton* m_importButton = nullptr;
    QToolButton* m_exportButton = nullptr;
    QWidget* m_empty = nullptr;
    ComponentLibraryRowList* m_list = nullptr;
};
