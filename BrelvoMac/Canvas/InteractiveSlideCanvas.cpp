/*
 * Shows the current slide on a shadowed card and turns mouse, menu and drag events into edits of
 * its objects. The window pushes new state through refresh(), which sizes the widget, hands the
 * gesture router its scene and asks for the smallest repaint it can justify. Painting runs from
 * paintEvent() through paintCanvas() to the empty, edit or final picture. Pointer positions are
 * converted to content coordinates before they reach the router, which works through the callbacks
 * given to setEditingHost(); until that is called the canvas displays slides but takes no pointer
 * input.
 */
#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "BrelvoMac/Canvas/CanvasAccessibility.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/CanvasAccent.h"
#include "canvas/CanvasComponentDragPayload.h"
#include "canvas/CanvasExportSpace.h"
#include "canvas/CanvasInteractionOverlayPainter.h"
#include "canvas/CanvasObjectChanges.h"
#include "canvas/EditLookRenderStore.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/FinalRenderPreview.h"
#include "canvas/LayeredPreviewPainter.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewLogging.h"
#include "canvas/SelectionAffordancePainter.h"

namespace {

constexpr double kCanvasCornerRadius = 8;
constexpr double kCardCornerRadius = 14;

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// The painter is built on the asset store, so the store has to be initialised first; the
// declaration order of the members decides that, not this list. The router starts with empty
// bindings and is replaced in setEditingHost().
InteractiveSlideCanvas::InteractiveSlideCanvas(QWidget* parent)
    : QWidget(parent)
    , m_assetStore(PreviewAssetStore::forCanvas(kAssetPixelSize))
    , m_painter(std::make_unique<LayeredPreviewPainter>(*m_assetStore))
    , m_router(std::make_unique<CanvasObjectGestureRouter>(CanvasGestureBindings{}))
{
    // The shadow is translucent, so Qt has to paint what lies behind the widget before each paint
    // event.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAcceptDrops(true);
    // A click on the canvas takes the keyboard from text fields, so Delete and Escape reach the
    // window's canvas commands; Tab reaches it too, for its keyboard of its own.
    setFocusPolicy(Qt::StrongFocus);
    InteractiveSlideCanvasAccessible::installFactory();
    setAccessibleName(tr("Slide canvas"));
    setAccessibleDescription(
        tr("Tab and Shift+Tab select the objects one by one, the arrow keys move the selection "
           "and Return edits a selected text. Escape then Tab, or Ctrl+Tab, moves on past the "
           "canvas."));
    // A change in one of these stores repaints the whole canvas, since the observers are not told
    // which objects it touches.
    m_assetStore->addChangeObserver([this] { update(); });
    m_painter->backdropStore().setObserver([this] { update(); });
    m_painter->lookStore().setObserver([this] { update(); });

    m_progress = new QWidget(this);
    auto* layout = new QVBoxLayout(m_progress);
    layout->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar(m_progress);
    // An equal minimum and maximum turns the bar into a busy indicator, as no progress figure is
    // available.
    bar->setRange(0, 0);
    bar->setFixedWidth(120);
    bar->setTextVisible(false);
    auto* label = new QLabel(tr("Rendering final preview..."), m_progress);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(bar, 0, Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    m_progress->hide();
}

// Deleting what the unique_ptr members own needs their complete types, which the includes above
// provide.
InteractiveSlideCanvas::~InteractiveSlideCanvas() = default;

// Takes over a complete new state. The order counts: the sizes come from the new context and
// slide, the router's scene needs the resulting content rectangle, and shownState() reads the live
// slide back from the router, so it has to follow setScene().
void InteractiveSlideCanvas::refresh(const Project& project, const PreviewProjectContext& context,
                                     const std::optional<Slide>& slide,
                                     const ManagedFileMap& managedFiles, StoryboardPreviewMode mode,
                                     double zoom, QSizeF viewportSize)
{
    // A missing slide on either side counts as a change, so going from no slide to no slide does
    // too. The layout check needs both slides.
    const bool slideChanged = !m_slide || !slide || m_slide->id != slide->id;
    const bool layoutChanged = m_slide && slide && m_slide->layout != slide->layout;
    if (slide && slideChanged)
        qCDebug(lcPreview, "Preview slide changed layout=%s panels=%lld",
                qUtf8Printable(rawValue(slide->layout)),
                static_cast<long long>(context.panelCount(slide->id)));
    else if (slide && layoutChanged)
        qCDebug(lcPreview, "Preview layout changed to %s", qUtf8Printable(rawValue(slide->layout)));
    m_project = project;
    m_context = context;
    m_slide = slide;
    m_managedFiles = managedFiles;
    m_zoom = zoom;
    if (mode != m_mode) {
        m_mode = mode;
        // Leaving final mode discards its state; the next visit starts afresh.
        if (mode != StoryboardPreviewMode::final)
            m_finalStore.reset();
    }
    const Slide* shown = m_slide ? &*m_slide : nullptr;
    // The size at zoom 1 is kept beside the zoomed one because requestFinalRender() derives its
    // pixel limit from it.
    m_fitSize = PreviewCanvasSizing::displayedSize(viewportSize, 1, context, shown);
    m_canvasSize = PreviewCanvasSizing::displayedSize(viewportSize, zoom, context, shown);
    const QSize pixels = PreviewCanvasSizing::canvasPixelSize(m_canvasSize);
    // Rounded to whole pixels and stored back, so that the widget's size, the painting and the hit
    // tests share one figure.
    m_canvasSize = QSizeF(pixels);
    const int room = kShadowRoom;
    setFixedSize(pixels.width() + 2 * room, pixels.height() + 2 * room);
    syncAssetStore();
    if (m_mode == StoryboardPreviewMode::final)
        requestFinalRender();
    updateFinalOverlays();
    const bool editable = m_mode == StoryboardPreviewMode::edit && m_slide;
    // The router gets a slide in edit mode alone. In final mode it has none, and selectedTarget()
    // therefore finds nothing.
    m_router->setScene(editable ? m_slide : std::nullopt, contentRect().size(), m_project,
                       m_context);
    endEditingAfterChanges();
    repaintChanges(shownState());
    announceChanges(slideChanged);
    // A reader follows the selection while the canvas has the keyboard. Comparing with the last
    // announced value keeps a refresh that left the selection alone from repeating it.
    if (hasFocus()) {
        const CanvasSelection selection = m_host.gestures.canvasSelection
                                              ? m_host.gestures.canvasSelection()
                                              : CanvasSelection::none();
        if (selection.storageValue() != m_announcedSelection)
            scheduleSelectionAnnouncement();
    }
    // Emitted last, so listeners that ask for richTextIslandLayout() or the widget's size get the
    // new values.
    emit laidOut();
}

// A snapshot of what the edit picture depends on, for repaintChanges() to compare. The project
// goes in without its slides, so an edit to another slide does not count as a change of
// surroundings; the shown slide is kept apart, to be compared object by object. With a host it is
// the live slide, including the frames of a gesture under way.
InteractiveSlideCanvas::ShownState InteractiveSlideCanvas::shownState() const
{
    ShownState state;
    state.mode = m_mode;
    state.widgetSize = size();
    state.canvasSize = m_canvasSize;
    state.surroundings = m_project;
    state.surroundings.slides.clear();
    state.context = m_context;
    if (m_slide) {
        state.panelCount = m_context.panelCount(m_slide->id);
        state.drawn = m_host.gestures.canvasSelection ? m_router->liveSlide() : *m_slide;
        state.order = state.drawn->sanitizedCanvasObjectOrder();
    }
    if (m_host.gestures.canvasSelection)
        state.selection = m_host.gestures.canvasSelection();
    if (m_host.gestures.objectSelectionSet)
        state.selections = m_host.gestures.objectSelectionSet();
    return state;
}

namespace {

// The preheat key is compared in place of the context's asset tables.
bool sameContext(const PreviewProjectContext& a, const PreviewProjectContext& b)
{
    return a.format == b.format && a.resolution == b.resolution && a.border == b.border &&
           a.guideMode == b.guideMode && a.safeZonePreset == b.safeZonePreset &&
           a.assetPreheatKey == b.assetPreheatKey;
}

// Room around an object for its selection frame and resize handles.
constexpr double kSelectionChromeRoom = SelectionAffordancePainter::kHandleKnobSide / 2 + 4;

} // namespace

// Repaints only the objects that differ from the last snapshot, and falls back to the whole widget
// when anything else changed or a changed object's bounds are unknown.
void InteractiveSlideCanvas::repaintChanges(const ShownState& now)
{
    // The new snapshot is stored before any early return, so the next refresh compares with this
    // state whichever path is taken.
    const std::optional<ShownState> before = std::exchange(m_shown, now);
    // One difference here is enough for a full repaint. Moving the selection from one object to
    // another, for instance, changes frames and handles that an object comparison would not
    // report.
    const bool comparable =
        before && before->mode == now.mode && before->mode == StoryboardPreviewMode::edit &&
        before->widgetSize == now.widgetSize && before->canvasSize == now.canvasSize &&
        before->drawn && now.drawn && before->drawn->id == now.drawn->id &&
        before->panelCount == now.panelCount && before->selection == now.selection &&
        before->selections == now.selections &&
        // A group's frame spans its members, beyond the edited one.
        now.selections.count() < 2 && sameContext(before->context, now.context) &&
        before->surroundings == now.surroundings;
    const std::optional<QList<CanvasObjectReference>> changed =
        comparable ? CanvasObjectChanges::changedObjects(*before->drawn, *now.drawn, before->order,
                                                         now.order)
                   : std::nullopt;
    // No value means that the change cannot be put down to single objects; an empty list means
    // that nothing changed, and then no repaint is requested at all.
    if (!changed)
        return update();
    // Objects are drawn in the export's space, scaled to the canvas.
    const CanvasExportSpace space =
        CanvasExportSpace::make(*now.drawn, m_project, contentRect().size(), now.panelCount);
    QRectF region;
    for (const CanvasObjectReference& reference : *changed) {
        // Both slides go in, since a moved object has to be cleared from its old place as well as
        // drawn at its new one.
        const std::optional<QRectF> bounds = CanvasObjectChanges::repaintedBounds(
            *before->drawn, *now.drawn, reference, space.strip, space.fontReferenceWidth);
        if (!bounds)
            return update();
        region = region.united(space.toCanvas(*bounds));
    }
    // Counted even when the region turns out empty: the full repaint was avoided in that case too.
    ++m_partialRepaints;
    if (region.isEmpty())
        return;
    const double room = kSelectionChromeRoom;
    // The region is in content coordinates; translating by the widget position of the content's
    // origin adds the shadow room and the border.
    const QRectF widgetRegion =
        region.adjusted(-room, -room, room, room).translated(widgetPoint(QPointF(0, 0)));
    // Rounded outwards, with one more pixel for antialiased edges: a span from 10.3 to 20.6
    // becomes 10 to 21 and then 9 to 22. The intersection keeps it within the widget.
    update(widgetRegion.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect()));
}

// Ends inline editing on entering final mode, or when the selection has just moved off the edited
// block. With block A in editing, a change from A to B ends it, while a change from nothing to A
// does not. A selection that stayed the same ends nothing in edit mode.
void InteractiveSlideCanvas::endEditingAfterChanges()
{
    if (!m_host.gestures.canvasSelection)
        return;
    const CanvasSelection selection = m_host.gestures.canvasSelection();
    const std::optional<QString> selectedRichText =
        selection.kind == CanvasSelection::Kind::richTextBlock
            ? std::optional<QString>(selection.objectId)
            : std::nullopt;
    const bool selectionChanged = selectedRichText != m_lastSelectedRichTextBlockId;
    // Recorded before the return for no editing, so that a later session is compared with the
    // latest selection and not with an old one.
    m_lastSelectedRichTextBlockId = selectedRichText;
    const std::optional<QString> editing = m_host.gestures.editingRichTextBlockId
                                               ? m_host.gestures.editingRichTextBlockId()
                                               : std::nullopt;
    if (!editing)
        return;
    const bool ends =
        m_mode == StoryboardPreviewMode::final || (selectionChanged && selectedRichText != editing);
    // Later: the window is refreshing us now.
    if (ends)
        QMetaObject::invokeMethod(
            this, [this] { endRichTextEditing(); }, Qt::QueuedConnection);
}

// Describes the selection frames of one family of objects: shapes, text blocks or media. Without a
// slide the overlay comes back with no inputs set.
CanvasObjectSelectionOverlay
InteractiveSlideCanvas::selectionOverlay(CanvasOverlayMember member) const
{
    CanvasOverlayBindings bindings;
    // The asset table is captured by value, so the overlay can still look up assets after a later
    // refresh has replaced m_context.
    bindings.assetForOverlay = [assets = m_context.assetsById](const MediaOverlay& overlay) {
        const auto found = assets.constFind(overlay.assetId);
        return found == assets.cend() ? std::nullopt : std::optional<Asset>(*found);
    };
    CanvasObjectSelectionOverlay overlay(member, std::move(bindings));
    if (!m_slide)
        return overlay;
    CanvasOverlayInputs inputs;
    inputs.slide = *m_slide;
    inputs.size = contentRect().size();
    const CanvasSelection selection = m_host.gestures.canvasSelection
                                          ? m_host.gestures.canvasSelection()
                                          : CanvasSelection::none();
    const CanvasSelection::Kind own =
        member == CanvasOverlayMember::shape  ? CanvasSelection::Kind::shapeOverlay
        : member == CanvasOverlayMember::text ? CanvasSelection::Kind::textBlock
                                              : CanvasSelection::Kind::mediaOverlay;
    // A selection of another kind leaves selectedId unset: with a text block selected, the shape
    // overlay has no selected object.
    if (selection.kind == own)
        inputs.selectedId = selection.objectId;
    inputs.liveFrames = m_router->live().liveFrames();
    inputs.guideMode = m_context.guideMode;
    inputs.canvasFormat = m_context.format;
    inputs.safeZonePreset = m_context.safeZonePreset;
    inputs.panelCount = m_context.panelCount(m_slide->id);
    overlay.setInputs(std::move(inputs));
    return overlay;
}

// Stores the block through the host's editor and returns it as the document then holds it. There
// is no value without a slide, a host or an editor, or when the block is no longer on the slide.
// Given a typing edit, the change goes through the editor's typing variant, otherwise straight to
// the editor.
std::optional<RichTextBlock>
InteractiveSlideCanvas::commitRichTextBlock(const RichTextBlock& block,
                                            const std::optional<TypingUndoEdit>& typing)
{
    if (!m_slide || !m_host.gestures.editor)
        return std::nullopt;
    const std::optional<ProjectDocumentEditor> editor = m_host.gestures.editor();
    if (!editor)
        return std::nullopt;
    (typing ? editor->typing(*typing) : *editor).setRichTextBlock(block, block.id, m_slide->id);
    // Read back at once: when the store changed nothing, no refresh will follow.
    const Project stored = editor->currentProject();
    for (const Slide& slide : stored.slides) {
        if (slide.id != m_slide->id)
            continue;
        for (const RichTextBlock& candidate : slide.richTextBlocks) {
            if (candidate.id == block.id)
                return candidate;
        }
    }
    return std::nullopt;
}

void InteractiveSlideCanvas::endRichTextEditing()
{
    if (m_host.gestures.endRichTextEditing)
        m_host.gestures.endRichTextEditing();
}

// The router gets its own copy of the bindings with two more that need the canvas, while m_host
// keeps the set as it was given. Replacing the router drops its scene and any gesture in progress,
// so the scene is set again below.
void InteractiveSlideCanvas::setEditingHost(CanvasEditingHost host)
{
    m_host = std::move(host);
    CanvasGestureBindings bindings = m_host.gestures;
    // Answers false unless a slide is shown and the host can tell which block is being edited.
    bindings.containsRichTextEditorToolbar = [this](QPointF point) {
        if (!m_slide || !m_host.gestures.editingRichTextBlockId)
            return false;
        return RichTextCanvasEditorIsland::containsToolbar(
            point, m_host.gestures.editingRichTextBlockId(), *m_slide, m_project,
            m_context.panelCount(m_slide->id), m_canvasSize);
    };
    bindings.liveStateChanged = [this] {
        // A gesture shows its live frames: the next refresh compares with what it drew.
        if (m_shown) {
            m_shown->drawn = m_router->liveSlide();
            m_shown->order = m_shown->drawn->sanitizedCanvasObjectOrder();
        }
        update();
    };
    m_router = std::make_unique<CanvasObjectGestureRouter>(std::move(bindings));
    // The same condition as in refresh(). The two have to agree, or a new host would see a
    // different scene until the next refresh.
    const bool editable = m_mode == StoryboardPreviewMode::edit && m_slide;
    m_router->setScene(editable ? m_slide : std::nullopt, contentRect().size(), m_project,
                       m_context);
}

// The area inside the border, measured from the canvas corner and without the shadow room. Without
// a slide there is no border and it is the whole canvas.
QRectF InteractiveSlideCanvas::contentRect() const
{
    if (!m_slide)
        return QRectF(QPointF(0, 0), m_canvasSize);
    return PreviewBorderInForce::make(*m_slide, m_project, m_canvasSize).contentRect;
}

// Three spaces meet here: widget, canvas and content. With a content rectangle starting at (12,
// 12), content point (5, 7) lies at (17, 19) on the canvas, and the shadow room is added to that
// for the widget.
QPointF InteractiveSlideCanvas::widgetPoint(QPointF contentPoint) const
{
    return contentPoint + QPointF(kShadowRoom, kShadowRoom) + contentRect().topLeft();
}

// The exact inverse of widgetPoint(); a change to one needs the same change in the other.
QPointF InteractiveSlideCanvas::contentPoint(QPointF widgetPoint) const
{
    return widgetPoint - QPointF(kShadowRoom, kShadowRoom) - contentRect().topLeft();
}

// The gate for pointer, menu and drag input. The presence of the canvasSelection callback stands
// for a host being set, so code behind this check may call it directly.
bool InteractiveSlideCanvas::takesPointer() const
{
    return m_mode == StoryboardPreviewMode::edit && m_slide && m_host.gestures.canvasSelection;
}

// No value means there is nothing to cycle through. The actions may be kept longer than the
// canvas, hence the guard, and they reach the router through it so that they use the current one
// even after setEditingHost() has replaced it.
std::optional<CanvasObjectCycleCommandActions>
InteractiveSlideCanvas::canvasObjectCycleCommandActions()
{
    if (!takesPointer() || !m_router->canCycleObjects())
        return std::nullopt;
    const QPointer<InteractiveSlideCanvas> guard(this);
    CanvasObjectCycleCommandActions actions;
    actions.canSelectNextObject = true;
    actions.canSelectPreviousObject = true;
    actions.selectNextObject = [guard] {
        if (guard)
            guard->m_router->cycleObjects(CanvasObjectCycleDirection::next);
    };
    actions.selectPreviousObject = [guard] {
        if (guard)
            guard->m_router->cycleObjects(CanvasObjectCycleDirection::previous);
    };
    return actions;
}

std::optional<RichTextEditorIslandLayout> InteractiveSlideCanvas::richTextIslandLayout() const
{
    if (!m_slide || !m_host.gestures.editingRichTextBlockId)
        return std::nullopt;
    return RichTextCanvasEditorIsland::islandLayout(
        m_host.gestures.editingRichTextBlockId(), m_mode, m_slide, m_project,
        m_context.panelCount(m_slide->id), m_canvasSize);
}

void InteractiveSlideCanvas::mousePressEvent(QMouseEvent* event)
{
    // Reset ahead of the checks, so that any press clears it, even one passed on to QWidget.
    m_tabLeaves = false;
    if (!takesPointer() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_router->press({contentPoint(event->position()), event->modifiers()});
    event->accept();
}

void InteractiveSlideCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Moves matter only while a press taken by the router is held; hovering goes to the base
    // class.
    if (!takesPointer() || !m_router->isPointerDown())
        return QWidget::mouseMoveEvent(event);
    m_router->move({contentPoint(event->position()), event->modifiers()});
    event->accept();
}

void InteractiveSlideCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!takesPointer() || event->button() != Qt::LeftButton || !m_router->isPointerDown())
        return QWidget::mouseReleaseEvent(event);
    m_router->release({contentPoint(event->position()), event->modifiers()});
    event->accept();
}

