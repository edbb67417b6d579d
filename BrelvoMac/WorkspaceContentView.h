#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/CanvasSelection.h"
#include "model/ProjectPackage.h"

class ProjectOverviewDestinationView;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;
class WorkspacePlaceholderView;

// The middle column: the destination the sidebar names. Until the canvas exists a slide shows
// as a read-only rendered preview with the list of its objects, in which objects are selected;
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
    // The last preview drawn, and the text of a failed render (empty when it succeeded).
    QImage previewImage() const { return m_previewImage; }
    QString previewError() const;
    // Draws a pending preview at once instead of after the debounce.
    void renderPendingPreview();
    QListWidget* objectList() const { return m_objects; }

    ProjectOverviewDestinationView* overviewView() const { return m_overview; }

signals:
    void objectSelectionChanged(const QList<CanvasSelection>& selection);
    // From the project overview: jump to a slide, set or clear a slide's role.
    void overviewSlideChosen(const QString& slideId);
    void overviewSlideRoleChosen(const QString& slideId, std::optional<SlideRole> role);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshObjects(const Slide& slide, const QList<CanvasSelection>& objectSelection);
    void schedulePreview();
    void showPreview();

    QStackedWidget* m_stack = nullptr;
    QWidget* m_slidePage = nullptr;
    QLabel* m_slideTitle = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_previewErrorLabel = nullptr;
    QListWidget* m_objects = nullptr;
    QList<WorkspacePlaceholderView*> m_placeholders; // in WorkspaceSidebarSelection::Kind order
    ProjectOverviewDestinationView* m_overview = nullptr;
    std::optional<Project> m_overviewProject;
    QTimer* m_previewTimer = nullptr;

    // What the preview was drawn from; the same inputs are not drawn twice.
    std::optional<Slide> m_previewSlide;
    std::optional<Project> m_previewProject;
    ManagedFileMap m_previewFiles;
    QSize m_previewBounds;
    bool m_previewPending = false;
    QImage m_previewImage;
    bool m_refreshing = false;
};

// The row text of one canvas object: its kind and its name, text or symbol.
QString canvasObjectRowTitle(const Slide& slide, const CanvasObjectReference& reference);
