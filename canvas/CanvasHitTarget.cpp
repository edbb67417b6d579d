/*
 * Maps hit target kinds to stored names, object kinds and selections, and scales slide frames to
 * canvas points. One table holds the names and object kinds, and the lookups in both directions go
 * through it. The reverse lookups walk the list of kinds and ask the forward functions, so a new
 * kind must be added to both the table and that list.
 */
#include "canvas/CanvasHitTarget.h"

#include <algorithm>
#include <array>

namespace {

// Each hit target kind's stored name and the object kind it names.
struct HitTargetKindRow
{
    CanvasHitTargetKind kind;
    const char* rawValue;
    std::optional<CanvasObjectReferenceKind> objectKind;
};

// A collage cell is not an object and has no object kind, so code that dereferences the object
// kind must deal with cells first.
constexpr std::array<HitTargetKindRow, 6> kHitTargetKinds{{
    {CanvasHitTargetKind::collageCell, "collageCell", std::nullopt},
    {CanvasHitTargetKind::shapeOverlay, "shapeOverlay", CanvasObjectReferenceKind::shapeOverlay},
    {CanvasHitTargetKind::iconOverlay, "iconOverlay", CanvasObjectReferenceKind::iconOverlay},
    {CanvasHitTargetKind::mediaOverlay, "mediaOverlay", CanvasObjectReferenceKind::mediaOverlay},
    {CanvasHitTargetKind::textBlock, "textBlock", CanvasObjectReferenceKind::textBlock},
    {CanvasHitTargetKind::richTextBlock, "richTextBlock", CanvasObjectReferenceKind::richTextBlock},
}};

const HitTargetKindRow* rowOf(CanvasHitTargetKind kind)
{
    for (const HitTargetKindRow& row : kHitTargetKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

} // namespace

QString rawValue(CanvasHitTargetKind kind)
{
    const HitTargetKindRow* row = rowOf(kind);
    return row ? QString::fromLatin1(row->rawValue) : QString();
}

QList<CanvasHitTargetKind> allCanvasHitTargetKinds()
{
    return {CanvasHitTargetKind::collageCell, CanvasHitTargetKind::shapeOverlay,
            CanvasHitTargetKind::iconOverlay, CanvasHitTargetKind::mediaOverlay,
            CanvasHitTargetKind::textBlock,   CanvasHitTargetKind::richTextBlock};
}

// The comparison is exact and case-sensitive; an unknown name gives no kind.
std::optional<CanvasHitTargetKind> canvasHitTargetKindFromRawValue(QStringView raw)
{
    for (CanvasHitTargetKind kind : allCanvasHitTargetKinds())
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::optional<CanvasObjectReferenceKind> objectReferenceKind(CanvasHitTargetKind kind)
{
    const HitTargetKindRow* row = rowOf(kind);
    return row ? row->objectKind : std::nullopt;
}

// Searches for the kind whose row names this object kind; shapeOverlay is the answer when no row
// does.
CanvasHitTargetKind hitTargetKind(CanvasObjectReferenceKind kind)
{
    for (CanvasHitTargetKind target : allCanvasHitTargetKinds()) {
        if (objectReferenceKind(target) == kind)
            return target;
    }
    return CanvasHitTargetKind::shapeOverlay;
}

// A throwaway selection with empty ids shows which selection kind belongs to the object kind, so
// that mapping stays in CanvasSelection::object alone. Cells return earlier because they have no
// object kind to dereference.
bool matches(CanvasHitTargetKind kind, CanvasSelection::Kind selectionKind)
{
    if (kind == CanvasHitTargetKind::collageCell)
        return selectionKind == CanvasSelection::Kind::collageCell;
    const CanvasSelection probe = CanvasSelection::object(*objectReferenceKind(kind), {}, {});
    return probe.kind == selectionKind;
}

// The dereference relies on each kind other than collageCell having an object kind in the table.
CanvasSelection CanvasHitTarget::selection() const
{
    if (kind == CanvasHitTargetKind::collageCell)
        return CanvasSelection::collageCell(slideId, id);
    return CanvasSelection::object(*objectReferenceKind(kind), slideId, id);
}

QRectF canvasPointRect(const UnitRect& frame, QSizeF canvasSize)
{
    return QRectF(frame.x * canvasSize.width(), frame.y * canvasSize.height(),
                  std::max(frame.width * canvasSize.width(), 1.0),
                  std::max(frame.height * canvasSize.height(), 1.0));
}