CanvasSelection InteractiveSlideCanvas::currentSelection() const
{
    return m_host.gestures.canvasSelection ? m_host.gestures.canvasSelection()
                                           : CanvasSelection::none();
}

// Resolved against the router's slide and size, so the target's rectangle is in content
// coordinates, ready for contentPoint() and widgetPoint().
std::optional<CanvasHitTarget>
InteractiveSlideCanvas::selectedTarget(const CanvasSelection& selection) const
{
    if (!m_router->slide())
        return std::nullopt;
    return m_router->resolver().selectedTarget(*m_router->slide(), m_router->size(), selection);
}

// Qt sends this event in place of the second press, so the router does not see that press.
void InteractiveSlideCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair selected the object; the second opens it for editing.
    if (!takesPointer() || event->button() != Qt::LeftButton || !m_host.activateObject ||
        m_router->isPointerDown())
        return QWidget::mouseDoubleClickEvent(event);
    const CanvasSelection selection = currentSelection();
    const std::optional<CanvasHitTarget> target = selectedTarget(selection);
    // The point has to lie in the selected object's own target. A double-click elsewhere is
    // accepted but opens nothing.
    if (target && CanvasHitTestResolver::targetContains(*target, contentPoint(event->position())))
        m_host.activateObject(selection, event->globalPosition().toPoint());
    event->accept();
}

void InteractiveSlideCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (!takesPointer() || !m_host.showContextMenu)
        return QWidget::contextMenuEvent(event);
    // Accepted before the menu opens, because the host may not return until the menu is closed.
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The press goes to the router first: the host builds the menu from the window's
        // selection, which has to be settled by then.
        const bool onObject = m_router->secondaryPress(contentPoint(event->pos()));
        m_host.showContextMenu(event->globalPos(), onObject);
        return;
    }
    showKeyboardContextMenu();
}

void InteractiveSlideCanvas::showKeyboardContextMenu()
{
    if (!takesPointer() || !m_host.showContextMenu)
        return;
    // From the keys the menu opens over the selected object, else over the slide.
    const std::optional<CanvasHitTarget> target = selectedTarget(currentSelection());
    // A group may have no single target, yet it still gets the object menu; that menu then opens
    // at the centre of the widget.
    const bool hasObjects = target.has_value() || (m_host.gestures.objectSelectionSet &&
                                                   !m_host.gestures.objectSelectionSet().isEmpty());
    const QPointF at = target ? widgetPoint(target->rect.center()) : rect().center();
    m_host.showContextMenu(mapToGlobal(at.toPoint()), hasObjects);
}

void InteractiveSlideCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries a component id lights the canvas; other text is not ours.
    if (!takesPointer() || !m_host.insertComponent || !event->mimeData() ||
        !CanvasComponentDragPayload::canAccept(*event->mimeData()) ||
        !CanvasComponentDragPayload::readComponentId(*event->mimeData()))
        return event->ignore();
    // A copy, never a move: the source keeps what it offered.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Makes the overlays show the drop highlight and tells dragMoveEvent() that this drag was
    // accepted.
    m_isComponentDropTargeted = true;
    update();
}

void InteractiveSlideCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    // Relies on the verdict given on entering, so the payload is not read again for every
    // movement.
    if (!m_isComponentDropTargeted)
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void InteractiveSlideCanvas::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_isComponentDropTargeted = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void InteractiveSlideCanvas::dropEvent(QDropEvent* event)
{
    // Cleared before the checks, so the highlight goes away even when the drop is refused.
    m_isComponentDropTargeted = false;
    update();
    if (!takesPointer() || !m_host.insertComponent || !event->mimeData() ||
        !CanvasComponentDragPayload::canAccept(*event->mimeData()))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropComponent(*event->mimeData(), contentPoint(event->position()));
}

// Turns the drop point into fractions of the content area, so the placement does not depend on the
// zoom. At a width of 600, x = 150 gives 0.25, while -20 gives 0 and 700 gives 1, so a drop on the
// border or the shadow lands on the nearest edge.
void InteractiveSlideCanvas::dropComponent(const QMimeData& data, QPointF point)
{
    const QSizeF size = contentRect().size();
    const auto fraction = [](double value, double extent) {
        // An extent below 1 is not divided by, which keeps a collapsed canvas from producing
        // infinite or undefined fractions.
        const double ratio = extent >= 1 ? value / extent : value;
        return std::clamp(ratio, 0.0, 1.0);
    };
    const CanvasComponentPlacement placement{fraction(point.x(), size.width()),
                                             fraction(point.y(), size.height())};
    // The id comes through a callback, by which time the canvas may be gone or its host changed;
    // both are checked there. The placement is worked out beforehand, so a later zoom cannot shift
    // it.
    const QPointer<InteractiveSlideCanvas> guard(this);
    CanvasComponentDragPayload::loadComponentId(data, this, [guard, placement](const QString& id) {
        if (guard && guard->m_host.insertComponent)
            guard->m_host.insertComponent(id, placement);
    });
}

