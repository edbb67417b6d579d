/*
 * Handles selecting, dragging and corner-resizing for one kind of slide object: shapes, text
 * blocks or media overlays, as set by m_member. The slide in m_inputs is the stored state, and
 * m_drag and m_resize hold the running gesture on top of it. Changed events start or update that
 * gesture, recompute a frame from the frame held at its start and publish it as a live edit; ended
 * events commit the result through the editor and then clear everything. Display rects, handles
 * and guides are recomputed from the same gesture state on demand, so they agree with what is
 * published. An interaction owned by another kind blocks these gestures.
 */
#include "canvas/CanvasObjectSelectionOverlay.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasEditCommit.h"
#include "canvas/SelectionAffordancePainter.h"
#include "model/TextUtilities.h"
#include "rendering/CanvasObjectHitTesting.h"

namespace {

// Gives a pointer into the list itself, not a copy, so it holds only while that list is alive and
// unchanged. An unknown id gives nullptr, and with duplicate ids the earliest entry wins.
template <typename T> const T* first(const QList<T>& list, const QString& id)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

// The stored rotation turns counter-clockwise on screen; rotatedPoint turns clockwise.
QPointF turned(QPointF point, QPointF centre, double storedDegrees)
{
    // Negating the angle reconciles the two directions. For a stored 90 degrees and centre (50,
    // 50), the point (60, 45) goes to (45, 40): what lay to the right ends up above.
    return rotatedPoint(point, centre, -storedDegrees);
}

// The point test undoes the on-screen turn of the stored rotation.
bool containsTurned(QPointF point, const QRectF& rect, double storedDegrees)
{
    return CanvasObjectHitTesting::contains(point, rect, -storedDegrees);
}

// Works for object types whose rect follows directly from the stored frame. Text blocks take
// another path in targets() because their box has to be measured.
template <typename T>
void appendTargets(QList<CanvasOverlayTarget>& into, const QList<T>& objects, QSizeF size)
{
    for (const T& object : objects) {
        // A hidden object never becomes a target, so it can't be hit, gets no handles, and is
        // unknown to storedRotation and isLocked.
        if (object.isVisible)
            into.append({object.id, canvasPointRect(object.frame, size), object.rotationDegrees,
                         object.zIndex, object.isLocked});
    }
}

} // namespace

QString CanvasOverlayResizeHandle::id() const
{
    // The corner is part of the id because one object has a handle for each corner, and the object
    // id alone would not tell them apart.
    return objectId + u'-' + rawValue(corner);
}

CanvasObjectSelectionOverlay::CanvasObjectSelectionOverlay(CanvasOverlayMember member,
                                                           CanvasOverlayBindings bindings)
    : m_member(member)
    , m_bindings(std::move(bindings))
{}

CanvasInteractionKind CanvasObjectSelectionOverlay::interactionKind() const
{
    switch (m_member) {
    case CanvasOverlayMember::shape:
        return CanvasInteractionKind::shape;
    case CanvasOverlayMember::text:
        return CanvasInteractionKind::text;
    case CanvasOverlayMember::mediaOverlay:
        return CanvasInteractionKind::mediaOverlay;
    }
    // Reached only if m_member holds a value outside the enumerators. The switch has no default
    // label, which lets a compiler warn when a new enumerator is left unhandled.
    return CanvasInteractionKind::shape;
}

CanvasSelection CanvasObjectSelectionOverlay::selectionOf(const QString& id) const
{
    const CanvasObjectReferenceKind kind =
        m_member == CanvasOverlayMember::shape  ? CanvasObjectReferenceKind::shapeOverlay
        : m_member == CanvasOverlayMember::text ? CanvasObjectReferenceKind::textBlock
                                                : CanvasObjectReferenceKind::mediaOverlay;
    // The slide id comes from the current inputs, so the selection always refers to the slide
    // being shown.
    return CanvasSelection::object(kind, m_inputs.slide.id, id);
}

