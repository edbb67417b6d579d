// The canvas objects of a slide, drawn in its canvas order.
#include <QTransform>

#include <cmath>

#include "rendering/SlideDrawnObjectIndex.h"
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

// The frame grown by `room` on every side, turned about its centre as the drawing turns it.
QRectF turnedBounds(const QRectF& frame, double room, double degrees)
{
    const QRectF grown = frame.adjusted(-room, -room, room, room);
    if (degrees == 0 || !std::isfinite(degrees))
        return grown;
    QTransform turn;
    turn.translate(frame.center().x(), frame.center().y());
    turn.rotate(-degrees);
    turn.translate(-frame.center().x(), -frame.center().y());
    return turn.mapRect(grown);
}

// What a shadow adds around the object's own pixels, in any direction the drawing may turn it.
double shadowRoom(const ShapeShadow& shadow, QSizeF size)
{
    if (!(shadow.opacity > 0 && shadow.blur > 0))
        return 0;
    const QPointF offset = shadow.offsetPixels(size);
    return std::hypot(offset.x(), offset.y()) + 3 * shadow.blurPixels(size) + 2;
}

std::optional<QRectF> finiteBounds(const QRectF& rect)
{
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return std::nullopt;
    return rect;
}

} // namespace

std::optional<QRectF> SlideRenderer::objectPaintBounds(const Slide& slide,
                                                       const CanvasObjectReference& reference,
                                                       QSizeF stripSize, double fontReferenceWidth)
{
    // Two pixels for smoothing and the grid rounding of the drawing.
    constexpr double kEdge = 2;
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock: {
        const TextBlock* block = findVisibleText(slide.textBlocks, reference.id);
        if (!block)
            return QRectF();
        return SlideTextDrawing::plainTextPaintBounds(*block, stripSize, fontReferenceWidth);
    }
    case CanvasObjectReferenceKind::richTextBlock:
        return std::nullopt;
    case CanvasObjectReferenceKind::shapeOverlay: {
        const ShapeOverlay* shape = findVisible(slide.shapeOverlays, reference.id);
        if (!shape)
            return QRectF();
        const double room = SlideOverlayDrawing::shapeMargin(*shape, stripSize) +
                            shadowRoom(shape->shadow, stripSize) + kEdge;
        return finiteBounds(turnedBounds(SlideOverlayDrawing::frameRect(shape->frame, stripSize),
                                         room, shape->rotationDegrees));
    }
    case CanvasObjectReferenceKind::mediaOverlay: {
        const MediaOverlay* overlay = findVisible(slide.mediaOverlays, reference.id);
        if (!overlay)
            return QRectF();
        return finiteBounds(turnedBounds(SlideOverlayDrawing::frameRect(overlay->frame, stripSize),
                                         kEdge, overlay->rotationDegrees));
    }
    case CanvasObjectReferenceKind::iconOverlay: {
        const IconOverlay* icon = findVisible(slide.iconOverlays, reference.id);
        if (!icon)
            return QRectF();
        // Drawn at least a point wide and high.
        const QRectF frame(icon->frame.x * stripSize.width(), icon->frame.y * stripSize.height(),
                           std::max(icon->frame.width * stripSize.width(), 1.0),
                           std::max(icon->frame.height * stripSize.height(), 1.0));
        return finiteBounds(turnedBounds(frame, shadowRoom(icon->shadow, stripSize) + kEdge,
                                         icon->rotationDegrees));
    }
    }
    return std::nullopt;
}

void SlideRenderer::drawStripObjects(QPainter& painter,
                                     const QList<CanvasObjectReference>& references,
                                     const Slide& slide, const Project& project, QSizeF canvasSize,
                                     double fontReferenceWidth,
                                     const MediaOverlayFrameResolving* frameResolver,
                                     double mediaTime) const
{
    drawStripObjects(painter, references, SlideDrawnObjectIndex(slide), project, canvasSize,
                     fontReferenceWidth, frameResolver, mediaTime);
}

void SlideRenderer::drawStripObjects(QPainter& painter,
                                     const QList<CanvasObjectReference>& references,
                                     const SlideDrawnObjectIndex& objects, const Project& project,
                                     QSizeF canvasSize, double fontReferenceWidth,
                                     const MediaOverlayFrameResolving* frameResolver,
                                     double mediaTime) const
{
    for (const CanvasObjectReference& reference : references) {
        switch (reference.kind) {
        case CanvasObjectReferenceKind::textBlock:
            if (const auto* block = objects.find<TextBlock>(reference.id))
                SlideTextDrawing::drawFreeTextBlock(painter, *block, canvasSize,
                                                    fontReferenceWidth);
            break;
        case CanvasObjectReferenceKind::richTextBlock:
            if (const auto* block = objects.find<RichTextBlock>(reference.id))
                SlideTextDrawing::drawRichTextBlock(painter, *block, canvasSize,
                                                    fontReferenceWidth);
            break;
        case CanvasObjectReferenceKind::shapeOverlay:
            if (const auto* shape = objects.find<ShapeOverlay>(reference.id))
                SlideOverlayDrawing::drawShapeOverlay(painter, *shape, project, canvasSize,
                                                      *m_assetResolver);
            break;
        case CanvasObjectReferenceKind::mediaOverlay:
            if (const auto* overlay = objects.find<MediaOverlay>(reference.id))
                SlideOverlayDrawing::drawMediaOverlays(painter, {*overlay}, project, canvasSize,
                                                       *m_assetResolver, frameResolver, mediaTime);
            break;
        case CanvasObjectReferenceKind::iconOverlay:
            if (const auto* icon = objects.find<IconOverlay>(reference.id))
                SlideIconDrawing::drawIconOverlays(painter, {*icon}, canvasSize);
            break;
        }
    }
}
