#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/CanvasSelection.h"
#include "model/ProjectPackage.h"

class QListWidget;
class QStackedWidget;
class StoryboardView;
class WorkspacePlaceholderView;
struct StoryboardCommandActions;

// The middle column: the destination the sidebar names. A slide shows in the storyboard (the
// header and the live canvas) above the list of its objects, in which objects are selected;
// the other destinations are labelled empty areas.
class WorkspaceContentView : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceContentView(QWidget* parent = nullptr);

    void refresh(const Project& project, const ManagedFileMap& managedFiles,
                 const WorkspaceSidebarSelection& destination, const Slide* selectedSlide,
                 const QList<CanvasSelection>& objectSelection);

    // The title of the page shown now (tests and accessibility).
    QString currentPageTitle() const;
    // The canvas as drawn now, and the final preview's error text (empty without one).
    QImage previewImage() const;
    QString previewError() const;
    // Kept for callers that waited for the old debounced preview: the canvas draws at once.
    void renderPendingPreview() {}
    QListWidget* objectList() const { return m_objects; }
    StoryboardView* storyboard() const { return m_storyboard; }
    // The storyboard's record while the slide destination shows, else nothing.
    std::optional<StoryboardCommandActions> storyboardCommandActions() const;
    // The window's zoom, shown by the storyboard.
    void setStoryboardPreviewZoom(double zoom);

signals:
    void objectSelectionChanged(const QList<CanvasSelection>& selection);
    void storyboardPreviewZoomChanged(double zoom);

private:
    void refreshObjects(const Slide& slide, const QList<CanvasSelection>& objectSelection);

    QStackedWidget* m_stack = nullptr;
    QWidget* m_slidePage = nullptr;
    StoryboardView* m_storyboard = nullptr;
    QListWidget* m_objects = nullptr;
    QList<WorkspacePlaceholderView*> m_placeholders; // in WorkspaceSidebarSelection::Kind order
    bool m_refreshing = false;
};

// The row text of one canvas object: its kind and its name, text or symbol.
QString canvasObjectRowTitle(const Slide& slide, const CanvasObjectReference& reference);
