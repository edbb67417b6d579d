#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "BrelvoMac/WorkspaceCommandActions.h"
#include "canvas/CanvasObjectGestureRouter.h"
#include "canvas/CanvasObjectSelectionOverlay.h"
#include "canvas/PreviewProjectContext.h"
#include "canvas/RichTextCanvasEditorIsland.h"
#include "canvas/StoryboardPreview.h"
#include "model/CanvasComponent.h"
#include "model/ProjectPackage.h"
#include "model/TypingUndoCoalescer.h"

class FinalRenderPreviewStore;
class LayeredPreviewPainter;
class PreviewAssetStore;
class QLabel;
class QMimeData;
class QProgressBar;

// One object, or one resize handle of the selection, as a screen reader finds it on the
// canvas: its label, value and hint at its live rectangle in widget coordinates.
struct CanvasAccessibleObject
{
    QString key; // the member and the object id, or the handle's identity
    QString label;
    QString value;
    QString hint;
    QRectF rect;
    bool isSelected = false;
    bool isLocked = false;
    bool isHandle = false;
};

// What the canvas edits outside itself: the window's selection and inline editing, its
// document, and the insertion of a dropped component.
struct CanvasEditingHost
{
    CanvasGestureBindings gestures; // the canvas fills in the toolbar test and the repaint
    // Inserts the component centred at the placement and selects what it inserted.
    std::function<void(const QString& componentId, const CanvasComponentPlacement& placement)>
        insertComponent;
    // Return or F2 on a selected block: its text is edited where it is edited by hand. False
    // when the selection has no text to edit that way.
    std::function<bool(const CanvasSelection&)> editText;
    // A double-click on the object at the global point: what Return does, the caret there.
    std::function<bool(const CanvasSelection&, QPoint globalPoint)> activateObject;
    // The context menu of the canvas at the global point: on the selection, or on the slide.
    std::function<void(QPoint globalPoint, bool onObject)> showContextMenu;
};

// The slide canvas of the storyboard: the live layered preview of the selected slide in edit
// mode, the export render in final mode, on a card sized from the viewport, the format, the
// slide's panel span and the zoom. It owns its asset store (960 pixels) and, in final mode, the
// final render store. In edit mode it draws the guides, the cell overlay, the selection frames
// and handles and the live snap lines over the slide, sends every mouse press to its gesture
// router and takes component drops. It is a Tab stop with a focus frame: focused, Tab walks the
// objects, the arrow keys move the selection, Return or F2 edits a selected block's text and
// screen readers hear the selected object. Ctrl+Tab, or Tab after Escape, leaves it at once.
class InteractiveSlideCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kAssetPixelSize = 960;
    static constexpr int kCardMargin = 10;
    static constexpr int kShadowRoom = 20; // around the card, for its shadow

    explicit InteractiveSlideCanvas(QWidget* parent = nullptr);
    ~InteractiveSlideCanvas() override;

    void refresh(const Project& project, const PreviewProjectContext& context,
                 const std::optional<Slide>& slide, const ManagedFileMap& managedFiles,
                 StoryboardPreviewMode mode, double zoom, QSizeF viewportSize);

    // The slide's drawn size in points, without the card around it.
    QSizeF canvasSize() const { return m_canvasSize; }
    StoryboardPreviewMode mode() const { return m_mode; }
    PreviewAssetStore& assetStore() { return *m_assetStore; }
    const LayeredPreviewPainter& previewPainter() const { return *m_painter; }
    const FinalRenderPreviewStore* finalStore() const { return m_finalStore.get(); }
    // What the canvas shows, drawn into an image of its canvas size (tests and screenshots).
    QImage renderCanvasImage(double devicePixelRatio = 1);

    // Without a host the canvas only shows the slide.
    void setEditingHost(CanvasEditingHost host);
    CanvasObjectGestureRouter& router() { return *m_router; }
    const CanvasObjectGestureRouter& router() const { return *m_router; }
    // The slide's area after the border, in canvas points; the router works in its coordinates.
    QRectF contentRect() const;
    // Widget coordinates of a point in the content rectangle, and back.
    QPointF widgetPoint(QPointF contentPoint) const;
    QPointF contentPoint(QPointF widgetPoint) const;
    bool isComponentDropTargeted() const { return m_isComponentDropTargeted; }
    // Present in edit mode while several objects lie under the last press.
    std::optional<CanvasObjectCycleCommandActions> canvasObjectCycleCommandActions();
    // The in-place rich-text editor's place over this canvas, or none.
    std::optional<RichTextEditorIslandLayout> richTextIslandLayout() const;
    const std::optional<Slide>& slide() const { return m_slide; }
    // The selection overlay of one kind over the shown slide as it stands now; it takes no
    // pointer input on this canvas.
    CanvasObjectSelectionOverlay selectionOverlay(CanvasOverlayMember member) const;
    // Shapes, text blocks and media overlays from their overlays, then rich-text blocks and
    // icons, then the resize handles of the selected object; none in final mode or without a
    // slide.
    QList<CanvasAccessibleObject> accessibleObjects() const;
    // The island's edit of the edited block ("Edit Rich Text Block"), and its end of editing.
    // The block as the document holds it once stored (the store may clamp what was sent); none
    // without an editor or once the block is gone.
    std::optional<RichTextBlock> commitRichTextBlock(const RichTextBlock& block,
                                                     const std::optional<TypingUndoEdit>& typing);
    void endRichTextEditing();

