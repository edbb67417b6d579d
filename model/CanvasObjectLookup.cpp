/*
 * Copies a slide's object lists into one hash per kind, then answers questions about references
 * from those hashes. A query visits the row of the reference's kind, which picks the hash by
 * record type, and then looks up the id there. The layer state at the end uses no hash: it derives
 * its flags from the position of a reference in the slide's drawing order.
 */
#include "model/CanvasObjectLookup.h"

#include <QSet>

#include "model/CanvasObjectKinds.h"

namespace {

template <class Object> QHash<QString, Object> indexedById(const QList<Object>& objects)
{
    QHash<QString, Object> byId;
    byId.reserve(objects.size());
    for (const Object& object : objects) {
        // QHash::insert would replace the earlier entry, so without this check the last duplicate
        // would win. Keeping the first agrees with CanvasObjectKindRow::find.
        if (!byId.contains(object.id))
            byId.insert(object.id, object);
    }
    return byId;
}

} // namespace

CanvasObjectLookup::CanvasObjectLookup(const Slide& slide)
{
    forEachCanvasObjectKind([&](auto row) {
        using Object = typename decltype(row)::ObjectType;
        // The hash is picked by its type, so each kind needs its own record type.
        std::get<QHash<QString, Object>>(m_byId) = indexedById(decltype(row)::objects(slide));
    });
}

bool CanvasObjectLookup::contains(const CanvasObjectReference& reference) const
{
    return visitCanvasObjectKind(reference.kind, [&](auto row) {
        return byId<typename decltype(row)::ObjectType>().contains(reference.id);
    });
}

QList<CanvasObjectReference>
CanvasObjectLookup::validReferences(const QList<CanvasObjectReference>& references) const
{
    QList<CanvasObjectReference> valid;
    QSet<CanvasObjectReference> taken;
    for (const CanvasObjectReference& reference : references) {
        // A reference counts as taken only once it is accepted, and the order of the input is
        // kept.
        if (contains(reference) && !taken.contains(reference)) {
            valid.append(reference);
            taken.insert(reference);
        }
    }
    return valid;
}

std::optional<bool> CanvasObjectLookup::isLocked(const CanvasObjectReference& reference) const
{
    // The return type is spelled out because the lambda returns both nullopt and a bool, which
    // could not be deduced as one type.
    return visitCanvasObjectKind(reference.kind, [&](auto row) -> std::optional<bool> {
        const auto& objects = byId<typename decltype(row)::ObjectType>();
        const auto it = objects.constFind(reference.id);
        if (it == objects.cend())
            return std::nullopt;
        return it->isLocked;
    });
}

std::optional<CanvasComponentObject>
CanvasObjectLookup::componentObject(const CanvasObjectReference& reference) const
{
    return visitCanvasObjectKind(
        reference.kind, [&](auto row) -> std::optional<CanvasComponentObject> {
            const auto& objects = byId<typename decltype(row)::ObjectType>();
            const auto it = objects.constFind(reference.id);
            if (it == objects.cend())
                return std::nullopt;
            return CanvasComponentObject(*it);
        });
}

CanvasObjectLayerState CanvasObjectLayerState::make(const CanvasObjectReference& reference,
                                                    const Slide& slide)
{
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    const qsizetype i = order.indexOf(reference);
    if (i < 0)
        return CanvasObjectLayerState{};
    const qsizetype last = order.size() - 1;
    // With three objects and i = 0, this gives backmost, not frontmost, no move backward or to the
    // back, but moves forward and to the front. A lone object is both backmost and frontmost and
    // cannot move at all.
    return CanvasObjectLayerState{i == 0, i == last, i != 0, i != last, i != 0, i != last};
}