// Called on every refresh, so it returns when neither the files nor the assets have changed.
// Otherwise painter and store get the new files before preheating starts, so that the assets are
// looked up among the current files.
void InteractiveSlideCanvas::syncAssetStore()
{
    const QString filesKey = previewManagedFilesFingerprint(m_managedFiles);
    if (m_syncedFilesKey == filesKey && m_syncedAssetKey == m_context.assetPreheatKey)
        return;
    m_syncedFilesKey = filesKey;
    m_syncedAssetKey = m_context.assetPreheatKey;
    m_painter->setManagedFiles(m_managedFiles);
    m_assetStore->updateManagedFiles(m_managedFiles);
    m_assetStore->preheat(m_context.assets);
}

// Runs on every refresh in final mode. The store is made on the first visit and dropped by
// refresh() on leaving; as the canvas owns it, its observer may use the canvas directly.
void InteractiveSlideCanvas::requestFinalRender()
{
    if (!m_slide)
        return;
    if (!m_finalStore) {
        m_finalStore = std::make_unique<FinalRenderPreviewStore>();
        m_finalStore->setObserver([this] {
            updateFinalOverlays();
            update();
        });
    }
    // Panels are kept as large as the canvas can show them at the largest zoom.
    const qint64 panels = std::max<qint64>(m_context.panelCount(m_slide->id), 1);
    const double ratio = std::max(devicePixelRatioF(), 1.0);
    // Based on the size at zoom 1, so zooming alone leaves the limit as it is. With a fit width of
    // 900, three panels and a pixel ratio of 2, each panel may be 600 times the largest zoom wide.
    const double limitWidth =
        m_fitSize.width() * PreviewCanvasSizing::kMaximumZoom * ratio / double(panels);
    const double limitHeight = m_fitSize.height() * PreviewCanvasSizing::kMaximumZoom * ratio;
    const QSize limit = PreviewCanvasSizing::canvasPixelSize({limitWidth, limitHeight});
    m_finalStore->request({FinalPreviewRenderFingerprint::key(m_project, *m_slide), m_project,
                           *m_slide, m_managedFiles, limit});
}

