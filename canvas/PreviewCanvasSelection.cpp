/*
 * Keeps the canvas's single and multiple selection, and turns selected objects into the items a
 * group move works on. The single selection is spread over one optional id per kind, and a table
 * of member pointers indexed by kind serves both reading and writing. The multi-selection is a
 * separate list that toggling edits and the group-drag function receives. The slide functions take
 * the slide as const and return new values.
 */
#include "canvas/PreviewCanvasSelection.h"

#include <algorithm>

#include "canvas/CanvasTextMeasurer.h"
#include "model/CanvasObjectKinds.h"

namespace {

using State = PreviewCanvasSelectionState;

// Each kind's id in the state, in the order of CanvasObjectReferenceKind.
constexpr std::optional<QString> State::*kObjectIds[] = {
    &State::textBlockId, &State::richTextBlockId, &State::shapeOverlayId, &State::mediaOverlayId,
    &State::iconOverlayId};

} // namespace

CanvasSelection
PreviewCanvasSelectionState::canvasSelection(const std::optional<QString>& slideId) const
{
    if (!slideId)
        return CanvasSelection::none();
    if (cellId)
        return CanvasSelection::collageCell(*slideId, *cellId);
    // The enum value is the index into kObjectIds, so a new kind needs its entry at the same place
    // in the table; otherwise this reads the wrong id or runs past the end.
    for (const CanvasObjectReferenceKind kind : allCanvasObjectReferenceKinds()) {
        if (const std::optional<QString>& id = this->*kObjectIds[static_cast<std::size_t>(kind)])
            return CanvasSelection::object(kind, *slideId, *id);
    }
    return CanvasSelection::none();
}

// Clears all the ids before setting at most one, so no two kinds stay selected together; a
// selection of none leaves them all empty. The slide id is not stored, which is why
// canvasSelection needs it passed in.
void PreviewCanvasSelectionState::setSingle(const CanvasSelection& selection)
{
    cellId.reset();
    for (std::optional<QString> State::*id : kObjectIds)
        (this->*id).reset();
    if (selection.kind == CanvasSelection::Kind::collageCell)
        cellId = selection.objectId;
    else if (const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind())
        this->*kObjectIds[static_cast<std::size_t>(*kind)] = selection.objectId;
}

void PreviewCanvasSelectionState::toggle(const CanvasSelection& selection)
{
    // This branch also resets the single ids, whereas toggling an object changes the list alone.
    if (!selection.isObject()) {
        setSingle(selection);
        objectSelectionSet = {};
        return;
    }
    // With B and A in the list, toggling C gives C, B, A; toggling B next gives C, A.
    QList<CanvasSelection> members = objectSelectionSet.selections;
    if (members.contains(selection))
        members.removeAll(selection);
    else
        members.prepend(selection);
    objectSelectionSet.selections = CanvasObjectSelectionSet::uniqueObjectSelections(members);
}

void PreviewCanvasSelectionState::selectAlone(const CanvasSelection& selection)
{
    setSingle(selection);
    objectSelectionSet.selections = CanvasObjectSelectionSet::uniqueObjectSelections({selection});
}

namespace PreviewCanvasSlide {

// Removes the block from the copy that live.applying returns, so the stored slide keeps it.
Slide applyingLiveEdits(const Slide& slide, const CanvasLiveInteractionState& live,
                        const std::optional<QString>& editingRichTextBlockId)
{
    Slide result = live.applying(slide);
    if (editingRichTextBlockId)
        result.richTextBlocks.removeIf(
            [&](const RichTextBlock& block) { return block.id == *editingRichTextBlockId; });
    return result;
}

namespace {

// Fits any object with a frame, a rotation and a lock flag. The rotation changes sign, so 30
// degrees on the object becomes -30 in the item. A locked object still gets an item, marked as
// locked.
template <typename T> CanvasGroupMoveItem itemFor(const CanvasSelection& selection, const T& object)
{
    CanvasGroupMoveItem item;
    item.selection = selection;
    item.frame = object.frame;
    item.rotationDegrees = -object.rotationDegrees;
    item.isLocked = object.isLocked;
    return item;
}

// Rounds the height up and keeps both numbers at 1 or more, so an empty canvas cannot cause a
// division by zero. A height of 80.2 on a canvas 400 high gives 81 / 400 = 0.2025.
double heightRatio(double measuredHeight, QSizeF canvasSize)
{
    return std::max(std::ceil(measuredHeight), 1.0) / std::max(canvasSize.height(), 1.0);
}

// Text moves by its laid-out height; shapes, media and icons by their stored frame (for icons
// not the square one they are drawn in).
template <typename T>
void measureText(CanvasGroupMoveItem&, const T&, const Slide&, QSizeF, const CanvasTextMeasurer&)
{}
// Overload resolution prefers the two text versions to the empty template, which leaves the item
// of any other kind as itemFor made it. Plain text and rich text differ only in the clamping flag.
void measureText(CanvasGroupMoveItem& item, const TextBlock& block, const Slide& slide,
                 QSizeF canvasSize, const CanvasTextMeasurer& measurer)
{
    item.visualHeightRatio = heightRatio(measurer.textHeight(block, slide, canvasSize), canvasSize);
    item.clampsToVisualHeight = true;
}
void measureText(CanvasGroupMoveItem& item, const RichTextBlock& block, const Slide& slide,
                 QSizeF canvasSize, const CanvasTextMeasurer& measurer)
{
    item.visualHeightRatio = heightRatio(measurer.textHeight(block, slide, canvasSize), canvasSize);
    item.clampsToVisualHeight = false;
}

} // namespace

std::optional<CanvasGroupMoveItem> groupMoveItem(const CanvasSelection& selection,
                                                 const Slide& slide, QSizeF canvasSize,
                                                 const CanvasTextMeasurer& measurer)
{
    const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind();
    if (!kind)
        return std::nullopt;
    // The visitor's row carries the object type of the kind, so find and measureText are resolved
    // for that type at compile time.
    return visitCanvasObjectKind(*kind, [&](auto row) -> std::optional<CanvasGroupMoveItem> {
        const auto* object = decltype(row)::find(slide, selection.objectId);
        if (!object)
            return std::nullopt;
        CanvasGroupMoveItem item = itemFor(selection, *object);
        measureText(item, *object, slide, canvasSize, measurer);
        return item;
    });
}

QList<CanvasGroupMoveItem> groupMoveItemsIfDraggingSelectedGroup(
    const CanvasSelection& pressed, const CanvasObjectSelectionSet& selectionSet,
    const Slide& slide, QSizeF canvasSize, const CanvasTextMeasurer& measurer)
{
    // A press on an object outside the group returns nothing even when a group is selected.
    if (selectionSet.count() < 2 || !selectionSet.selections.contains(pressed))
        return {};
    QList<CanvasGroupMoveItem> items;
    // Items follow the order of the selection list. A member no longer on the slide is skipped, so
    // the result can be shorter than the selection.
    for (const CanvasSelection& member : selectionSet.selections) {
        if (auto item = groupMoveItem(member, slide, canvasSize, measurer))
            items.append(*item);
    }
    return items;
}

} // namespace PreviewCanvasSlide