// Packs the stored state of an object into the form the move and resize calculations take. It uses
// the stored frame for text too, not the measured box that targets() reports.
CanvasHitTarget CanvasObjectSelectionOverlay::hitTarget(const QString& id) const
{
    CanvasHitTarget target;
    target.id = id;
    target.kind = m_member == CanvasOverlayMember::shape  ? CanvasHitTargetKind::shapeOverlay
                  : m_member == CanvasOverlayMember::text ? CanvasHitTargetKind::textBlock
                                                          : CanvasHitTargetKind::mediaOverlay;
    target.slideId = m_inputs.slide.id;
    // Hit targets carry the angle as it turns on screen, hence the sign change: a stored 30
    // becomes -30. An id that is not among the targets gets 0.
    target.rotationDegrees = -storedRotation(id).value_or(0);
    target.isLocked = isLocked(id);
    // When the id is not on the slide, both rects keep their default value; the gesture methods
    // check storedFrame themselves before they start.
    if (const auto frame = storedFrame(id))
        target.rect = target.selectionRect = canvasPointRect(*frame, m_inputs.size);
    return target;
}

// Searches the slide directly rather than targets(), so it also finds hidden objects and empty
// text blocks. The result is in slide fractions, not canvas points.
std::optional<UnitRect> CanvasObjectSelectionOverlay::storedFrame(const QString& id) const
{
    const Slide& slide = m_inputs.slide;
    switch (m_member) {
    case CanvasOverlayMember::shape:
        if (const ShapeOverlay* shape = first(slide.shapeOverlays, id))
            return shape->frame;
        return std::nullopt;
    case CanvasOverlayMember::text:
        if (const TextBlock* block = first(slide.textBlocks, id))
            return block->frame;
        return std::nullopt;
    case CanvasOverlayMember::mediaOverlay:
        if (const MediaOverlay* media = first(slide.mediaOverlays, id))
            return media->frame;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> CanvasObjectSelectionOverlay::storedRotation(const QString& id) const
{
    // Each call rebuilds the whole target list, including sorting and, for text, measuring, so
    // avoid calling this repeatedly inside a loop.
    for (const CanvasOverlayTarget& target : targets()) {
        if (target.id == id)
            return target.rotationDegrees;
    }
    return std::nullopt;
}

bool CanvasObjectSelectionOverlay::isLocked(const QString& id) const
{
    for (const CanvasOverlayTarget& target : targets()) {
        if (target.id == id)
            return target.isLocked;
    }
    // An id that is not among the targets counts as unlocked. Callers that start a gesture
    // therefore also require a stored frame.
    return false;
}

// Converts a frame, stored or provisional, to canvas points. For text the visible box depends on
// the layout, so the block is laid out again with the given frame and, during a resize, the
// provisional font size.
QRectF CanvasObjectSelectionOverlay::rectOf(const QString& id, const UnitRect& frame,
                                            std::optional<double> fontSize) const
{
    if (m_member == CanvasOverlayMember::text) {
        if (const TextBlock* block = first(m_inputs.slide.textBlocks, id)) {
            // The change is made on a copy because the slide must keep its stored values until a
            // gesture is committed.
            TextBlock laidOut = *block;
            laidOut.frame = frame;
            if (fontSize)
                laidOut.style.fontSize = *fontSize;
            QRectF box = m_measurer.visibleBox(laidOut, m_inputs.slide, m_inputs.size);
            // Keeps the box at least one point high: a measured 0.4 becomes 1, while 24 stays 24.
            box.setHeight(std::max(box.height(), 1.0));
            return box;
        }
    }
    return canvasPointRect(frame, m_inputs.size);
}

// Lists the visible objects from back to front, with their stored geometry. A running gesture is
// not reflected here; displayRect adds it.
QList<CanvasOverlayTarget> CanvasObjectSelectionOverlay::targets() const
{
    QList<CanvasOverlayTarget> result;
    const Slide& slide = m_inputs.slide;
    switch (m_member) {
    case CanvasOverlayMember::shape:
        appendTargets(result, slide.shapeOverlays, m_inputs.size);
        break;
    case CanvasOverlayMember::mediaOverlay:
        appendTargets(result, slide.mediaOverlays, m_inputs.size);
        break;
    case CanvasOverlayMember::text:
        for (const TextBlock& block : slide.textBlocks) {
            // Only truly empty text is left out. A block holding nothing but spaces is still a
            // target, and accessibilityLabel falls back to a plain label for it.
            if (block.isVisible && !block.text.isEmpty())
                result.append({block.id, {}, block.rotationDegrees, block.zIndex, block.isLocked});
        }
        break;
    }
    // The id breaks ties so that the order does not depend on the list order. Objects b (z 2), a
    // (z 2) and c (z 1) come out as c, a, b.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.id < b.id;
    });
    if (m_member == CanvasOverlayMember::text) {
        // The lookup is dereferenced without a check because every id here was just taken from the
        // same list.
        for (CanvasOverlayTarget& target : result)
            target.rect = rectOf(target.id, first(slide.textBlocks, target.id)->frame);
    }
    return result;
}

