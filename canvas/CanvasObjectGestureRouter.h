#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

#include "canvas/CanvasEditCommit.h"
#include "canvas/CanvasKeyboardNudge.h"
#include "canvas/CanvasMoveGeometry.h"
#include "canvas/CanvasObjectResizeEngine.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasTextMeasurer.h"
#include "canvas/PreviewProjectContext.h"
#include "canvas/SelectionAffordancePainter.h"

// The last press over two or more stacked targets, from which the cycle commands start.
struct CanvasObjectCycleContext
{
    QString slideId;
    QPointF point;
    QSizeF size;

    bool operator==(const CanvasObjectCycleContext&) const = default;
};

// What the router reads and writes outside itself: the window's selection, the inline
// rich-text editing, the island's toolbar and the document.
struct CanvasGestureBindings
{
    std::function<CanvasSelection()> canvasSelection;
    std::function<CanvasObjectSelectionSet()> objectSelectionSet;
    // The selection alone, and the set of just it (empty for a cell or none).
    std::function<void(const CanvasSelection&)> selectAlone;
    // An object joins the set at the front or leaves it; a cell or none is selected alone.
    std::function<void(const CanvasSelection&)> toggleSelection;
    // These objects leave the selection, primary and set alike, in one step.
    std::function<void(const QList<CanvasSelection>&)> deselectObjects;
    std::function<std::optional<QString>()> editingRichTextBlockId;
    std::function<void()> endRichTextEditing;
    std::function<bool(QPointF)> containsRichTextEditorToolbar;
    // Absent when the canvas has no document to write to.
    std::function<std::optional<ProjectDocumentEditor>()> editor;
    // The live state or the active interaction changed: the canvas repaints.
    std::function<void()> liveStateChanged;
};

// The canvas's one pointer road. A press on a corner handle of the selected object resizes it;
// any other press is a tap (3 points or less: select, Shift or Ctrl toggles, repeated taps walk
// down a stack) or a move of the pressed object or of the selected group. Live frames and guides
// are shown while the pointer moves; the document changes once, when it is released. Points are
// in the content rectangle of the canvas; modifiers come with each event (Ctrl stands for
// Command, Alt for Option).
class CanvasObjectGestureRouter
{
public:
    static constexpr double kTapDistance = 3;
    static constexpr double kRichTextExitMargin = 8;

    explicit CanvasObjectGestureRouter(
        CanvasGestureBindings bindings,
        const CollagePresetRegistry& registry = CollagePresetRegistry::shared());

    // The saved slide (without live edits) at the content size; empty without a slide.
    void setScene(std::optional<Slide> slide, QSizeF size, Project project,
                  PreviewProjectContext context);
    const std::optional<Slide>& slide() const { return m_slide; }
    QSizeF size() const { return m_size; }
    // Tests give a fake measurer; by default text is laid out as the canvas draws it.
    void setTextMeasurer(const CanvasTextMeasuring* measurer);
    void setSnappingPreference(std::function<bool()> preference);

    // Mouse records from the widget. A release that travelled at most 3 points runs the
    // deselection pass before the gesture's end.
    void press(const CanvasPointerEvent& event);
    void move(const CanvasPointerEvent& event);
    void release(const CanvasPointerEvent& event);
    // Drops a running gesture without writing anything (the slide changed under it).
    void cancel();
    bool isPointerDown() const { return m_pointer.has_value(); }

    // The two roads, as the records drive them.
    void dragChanged(const CanvasDragValue& value, Qt::KeyboardModifiers modifiers);
    void dragEnded(const CanvasDragValue& value, Qt::KeyboardModifiers modifiers);
    void resizeChanged(const CanvasDragValue& value, const CanvasObjectResizeHandle& handle,
                       Qt::KeyboardModifiers modifiers);
    void resizeEnded(const CanvasDragValue& value, const CanvasObjectResizeHandle& handle,
                     Qt::KeyboardModifiers modifiers);
    // A plain click off the selected objects clears their ids; inline editing ends off the
    // edited block.
    void deselectionPass(QPointF point, Qt::KeyboardModifiers modifiers);

    CanvasObjectResizeResult frameResizeResult(const CanvasObjectResizeState& state,
                                               Qt::KeyboardModifiers modifiers) const;
    CanvasMoveContext moveContext(Qt::KeyboardModifiers modifiers) const;
    // The stored frame of the target's object; an icon's square frame; none for cells.
    std::optional<UnitRect> frame(const CanvasHitTarget& target) const;

