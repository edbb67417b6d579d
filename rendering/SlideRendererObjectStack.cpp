// The canvas objects of a slide, drawn in its canvas order.
#include <QTransform>

#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

#include "model/CanvasObjectKinds.h"
#include "rendering/SlideDrawnObjectIndex.h"
#include "rendering/SlideIconDrawing.h"
#include "rendering/SlideOverlayDrawing.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SlideTextDrawing.h"

namespace {

// Hidden objects are passed over rather than ending the search, so a hidden one does not mask a
// visible one with the same id. The pointer leads into the list and is good only while that list
// stays unchanged.
template <class Object> const Object* findVisible(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects)
        if (object.id == id && object.isVisible)
            return &object;
    return nullptr;
}

// Text that is empty counts as not found, which gives the block empty paint bounds.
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
    // An angle that is NaN or infinite counts as no turn.
    if (degrees == 0 || !std::isfinite(degrees))
        return grown;
    // The steps reach a point in reverse: centre to origin, turn, and back. The angle is negated
    // because QTransform turns clockwise for positive angles when y points down. mapRect then
    // gives the upright box around the turned frame: 100 by 50 turned by 90 degrees becomes 50 by
    // 100 about the same centre.
    QTransform turn;
    turn.translate(frame.center().x(), frame.center().y());
    turn.rotate(-degrees);
    turn.translate(-frame.center().x(), -frame.center().y());
    return turn.mapRect(grown);
}

// What a shadow adds around the object's own pixels, in any direction the drawing may turn it.
double shadowRoom(const ShapeShadow& shadow, QSizeF size)
{
    // Written as a negated test so that a NaN opacity or blur also gives no room.
    if (!(shadow.opacity > 0 && shadow.blur > 0))
        return 0;
    const QPointF offset = shadow.offsetPixels(size);
    // The offset counts by its length, since the object's turn may point it anywhere. An offset of
    // (3, 4) pixels with a blur of 5 pixels needs 5 + 15 + 2 = 22.
    return std::hypot(offset.x(), offset.y()) + 3 * shadow.blurPixels(size) + 2;
}

// A rectangle with a NaN or infinite part becomes none, meaning unknown bounds, so that no caller
// compares against it.
std::optional<QRectF> finiteBounds(const QRectF& rect)
{
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return std::nullopt;
    return rect;
}

// Two pixels for smoothing and the grid rounding of the drawing.
constexpr double kPaintEdge = 2;

// Each kind's paint bounds of a drawn object.
std::optional<QRectF> paintBounds(const TextBlock& block, QSizeF stripSize,
                                  double fontReferenceWidth)
{
    return SlideTextDrawing::plainTextPaintBounds(block, stripSize, fontReferenceWidth);
}

// The unnamed width is there only so that objectPaintBounds can call every overload with the same
// arguments.
std::optional<QRectF> paintBounds(const ShapeOverlay& shape, QSizeF stripSize, double)
{
    // The rooms are added up, as the shadow spreads from a shape already widened by stroke and
    // blur: a margin of 10 and a shadow room of 22 give 34 on each side.
    const double room = SlideOverlayDrawing::shapeMargin(shape, stripSize) +
                        shadowRoom(shape.shadow, stripSize) + kPaintEdge;
    return finiteBounds(turnedBounds(SlideOverlayDrawing::frameRect(shape.frame, stripSize), room,
                                     shape.rotationDegrees));
}

std::optional<QRectF> paintBounds(const MediaOverlay& overlay, QSizeF stripSize, double)
{
    // The picture is fitted whole into its frame, so the edge allowance is all it needs.
    return finiteBounds(turnedBounds(SlideOverlayDrawing::frameRect(overlay.frame, stripSize),
                                     kPaintEdge, overlay.rotationDegrees));
}

std::optional<QRectF> paintBounds(const IconOverlay& icon, QSizeF stripSize, double)
{
    // Drawn at least a point wide and high.
    const QRectF frame(icon.frame.x * stripSize.width(), icon.frame.y * stripSize.height(),
                       std::max(icon.frame.width * stripSize.width(), 1.0),
                       std::max(icon.frame.height * stripSize.height(), 1.0));
    return finiteBounds(
        turnedBounds(frame, shadowRoom(icon.shadow, stripSize) + kPaintEdge, icon.rotationDegrees));
}

} // namespace

