/*
 * Turns pointer and key input on the canvas into selection changes, live previews and committed
 * edits. A press takes the resize road when a handle lies under it, else the move road; later
 * moves follow the same road with the whole distance since the press. A release commits and cleans
 * up. During a drag m_slide stays as it is, the preview is held in m_live, and liveStateChanged
 * tells the view about it. The selection belongs to the caller and is read and changed through the
 * bindings.
 */
#include "canvas/CanvasObjectGestureRouter.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

#include "canvas/CanvasExportSpace.h"
#include "canvas/PreviewCanvasSelection.h"
#include "model/IconFrameGeometry.h"

namespace {

template <typename T> const T* first(const QList<T>& list, const QString& id)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    // The pointer leads into the given list, so it holds only until the slide is replaced.
    return found == list.cend() ? nullptr : &*found;
}

bool togglesSelection(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier) || modifiers.testFlag(Qt::ControlModifier);
}

double length(QSizeF translation)
{
    return std::hypot(translation.width(), translation.height());
}

bool sameInteraction(std::optional<CanvasInteractionKind> active, CanvasHitTargetKind kind)
{
    // With nothing running, every kind may start. Once something runs, a kind that has no
    // interaction of its own is turned away.
    if (!active)
        return true;
    const std::optional<CanvasInteractionKind> own = interactionKind(kind);
    return own && *own == *active;
}

} // namespace

CanvasObjectGestureRouter::CanvasObjectGestureRouter(CanvasGestureBindings bindings,
                                                     const CollagePresetRegistry& registry)
    : m_bindings(std::move(bindings))
    , m_resolver(registry, &m_textGeometryCache)
    , m_controller(registry, &m_textGeometryCache)
    , m_panels(registry)
{
    // The settings are read at each call, so a changed preference takes effect even in the middle
    // of a drag.
    m_snappingPreference = [] { return CanvasSnappingPreferences::isEnabled(QSettings()); };
}

void CanvasObjectGestureRouter::setScene(std::optional<Slide> slide, QSizeF size, Project project,
                                         PreviewProjectContext context)
{
    // Must be worked out before m_slide is overwritten. A refresh of the same slide keeps the
    // running gesture; another slide, or none, ends it.
    const bool slideChanged = !slide || !m_slide || slide->id != m_slide->id;
    m_slide = std::move(slide);
    m_size = size;
    m_project = std::move(project);
    m_resolver.setExportProject(m_project);
    m_context = std::move(context);
    // Cancelling comes last, so a listener that is notified already finds the new scene.
    if (slideChanged)
        cancel();
}

void CanvasObjectGestureRouter::setTextMeasurer(const CanvasTextMeasuring* measurer)
{
    // Only the pointer is kept, so the measurer must outlive its use here; null goes back to the
    // default one.
    m_measurer = measurer;
}

void CanvasObjectGestureRouter::setSnappingPreference(std::function<bool()> preference)
{
    m_snappingPreference = std::move(preference);
}

const CanvasTextMeasuring& CanvasObjectGestureRouter::measurer() const
{
    return m_measurer ? *m_measurer : m_defaultMeasurer;
}

// Pointer records

void CanvasObjectGestureRouter::press(const CanvasPointerEvent& event)
{
    if (!m_slide)
        return;
    Pointer pointer{event.position, std::nullopt};
    // The handle is looked up before either road runs, because both can change the selection and
    // with it the handles. The choice then holds until release.
    pointer.handle =
        SelectionAffordancePainter::handleAt(event.position, selectedObjectResizeHandles());
    m_pointer = pointer;
    // A drag of no length: the press itself already selects the object and prepares the move.
    const CanvasDragValue value{event.position, event.position};
    if (pointer.handle)
        resizeChanged(value, *pointer.handle, event.modifiers);
    else
        dragChanged(value, event.modifiers);
}

void CanvasObjectGestureRouter::move(const CanvasPointerEvent& event)
{
    if (!m_pointer || !m_slide)
        return;
    // The start stays the press position, so the translation is the whole way since then and not
    // the step since the last event.
    const CanvasDragValue value{m_pointer->start, event.position};
    if (m_pointer->handle)
        resizeChanged(value, *m_pointer->handle, event.modifiers);
    else
        dragChanged(value, event.modifiers);
}