void InteractiveSlideCanvas::updateFinalOverlays()
{
    const bool showProgress = m_mode == StoryboardPreviewMode::final && m_finalStore &&
                              m_finalStore->showsProgressIndicator();
    // Placed over the canvas without its shadow room, and moved even while hidden, so that it is
    // in position when it appears.
    m_progress->setGeometry(QRect(QPoint(kShadowRoom, kShadowRoom),
                                  PreviewCanvasSizing::canvasPixelSize(m_canvasSize)));
    m_progress->setVisible(showProgress);
}

// Paints the canvas as on screen but without card, shadow and focus frame. The image's pixel ratio
// lets paintCanvas() go on working in logical units.
QImage InteractiveSlideCanvas::renderCanvasImage(double devicePixelRatio)
{
    const QSize pixels = PreviewCanvasSizing::canvasPixelSize(m_canvasSize * devicePixelRatio);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCanvas(painter, devicePixelRatio);
    return image;
}

// Card and focus frame are drawn in widget coordinates; the translation then puts the origin at
// the canvas corner, which paintCanvas() expects.
void InteractiveSlideCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Also as the painter's own clip, so the overlays can leave out what lies outside it.
    painter.setClipRect(event->rect());
    painter.drawImage(QPointF(0, 0), cardImage());
    if (hasFocus())
        paintFocusFrame(painter);
    painter.translate(QPointF(kShadowRoom, kShadowRoom));
    // The exposed area in canvas coordinates, for clipRounded(). It is reset after painting, or
    // renderCanvasImage() would clip by the area of an earlier paint event.
    m_exposed = event->rect().translated(-kShadowRoom, -kShadowRoom);
    paintCanvas(painter, devicePixelRatioF());
    m_exposed.reset();
}

const QImage& InteractiveSlideCanvas::cardImage()
{
    // The card and its shadow depend only on the size and the palette, while the canvas on it
    // repaints on every edit: drawn once, then copied.
    const double ratio = devicePixelRatioF();
    const QColor base = palette().color(QPalette::Base);
    // Everything the image depends on is compared here; a new influence on the card's look has to
    // be added to this test, or an outdated image stays in use.
    if (!m_card.isNull() && m_card.deviceIndependentSize() == QSizeF(size()) &&
        m_card.devicePixelRatio() == ratio && m_cardColor == base &&
        m_cardCanvasSize == m_canvasSize)
        return m_card;
    m_card = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_card.setDevicePixelRatio(ratio);
    m_card.fill(Qt::transparent);
    m_cardColor = base;
    m_cardCanvasSize = m_canvasSize;
    QPainter painter(&m_card);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF canvas(QPointF(kShadowRoom, kShadowRoom), m_canvasSize);
    const QRectF card = canvas.adjusted(-kCardMargin, -kCardMargin, kCardMargin, kCardMargin);
    // A soft shadow: a few widening translucent rounded rectangles below the card.
    for (int i = 6; i >= 1; --i) {
        // For i = 6 the shape reaches 18 beyond the card at the sides, 6 above it and 30 below, as
        // the shadow is shifted down by 12. Each layer has an alpha of 5 out of 255, and where
        // more of them overlap, near the card, the shadow is darker.
        const double grow = i * 3.0;
        painter.fillPath(
            rounded(card.adjusted(-grow, -grow + 12, grow, grow + 12), kCardCornerRadius + grow),
            QColor(0, 0, 0, int(0.18 * 255 / 8)));
    }
    painter.fillPath(rounded(card, kCardCornerRadius), base);
    return m_card;
}