std::optional<QRectF> SlideRenderer::objectPaintBounds(const Slide& slide,
                                                       const CanvasObjectReference& reference,
                                                       QSizeF stripSize, double fontReferenceWidth)
{
    // The visitor passes a row whose type stands for the kind, so the list and the paintBounds
    // overload are picked at compile time. The return type is spelled out because the branches
    // return different types.
    return visitCanvasObjectKind(reference.kind, [&](auto row) -> std::optional<QRectF> {
        using Object = typename decltype(row)::ObjectType;
        if constexpr (std::is_same_v<Object, RichTextBlock>) {
            return std::nullopt;
        } else {
            const Object* object = nullptr;
            if constexpr (std::is_same_v<Object, TextBlock>)
                object = findVisibleText(row.objects(slide), reference.id);
            else
                object = findVisible(row.objects(slide), reference.id);
            // An empty rectangle says that nothing is painted. Returning none instead would say
            // that the object may paint anywhere.
            if (!object)
                return QRectF();
            return paintBounds(*object, stripSize, fontReferenceWidth);
        }
    });
}

void SlideRenderer::drawStripObjects(QPainter& painter,
                                     const QList<CanvasObjectReference>& references,
                                     const Slide& slide, const Project& project, QSizeF canvasSize,
                                     double fontReferenceWidth,
                                     const MediaOverlayFrameResolving* frameResolver,
                                     double mediaTime) const
{
    // The temporary index lives until this call returns, so the pointers looked up in it hold
    // throughout the drawing. It is built anew on each call; for several runs of one slide, build
    // it once and use the other overload.
    drawStripObjects(painter, std::span(references.constData(), size_t(references.size())),
                     SlideDrawnObjectIndex(slide), project, canvasSize, fontReferenceWidth,
                     frameResolver, mediaTime);
}

void SlideRenderer::drawStripObjects(QPainter& painter,
                                     std::span<const CanvasObjectReference> references,
                                     const SlideDrawnObjectIndex& objects, const Project& project,
                                     QSizeF canvasSize, double fontReferenceWidth,
                                     const MediaOverlayFrameResolving* frameResolver,
                                     double mediaTime) const
{
    // All objects are looked up before any is drawn: lookups one after the other overlap their
    // cache misses, where between two drawings each would wait for its own. Then each object is
    // fetched a few drawings ahead of its turn.
    const std::vector<SlideDrawnObjectIndex::Found> found = objects.findAll(references);
    constexpr size_t kAhead = 4;
    // A monostate entry holds no object and has no address to fetch. Prefetching is only a hint
    // and does not change what is drawn.
    const auto prefetch = [](const auto& object) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(object)>, std::monostate>)
            __builtin_prefetch(object);
    };
    // A monostate entry matches no branch and draws nothing. Media overlays and icons go in as
    // lists of one, so the order of the references decides what lies on top, not the zIndex
    // sorting inside those functions.
    const auto draw = [&](const auto& object) {
        using Pointer = std::decay_t<decltype(object)>;
        if constexpr (std::is_same_v<Pointer, const TextBlock*>)
            SlideTextDrawing::drawFreeTextBlock(painter, *object, canvasSize, fontReferenceWidth);
        else if constexpr (std::is_same_v<Pointer, const RichTextBlock*>)
            SlideTextDrawing::drawRichTextBlock(painter, *object, canvasSize, fontReferenceWidth);
        else if constexpr (std::is_same_v<Pointer, const ShapeOverlay*>)
            SlideOverlayDrawing::drawShapeOverlay(painter, *object, project, canvasSize,
                                                  *m_assetResolver);
        else if constexpr (std::is_same_v<Pointer, const MediaOverlay*>)
            SlideOverlayDrawing::drawMediaOverlays(painter, {*object}, project, canvasSize,
                                                   *m_assetResolver, frameResolver, mediaTime);
        else if constexpr (std::is_same_v<Pointer, const IconOverlay*>)
            SlideIconDrawing::drawIconOverlays(painter, {*object}, canvasSize);
    };
    for (size_t i = 0; i < found.size(); ++i) {
        // With ten entries, drawing 0 fetches entry 4 and drawing 5 fetches entry 9; the last four
        // have nothing ahead, and the first four are drawn without a prefetch.
        if (i + kAhead < found.size())
            std::visit(prefetch, found[i + kAhead]);
        std::visit(draw, found[i]);
    }
}
