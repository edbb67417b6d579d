#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/CanvasSelection.h"
#include "model/ProjectPackage.h"

class AssetsDestinationView;
class ComponentsDestinationView;
class CreditsDestinationView;
class GiphyDestinationView;
class IconsDestinationView;
class ProjectDocumentEditor;
class ProjectOverviewDestinationView;
class QStackedWidget;
class StoryboardView;
struct CanvasObjectCycleCommandActions;
struct StoryboardCommandActions;

// The middle column: the destination the sidebar names. A slide shows in the storyboard (the
// header and the live canvas, on which objects are selected); the overview and the Assets, Icons &
// Emojis and Credits libraries have their pages, the others are labelled empty areas.
class WorkspaceContentView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;

    explicit WorkspaceContentView(EditorSource editor, QWidget* parent = nullptr);

    void refresh(const Project& project, const ManagedFileMap& managedFiles,
                 const WorkspaceSidebarSelection& destination, const Slide* selectedSlide,
                 const QList<CanvasSelection>& objectSelection,
                 const CanvasSelection& canvasSelection = CanvasSelection::none());

    // The title of the page shown now (tests and accessibility).
    QString currentPageTitle() const;
    // The canvas as drawn now, and the final preview's error text (empty without one).
    QImage previewImage() const;
    QString previewError() const;
    // Kept for callers that waited for the old debounced preview: the canvas draws at once.
    void renderPendingPreview() {}
    AssetsDestinationView* assetsPage() const { return m_assets; }
    IconsDestinationView* iconsPage() const { return m_icons; }
    CreditsDestinationView* creditsPage() const { return m_credits; }
    GiphyDestinationView* giphyPage() const { return m_giphy; }
    ComponentsDestinationView* componentsPage() const { return m_components; }

    ProjectOverviewDestinationView* overviewView() const { return m_overview; }

    StoryboardView* storyboard() const { return m_storyboard; }
    // The storyboard's record while the slide destination shows, else nothing.
    std::optional<StoryboardCommandActions> storyboardCommandActions() const;
    // The canvas's overlapping-object commands while the slide destination shows.
    std::optional<CanvasObjectCycleCommandActions> canvasObjectCycleCommandActions() const;
    // The window's zoom, shown by the storyboard.
    void setStoryboardPreviewZoom(double zoom);

signals:
    // A library page changed the window's selection; an empty id means none.
    void selectedCellIdChanged(const QString& id);
    void selectedMediaOverlayIdChanged(const QString& id);
    void selectedIconOverlayIdChanged(const QString& id);
    // The Components page inserted objects and selects them on the canvas.
    void objectSelectionChanged(const QList<CanvasSelection>& selection);
    // From the project overview: jump to a slide, set or clear a slide's role.
    void overviewSlideChosen(const QString& slideId);
    void overviewSlideRoleChosen(const QString& slideId, std::optional<SlideRole> role);

    void storyboardPreviewZoomChanged(double zoom);

private:
    QStackedWidget* m_stack = nullptr;
    QWidget* m_slidePage = nullptr;
    StoryboardView* m_storyboard = nullptr;
    AssetsDestinationView* m_assets = nullptr;
    IconsDestinationView* m_icons = nullptr;
    CreditsDestinationView* m_credits = nullptr;
    GiphyDestinationView* m_giphy = nullptr;
    ComponentsDestinationView* m_components = nullptr;
    std::optional<WorkspaceSidebarSelection::Kind> m_shownKind;
    QStringList m_pageTitles;
    ProjectOverviewDestinationView* m_overview = nullptr;
    std::optional<Project> m_overviewProject;
};

// The text a slide page's heading shows: its number and title, or "Untitled Slide".
QString slideRowTitle(const Slide& slide, qsizetype index);