void InteractiveSlideCanvas::paintFocusFrame(QPainter& painter)
{
    // Around the card, in the room its shadow leaves, in the palette's accent. A rim of the
    // window's colour on either side keeps the line clear of the grey shadow under it.
    const QRectF canvas(QPointF(kShadowRoom, kShadowRoom), m_canvasSize);
    // The frame runs 3 outside the card, and its radius grows by the same 3, from 14 to 17, so
    // that the two curves stay parallel.
    const double gap = kCardMargin + 3;
    const QRectF frame = canvas.adjusted(-gap, -gap, gap, gap);
    const double radius = kCardCornerRadius + 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QColor rim = palette().color(QPalette::Window);
    const QColor line = InterfaceContrast::atLeast(palette().color(QPalette::Highlight), rim,
                                                   palette().color(QPalette::WindowText));
    // The pen of 4 and then the pen of 2 follow the same path, which leaves a rim 1 wide on either
    // side of the line.
    painter.setPen(QPen(rim, 4));
    painter.drawRoundedRect(frame, radius, radius);
    painter.setPen(QPen(line, 2));
    painter.drawRoundedRect(frame, radius, radius);
    painter.restore();
}

// Shared by the screen and renderCanvasImage(); the painter's origin must be the canvas corner. A
// missing slide takes precedence over the mode.
void InteractiveSlideCanvas::paintCanvas(QPainter& painter, double devicePixelRatio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    clipRounded(painter, QRectF(QPointF(0, 0), m_canvasSize), kCanvasCornerRadius);
    if (!m_slide)
        paintEmpty(painter);
    else if (m_mode == StoryboardPreviewMode::final)
        paintFinal(painter);
    else
        paintEdit(painter, devicePixelRatio);
    painter.restore();
}

void InteractiveSlideCanvas::clipRounded(QPainter& painter, const QRectF& rect, double radius) const
{
    // A repaint that stays clear of the corners needs only the rectangle, which is far quicker
    // to draw through than a path.
    const QRectF inner = rect.adjusted(radius, 0, -radius, 0);
    const QRectF middle = rect.adjusted(0, radius, 0, -radius);
    // The first rectangle leaves out the strips at the left and right, the second those at the top
    // and bottom; lying in either one avoids all four corners. On a 400 by 300 canvas with radius
    // 8, an area from x 100 to 200 touching the top edge passes the first test. Without an exposed
    // area the path is used.
    if (m_exposed && (inner.contains(*m_exposed) || middle.contains(*m_exposed))) {
        painter.setClipRect(rect, Qt::IntersectClip);
        return;
    }
    painter.setClipPath(rounded(rect, radius), Qt::IntersectClip);
}

void InteractiveSlideCanvas::paintEmpty(QPainter& painter)
{
    const QRectF rect(QPointF(0, 0), m_canvasSize);
    QColor fill = palette().color(QPalette::Text);
    fill.setAlphaF(0.06f);
    painter.fillPath(rounded(rect, kCanvasCornerRadius), fill);
    const QPixmap symbol = symbolIcon(QStringLiteral("rectangle.stack.badge.plus")).pixmap(48, 48);
    QFont headline = font();
    headline.setBold(true);
    painter.setFont(headline);
    const QFontMetricsF metrics(headline);
    // Symbol, gap and text are centred as one block. With a height of 400 and text 16 high the
    // block is 74 high and starts at 163, and the text follows 58 further down, at 221.
    const double total = 48 + 10 + metrics.height();
    const double top = rect.center().y() - total / 2;
    painter.drawPixmap(QPointF(rect.center().x() - 24, top), symbol);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(QRectF(0, top + 58, rect.width(), metrics.height()), Qt::AlignCenter,
                     tr("No slide selected"));
}

// Paints the border's backdrop, the slide clipped to the content area, and then, with a host, the
// selection and guides above it.
void InteractiveSlideCanvas::paintEdit(QPainter& painter, double devicePixelRatio)
{
    // Built from the same inputs as in contentRect(), so objects are drawn where the pointer finds
    // them.
    const PreviewBorderInForce border =
        PreviewBorderInForce::make(*m_slide, m_project, m_canvasSize);
    if (border.isBackdropVisible)
        painter.fillRect(QRectF(QPointF(0, 0), m_canvasSize), border.color);
    painter.save();
    // Has to come before the translation: the exposed area that clipRounded() tests is in canvas
    // coordinates.
    clipRounded(painter, border.contentRect, border.innerCornerRadius);
    painter.translate(border.contentRect.topLeft());
    // The live slide carries the frames of a running gesture that are not yet in the document.
    // Without a host the slide is drawn as it was given.
    const Slide shown = m_host.gestures.canvasSelection ? m_router->liveSlide() : *m_slide;
    m_painter->paint(painter, shown, m_project, border.contentRect.size(),
                     m_context.panelCount(m_slide->id), devicePixelRatio);
    if (m_host.gestures.canvasSelection) {
        paintInteractionOverlays(painter, border.contentRect.size());
        prepareFirstEdit(border.contentRect.size(), devicePixelRatio);
    }
    painter.restore();
}

