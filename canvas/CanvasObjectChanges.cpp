#include "canvas/CanvasObjectChanges.h"

#include "canvas/SlideObjectIndex.h"
#include "model/CanvasObjectKinds.h"
#include "rendering/SlideRenderer.h"

namespace {

template <class Object>
bool sameValue(const SlideObjectIndex& before, const SlideObjectIndex& after, const QString& id)
{
    const Object* a = before.find<Object>(id);
    const Object* b = after.find<Object>(id);
    return a == b || (a && b && *a == *b);
}

bool sameObject(const SlideObjectIndex& before, const SlideObjectIndex& after,
                const CanvasObjectReference& reference)
{
    return visitCanvasObjectKind(reference.kind, [&](auto row) {
        return sameValue<typename decltype(row)::ObjectType>(before, after, reference.id);
    });
}

} // namespace

namespace CanvasObjectChanges {

Slide withoutObjects(const Slide& slide)
{
    Slide rest = slide;
    rest.textBlocks.clear();
    rest.richTextBlocks.clear();
    rest.shapeOverlays.clear();
    rest.iconOverlays.clear();
    rest.mediaOverlays.clear();
    rest.objectGroups.clear();
    rest.canvasObjectOrder.clear();
    return rest;
}

std::optional<QList<CanvasObjectReference>>
changedObjects(const Slide& before, const Slide& after,
               const QList<CanvasObjectReference>& orderBefore,
               const QList<CanvasObjectReference>& orderAfter)
{
    if (orderBefore != orderAfter || !(withoutObjects(before) == withoutObjects(after)))
        return std::nullopt;
    return differingObjects(before, after, orderAfter);
}

QList<CanvasObjectReference> differingObjects(const Slide& before, const Slide& after,
                                              const QList<CanvasObjectReference>& references)
{
    const SlideObjectIndex a(before);
    const SlideObjectIndex b(after);
    QList<CanvasObjectReference> differing;
    for (const CanvasObjectReference& reference : references)
        if (!sameObject(a, b, reference))
            differing.append(reference);
    return differing;
}

std::optional<QRectF> repaintedBounds(const Slide& before, const Slide& after,
                                      const CanvasObjectReference& reference, QSizeF stripSize,
                                      double fontReferenceWidth)
{
    const std::optional<QRectF> old =
        SlideRenderer::objectPaintBounds(before, reference, stripSize, fontReferenceWidth);
    const std::optional<QRectF> now =
        SlideRenderer::objectPaintBounds(after, reference, stripSize, fontReferenceWidth);
    if (!old || !now)
        return std::nullopt;
    return old->united(*now);
}

} // namespace CanvasObjectChanges
