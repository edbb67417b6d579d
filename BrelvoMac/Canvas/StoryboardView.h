#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceCommandActions.h"
#include "canvas/PreviewProjectContext.h"
#include "canvas/StoryboardPreview.h"
#include "model/ProjectPackage.h"

class InteractiveSlideCanvas;
class QScrollArea;
class RichTextIslandHost;
class StoryboardHeader;

// The slide pane: the header above the slide canvas in a scroll area, the canvas centred while
// it fits and scrolling once zoomed past the viewport. It owns the preview mode (starting in
// edit) and the context store; the zoom belongs to the window and is reported through
// zoomChanged. It edits nothing of the document.
class StoryboardView : public QWidget
{
    Q_OBJECT

public:
    explicit StoryboardView(QWidget* parent = nullptr);

    void refresh(const Project& project, const std::optional<Slide>& slide,
                 const ManagedFileMap& managedFiles);

    StoryboardPreviewMode previewMode() const { return m_mode; }
    void setPreviewMode(StoryboardPreviewMode mode);
    double previewZoom() const { return m_zoom; }
    // Rounded to tenths and kept within 1...4.
    void setPreviewZoom(double zoom);
    void changePreviewZoom(double step);

    // Called on every refresh of the window: a rich-text block newly edited on the canvas
    // needs the edit canvas, so the mode switches to edit; editing ending leaves it as it is.
    void observeEditingRichTextBlockId(const std::optional<QString>& id);

    // The record the View menu reads; its actions act on the view while it exists.
    StoryboardCommandActions storyboardCommandActions();

    StoryboardHeader* header() const { return m_header; }
    InteractiveSlideCanvas* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Where the in-place rich-text editor plugs in over the canvas.
    RichTextIslandHost* islandHost() const { return m_islandHost; }

signals:
    void previewZoomChanged(double zoom);
    void previewModeChanged(StoryboardPreviewMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();

    StoryboardHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_scrollContent = nullptr;
    InteractiveSlideCanvas* m_canvas = nullptr;
    RichTextIslandHost* m_islandHost = nullptr;
    PreviewProjectContextStore m_contextStore;

    std::optional<Project> m_project;
    std::optional<Slide> m_slide;
    ManagedFileMap m_managedFiles;
    StoryboardPreviewMode m_mode = StoryboardPreviewMode::edit;
    // Absent until the first refresh, which only takes note of the id.
    std::optional<std::optional<QString>> m_observedEditingBlockId;
    double m_zoom = 1;
};
