#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"
#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class ComponentInspectionCard;
class ComponentLibraryRow;
class QVBoxLayout;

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
    void refresh(const Project& project, const QList<CanvasComponent>& components,
                 const ManagedFileMap& managedFiles);

    const std::optional<QString>& selectedComponentId() const { return m_selectedId; }
    const std::optional<QString>& inspectedComponentId() const { return m_inspectedId; }
    ComponentLibraryRow* row(const QString& componentId) const { return m_rows.value(componentId); }
    ComponentInspectionCard* card() const { return m_card; }

private:
    std::optional<CanvasComponent> component(const QString& id) const;
    void rebuild();
    void select(const QString& id);
    void requestDeletion(const QString& id);
    void call(const std::function<void(const CanvasComponent&)>& action, const QString& id);

    bool m_isCompact;
    Actions m_actions;
    std::function<WorkspaceAlertPresenter()> m_alerts;
    Project m_project;
    QList<CanvasComponent> m_components;
    ManagedFileMap m_managedFiles;
    bool m_shown = false;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_inspectedId;

    QWidget* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QHash<QString, ComponentLibraryRow*> m_rows;
    ComponentInspectionCard* m_card = nullptr;
};
