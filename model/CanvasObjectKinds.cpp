/*
 * Keeps one table of what sets the object kinds apart, such as id prefix, names and selection
 * kind, and answers lookups in it both ways. Going from an object kind to its row is an array
 * index, so the row order must follow the enumeration. Going back from a selection kind is a scan
 * that may find nothing.
 */
#include "model/CanvasObjectKinds.h"

#include <QtGlobal>

namespace {

using Kind = CanvasObjectReferenceKind;
using SelectionKind = CanvasSelection::Kind;

const CanvasObjectKindInfo kKinds[] = {
    {Kind::textBlock, "text-", "Text Block", QT_TRANSLATE_NOOP("CanvasObjectReferenceKind", "Text"),
     SelectionKind::textBlock, false},
    {Kind::richTextBlock, "rich-text-", "Rich Text Block",
     QT_TRANSLATE_NOOP("CanvasObjectReferenceKind", "Rich Text"), SelectionKind::richTextBlock,
     false},
    {Kind::shapeOverlay, "shape-", "Shape", QT_TRANSLATE_NOOP("CanvasObjectReferenceKind", "Shape"),
     SelectionKind::shapeOverlay, false},
    {Kind::mediaOverlay, "media-", "Media Overlay",
     QT_TRANSLATE_NOOP("CanvasObjectReferenceKind", "Media"), SelectionKind::mediaOverlay, false},
    {Kind::iconOverlay, "icon-", "Icon", QT_TRANSLATE_NOOP("CanvasObjectReferenceKind", "Icon"),
     SelectionKind::iconOverlay, true},
};

// Stops the build when a kind is added to only one of the two tables. It compares counts, not
// order.
static_assert(std::size(kKinds) == std::tuple_size_v<CanvasObjectKindRows>);

} // namespace

const CanvasObjectKindInfo& canvasObjectKindInfo(CanvasObjectReferenceKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // The order of the rows is checked here, when a kind is looked up, and only in builds with
    // assertions on.
    Q_ASSERT(index < std::size(kKinds) && kKinds[index].kind == kind);
    // Without assertions, a kind outside the table gets the textBlock row instead of a read past
    // the array.
    return kKinds[index < std::size(kKinds) ? index : 0];
}

std::optional<CanvasObjectReferenceKind> canvasObjectKind(CanvasSelection::Kind selectionKind)
{
    for (const CanvasObjectKindInfo& info : kKinds) {
        if (info.selectionKind == selectionKind)
            return info.kind;
    }
    return std::nullopt;
}
