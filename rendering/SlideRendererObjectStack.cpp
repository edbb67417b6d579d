// The canvas objects of a slide, drawn in its canvas order.
#include "rendering/SlideIconDrawing.h"
#include "rendering/SlideOverlayDrawing.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SlideTextDrawing.h"

namespace {

template <class Object> const Object* findVisible(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects)
        if (object.id == id && object.isVisible)
            return &object;
    return nullptr;
}

template <class Block> const Block* findVisibleText(const QList<Block>& blocks, const QString& id)
{
    for (const Block& block : blocks)
        if (block.id == id && block.isVisible && !block.text.isEmpty())
            return &block;
    return nullptr;
}

} // namespace

void SlideRenderer::drawStripObjects(QPainter& painter,
                                     const QList<CanvasObjectReference>& references,
                                     const Slide& slide, const Project& project, QSizeF canvasSize,
                                     double fontReferenceWidth,
                                     const MediaOverlayFrameResolving* frameResolver,
                                     double mediaTime) const
{
    for (const CanvasObjectReference& reference : references) {
        switch (reference.kind) {
        case CanvasObjectReferenceKind::textBlock:
            if (const TextBlock* block = findVisibleText(slide.textBlocks, reference.id))
                SlideTextDrawing::drawFreeTextBlock(painter, *block, canvasSize,
                                                    fontReferenceWidth);
            break;
        case CanvasObjectReferenceKind::richTextBlock:
            if (const RichTextBlock* block = findVisibleText(slide.richTextBlocks, reference.id))
                SlideTextDrawing::drawRichTextBlock(painter, *block, canvasSize,
                                                    fontReferenceWidth);
            break;
        case CanvasObjectReferenceKind::shapeOverlay:
            if (const ShapeOverlay* shape = findVisible(slide.shapeOverlays, reference.id))
                SlideOverlayDrawing::drawShapeOverlays(painter, {*shape}, project, canvasSize,
                                                       *m_assetResolver);
            break;
        case CanvasObjectReferenceKind::mediaOverlay:
            if (const MediaOverlay* overlay = findVisible(slide.mediaOverlays, reference.id))
                SlideOverlayDrawing::drawMediaOverlays(painter, {*overlay}, project, canvasSize,
                                                       *m_assetResolver, frameResolver, mediaTime);
            break;
        case CanvasObjectReferenceKind::iconOverlay:
            if (const IconOverlay* icon = findVisible(slide.iconOverlays, reference.id))
                SlideIconDrawing::drawIconOverlays(painter, {*icon}, canvasSize);
            break;
        }
    }
}

void SlideRenderer::drawCanvasObjectStack(QPainter& painter,
                                          const QList<CanvasObjectReference>& references,
                                          const Slide& slide, const Project& project,
                                          QSizeF panelSize, qint64 panelIndex, qint64 panelCount,
                                          const MediaOverlayFrameResolving* frameResolver,
                                          double mediaTime) const
{
    if (references.isEmpty())
        return;
    if (panelCount < 2) {
        drawStripObjects(painter, references, slide, project, panelSize, panelSize.width(),
                         frameResolver, mediaTime);
        return;
    }
    // Laid out over the canvas of all panels and shown through this panel's window.
    const double w = panelSize.width();
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), panelSize), Qt::IntersectClip);
    painter.translate(-double(panelIndex) * w, 0);
    drawStripObjects(painter, references, slide, project,
                     QSizeF(double(panelCount) * w, panelSize.height()), w, frameResolver,
                     mediaTime);
    painter.restore();
}
