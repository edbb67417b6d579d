#include "canvas/CanvasObjectChanges.h"

#include "rendering/SlideRenderer.h"

namespace {

template <class Object> const Object* objectWithId(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects)
        if (object.id == id)
            return &object;
    return nullptr;
}

template <class Object>
bool sameValue(const QList<Object>& before, const QList<Object>& after, const QString& id)
{
    const Object* a = objectWithId(before, id);
    const Object* b = objectWithId(after, id);
    return a == b || (a && b && *a == *b);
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

bool sameObject(const Slide& before, const Slide& after, const CanvasObjectReference& reference)
{
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        return sameValue(before.textBlocks, after.textBlocks, reference.id);
    case CanvasObjectReferenceKind::richTextBlock:
        return sameValue(before.richTextBlocks, after.richTextBlocks, reference.id);
    case CanvasObjectReferenceKind::shapeOverlay:
        return sameValue(before.shapeOverlays, after.shapeOverlays, reference.id);
    case CanvasObjectReferenceKind::mediaOverlay:
        return sameValue(before.mediaOverlays, after.mediaOverlays, reference.id);
    case CanvasObjectReferenceKind::iconOverlay:
        return sameValue(before.iconOverlays, after.iconOverlays, reference.id);
    }
    return false;
}

std::optional<QList<CanvasObjectReference>>
changedObjects(const Slide& before, const Slide& after,
               const QList<CanvasObjectReference>& orderBefore,
               const QList<CanvasObjectReference>& orderAfter)
{
    if (orderBefore != orderAfter || !(withoutObjects(before) == withoutObjects(after)))
        return std::nullopt;
    QList<CanvasObjectReference> changed;
    for (const CanvasObjectReference& reference : orderAfter)
        if (!sameObject(before, after, reference))
            changed.append(reference);
    return changed;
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
