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
class CreditsDestinationView;
class IconsDestinationView;
class ProjectDocumentEditor;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;
class WorkspacePlaceholderView;

// The middle column: the destination the sidebar names. Until the canvas exists a slide shows
// as a read-only rendered preview with the list of its objects, in which objects are selected;
// the Assets, Icons & Emojis and Credits libraries have their pages, the others are labelled
// empty areas.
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
    // The last preview drawn, and the text of a failed render (empty when it succeeded).
    QImage previewImage() const { return m_previewImage; }
    QString previewError() const;
    // Draws a pending preview at once instead of after the debounce.
    void renderPendingPreview();
    QListWidget* objectList() const { return m_objects; }
    AssetsDestinationView* assetsPage() const { return m_assets; }
    IconsDestinationView* iconsPage() const { return m_icons; }
    CreditsDestinationView* creditsPage() const { return m_credits; }

signals:
    void objectSelectionChanged(const QList<CanvasSelection>& selection);
    // A library page changed the window's selection; an empty id means none.
    void selectedCellIdChanged(const QString& id);
    void selectedMediaOverlayIdChanged(const QString& id);
    void selectedIconOverlayIdChanged(const QString& id);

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
    AssetsDestinationView* m_assets = nullptr;
    IconsDestinationView* m_icons = nullptr;
    CreditsDestinationView* m_credits = nullptr;
    std::optional<WorkspaceSidebarSelection::Kind> m_shownKind;
    QStringList m_pageTitles;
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

// The text a slide page's heading shows: its number and title, or "Untitled Slide".
QString slideRowTitle(const Slide& slide, qsizetype index);