void CanvasObjectGestureRouter::release(const CanvasPointerEvent& event)
{
    if (!m_pointer)
        return;
    // The record is taken out before the steps below call the bindings, so anything that comes
    // back into the router finds no pointer down.
    const Pointer pointer = *m_pointer;
    m_pointer.reset();
    if (!m_slide)
        return;
    const CanvasDragValue value{pointer.start, event.position};
    // This runs before the end of the drag: a tap first drops the objects it missed, then
    // dragEnded selects the one it hit. The other way round, the pass would judge the new
    // selection.
    if (length(value.translation()) <= kTapDistance)
        deselectionPass(pointer.start, event.modifiers);
    if (pointer.handle)
        resizeEnded(value, *pointer.handle, event.modifiers);
    else
        dragEnded(value, event.modifiers);
}

void CanvasObjectGestureRouter::cancel()
{
    m_pointer.reset();
    // Read before the resets wipe it out. A cancel with nothing running stays silent.
    const bool hadGesture = !m_live.isEmpty() || m_activeInteraction;
    m_activeDrag.reset();
    m_activeResize.reset();
    m_pendingTapInitialSelection.reset();
    m_activeInteraction.reset();
    // The preview is dropped without a commit, so the objects show at their stored frames again.
    m_live = {};
    if (hadGesture && m_bindings.liveStateChanged)
        m_bindings.liveStateChanged();
}

// Targets

QList<CanvasHitTarget> CanvasObjectGestureRouter::targetsOf(const Slide& slide) const
{
    return m_resolver.allTargets(slide, m_size);
}

std::optional<CanvasHitTarget>
CanvasObjectGestureRouter::resolvedTarget(QPointF point, const CanvasSelection& preferred) const
{
    if (!m_slide)
        return std::nullopt;
    // A selected object under the point wins over whatever lies above it.
    if (const auto selected = m_resolver.selectedTarget(*m_slide, m_size, preferred);
        selected && CanvasHitTestResolver::targetContains(*selected, point))
        return selected;
    // The stack runs from front to back, so its first entry is the topmost target.
    const QList<CanvasHitTarget> stack = m_resolver.targets(point, *m_slide, m_size);
    if (stack.isEmpty())
        return std::nullopt;
    return stack.constFirst();
}

// Answers whether an object lies under the point, and leaves it selected. A press that hits no
// object clears the object selection and answers false; so does a press while the pointer is down,
// which changes nothing.
bool CanvasObjectGestureRouter::secondaryPress(QPointF point)
{
    if (!m_slide || m_pointer)
        return false;
    const CanvasSelection primary =
        m_bindings.canvasSelection ? m_bindings.canvasSelection() : CanvasSelection::none();
    const CanvasObjectSelectionSet set = m_bindings.objectSelectionSet
                                             ? m_bindings.objectSelectionSet()
                                             : CanvasObjectSelectionSet{};
    std::optional<CanvasSelection> topmost;
    for (const CanvasHitTarget& target : m_resolver.targets(point, *m_slide, m_size)) {
        if (target.kind == CanvasHitTargetKind::collageCell)
            continue;
        const CanvasSelection selection = target.selection();
        // The whole stack is searched before the topmost object is chosen, so a selected object
        // that lies beneath another one, or a selected group, keeps its selection.
        if (selection == primary || set.selections.contains(selection))
            return true;
        if (!topmost)
            topmost = selection;
    }
    if (topmost) {
        if (m_bindings.selectAlone)
            m_bindings.selectAlone(*topmost);
        return true;
    }
    if ((primary.isObject() || !set.selections.isEmpty()) && m_bindings.selectAlone)
        m_bindings.selectAlone(CanvasSelection::none());
    return false;
}

std::optional<UnitRect> CanvasObjectGestureRouter::frame(const CanvasHitTarget& target) const
{
    if (!m_slide)
        return std::nullopt;
    const Slide& slide = *m_slide;
    switch (target.kind) {
    case CanvasHitTargetKind::collageCell:
        return std::nullopt;
    case CanvasHitTargetKind::shapeOverlay:
        if (const ShapeOverlay* shape = first(slide.shapeOverlays, target.id))
            return shape->frame;
        return std::nullopt;
    case CanvasHitTargetKind::iconOverlay:
        // The start frame of an icon is the squared one and not the stored one, so moves and
        // resizes begin from the square.
        if (const IconOverlay* icon = first(slide.iconOverlays, target.id))
            return IconFrameGeometry::squareFrame(icon->frame, m_project);
        return std::nullopt;
    case CanvasHitTargetKind::mediaOverlay:
        if (const MediaOverlay* media = first(slide.mediaOverlays, target.id))
            return media->frame;
        return std::nullopt;
    case CanvasHitTargetKind::textBlock:
        if (const TextBlock* block = first(slide.textBlocks, target.id))
            return block->frame;
        return std::nullopt;
    case CanvasHitTargetKind::richTextBlock:
        if (const RichTextBlock* block = first(slide.richTextBlocks, target.id))
            return block->frame;
        return std::nullopt;
    }
    return std::nullopt;
}