    // Whether a press at the point may start the member's own gesture on that object; the
    // overlays ask through this. Rich text has no member of its own.
    std::optional<CanvasObjectDragStart>
    beginInteraction(CanvasInteractionKind member, QPointF point, const QString& objectId) const;
    // The overlays' live callbacks: one live edit (or none) replaces the live state.
    void setLiveEdit(const std::optional<CanvasLiveEdit>& edit, const QList<SnapGuide>& guides);
    std::optional<CanvasInteractionKind> activeInteraction() const { return m_activeInteraction; }
    void setActiveInteraction(std::optional<CanvasInteractionKind> kind);

    // The live slide, and the frames and handles drawn on it.
    Slide liveSlide() const;
    QList<CanvasHitTarget> groupSelectionTargets() const;
    std::optional<CanvasHitTarget> selectedObjectFrameResizeTarget() const;
    QList<CanvasObjectResizeHandle> selectedObjectResizeHandles() const;

    // A secondary click at the point, before its context menu opens: on a selected object the
    // selection stays, on another object that object alone is selected, off every object the
    // objects are let go. True when the menu is the objects' (else it is the slide's).
    bool secondaryPress(QPointF point);

    // The Object menu's overlapping-object commands.
    bool canCycleObjects() const;
    void cycleObjects(CanvasObjectCycleDirection direction);

    // The focused canvas's keys. Tab's walk selects the object beside the selected one in the
    // stacking order and answers false past either end, where the focus moves on.
    bool selectAdjacentObject(CanvasObjectCycleDirection direction);
    // An arrow key's move of the selected objects by `pixels` of the exported slide, never
    // snapping; the presses of one burst (see TypingUndoCoalescer) are one undo step. False when
    // no object is selected or a pointer gesture runs.
    bool nudgeSelection(QSizeF pixels, Qt::KeyboardModifiers modifiers, qint64 timeMs);

    const CanvasLiveInteractionState& live() const { return m_live; }
    const std::optional<CanvasObjectDragState>& activeDrag() const { return m_activeDrag; }
    const std::optional<CanvasObjectResizeState>& activeResize() const { return m_activeResize; }
    const std::optional<CanvasObjectCycleContext>& lastCycleContext() const
    {
        return m_lastCycleContext;
    }
    const CanvasHitTestResolver& resolver() const { return m_resolver; }
    CanvasTextHitGeometryCache& textGeometryCache() { return m_textGeometryCache; }

private:
    struct Pointer
    {
        QPointF start;
        std::optional<CanvasObjectResizeHandle> handle;
    };

    QList<CanvasHitTarget> targetsOf(const Slide& slide) const;
    std::optional<CanvasHitTarget> resolvedTarget(QPointF point,
                                                  const CanvasSelection& preferred) const;
    void updateObjectCycleContext(QPointF point);
    bool containsSelectedRichTextBlockFrame(QPointF point) const;
    void endEditingOutside(QPointF point);
    void setLive(CanvasLiveInteractionState live);
    void cleanUpDrag();
    void cleanUpResize();
    const CanvasTextMeasuring& measurer() const;

    CanvasGestureBindings m_bindings;
    CanvasTextHitGeometryCache m_textGeometryCache;
    CanvasHitTestResolver m_resolver;
    CanvasInteractionController m_controller;
    CanvasTextMeasurer m_defaultMeasurer;
    CarouselPanelLayout m_panels;
    const CanvasTextMeasuring* m_measurer = nullptr;
    std::function<bool()> m_snappingPreference;

    std::optional<Slide> m_slide;
    QSizeF m_size;
    Project m_project;
    PreviewProjectContext m_context;

    std::optional<Pointer> m_pointer;
    CanvasLiveInteractionState m_live;
    std::optional<CanvasInteractionKind> m_activeInteraction;
    std::optional<CanvasObjectDragState> m_activeDrag;
    std::optional<CanvasObjectResizeState> m_activeResize;
    std::optional<CanvasSelection> m_pendingTapInitialSelection;
    std::optional<CanvasObjectCycleContext> m_lastCycleContext;
    qint64 m_nudgePresses = 0;
};
