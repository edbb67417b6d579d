/*
 * Declares the page that owns the scope switch and passes each library surface its inputs. Its
 * sources are functions: the editor and dialogs are fetched for each operation, the store once.
 * State comes in through refresh(), and canvas selections go out through a signal.
 */
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "model/CanvasSelection.h"
#include "model/ComponentLibrarySurfaces.h"
#include "model/Project.h"
#include "model/ProjectDocumentEditor.h"

class ComponentsControlSurface;
class GlobalComponentLibraryStore;
class GlobalComponentsControlSurface;
class QButtonGroup;
class QStackedWidget;
class QToolButton;
class SidebarDestinationContainer;

// The Components page: the project and global libraries behind a Project / Global switch,
// wired to the transfers and the global store.
class ComponentsDestinationView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;
    using DialogsSource = std::function<ComponentTransferDialogs()>;
    using StoreSource = std::function<GlobalComponentLibraryStore&()>;

    ComponentsDestinationView(EditorSource editor, DialogsSource dialogs, StoreSource store,
                              QWidget* parent = nullptr);

    void refresh(const Project& project, const std::optional<Slide>& selectedSlide,
                 const ManagedFileMap& managedFiles, const CanvasObjectSelectionSet& selection);

    ComponentLibrarySurfaces::Scope scope() const { return m_scope; }
    // May be called before refresh(); the scope is remembered and drawn when the first inputs
    // arrive.
    void setScope(ComponentLibrarySurfaces::Scope scope);
    QString subtitle() const;
    ComponentsControlSurface* projectSurface() const { return m_projectSurface; }
    GlobalComponentsControlSurface* globalSurface() const { return m_globalSurface; }
    QToolButton* scopeButton(ComponentLibrarySurfaces::Scope scope) const;

signals:
    // Passes on the project surface's selectObjects request.
    void objectSelectionChanged(const QList<CanvasSelection>& selection);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Use this rather than m_store, which is null until the first call.
    GlobalComponentLibraryStore& store();
    void refreshSurfaces();
    std::optional<ComponentLibrarySurfaces::LoadFailureNotice> globalLoadFailure();
    void addToProject(const CanvasComponent& component);

    EditorSource m_editor;
    DialogsSource m_dialogs;
    StoreSource m_storeSource;
    GlobalComponentLibraryStore* m_store = nullptr;

    ComponentLibrarySurfaces::Scope m_scope = ComponentLibrarySurfaces::Scope::project;
    // Set once a global component has been added, then passed with each refresh of the project
    // surface.
    std::optional<QString> m_highlightedProjectComponentId;
    // Copies from the last refresh(); addToProject() also renews the project.
    Project m_project;
    std::optional<Slide> m_selectedSlide;
    ManagedFileMap m_managedFiles;
    CanvasObjectSelectionSet m_selection;
    // Holds back redraws and store reloads until refresh() has supplied a project.
    bool m_hasInputs = false;

    // Created in the constructor and owned through Qt's parent links.
    SidebarDestinationContainer* m_container = nullptr;
    QButtonGroup* m_scopeButtons = nullptr;
    QStackedWidget* m_stack = nullptr;
    ComponentsControlSurface* m_projectSurface = nullptr;
    GlobalComponentsControlSurface* m_globalSurface = nullptr;
};