// Picks the most current geometry for an object: its own running resize, then its own drag, then a
// live frame from the inputs, and last the stored rect.
QRectF CanvasObjectSelectionOverlay::displayRect(const CanvasOverlayTarget& target) const
{
    if (m_resize && m_resize->target.id == target.id) {
        // Recomputed with the stored modifiers rather than cached, so the rect matches the frame
        // resizeChanged published. The font size must go along, or a text box would be measured at
        // its old size.
        const CanvasObjectResizeResult result = resizeResult(*m_resize, m_resizeModifiers);
        return rectOf(target.id, result.frame, result.textFontSize);
    }
    if (m_drag && m_drag->objectId == target.id) {
        const CanvasFrameMoveResult result =
            moveResult(m_drag->startFrame, target.id, m_drag->translation, m_drag->modifiers);
        return rectOf(target.id, result.frame);
    }
    // Live frames are matched by the whole selection, which includes object kind and slide, rather
    // than by the object id alone.
    const CanvasSelection own = selectionOf(target.id);
    for (const CanvasLiveFrame& live : m_inputs.liveFrames.frames) {
        if (live.selection == own)
            return rectOf(target.id, live.frame);
    }
    return target.rect;
}

QList<CanvasOverlayTarget> CanvasObjectSelectionOverlay::selectedTargets() const
{
    if (!m_inputs.selectedId)
        return {};
    QList<CanvasOverlayTarget> result;
    for (const CanvasOverlayTarget& target : targets()) {
        if (target.id == *m_inputs.selectedId)
            result.append(target);
    }
    return result;
}

QList<CanvasOverlayResizeHandle> CanvasObjectSelectionOverlay::selectedResizeHandles() const
{
    QList<CanvasOverlayResizeHandle> handles;
    for (const CanvasOverlayTarget& target : selectedTargets()) {
        // A locked text block still shows its handles; they only select it.
        if (target.isLocked && m_member != CanvasOverlayMember::text)
            continue;
        // Uses the display rect, so the handles follow the object while it is being moved or
        // resized.
        const QRectF rect = displayRect(target);
        for (CanvasResizeCorner corner : allCanvasResizeCorners()) {
            QPointF point = cornerPoint(rect, corner);
            // Corners are taken from the unrotated rect and then turned about its centre, which
            // places them on the corners of the object as drawn.
            if (target.rotationDegrees != 0)
                point = turned(point, rect.center(), target.rotationDegrees);
            handles.append({target.id, corner, point});
        }
    }
    return handles;
}

// Finds the object a press belongs to, testing the stored rects and not displayRect. With no hit
// it gives nullopt, and the gesture methods then fall back to the target that received the event.
std::optional<CanvasOverlayTarget> CanvasObjectSelectionOverlay::targetAt(QPointF point) const
{
    QList<CanvasOverlayTarget> ordered = targets();
    std::reverse(ordered.begin(), ordered.end()); // front first
    if (m_member != CanvasOverlayMember::text) {
        const std::optional<QString>& selected = m_inputs.selectedId;
        // For shapes and media the selected object goes first, so it can be grabbed even when
        // covered: selected at z 1 beats another at z 5 under the same point. The rest stays front
        // to back. For text the frontmost block wins regardless of selection.
        std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
            const bool aSelected = selected && a.id == *selected;
            const bool bSelected = selected && b.id == *selected;
            if (aSelected != bSelected)
                return aSelected;
            if (a.zIndex != b.zIndex)
                return a.zIndex > b.zIndex;
            return a.id > b.id;
        });
    }
    for (const CanvasOverlayTarget& target : ordered) {
        if (containsTurned(point, target.rect, target.rotationDegrees))
            return target;
    }
    return std::nullopt;
}

