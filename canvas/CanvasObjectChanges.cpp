#include "canvas/CanvasObjectChanges.h"

#include <QHash>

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

// A slide's objects by id, so comparing two slides is linear in their objects. The first
// object of an id answers, as the linear search does.
class ObjectsById
{
public:
    explicit ObjectsById(const Slide& slide)
        : m_textBlocks(index(slide.textBlocks))
        , m_richTextBlocks(index(slide.richTextBlocks))
        , m_shapeOverlays(index(slide.shapeOverlays))
        , m_mediaOverlays(index(slide.mediaOverlays))
        , m_iconOverlays(index(slide.iconOverlays))
    {}

    static bool same(const ObjectsById& before, const ObjectsById& after,
                     const CanvasObjectReference& reference)
    {
        switch (reference.kind) {
        case CanvasObjectReferenceKind::textBlock:
            return sameValue(before.m_textBlocks, after.m_textBlocks, reference.id);
        case CanvasObjectReferenceKind::richTextBlock:
            return sameValue(before.m_richTextBlocks, after.m_richTextBlocks, reference.id);
        case CanvasObjectReferenceKind::shapeOverlay:
            return sameValue(before.m_shapeOverlays, after.m_shapeOverlays, reference.id);
        case CanvasObjectReferenceKind::mediaOverlay:
            return sameValue(before.m_mediaOverlays, after.m_mediaOverlays, reference.id);
        case CanvasObjectReferenceKind::iconOverlay:
            return sameValue(before.m_iconOverlays, after.m_iconOverlays, reference.id);
        }
        return false;
    }

private:
    template <class Object> using Index = QHash<QString, const Object*>;

    template <class Object> static Index<Object> index(const QList<Object>& objects)
    {
        Index<Object> byId;
        byId.reserve(objects.size());
        // Backwards, so the first object of an id is the one kept.
        for (auto object = objects.crbegin(); object != objects.crend(); ++object)
            byId.insert(object->id, &*object);
        return byId;
    }

    template <class Object>
    static bool sameValue(const Index<Object>& before, const Index<Object>& after,
                          const QString& id)
    {
        const Object* a = before.value(id);
        const Object* b = after.value(id);
        return a == b || (a && b && *a == *b);
    }

    Index<TextBlock> m_textBlocks;
    Index<RichTextBlock> m_richTextBlocks;
    Index<ShapeOverlay> m_shapeOverlays;
    Index<MediaOverlay> m_mediaOverlays;
    Index<IconOverlay> m_iconOverlays;
};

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
    return differingObjects(before, after, orderAfter);
}

QList<CanvasObjectReference> differingObjects(const Slide& before, const Slide& after,
                                              const QList<CanvasObjectReference>& references)
{
    const ObjectsById a(before);
    const ObjectsById b(after);
    QList<CanvasObjectReference> differing;
    for (const CanvasObjectReference& reference : references)
        if (!ObjectsById::same(a, b, reference))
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
