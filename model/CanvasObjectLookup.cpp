#include "model/CanvasObjectLookup.h"

#include <QSet>

namespace {

template <class Object> QHash<QString, Object> indexedById(const QList<Object>& objects)
{
    QHash<QString, Object> byId;
    byId.reserve(objects.size());
    for (const Object& object : objects) {
        if (!byId.contains(object.id))
            byId.insert(object.id, object);
    }
    return byId;
}

template <class Object>
std::optional<bool> lockedFlag(const QHash<QString, Object>& byId, const QString& id)
{
    const auto it = byId.constFind(id);
    if (it == byId.cend())
        return std::nullopt;
    return it->isLocked;
}

template <class Object>
std::optional<CanvasComponentObject> wrapped(const QHash<QString, Object>& byId, const QString& id)
{
    const auto it = byId.constFind(id);
    if (it == byId.cend())
        return std::nullopt;
    return CanvasComponentObject(*it);
}

} // namespace

CanvasObjectLookup::CanvasObjectLookup(const Slide& slide)
    : m_textBlocksById(indexedById(slide.textBlocks))
    , m_richTextBlocksById(indexedById(slide.richTextBlocks))
    , m_shapeOverlaysById(indexedById(slide.shapeOverlays))
    , m_mediaOverlaysById(indexedById(slide.mediaOverlays))
    , m_iconOverlaysById(indexedById(slide.iconOverlays))
{}

bool CanvasObjectLookup::contains(const CanvasObjectReference& reference) const
{
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        return m_textBlocksById.contains(reference.id);
    case CanvasObjectReferenceKind::richTextBlock:
        return m_richTextBlocksById.contains(reference.id);
    case CanvasObjectReferenceKind::shapeOverlay:
        return m_shapeOverlaysById.contains(reference.id);
    case CanvasObjectReferenceKind::mediaOverlay:
        return m_mediaOverlaysById.contains(reference.id);
    case CanvasObjectReferenceKind::iconOverlay:
        return m_iconOverlaysById.contains(reference.id);
    }
    return false;
}

QList<CanvasObjectReference>
CanvasObjectLookup::validReferences(const QList<CanvasObjectReference>& references) const
{
    QList<CanvasObjectReference> valid;
    QSet<CanvasObjectReference> taken;
    for (const CanvasObjectReference& reference : references) {
        if (contains(reference) && !taken.contains(reference)) {
            valid.append(reference);
            taken.insert(reference);
        }
    }
    return valid;
}

std::optional<bool> CanvasObjectLookup::isLocked(const CanvasObjectReference& reference) const
{
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        return lockedFlag(m_textBlocksById, reference.id);
    case CanvasObjectReferenceKind::richTextBlock:
        return lockedFlag(m_richTextBlocksById, reference.id);
    case CanvasObjectReferenceKind::shapeOverlay:
        return lockedFlag(m_shapeOverlaysById, reference.id);
    case CanvasObjectReferenceKind::mediaOverlay:
        return lockedFlag(m_mediaOverlaysById, reference.id);
    case CanvasObjectReferenceKind::iconOverlay:
        return lockedFlag(m_iconOverlaysById, reference.id);
    }
    return std::nullopt;
}

std::optional<CanvasComponentObject>
CanvasObjectLookup::componentObject(const CanvasObjectReference& reference) const
{
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        return wrapped(m_textBlocksById, reference.id);
    case CanvasObjectReferenceKind::richTextBlock:
        return wrapped(m_richTextBlocksById, reference.id);
    case CanvasObjectReferenceKind::shapeOverlay:
        return wrapped(m_shapeOverlaysById, reference.id);
    case CanvasObjectReferenceKind::mediaOverlay:
        return wrapped(m_mediaOverlaysById, reference.id);
    case CanvasObjectReferenceKind::iconOverlay:
        return wrapped(m_iconOverlaysById, reference.id);
    }
    return std::nullopt;
}

CanvasObjectLayerState CanvasObjectLayerState::make(const CanvasObjectReference& reference,
                                                    const Slide& slide)
{
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    const qsizetype i = order.indexOf(reference);
    if (i < 0)
        return CanvasObjectLayerState{};
    const qsizetype last = order.size() - 1;
    return CanvasObjectLayerState{i == 0, i == last, i != 0, i != last, i != 0, i != last};
}