// At most one of the two gestures is set: resizeChanged drops a running drag, and dragChanged
// returns early while a resize is running. The order of the two checks therefore does not matter.
QList<SnapGuide> CanvasObjectSelectionOverlay::activeSnapGuides() const
{
    if (m_drag)
        return moveResult(m_drag->startFrame, m_drag->objectId, m_drag->translation,
                          m_drag->modifiers)
            .guides;
    if (m_resize)
        return resizeResult(*m_resize, m_resizeModifiers).guides;
    return {};
}

bool CanvasObjectSelectionOverlay::acceptsInput(const CanvasOverlayTarget& target) const
{
    // Shapes and text can be picked up directly, but a media overlay takes input only once it is
    // the selected object.
    if (m_member != CanvasOverlayMember::mediaOverlay)
        return true;
    return m_inputs.selectedId && *m_inputs.selectedId == target.id;
}

// Accessibility

QString CanvasObjectSelectionOverlay::accessibilityLabel(const CanvasOverlayTarget& target) const
{
    const Slide& slide = m_inputs.slide;
    switch (m_member) {
    case CanvasOverlayMember::shape:
        if (const ShapeOverlay* shape = first(slide.shapeOverlays, target.id))
            return displayName(shape->kind) + QStringLiteral(" shape");
        return QStringLiteral("Shape");
    case CanvasOverlayMember::text: {
        const TextBlock* block = first(slide.textBlocks, target.id);
        // Trimming comes first so that leading blank lines do not use up the label length. The cut
        // counts grapheme clusters, so an emoji or accented character made of several code units
        // is not split.
        QString text = block ? trimmedWhitespaceAndNewlines(block->text) : QString();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text = firstGraphemeClusters(text, kTextLabelLength);
        return text.isEmpty() ? QStringLiteral("Text block") : QStringLiteral("Text block ") + text;
    }
    case CanvasOverlayMember::mediaOverlay:
        if (const MediaOverlay* media = first(slide.mediaOverlays, target.id)) {
            // The asset lookup is optional. Without the binding, an asset or a filename, the label
            // names the kind of media instead.
            const std::optional<Asset> asset =
                m_bindings.assetForOverlay ? m_bindings.assetForOverlay(*media) : std::nullopt;
            const QString name =
                asset && asset->filename ? *asset->filename : rawValue(media->kind);
            return QStringLiteral("Media overlay ") + name;
        }
        return QStringLiteral("Media overlay");
    }
    return QString();
}

QString CanvasObjectSelectionOverlay::accessibilityValue(const CanvasOverlayTarget& target) const
{
    return m_inputs.selectedId && *m_inputs.selectedId == target.id
               ? QStringLiteral("Selected")
               : QStringLiteral("Not selected");
}

QString CanvasObjectSelectionOverlay::accessibilityHint(const CanvasOverlayTarget& target) const
{
    switch (m_member) {
    case CanvasOverlayMember::shape:
        return target.isLocked ? QStringLiteral("Locked shape")
                               : QStringLiteral("Drag to move the shape");
    case CanvasOverlayMember::text:
        return target.isLocked ? QStringLiteral("Locked text block")
                               : QStringLiteral("Drag to move the text block");
    case CanvasOverlayMember::mediaOverlay:
        return target.isLocked ? QStringLiteral("Locked media overlay")
                               : QStringLiteral("Drag to move the media overlay");
    }
    return QString();
}