void CanvasObjectGestureRouter::updateObjectCycleContext(QPointF point)
{
    // Cycling needs two or more targets at the point; with fewer, the old context is dropped so
    // that no stale point is cycled. The canvas size is kept because the point only has meaning
    // within it.
    if (m_slide && m_resolver.targets(point, *m_slide, m_size).size() >= 2)
        m_lastCycleContext = CanvasObjectCycleContext{m_slide->id, point, m_size};
    else
        m_lastCycleContext.reset();
}

void CanvasObjectGestureRouter::endEditingOutside(QPointF point)
{
    const std::optional<QString> editing =
        m_bindings.editingRichTextBlockId ? m_bindings.editingRichTextBlockId() : std::nullopt;
    if (!editing || !m_slide)
        return;
    // Inside the edited block's box, grown by the margin on each side, editing goes on. When the
    // block is no longer among the targets, the loop runs out and editing ends too.
    for (const CanvasHitTarget& target : targetsOf(*m_slide)) {
        if (target.kind != CanvasHitTargetKind::richTextBlock || target.id != *editing)
            continue;
        const double m = kRichTextExitMargin;
        if (target.selectionRect.adjusted(-m, -m, m, m).contains(point))
            return;
        break;
    }
    if (m_bindings.endRichTextEditing)
        m_bindings.endRichTextEditing();
}

bool CanvasObjectGestureRouter::containsSelectedRichTextBlockFrame(QPointF point) const
{
    const CanvasSelection selection = m_bindings.canvasSelection();
    if (selection.kind != CanvasSelection::Kind::richTextBlock || !m_slide)
        return false;
    for (const CanvasHitTarget& target : targetsOf(*m_slide)) {
        if (target.kind == CanvasHitTargetKind::richTextBlock && target.id == selection.objectId) {
            const double m = kRichTextExitMargin;
            return target.selectionRect.adjusted(-m, -m, m, m).contains(point);
        }
    }
    return false;
}

void CanvasObjectGestureRouter::setLive(CanvasLiveInteractionState live)
{
    // A pointer move that changes neither a frame nor a guide ends here, which saves the listeners
    // a redraw.
    if (live == m_live)
        return;
    m_live = std::move(live);
    if (m_bindings.liveStateChanged)
        m_bindings.liveStateChanged();
}

CanvasMoveContext CanvasObjectGestureRouter::moveContext(Qt::KeyboardModifiers modifiers) const
{
    // Without a source for the preference, snapping counts as switched on.
    const bool preference = m_snappingPreference ? m_snappingPreference() : true;
    return CanvasMoveContext{m_context.guideMode, m_context.format, m_context.safeZonePreset,
                             isSnapEnabled(preference, modifiers), &measurer()};
}

// Move and tap