signals:
    // The island's layout may have changed (the canvas was refreshed or resized).
    void laidOut();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the canvas showed after its last refresh, to repaint only what an edit changed.
    struct ShownState
    {
        StoryboardPreviewMode mode = StoryboardPreviewMode::edit;
        QSize widgetSize;
        QSizeF canvasSize;
        Project surroundings; // the project without its slides
        PreviewProjectContext context;
        qint64 panelCount = 0;
        std::optional<Slide> drawn;         // with the live edits, without the edited rich text
        QList<CanvasObjectReference> order; // the drawn slide's
        CanvasSelection selection = CanvasSelection::none();
        CanvasObjectSelectionSet selections;
    };
    ShownState shownState() const;
    void repaintChanges(const ShownState& now);

    void paintCanvas(QPainter& painter, double devicePixelRatio);
    void clipRounded(QPainter& painter, const QRectF& rect, double radius) const;
    void paintEdit(QPainter& painter, double devicePixelRatio);
    void paintFinal(QPainter& painter);
    void paintEmpty(QPainter& painter);
    void paintInteractionOverlays(QPainter& painter, QSizeF size);
    void prepareFirstEdit(QSizeF contentSize, double devicePixelRatio);
    CanvasSelection currentSelection() const;
    // The selection's target on the router's slide, if it has one there.
    std::optional<CanvasHitTarget> selectedTarget(const CanvasSelection& selection) const;
    void paintFocusFrame(QPainter& painter);
    // Tells screen readers which object is selected while the canvas has the focus.
    void announceSelection();
    void scheduleSelectionAnnouncement();
    // Tells screen readers the objects whose names, descriptions or selected and locked states
    // changed, or every object's name and description once the slide shown changed.
    void announceChanges(bool slideChanged);
    // The keys the canvas takes before the window's shortcuts and Tab's focus chain.
    bool keyboardEvent(QKeyEvent* event);
    bool editsSelectedText(const QKeyEvent* key) const;
    const QImage& cardImage();
    void endEditingAfterChanges();
    bool takesPointer() const;
    void dropComponent(const QMimeData& data, QPointF contentPoint);
    // The Menu key and Shift+F10.
    void showKeyboardContextMenu();
    void syncAssetStore();
    void requestFinalRender();
    void updateFinalOverlays();

    std::unique_ptr<PreviewAssetStore> m_assetStore;
    std::unique_ptr<LayeredPreviewPainter> m_painter;
    std::unique_ptr<FinalRenderPreviewStore> m_finalStore;
    QWidget* m_progress = nullptr;
    QImage m_card; // the card and its shadow, at the widget's size
    QColor m_cardColor;
    QSizeF m_cardCanvasSize;

    Project m_project;
    PreviewProjectContext m_context;
    std::optional<Slide> m_slide;
    ManagedFileMap m_managedFiles;
    StoryboardPreviewMode m_mode = StoryboardPreviewMode::edit;
    double m_zoom = 1;
    QSizeF m_canvasSize;
    QSizeF m_fitSize;
    std::optional<QString> m_syncedFilesKey;
    std::optional<QString> m_syncedAssetKey;

    CanvasEditingHost m_host;
    std::unique_ptr<CanvasObjectGestureRouter> m_router;
    bool m_isComponentDropTargeted = false;
    std::optional<QString> m_lastSelectedRichTextBlockId;
    // The object whose edit layers were last asked for ahead of its first edit.
    std::optional<CanvasObjectReference> m_preparedObject;
    std::optional<ShownState> m_shown;
    std::optional<QRectF> m_exposed; // the part a paint event redraws, in canvas points
    int m_partialRepaints = 0;
    std::optional<QString> m_announcedSelection; // the primary selection's storage value
    bool m_announcementPending = false;
    bool m_tabLeaves = false; // after Escape: the next Tab moves on past the canvas

public:
    // Refreshes that repainted only the region of the objects they changed, or nothing.
    int partialRepaintCount() const { return m_partialRepaints; }
};
