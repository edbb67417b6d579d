#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"
#include "model/CanvasComponent.h"
#include "model/CanvasSelection.h"
#include "model/ComponentLibrarySurfaces.h"
#include "model/Project.h"
#include "model/ProjectDocumentEditor.h"

class ComponentInspectionCard;
class ComponentLibraryRow;
class EmptySidebarDestinationState;
class QToolButton;
class QVBoxLayout;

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

    const std::optional<QString>& selectedComponentId() const { return m_selectedId; }
    const std::optional<QString>& inspectedComponentId() const { return m_inspectedId; }
    ComponentLibraryRow* row(const QString& componentId) const { return m_rows.value(componentId); }
    ComponentInspectionCard* card() const { return m_card; }
    QToolButton* importButton() const { return m_importButton; }
    QToolButton* exportButton() const { return m_exportButton; }

private:
    const QList<CanvasComponent>& components() const;
    std::optional<CanvasComponent> component(const QString& id) const;
    void rebuild();
    void select(const QString& id);
    void toggleDetails(const QString& id);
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
    std::optional<QString> m_selectedId;
    std::optional<QString> m_inspectedId;
    std::optional<QString> m_lastHighlight;

    QWidget* m_toolbar = nullptr;
    QToolButton* m_importButton = nullptr;
    QToolButton* m_exportButton = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QHash<QString, ComponentLibraryRow*> m_rows;
    ComponentInspectionCard* m_card = nullptr;
    bool m_rebuilding = false;
};