void CanvasObjectGestureRouter::dragChanged(const CanvasDragValue& value,
                                            Qt::KeyboardModifiers modifiers)
{
    if (!m_slide)
        return;
    // The place where the drag began is tested, not where the pointer is now, so passing over
    // other places does not end editing.
    endEditingOutside(value.startLocation);
    if (!m_activeDrag) {
        // The selection bindings used on this road are called without a test, so they must be set
        // before pointer input arrives.
        const CanvasSelection initial = m_bindings.canvasSelection();
        // A start on a handle of the selected object belongs to the resize road and must not also
        // move or reselect something.
        if (m_resolver.containsSelectedResizeHandle(value.startLocation, *m_slide, m_size, initial))
            return;
        const std::optional<CanvasHitTarget> pressed = resolvedTarget(value.startLocation, initial);
        if (!pressed)
            return;
        // Recorded before selectAlone below changes the selection; dragEnded needs the earlier one
        // to know where a tap walks on from.
        m_pendingTapInitialSelection = initial;
        updateObjectCycleContext(value.startLocation);
        // With Shift or Control the press neither selects nor moves; the toggle waits for the
        // release.
        if (togglesSelection(modifiers))
            return;
        const QList<CanvasGroupMoveItem> items =
            PreviewCanvasSlide::groupMoveItemsIfDraggingSelectedGroup(
                pressed->selection(), m_bindings.objectSelectionSet(), *m_slide, m_size,
                m_defaultMeasurer);
        // Pressing a member of a selected group gives items and keeps the group together. Anything
        // else becomes the only selection.
        if (items.isEmpty())
            m_bindings.selectAlone(pressed->selection());
        // Resolved again with the pressed object preferred, so its lock and frame are read after
        // the selection callback has run.
        const std::optional<CanvasHitTarget> target =
            resolvedTarget(value.startLocation, pressed->selection());
        if (!target)
            return;
        const std::optional<CanvasInteractionKind> kind = interactionKind(target->kind);
        if (!kind || !canStartDrag(m_activeInteraction, *kind))
            return;
        // A locked object stays selected but does not move.
        if (target->isLocked)
            return;
        const std::optional<UnitRect> startFrame = frame(*target);
        if (!startFrame)
            return;
        m_activeInteraction = kind;
        // The start frame is fixed here and later moves replace only the translation. Each preview
        // is thus worked out from the start, and neither rounding nor snapping adds up over many
        // moves.
        m_activeDrag = CanvasObjectDragState{{*target, target->selection(), *kind},
                                             *startFrame,
                                             value.translation(),
                                             initial,
                                             items};
    } else {
        m_activeDrag->translation = value.translation();
    }
    // The modifiers are those of the current event, so pressing or letting go of Alt during the
    // drag changes snapping at the next move.
    const std::optional<CanvasGroupMoveResult> result =
        CanvasMoveGeometry::liveMoveResult(*m_activeDrag, *m_slide, m_size, moveContext(modifiers));
    if (!result)
        return;
    // Without edits the guides go as well, so no line shows beside an object that does not move.
    setLive({result->edits, result->edits.isEmpty() ? QList<SnapGuide>() : result->guides});
}

void CanvasObjectGestureRouter::dragEnded(const CanvasDragValue& value,
                                          Qt::KeyboardModifiers modifiers)
{
    if (!m_slide) {
        cleanUpDrag();
        return;
    }
    // A copy, because the bindings called below can refresh m_slide while it is still needed.
    const Slide slide = *m_slide;
    const QPointF start = value.startLocation;
    if (!m_activeDrag && m_resolver.containsSelectedResizeHandle(start, slide, m_size,
                                                                 m_bindings.canvasSelection())) {
        cleanUpDrag();
        return;
    }
    // A tap walks on from what was selected before the press. The current selection may already be
    // the object just pressed, and starting from that would step past it on the first tap.
    const CanvasSelection initial = m_activeDrag                   ? m_activeDrag->initialSelection
                                    : m_pendingTapInitialSelection ? *m_pendingTapInitialSelection
                                                                   : m_bindings.canvasSelection();
    // A release this close to the press is a tap even when a drag was running: the small shift in
    // the preview is dropped and no frame is written.
    if (length(value.translation()) <= kTapDistance) {
        updateObjectCycleContext(start);
        // A toggle takes what lies under the pointer; only a plain tap walks down the stack,
        // which from a selected object would toggle whatever lies beneath it instead.
        if (togglesSelection(modifiers)) {
            if (const auto tapped = m_controller.targetForToggle(start, slide, m_size))
                m_bindings.toggleSelection(tapped->selection());
        } else if (const auto tapped = m_controller.targetForTap(start, slide, m_size, initial)) {
            m_bindings.selectAlone(tapped->selection());
        }
    } else if (m_activeDrag) {
        CanvasObjectDragState state = *m_activeDrag;
        // The release position counts, which may lie beyond the last move event.
        state.translation = value.translation();
        const std::optional<CanvasGroupMoveResult> result =
            CanvasMoveGeometry::liveMoveResult(state, slide, m_size, moveContext(modifiers));
        const std::optional<ProjectDocumentEditor> editor =
            m_bindings.editor ? m_bindings.editor() : std::nullopt;
        if (result && editor) {
            // Every edit of a group is written against the same slide, as it was at the release,
            // and not against the outcome of the edit before it.
            for (const CanvasLiveEdit& edit : result->edits)
                CanvasEditCommit::commitFrame(*editor, edit.frame, edit.selection, slide);
        }
    } else if (const auto target = resolvedTarget(start, m_bindings.canvasSelection())) {
        // A pull that moved nothing, as on a locked object, still selects what lay under its
        // start.
        m_bindings.selectAlone(target->selection());
    }
    cleanUpDrag();
}

