#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <tuple>
#include <type_traits>

#include "model/CanvasObjectReference.h"
#include "model/CanvasSelection.h"
#include "model/Slide.h"

// What the code needs to know about each object kind, in one place. The rows are in the order of
// CanvasObjectReferenceKind; a new kind is one row here and one in CanvasObjectKindRows.
struct CanvasObjectKindInfo
{
    CanvasObjectReferenceKind kind;
    const char* idPrefix;    // of the ids minted for new objects: "text-"
    const char* actionNoun;  // of its undo action names: "Edit Text Block", "Arrange Text Block"
    const char* displayName; // translated in the context "CanvasObjectReferenceKind"
    CanvasSelection::Kind selectionKind;
    bool carriesCredits; // adding, changing or removing one recomputes the publication credits
};

const CanvasObjectKindInfo& canvasObjectKindInfo(CanvasObjectReferenceKind kind);
// The object kind a selection kind names; none for none and cells.
std::optional<CanvasObjectReferenceKind> canvasObjectKind(CanvasSelection::Kind selectionKind);

// The typed half of a row: the record type and its list on Slide.
template <typename Object, QList<Object> Slide::*List, CanvasObjectReferenceKind Kind>
struct CanvasObjectKindRow
{
    using ObjectType = Object;
    static constexpr CanvasObjectReferenceKind kind = Kind;

    static QList<Object>& objects(Slide& slide) { return slide.*List; }
    static const QList<Object>& objects(const Slide& slide) { return slide.*List; }
    // The first object with the id, as every lookup by reference answers; null when none.
    static const Object* find(const Slide& slide, const QString& id)
    {
        for (const Object& object : slide.*List) {
            if (object.id == id)
                return &object;
        }
        return nullptr;
    }
};

using CanvasObjectKindRows = std::tuple<
    CanvasObjectKindRow<TextBlock, &Slide::textBlocks, CanvasObjectReferenceKind::textBlock>,
    CanvasObjectKindRow<RichTextBlock, &Slide::richTextBlocks,
                        CanvasObjectReferenceKind::richTextBlock>,
    CanvasObjectKindRow<ShapeOverlay, &Slide::shapeOverlays,
                        CanvasObjectReferenceKind::shapeOverlay>,
    CanvasObjectKindRow<MediaOverlay, &Slide::mediaOverlays,
                        CanvasObjectReferenceKind::mediaOverlay>,
    CanvasObjectKindRow<IconOverlay, &Slide::iconOverlays, CanvasObjectReferenceKind::iconOverlay>>;

namespace CanvasObjectKindsDetail {

template <std::size_t I, typename Visit> decltype(auto) visitRow(std::size_t index, Visit& visit)
{
    using Row = std::tuple_element_t<I, CanvasObjectKindRows>;
    static_assert(static_cast<std::size_t>(Row::kind) == I, "rows follow the enumeration");
    if constexpr (I + 1 == std::tuple_size_v<CanvasObjectKindRows>) {
        return visit(Row{});
    } else {
        if (index == I)
            return visit(Row{});
        return visitRow<I + 1>(index, visit);
    }
}

template <typename Object, std::size_t I = 0> constexpr CanvasObjectReferenceKind kindOf()
{
    using Row = std::tuple_element_t<I, CanvasObjectKindRows>;
    if constexpr (std::is_same_v<typename Row::ObjectType, Object>)
        return Row::kind;
    else
        return kindOf<Object, I + 1>();
}

} // namespace CanvasObjectKindsDetail

// Calls `visit` with the kind's row, an empty value of its CanvasObjectKindRow type; every row
// must give the same result type.
template <typename Visit>
decltype(auto) visitCanvasObjectKind(CanvasObjectReferenceKind kind, Visit&& visit)
{
    return CanvasObjectKindsDetail::visitRow<0>(static_cast<std::size_t>(kind), visit);
}

// The row whose record type is `Object`.
template <typename Object>
using CanvasObjectKindRowOf =
    std::tuple_element_t<static_cast<std::size_t>(CanvasObjectKindsDetail::kindOf<Object>()),
                         CanvasObjectKindRows>;

template <typename Object> constexpr CanvasObjectReferenceKind canvasObjectKindOf()
{
    return CanvasObjectKindsDetail::kindOf<Object>();
}

// Calls `visit` with every kind's row, in the order of the enumeration.
template <typename Visit> void forEachCanvasObjectKind(Visit&& visit)
{
    std::apply([&](auto... rows) { (visit(rows), ...); }, CanvasObjectKindRows{});
}
