/*
 * Answers which target a press on the canvas selects, toggles or begins to drag. Each query asks
 * the resolver anew for the targets at the point, front first, and picks from that list. No
 * selection is remembered between calls, so a tap gets the previous one from its caller. A drag
 * start also needs an overlay family from interactionKind, which cells lack.
 */
#include "canvas/CanvasInteractionController.h"

std::optional<CanvasInteractionKind> interactionKind(CanvasHitTargetKind kind)
{
    switch (kind) {
    case CanvasHitTargetKind::collageCell:
        return std::nullopt;
    case CanvasHitTargetKind::shapeOverlay:
        return CanvasInteractionKind::shape;
    case CanvasHitTargetKind::iconOverlay:
        return CanvasInteractionKind::iconOverlay;
    case CanvasHitTargetKind::mediaOverlay:
        return CanvasInteractionKind::mediaOverlay;
    case CanvasHitTargetKind::textBlock:
    case CanvasHitTargetKind::richTextBlock:
        return CanvasInteractionKind::text;
    }
    return std::nullopt;
}

bool canStartDrag(std::optional<CanvasInteractionKind> active, CanvasInteractionKind drag)
{
    return !active || *active == drag;
}

CanvasInteractionController::CanvasInteractionController(
    const CollagePresetRegistry& collageRegistry, CanvasTextHitGeometryCache* textGeometryCache)
    : m_resolver(collageRegistry, textGeometryCache)
{}

std::optional<CanvasHitTarget>
CanvasInteractionController::targetForTap(QPointF point, const Slide& slide, QSizeF size,
                                          const CanvasSelection& initialSelection) const
{
    // With three hits and the last one selected, the index below becomes (2 + 1) % 3 = 0, so the
    // tap returns to the front.
    const QList<CanvasHitTarget> hits = m_resolver.targets(point, slide, size);
    if (hits.isEmpty())
        return std::nullopt;
    if (hits.size() == 1)
        return hits.first();
    // The one below the previous selection, wrapping: the cycle's "next" on the same list.
    for (qsizetype i = 0; i < hits.size(); ++i)
        if (CanvasHitTestResolver::selectedTarget({hits.at(i)}, initialSelection))
            return hits.at((i + 1) % hits.size());
    // The previous selection is not under this point, so the walk starts at the front.
    return hits.first();
}

std::optional<CanvasHitTarget>
CanvasInteractionController::targetForToggle(QPointF point, const Slide& slide, QSizeF size) const
{
    const QList<CanvasHitTarget> hits = m_resolver.targets(point, slide, size);
    if (hits.isEmpty())
        return std::nullopt;
    return hits.first();
}

std::optional<CanvasObjectDragStart>
CanvasInteractionController::dragStart(QPointF point, const Slide& slide, QSizeF size) const
{
    const QList<CanvasHitTarget> hits = m_resolver.targets(point, slide, size);
    if (hits.isEmpty())
        return std::nullopt;
    // Only the front target counts: a cell in front of an object prevents the drag instead of
    // letting it reach the object behind.
    const CanvasHitTarget& top = hits.first();
    const std::optional<CanvasInteractionKind> kind = interactionKind(top.kind);
    if (!kind)
        return std::nullopt;
    return CanvasObjectDragStart{top, top.selection(), *kind};
}