void CanvasObjectGestureRouter::cleanUpDrag()
{
    m_activeDrag.reset();
    m_activeResize.reset();
    m_pendingTapInitialSelection.reset();
    m_activeInteraction.reset();
    setLive({});
    // setLive says nothing when no preview was showing, so this call makes sure the end is
    // announced. The listener must bear being called twice in a row.
    if (m_bindings.liveStateChanged)
        m_bindings.liveStateChanged();
}

// Resize

CanvasObjectResizeResult
CanvasObjectGestureRouter::frameResizeResult(const CanvasObjectResizeState& state,
                                             Qt::KeyboardModifiers modifiers) const
{
    // The unchanged start frame reads as no change in resizeEnded, so nothing is written.
    if (!m_slide || state.target.kind == CanvasHitTargetKind::collageCell)
        return {state.startFrame, {}, std::nullopt, std::nullopt};
    const bool preference = m_snappingPreference ? m_snappingPreference() : true;
    // Text is measured against the width of one panel, not of the whole strip: 1200 points over 3
    // panels give 400. The lower bound of 1 avoids a division by zero.
    const double referenceWidth =
        m_size.width() / double(std::max<qint64>(m_context.panelCount(m_slide->id), 1));
    CanvasObjectResizeContext context;
    context.guideMode = m_context.guideMode;
    context.canvasFormat = m_context.format;
    context.safeZonePreset = m_context.safeZonePreset;
    context.isSnapEnabled = isSnapEnabled(preference, modifiers);
    context.isAspectLockRequested = isAspectLockRequested(modifiers);
    context.assetForMediaOverlay = [this](const MediaOverlay& overlay) -> std::optional<Asset> {
        const auto found = m_context.assetsById.constFind(overlay.assetId);
        return found == m_context.assetsById.cend() ? std::nullopt : std::optional<Asset>(*found);
    };
    context.measuredTextHeight = [referenceWidth](const TextBlock& block, double width) {
        return CanvasTextMeasurer::textHeight(block, width, referenceWidth);
    };
    context.measuredRichTextHeight = [referenceWidth](const RichTextBlock& block, double width) {
        return CanvasTextMeasurer::textHeight(block, width, referenceWidth);
    };
    return CanvasObjectResizeEngine::resizeResult(state, *m_slide, m_size, context);
}

void CanvasObjectGestureRouter::resizeChanged(const CanvasDragValue& value,
                                              const CanvasObjectResizeHandle& handle,
                                              Qt::KeyboardModifiers modifiers)
{
    // A resize may not cut into a running interaction of another kind, and cells have no frame to
    // resize.
    if (!m_slide || !sameInteraction(m_activeInteraction, handle.target.kind) ||
        handle.target.kind == CanvasHitTargetKind::collageCell)
        return;
    // Move and resize exclude each other, so a leftover drag is dropped before the resize takes
    // hold.
    m_activeDrag.reset();
    // Selecting comes before the lock test, as in dragChanged: a locked object is selected but
    // keeps its size.
    m_bindings.selectAlone(handle.target.selection());
    if (handle.target.isLocked)
        return;
    if (m_activeResize) {
        m_activeResize->translation = value.translation();
    } else {
        // The frame is read once, at the first step. Later steps change only the translation, so
        // each result is worked out from the untouched size.
        const std::optional<UnitRect> startFrame = frame(handle.target);
        if (!startFrame)
            return;
        m_activeInteraction = interactionKind(handle.target.kind);
        m_activeResize =
            CanvasObjectResizeState{handle.target, *startFrame, handle.corner, value.translation()};
    }
    const CanvasObjectResizeResult result = frameResizeResult(*m_activeResize, modifiers);
    // The font sizes travel with the frame, so the preview shows text at the size the release
    // would write.
    setLive({{CanvasLiveEdit{handle.target.selection(), result.frame, result.textFontSize,
                             result.richTextBaseFontSize}},
             result.guides});
}

