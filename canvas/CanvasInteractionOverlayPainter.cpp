/*
 * Paints the editing overlays in one pass, reading the slide, the selected group and object and
 * the live snap guides from the gesture router. The order of the calls is the stacking order, so
 * moving one changes what covers what. The passed selection serves only the cell overlay; the
 * object's frame and handles follow the router's resize target.
 */
#include "canvas/CanvasInteractionOverlayPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "canvas/CanvasAccent.h"
#include "canvas/CanvasObjectGestureRouter.h"
#include "canvas/CellSelectionOverlay.h"
#include "canvas/GuideOverlayPainter.h"
#include "canvas/SelectionAffordancePainter.h"

namespace CanvasInteractionOverlayPainter {

void paint(QPainter& painter, QSizeF size, const PreviewProjectContext& context,
           const CanvasObjectGestureRouter& router, const CanvasSelection& selection,
           bool isComponentDropTargeted, const QColor& accent, const QColor& foreground)
{
    // Without a slide nothing is drawn, not even the drop highlight, and the dereference below
    // relies on this check.
    if (!router.slide())
        return;
    const Slide& slide = *router.slide();
    GuideOverlayPainter::drawPreviewBounds(painter, size, accent);
    GuideOverlayPainter::drawGuides(painter, context.guideMode, context.format,
                                    context.safeZonePreset, slide, size);
    const CellSelectionOverlay cells(slide, size, router.resolver().collageRegistry());
    if (cells.isActive()) {
        // An id is passed on only for a cell selection, so an object's id is never looked up among
        // the cells.
        const std::optional<QString> cellId = selection.kind == CanvasSelection::Kind::collageCell
                                                  ? std::optional<QString>(selection.objectId)
                                                  : std::nullopt;
        cells.draw(painter, cellId, accent, foreground);
    }
    SelectionAffordancePainter::drawGroupSelection(painter, router.groupSelectionTargets(), accent);
    const std::optional<CanvasHitTarget> selected = router.selectedObjectFrameResizeTarget();
    SelectionAffordancePainter::drawObjectSelection(painter, selected, accent);
    // A locked object keeps its selection frame but shows no resize handles.
    if (selected && !selected->isLocked)
        SelectionAffordancePainter::drawResizeHandles(
            painter, SelectionAffordancePainter::resizeHandles(*selected), accent);
    for (const SnapGuide& guide : router.live().snapGuides)
        GuideOverlayPainter::drawSnapGuide(painter, guide, size, accent);
    if (isComponentDropTargeted) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), size), 8, 8);
        painter.fillPath(path, withOpacity(accent, 0.08));
        painter.setPen(canvasPen(accent, 2, {7, 5}));
        // The tint is already filled; without a brush, drawPath adds just the outline and does not
        // fill the path again.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

} // namespace CanvasInteractionOverlayPainter
