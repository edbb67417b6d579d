#include "canvas/PreviewCanvasSelection.h"

#include <algorithm>

#include "canvas/CanvasTextMeasurer.h"

CanvasSelection
PreviewCanvasSelectionState::canvasSelection(const std::optional<QString>& slideId) const
{
    if (!slideId)
        return CanvasSelection::none();
    if (cellId)
        return CanvasSelection::collageCell(*slideId, *cellId);
    const std::pair<const std::optional<QString>*, CanvasObjectReferenceKind> objects[] = {
        {&textBlockId, CanvasObjectReferenceKind::textBlock},
        {&richTextBlockId, CanvasObjectReferenceKind::richTextBlock},
        {&shapeOverlayId, CanvasObjectReferenceKind::shapeOverlay},
        {&mediaOverlayId, CanvasObjectReferenceKind::mediaOverlay},
        {&iconOverlayId, CanvasObjectReferenceKind::iconOverlay},
    };
    for (const auto& [id, kind] : objects) {
        if (*id)
            return CanvasSelection::object(kind, *slideId, **id);
    }
    return CanvasSelection::none();
}

void PreviewCanvasSelectionState::setSingle(const CanvasSelection& selection)
{
    cellId.reset();
    textBlockId.reset();
    richTextBlockId.reset();
    shapeOverlayId.reset();
    mediaOverlayId.reset();
    iconOverlayId.reset();
    switch (selection.kind) {
    case CanvasSelection::Kind::none:
        break;
    case CanvasSelection::Kind::collageCell:
        cellId = selection.objectId;
        break;
    case CanvasSelection::Kind::textBlock:
        textBlockId = selection.objectId;
        break;
    case CanvasSelection::Kind::richTextBlock:
        richTextBlockId = selection.objectId;
        break;
    case CanvasSelection::Kind::shapeOverlay:
        shapeOverlayId = selection.objectId;
        break;
    case CanvasSelection::Kind::mediaOverlay:
        mediaOverlayId = selection.objectId;
        break;
    case CanvasSelection::Kind::iconOverlay:
        iconOverlayId = selection.objectId;
        break;
    }
}

void PreviewCanvasSelectionState::toggle(const CanvasSelection& selection)
{
    if (!selection.isObject()) {
        setSingle(selection);
        objectSelectionSet = {};
        return;
    }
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

template <typename T> const T* first(const QList<T>& list, const QString& id)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const T& item) { return item.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

template <typename T> CanvasGroupMoveItem itemFor(const CanvasSelection& selection, const T& object)
{
    CanvasGroupMoveItem item;
    item.selection = selection;
    item.frame = object.frame;
    item.rotationDegrees = -object.rotationDegrees;
    item.isLocked = object.isLocked;
    return item;
}

double heightRatio(double measuredHeight, QSizeF canvasSize)
{
    return std::max(std::ceil(measuredHeight), 1.0) / std::max(canvasSize.height(), 1.0);
}

} // namespace

std::optional<CanvasGroupMoveItem> groupMoveItem(const CanvasSelection& selection,
                                                 const Slide& slide, QSizeF canvasSize,
                                                 const CanvasTextMeasurer& measurer)
{
    const QString& id = selection.objectId;
    switch (selection.kind) {
    case CanvasSelection::Kind::none:
    case CanvasSelection::Kind::collageCell:
        return std::nullopt;
    case CanvasSelection::Kind::textBlock:
        if (const TextBlock* block = first(slide.textBlocks, id)) {
            CanvasGroupMoveItem item = itemFor(selection, *block);
            item.visualHeightRatio =
                heightRatio(measurer.textHeight(*block, slide, canvasSize), canvasSize);
            item.clampsToVisualHeight = true;
            return item;
        }
        return std::nullopt;
    case CanvasSelection::Kind::richTextBlock:
        if (const RichTextBlock* block = first(slide.richTextBlocks, id)) {
            CanvasGroupMoveItem item = itemFor(selection, *block);
            item.visualHeightRatio =
                heightRatio(measurer.textHeight(*block, slide, canvasSize), canvasSize);
            item.clampsToVisualHeight = false;
            return item;
        }
        return std::nullopt;
    case CanvasSelection::Kind::shapeOverlay:
        if (const ShapeOverlay* shape = first(slide.shapeOverlays, id))
            return itemFor(selection, *shape);
        return std::nullopt;
    case CanvasSelection::Kind::mediaOverlay:
        if (const MediaOverlay* media = first(slide.mediaOverlays, id))
            return itemFor(selection, *media);
        return std::nullopt;
    case CanvasSelection::Kind::iconOverlay:
        // The stored frame, not the square one the icon is drawn in.
        if (const IconOverlay* icon = first(slide.iconOverlays, id))
            return itemFor(selection, *icon);
        return std::nullopt;
    }
    return std::nullopt;
}

QList<CanvasGroupMoveItem> groupMoveItemsIfDraggingSelectedGroup(
    const CanvasSelection& pressed, const CanvasObjectSelectionSet& selectionSet,
    const Slide& slide, QSizeF canvasSize, const CanvasTextMeasurer& measurer)
{
    if (selectionSet.count() < 2 || !selectionSet.selections.contains(pressed))
        return {};
    QList<CanvasGroupMoveItem> items;
    for (const CanvasSelection& member : selectionSet.selections) {
        if (auto item = groupMoveItem(member, slide, canvasSize, measurer))
            items.append(*item);
    }
    return items;
}

} // namespace PreviewCanvasSlide