void CanvasObjectGestureRouter::resizeEnded(const CanvasDragValue& value,
                                            const CanvasObjectResizeHandle& handle,
                                            Qt::KeyboardModifiers modifiers)
{
    if (!m_slide || !sameInteraction(m_activeInteraction, handle.target.kind) ||
        handle.target.isLocked) {
        cleanUpResize();
        return;
    }
    std::optional<CanvasObjectResizeState> state = m_activeResize;
    if (!state) {
        // When no step of the resize took hold, the state is made here from the stored frame, so
        // the release can still be worked out.
        if (const std::optional<UnitRect> startFrame = frame(handle.target))
            state = CanvasObjectResizeState{handle.target, *startFrame, handle.corner, {}};
    }
    if (!state) {
        cleanUpResize();
        return;
    }
    // The end result is worked out again from the release position and its modifiers, not taken
    // from the last preview.
    state->translation = value.translation();
    const CanvasObjectResizeResult result = frameResizeResult(*state, modifiers);
    // Only a changed frame is written, even where the font size alone would differ.
    if (!(result.frame == state->startFrame)) {
        // A copy, since the commit can refresh m_slide while the old values are still being read.
        const Slide slide = *m_slide;
        if (const auto editor = m_bindings.editor ? m_bindings.editor() : std::nullopt)
            CanvasEditCommit::commitResize(*editor, result, state->target.selection(), slide);
    }
    cleanUpResize();
}

void CanvasObjectGestureRouter::cleanUpResize()
{
    m_activeResize.reset();
    m_activeInteraction.reset();
    // As in cleanUpDrag, this clears the preview and the call after it announces the end even when
    // no preview was showing.
    setLive({});
    if (m_bindings.liveStateChanged)
        m_bindings.liveStateChanged();
}

// Deselection

void CanvasObjectGestureRouter::deselectionPass(QPointF point, Qt::KeyboardModifiers modifiers)
{
    if (!m_slide)
        return;
    const CanvasSelection selection = m_bindings.canvasSelection();
    // A click on a handle belongs to the selected object, although it may lie just outside the
    // object itself, so nothing is cleared.
    if (m_resolver.containsSelectedResizeHandle(point, *m_slide, m_size, selection))
        return;
    if (togglesSelection(modifiers))
        return;
    // Tested before endEditingOutside, or a click on the toolbar would close the editor that it
    // serves.
    if (m_bindings.containsRichTextEditorToolbar && m_bindings.containsRichTextEditorToolbar(point))
        return;
    endEditingOutside(point);
    // Every selected object, not just the primary one: one click off them all clears them all.
    QList<CanvasSelection> members = m_bindings.objectSelectionSet
                                         ? m_bindings.objectSelectionSet().selections
                                         : QList<CanvasSelection>();
    // The primary selection may be missing from the set, so it is added; the test keeps it from
    // being listed twice.
    if (selection.isObject() && !members.contains(selection))
        members.prepend(selection);
    QList<CanvasSelection> cleared;
    for (const CanvasSelection& member : members) {
        const std::optional<CanvasObjectReferenceKind> kind = member.objectKind();
        if (!kind)
            continue;
        bool keeps = m_resolver.contains(point, hitTargetKind(*kind), *m_slide, m_size);
        // The same margin as in endEditingOutside applies, so a click that leaves the editor open
        // does not deselect its block either.
        if (*kind == CanvasObjectReferenceKind::richTextBlock)
            keeps = keeps || containsSelectedRichTextBlockFrame(point);
        if (!keeps)
            cleared.append(member);
    }
    // The members are gathered first and given up in one call, so the selection does not change
    // while the loop still tests it.
    if (!cleared.isEmpty() && m_bindings.deselectObjects)
        m_bindings.deselectObjects(cleared);
}

// The overlays' roads