QString CanvasObjectSelectionOverlay::handleAccessibilityLabel(
    const CanvasOverlayResizeHandle& handle) const
{
    const QString kind = m_member == CanvasOverlayMember::shape  ? QStringLiteral("shape")
                         : m_member == CanvasOverlayMember::text ? QStringLiteral("text")
                                                                 : QStringLiteral("media overlay");
    return SelectionAffordancePainter::cornerAccessibilityText(handle.corner) + u' ' + kind +
           QStringLiteral(" resize handle");
}

QString CanvasObjectSelectionOverlay::handleAccessibilityHint() const
{
    switch (m_member) {
    case CanvasOverlayMember::shape:
        return QStringLiteral("Drag to resize the selected shape");
    case CanvasOverlayMember::text:
        return QStringLiteral("Drag to resize the selected text block");
    case CanvasOverlayMember::mediaOverlay:
        return QStringLiteral("Drag to resize the selected media overlay proportionally");
    }
    return QString();
}

// Computations

CanvasFrameMoveResult
CanvasObjectSelectionOverlay::moveResult(const UnitRect& frame, const QString& objectId,
                                         QSizeF translation, Qt::KeyboardModifiers modifiers) const
{
    // Snapping is decided from the modifiers of the event being handled, so pressing or releasing
    // a key mid-drag takes effect on the next recalculation.
    const CanvasMoveContext context{
        m_inputs.guideMode, m_inputs.canvasFormat, m_inputs.safeZonePreset,
        isSnapEnabled(m_inputs.snappingPreference, modifiers), &m_measurer};
    const CanvasHitTarget target = hitTarget(objectId);
    // Dereferenced below without a check, which relies on snapCandidateKind having a value for the
    // three kinds hitTarget can set.
    const auto exclusion = CanvasMoveGeometry::snapCandidateKind(target.kind);
    std::optional<double> textHeight;
    if (m_member == CanvasOverlayMember::text) {
        if (const TextBlock* block = first(m_inputs.slide.textBlocks, objectId)) {
            TextBlock laidOut = *block;
            laidOut.frame = frame;
            // Turns the measured height into a fraction of the canvas height, the unit of the
            // frame: 120 on a canvas 600 high gives 0.2. The lower bound of 1 avoids dividing by
            // zero before the canvas has a size. For other kinds the value stays empty.
            textHeight = m_measurer.textHeight(laidOut, m_inputs.slide, m_inputs.size) /
                         std::max(m_inputs.size.height(), 1.0);
        }
    }
    return CanvasMoveGeometry::frameMoveResult(frame, translation, m_inputs.slide, m_inputs.size,
                                               CanvasSnapExclusion{*exclusion, objectId},
                                               target.rotationDegrees, textHeight, context,
                                               textHeight);
}

CanvasObjectResizeResult
CanvasObjectSelectionOverlay::resizeResult(const CanvasObjectResizeState& state,
                                           Qt::KeyboardModifiers modifiers) const
{
    // Text is measured against the width of one panel, not the whole canvas: 3000 points over 3
    // panels gives 1000. A panel count of 0 is treated as 1.
    const double referenceWidth =
        m_inputs.size.width() / double(std::max<qint64>(m_inputs.panelCount, 1));
    // The rich-text measure is left unset, since hitTarget only produces shape, text block and
    // media overlay targets.
    CanvasObjectResizeContext context;
    context.guideMode = m_inputs.guideMode;
    context.canvasFormat = m_inputs.canvasFormat;
    context.safeZonePreset = m_inputs.safeZonePreset;
    context.isSnapEnabled = isSnapEnabled(m_inputs.snappingPreference, modifiers);
    context.isAspectLockRequested = isAspectLockRequested(modifiers);
    context.assetForMediaOverlay = m_bindings.assetForOverlay;
    // Captures the width by value, so the stored function does not refer back to a local variable.
    context.measuredTextHeight = [referenceWidth](const TextBlock& block, double width) {
        return CanvasTextMeasurer::textHeight(block, width, referenceWidth);
    };
    return CanvasObjectResizeEngine::resizeResult(state, m_inputs.slide, m_inputs.size, context);
}

// Gestures