// Needs a host, as it calls canvasSelection without a check; paintEdit() sees to that.
void InteractiveSlideCanvas::prepareFirstEdit(QSizeF contentSize, double devicePixelRatio)
{
    // A newly selected object's first nudge or drag step would otherwise draw every other
    // object of the slide into the layers around it: that is done once the frame is shown.
    const std::optional<CanvasObjectReference> selected =
        m_host.gestures.canvasSelection().objectReference();
    if (!selected || selected == m_preparedObject)
        return;
    // Remembered so that repaints with the same object selected do not schedule the work again.
    m_preparedObject = selected;
    QTimer::singleShot(0, this, [this, object = *selected, contentSize, devicePixelRatio] {
        // State may have changed since the paint that scheduled this. If another object is
        // selected by now, these layers are of no use, and the paint for that object schedules its
        // own.
        if (!m_slide || m_mode != StoryboardPreviewMode::edit || !m_host.gestures.canvasSelection ||
            m_host.gestures.canvasSelection().objectReference() != object)
            return;
        m_painter->prepareObjectLayers(object, m_router->liveSlide(), m_project, contentSize,
                                       m_context.panelCount(m_slide->id), devicePixelRatio);
    });
}

// Like prepareFirstEdit(), to be called only with a host set. The painter is already moved to the
// content area, whose size is passed in.
void InteractiveSlideCanvas::paintInteractionOverlays(QPainter& painter, QSizeF size)
{
    CanvasInteractionOverlayPainter::paint(
        painter, size, m_context, *m_router, m_host.gestures.canvasSelection(),
        m_isComponentDropTargeted, canvasAccentColor(), palette().color(QPalette::Text));
}

// Draws in layers: the base colour, the panels the store holds, an error over them, and a veil
// while rendering. Panels still held during a new render thus show dimly through the veil.
void InteractiveSlideCanvas::paintFinal(QPainter& painter)
{
    const QRectF rect(QPointF(0, 0), m_canvasSize);
    painter.fillRect(rect, palette().color(QPalette::Base));
    if (!m_finalStore)
        return;
    const QList<RenderedPanel>& panels = m_finalStore->panels();
    if (!panels.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Panels share the width equally, whatever the proportions of their images.
        const double columnWidth = rect.width() / double(panels.size());
        for (qsizetype i = 0; i < panels.size(); ++i) {
            const QImage& image = panels[i].image;
            const QRectF column(double(i) * columnWidth, 0, columnWidth, rect.height());
            // The lower bound of 1 avoids dividing by the height of an empty image.
            const double aspect = double(image.width()) / double(std::max(image.height(), 1));
            // Fits the image to the column's width first, then to its height if that is too tall.
            // In a column of 200 by 300 a square image becomes 200 by 200 with 50 free above and
            // below; one with an aspect of 0.5 would be 400 tall and is reduced to 150 by 300.
            QSizeF fitted(column.width(), column.width() / aspect);
            if (fitted.height() > column.height())
                fitted = QSizeF(column.height() * aspect, column.height());
            const QRectF target(column.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                                fitted);
            painter.save();
            painter.setClipRect(column);
            painter.drawImage(target, image);
            painter.restore();
        }
    }
    // Symbol, title and message are placed from the centre of the inset area: the title ends 6
    // below it and the message starts at 10, wrapping in the space down to the lower inset.
    if (const std::optional<QString>& error = m_finalStore->errorMessage()) {
        const QRectF inset = rect.adjusted(20, 20, -20, -20);
        const QPixmap symbol =
            symbolIcon(QStringLiteral("exclamationmark.triangle")).pixmap(40, 40);
        QFont title = font();
        title.setBold(true);
        title.setPointSizeF(title.pointSizeF() * 1.3);
        painter.drawPixmap(QPointF(inset.center().x() - 20, inset.center().y() - 70), symbol);
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(title);
        painter.drawText(QRectF(inset.left(), inset.center().y() - 24, inset.width(), 30),
                         Qt::AlignCenter, tr("Final Preview Unavailable"));
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRectF(inset.left(), inset.center().y() + 10, inset.width(),
                                inset.bottom() - inset.center().y() - 10),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *error);
    }
    // The busy bar and its label are a child widget, which Qt paints after this one, so they stay
    // clear above the veil.
    if (m_finalStore->showsProgressIndicator()) {
        QColor veil = palette().color(QPalette::Window);
        veil.setAlphaF(0.72f);
        painter.fillRect(rect, veil);
    }
}