std::optional<CanvasObjectDragStart>
CanvasObjectGestureRouter::beginInteraction(CanvasInteractionKind member, QPointF point,
                                            const QString& objectId) const
{
    // This only answers whether the interaction may start and marks nothing as running;
    // setActiveInteraction does that.
    if (m_activeInteraction && *m_activeInteraction != member)
        return std::nullopt;
    const std::optional<CanvasHitTarget> target =
        resolvedTarget(point, m_bindings.canvasSelection());
    // Another object in front at this point, or a selected one that wins over it, keeps the asking
    // object from starting.
    if (!target || target->id != objectId)
        return std::nullopt;
    const CanvasHitTargetKind required =
        member == CanvasInteractionKind::shape          ? CanvasHitTargetKind::shapeOverlay
        : member == CanvasInteractionKind::text         ? CanvasHitTargetKind::textBlock
        : member == CanvasInteractionKind::mediaOverlay ? CanvasHitTargetKind::mediaOverlay
                                                        : CanvasHitTargetKind::iconOverlay;
    if (target->kind != required)
        return std::nullopt;
    return CanvasObjectDragStart{*target, target->selection(), member};
}

void CanvasObjectGestureRouter::setLiveEdit(const std::optional<CanvasLiveEdit>& edit,
                                            const QList<SnapGuide>& guides)
{
    // No edit means the end of the preview, and guides passed along with it are ignored.
    if (!edit) {
        setLive({});
        return;
    }
    setLive({{*edit}, guides});
}

void CanvasObjectGestureRouter::setActiveInteraction(std::optional<CanvasInteractionKind> kind)
{
    // No listener is told. While a kind is set here, beginInteraction and the resize road turn
    // other kinds away.
    m_activeInteraction = kind;
}

// Frames and handles

Slide CanvasObjectGestureRouter::liveSlide() const
{
    if (!m_slide)
        return {};
    const std::optional<QString> editing =
        m_bindings.editingRichTextBlockId ? m_bindings.editingRichTextBlockId() : std::nullopt;
    // The edits go into a copy, so m_slide keeps the stored frames that running gestures start
    // from.
    return PreviewCanvasSlide::applyingLiveEdits(*m_slide, m_live, editing);
}

QList<CanvasHitTarget> CanvasObjectGestureRouter::groupSelectionTargets() const
{
    const CanvasObjectSelectionSet set = m_bindings.objectSelectionSet();
    if (!m_slide || set.count() < 2)
        return {};
    QList<CanvasHitTarget> members;
    // The targets come from the live slide, so the outlines of the group follow its members during
    // a drag.
    for (const CanvasHitTarget& target : targetsOf(liveSlide())) {
        if (set.selections.contains(target.selection()))
            members.append(target);
    }
    return members;
}

std::optional<CanvasHitTarget> CanvasObjectGestureRouter::selectedObjectFrameResizeTarget() const
{
    const CanvasObjectSelectionSet set = m_bindings.objectSelectionSet();
    // Handles are for exactly one selected object; a group of two or more gets none from here.
    if (!m_slide || set.count() != 1 || !set.selections.constFirst().isObject())
        return std::nullopt;
    return CanvasHitTestResolver::selectedTarget(targetsOf(liveSlide()),
                                                 set.selections.constFirst());
}

QList<CanvasObjectResizeHandle> CanvasObjectGestureRouter::selectedObjectResizeHandles() const
{
    const std::optional<CanvasHitTarget> target = selectedObjectFrameResizeTarget();
    // A locked object has no handles, so a press near its corner takes the move road, where it is
    // selected but stays in place.
    if (!target || target->isLocked)
        return {};
    return SelectionAffordancePainter::resizeHandles(*target);
}

// Cycling

bool CanvasObjectGestureRouter::canCycleObjects() const
{
    // The remembered point counts only on the slide where it was recorded. The stack is then
    // counted anew, as objects may have gone since the click.
    if (!m_slide || !m_lastCycleContext || m_lastCycleContext->slideId != m_slide->id)
        return false;
    return m_resolver.targets(m_lastCycleContext->point, *m_slide, m_lastCycleContext->size)
               .size() >= 2;
}

void CanvasObjectGestureRouter::cycleObjects(CanvasObjectCycleDirection direction)
{
    if (!m_slide || !m_lastCycleContext || m_lastCycleContext->slideId != m_slide->id)
        return;
    // The point and size of the last click are used, so repeated cycling keeps to the same stack
    // wherever the pointer has gone since.
    if (const auto target =
            m_resolver.cycledTarget(m_lastCycleContext->point, *m_slide, m_lastCycleContext->size,
                                    m_bindings.canvasSelection(), direction))
        m_bindings.selectAlone(target->selection());
}

// Keyboard

