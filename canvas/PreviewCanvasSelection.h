#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

#include "canvas/CanvasGroupMoveEngine.h"
#include "canvas/CanvasLiveInteractionState.h"
#include "model/CanvasSelection.h"
#include "model/Slide.h"

class CanvasTextMeasurer;

// The window's six single-selection ids and its multi-selection, as the canvas edits them.
struct PreviewCanvasSelectionState
{
    std::optional<QString> cellId;
    std::optional<QString> textBlockId;
    std::optional<QString> richTextBlockId;
    std::optional<QString> shapeOverlayId;
    std::optional<QString> mediaOverlayId;
    std::optional<QString> iconOverlayId;
    CanvasObjectSelectionSet objectSelectionSet;

    // The first id set, in the order cell, text, rich text, shape, media, icon; none without a
    // slide or without ids.
    CanvasSelection canvasSelection(const std::optional<QString>& slideId) const;
    // Makes it the only single selection; the multi-selection is left alone.
    void setSingle(const CanvasSelection& selection);
    // Objects join at the front or leave the multi-selection; a cell or none is selected alone
    // and empties it.
    void toggle(const CanvasSelection& selection);
    // The single selection and a multi-selection of just it (empty for a cell or none).
    void selectAlone(const CanvasSelection& selection);

    bool operator==(const PreviewCanvasSelectionState&) const = default;
};

namespace PreviewCanvasSlide {

// The slide as a running gesture shows it, without the rich-text block being edited inline.
Slide applyingLiveEdits(const Slide& slide, const CanvasLiveInteractionState& live,
                        const std::optional<QString>& editingRichTextBlockId);

// The group-move member for one selection on the slide at a canvas size, or nothing for a
// cell, none or an object no longer on the slide.
std::optional<CanvasGroupMoveItem> groupMoveItem(const CanvasSelection& selection,
                                                 const Slide& slide, QSizeF canvasSize,
                                                 const CanvasTextMeasurer& measurer);

// One item per member of a multi-selection of two or more that holds the pressed selection;
// empty otherwise, when the pressed object moves alone.
QList<CanvasGroupMoveItem> groupMoveItemsIfDraggingSelectedGroup(
    const CanvasSelection& pressed, const CanvasObjectSelectionSet& selectionSet,
    const Slide& slide, QSizeF canvasSize, const CanvasTextMeasurer& measurer);

} // namespace PreviewCanvasSlide