bool CanvasObjectSelectionOverlay::ownedByOtherKind() const
{
    // With no binding, or no interaction running, nothing owns the canvas and the gesture may go
    // ahead.
    const std::optional<CanvasInteractionKind> active =
        m_bindings.activeInteraction ? m_bindings.activeInteraction() : std::nullopt;
    return active && *active != interactionKind();
}

// The first accepted event creates m_drag; later events only replace its translation and
// modifiers. Since the translation counts from the press and is applied to the start frame,
// rounding and snapping do not add up from event to event.
void CanvasObjectSelectionOverlay::dragChanged(const CanvasDragValue& value,
                                               const CanvasOverlayTarget& target,
                                               Qt::KeyboardModifiers modifiers)
{
    if (ownedByOtherKind() || m_resize)
        return;
    if (!m_drag) {
        // Resolved from the press location, not the current pointer position, because the event
        // may have been delivered to an object that lies under or beside the one targetAt prefers.
        const CanvasOverlayTarget pressed = targetAt(value.startLocation).value_or(target);
        const std::optional<CanvasObjectDragStart> start =
            m_bindings.beginInteractionAt
                ? m_bindings.beginInteractionAt(value.startLocation, pressed.id)
                : std::nullopt;
        if (!start)
            return;
        // Must come before the lock check: pressing a locked object still selects it, although it
        // will not move. In that case m_drag stays empty, so the next event runs through this
        // start again.
        if (m_bindings.setCanvasSelection)
            m_bindings.setCanvasSelection(start->selection);
        const std::optional<UnitRect> frame = storedFrame(pressed.id);
        if (pressed.isLocked || !frame)
            return;
        if (m_bindings.setActiveInteraction)
            m_bindings.setActiveInteraction(start->interaction);
        // The frame is captured here once. Reading it again on later events could pick up a
        // changed frame and apply the translation twice.
        m_drag = DragState{pressed.id, *frame, value.translation(), modifiers};
    } else {
        m_drag->translation = value.translation();
        m_drag->modifiers = modifiers;
    }
    const CanvasFrameMoveResult result =
        moveResult(m_drag->startFrame, m_drag->objectId, m_drag->translation, modifiers);
    // Guides are published for shapes only. For text and media the list is empty, while
    // activeSnapGuides still reports theirs.
    if (m_bindings.onLiveEditChanged)
        m_bindings.onLiveEditChanged(CanvasLiveEdit{selectionOf(m_drag->objectId), result.frame},
                                     m_member == CanvasOverlayMember::shape ? result.guides
                                                                            : QList<SnapGuide>());
}

void CanvasObjectSelectionOverlay::dragEnded(const CanvasDragValue& value,
                                             const CanvasOverlayTarget& target,
                                             Qt::KeyboardModifiers modifiers)
{
    if (ownedByOtherKind()) {
        cleanUp();
        return;
    }
    // Works on a copy, which can also be filled below when the gesture ends without a running
    // drag.
    std::optional<DragState> state = m_drag;
    if (!state) {
        const CanvasOverlayTarget pressed = m_member == CanvasOverlayMember::text
                                                ? target
                                                : targetAt(value.startLocation).value_or(target);
        // A missing binding or a refused start leaves the state empty, and nothing is committed.
        const bool accepted = m_bindings.beginInteractionAt &&
                              m_bindings.beginInteractionAt(value.startLocation, pressed.id);
        const std::optional<UnitRect> frame = storedFrame(pressed.id);
        if (accepted && frame && !pressed.isLocked)
            state = DragState{pressed.id, *frame, value.translation(), modifiers};
    }
    if (state) {
        // Uses the translation and modifiers of the final event, which may differ from those of
        // the last changed event held in m_drag.
        const CanvasFrameMoveResult result =
            moveResult(state->startFrame, state->objectId, value.translation(), modifiers);
        const std::optional<ProjectDocumentEditor> editor =
            m_bindings.editor ? m_bindings.editor() : std::nullopt;
        // A press without movement, or one that snaps back to the start, leaves the frame equal
        // and must not write an edit to the document.
        if (editor && !(result.frame == state->startFrame))
            CanvasEditCommit::commitFrame(*editor, result.frame, selectionOf(state->objectId),
                                          m_inputs.slide);
    }
    cleanUp();
}

