#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/WorkspaceAlert.h"
#include "model/CanvasComponent.h"
#include "model/ComponentLibrarySurfaces.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class ComponentInspectionCard;
class ComponentLibraryRow;
class ComponentLibraryRowList;
class ComponentListView;

// The global library's components as its owner passes them: select, inspect, add to the
// project, export, and delete after a confirmation. It never touches the library file.
class GlobalComponentsControlSurface : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const CanvasComponent&)> addToProject;
        std::function<void(const CanvasComponent&)> exportComponent;
        // Called only after the user confirmed.
        std::function<void(const CanvasComponent&)> deleteComponent;
    };

    GlobalComponentsControlSurface(bool isCompact, Actions actions, QWidget* parent = nullptr);

    void setAlertPresenter(std::function<WorkspaceAlertPresenter()> presenter);
    // With a failure, the library's file did not load: the surface says so above whatever
    // components the store still holds.
    void refresh(const Project& project, const QList<CanvasComponent>& components,
                 const ManagedFileMap& managedFiles,
                 const std::optional<ComponentLibrarySurfaces::LoadFailureNotice>& failure = {});

    const std::optional<QString>& selectedComponentId() const;
    const std::optional<QString>& inspectedComponentId() const;
    ComponentLibraryRow* row(const QString& componentId) const;
    ComponentInspectionCard* card() const;
    // The compact surface's rows; null at full size, where row() gives them.
    ComponentListView* listView() const;
    // The notice of a library that did not load, and its texts; hidden while it loads.
    QWidget* loadFailureNotice() const { return m_failure; }
    std::optional<ComponentLibrarySurfaces::LoadFailureNotice> shownLoadFailure() const
    {
        return m_shownFailure;
    }

private:
    ComponentLibraryRow* makeRow(const QString& id, QWidget* parent);
    ComponentLibraryRow::Actions rowActions(const QString& id);
    ComponentInspectionCard* makeCard(const CanvasComponent& component, QWidget* parent);
    void requestDeletion(const QString& id);
    void call(const std::function<void(const CanvasComponent&)>& action, const QString& id);

    bool m_isCompact;
    Actions m_actions;
    std::function<WorkspaceAlertPresenter()> m_alerts;
    Project m_project;
    ManagedFileMap m_managedFiles;
    bool m_shown = false;

    std::optional<ComponentLibrarySurfaces::LoadFailureNotice> m_shownFailure;

    QWidget* m_empty = nullptr;
    QWidget* m_failure = nullptr;
    ComponentLibraryRowList* m_list = nullptr;
};