bool CanvasObjectGestureRouter::selectAdjacentObject(CanvasObjectCycleDirection direction)
{
    // Keys do not change the selection while the pointer is down, as a running gesture relies on
    // it.
    if (!m_slide || m_pointer || !m_bindings.canvasSelection || !m_bindings.selectAlone)
        return false;
    QList<CanvasHitTarget> frontToBack;
    const QList<CanvasHitTarget> all = m_resolver.allTargets(*m_slide, m_size);
    // The targets run from back to front, so walking them in reverse puts the front object first.
    // Cells are left out, so the keys reach objects only.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->kind != CanvasHitTargetKind::collageCell)
            frontToBack.append(*it);
    const std::optional<CanvasHitTarget> next = CanvasKeyboardNavigation::adjacentObject(
        frontToBack, m_bindings.canvasSelection(), direction);
    if (!next)
        return false;
    m_bindings.selectAlone(next->selection());
    return true;
}

bool CanvasObjectGestureRouter::nudgeSelection(QSizeF pixels, Qt::KeyboardModifiers modifiers,
                                               qint64 timeMs)
{
    // A running gesture holds its own start frame; a nudge in between would be overwritten at the
    // release.
    if (!m_slide || m_pointer || m_activeDrag || m_activeResize || !m_bindings.canvasSelection)
        return false;
    const CanvasSelection primary = m_bindings.canvasSelection();
    const CanvasObjectSelectionSet set = m_bindings.objectSelectionSet
                                             ? m_bindings.objectSelectionSet()
                                             : CanvasObjectSelectionSet{};
    CanvasSelection pressed = primary;
    // When the primary selection is no object, the first member of the set stands in for the
    // pressed one.
    if (!pressed.objectKind() && !set.selections.isEmpty())
        pressed = set.selections.first();
    if (!pressed.objectKind())
        return false;
    // This list only names the undo burst below; what moves is decided by the group items and the
    // pressed target.
    const QList<CanvasSelection> moving = set.count() >= 2 && set.selections.contains(pressed)
                                              ? set.selections
                                              : QList<CanvasSelection>{pressed};
    // The write below refreshes this router's slide, so the press works on a copy.
    const Slide slide = *m_slide;
    const std::optional<CanvasHitTarget> target = m_resolver.selectedTarget(slide, m_size, pressed);
    const std::optional<CanvasInteractionKind> kind =
        target ? interactionKind(target->kind) : std::nullopt;
    const std::optional<UnitRect> startFrame = target ? frame(*target) : std::nullopt;
    if (!target || !kind || !startFrame)
        return false;
    const QList<CanvasGroupMoveItem> items =
        PreviewCanvasSlide::groupMoveItemsIfDraggingSelectedGroup(pressed, set, slide, m_size,
                                                                  m_defaultMeasurer);
    // The export's pixels, not the canvas's points: one press is one pixel at every zoom.
    const CanvasExportSpace space =
        CanvasExportSpace::make(slide, m_project, m_size, m_panels.panelCount(slide));
    // The scale turns export pixels into canvas points: at a scale of 0.5, one pixel moves the
    // object half a point.
    const std::optional<CanvasGroupMoveResult> result = CanvasKeyboardNavigation::nudged(
        CanvasObjectDragState{{*target, pressed, *kind}, *startFrame, {}, primary, items}, slide,
        m_size, QSizeF(pixels.width() * space.scaleX, pixels.height() * space.scaleY),
        moveContext(modifiers));
    const std::optional<ProjectDocumentEditor> editor =
        m_bindings.editor ? m_bindings.editor() : std::nullopt;
    if (result && editor) {
        // The key holds the slide and every moving member, so presses on another slide or another
        // selection do not share a key with these.
        QStringList keys{QStringLiteral("canvas-nudge"), slide.id};
        for (const CanvasSelection& member : moving)
            keys.append(member.storageValue().value_or(QString()));
        // Presses against the edge write nothing and so leave the burst's chain unbroken.
        const TypingUndoEdit keystroke{
            keys.join(u'|'), m_nudgePresses, m_nudgePresses + 1, timeMs, {}};
        // The count rises only after a write, so each keystroke begins where the last written one
        // ended: 4 to 5, then 5 to 6.
        if (CanvasEditCommit::commitFrames(editor->typing(keystroke), result->edits, slide))
            ++m_nudgePresses;
    }
    // True even when nothing was written, as at the canvas edge: there was an object to nudge, so
    // the press counts as handled.
    return true;
}