// Target, start frame and corner are fixed by the first accepted event; afterwards only the
// translation and modifiers change.
void CanvasObjectSelectionOverlay::resizeChanged(const CanvasDragValue& value,
                                                 const CanvasOverlayResizeHandle& handle,
                                                 Qt::KeyboardModifiers modifiers)
{
    if (ownedByOtherKind())
        return;
    // A resize takes over from a drag, which keeps the two gesture states from existing together.
    m_drag.reset();
    // Kept as a member because displayRect and activeSnapGuides repeat the calculation later
    // without an event at hand.
    m_resizeModifiers = modifiers;
    // Media keep their overlay selected through the whole drag; the others select at the start.
    if (m_member == CanvasOverlayMember::mediaOverlay && m_resize && m_bindings.setCanvasSelection)
        m_bindings.setCanvasSelection(selectionOf(handle.objectId));
    if (m_resize) {
        m_resize->translation = value.translation();
    } else {
        if (m_bindings.setCanvasSelection)
            m_bindings.setCanvasSelection(selectionOf(handle.objectId));
        const std::optional<UnitRect> frame = storedFrame(handle.objectId);
        // Checked after the selection is set, so a locked text block's handle selects it without
        // starting a resize.
        if (isLocked(handle.objectId) || !frame)
            return;
        if (m_bindings.setActiveInteraction)
            m_bindings.setActiveInteraction(interactionKind());
        m_resize = CanvasObjectResizeState{hitTarget(handle.objectId), *frame, handle.corner,
                                           value.translation()};
    }
    // The published edit carries the font size next to the frame, since dragging a corner of a
    // text block can change both. The last field stays empty because rich text is not handled
    // here.
    const CanvasObjectResizeResult result = resizeResult(*m_resize, modifiers);
    if (m_bindings.onLiveEditChanged)
        m_bindings.onLiveEditChanged(CanvasLiveEdit{selectionOf(handle.objectId), result.frame,
                                                    result.textFontSize, std::nullopt},
                                     m_member == CanvasOverlayMember::shape ? result.guides
                                                                            : QList<SnapGuide>());
}

void CanvasObjectSelectionOverlay::resizeEnded(const CanvasDragValue& value,
                                               const CanvasOverlayResizeHandle& handle,
                                               Qt::KeyboardModifiers modifiers)
{
    if (ownedByOtherKind() || isLocked(handle.objectId)) {
        cleanUp();
        return;
    }
    std::optional<CanvasObjectResizeState> state = m_resize;
    if (!state) {
        // Covers a gesture that ends without a running resize: the state is built from the stored
        // object and the handle, and the translation is filled in just below.
        if (const std::optional<UnitRect> frame = storedFrame(handle.objectId))
            state = CanvasObjectResizeState{hitTarget(handle.objectId), *frame, handle.corner, {}};
    }
    if (state) {
        state->translation = value.translation();
        const CanvasObjectResizeResult result = resizeResult(*state, modifiers);
        // Without an editor the result is dropped and the object returns to its stored geometry
        // when the gesture state is cleared.
        if (const auto editor = m_bindings.editor ? m_bindings.editor() : std::nullopt)
            CanvasEditCommit::commitResize(*editor, result, selectionOf(handle.objectId),
                                           m_inputs.slide);
    }
    cleanUp();
}

// Called on every path that ends a gesture, and after the commit, because it withdraws the live
// edit.
void CanvasObjectSelectionOverlay::cleanUp()
{
    // Reset before the callbacks run, so that code asking for rects or guides from inside them no
    // longer sees the finished gesture.
    m_drag.reset();
    m_resize.reset();
    if (m_bindings.onLiveEditChanged)
        m_bindings.onLiveEditChanged(std::nullopt, {});
    // The active interaction is cleared only if it belongs to this kind; otherwise ending a
    // gesture here would release one that another kind is still running.
    if (m_bindings.activeInteraction && m_bindings.setActiveInteraction &&
        m_bindings.activeInteraction() == interactionKind())
        m_bindings.setActiveInteraction(std::nullopt);
}
