/*
 * Compares two slides object by object. changedObjects first makes sure that the order and
 * everything outside the objects are equal, then hands over to differingObjects. That one tries a
 * single positional pass over each kind's list and builds id indexes only when ids moved, came or
 * went. repaintedBounds turns one reference into the area to redraw.
 */
#include "canvas/CanvasObjectChanges.h"

#include <QSet>

#include <array>
#include <tuple>

#include "canvas/SlideObjectIndex.h"
#include "model/CanvasObjectKinds.h"
#include "rendering/SlideRenderer.h"

namespace {

template <class Object>
bool sameValue(const SlideObjectIndex& before, const SlideObjectIndex& after, const QString& id)
{
    const Object* a = before.find<Object>(id);
    const Object* b = after.find<Object>(id);
    // Two null pointers are equal, so an object missing from both slides counts as unchanged,
    // while one that only one slide holds counts as changed.
    return a == b || (a && b && *a == *b);
}

bool sameObject(const SlideObjectIndex& before, const SlideObjectIndex& after,
                const CanvasObjectReference& reference)
{
    return visitCanvasObjectKind(reference.kind, [&](auto row) {
        return sameValue<typename decltype(row)::ObjectType>(before, after, reference.id);
    });
}

// Beyond this many changed objects a set of the ids seen is cheaper than looking back.
constexpr qsizetype kLookBackLimit = 8;

// The ids whose object differs between two lists that hold the same ids at the same places,
// counting only the first object of an id, as lookups by id answer; none when the ids moved,
// came or went.
template <class Object>
std::optional<QSet<QString>> changedIdsInPlace(const QList<Object>& before,
                                               const QList<Object>& after)
{
    QSet<QString> ids;
    // Qt lists share their buffer until one copy is written, so lists an edit never touched are
    // settled here without comparing an element.
    if (before.isSharedWith(after))
        return ids;
    if (before.size() != after.size())
        return std::nullopt;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const Object& a = before.at(i);
        const Object& b = after.at(i);
        // The ids are checked to the end even after a difference was found, since one id out of
        // place voids the whole positional answer.
        if (a.id != b.id)
            return std::nullopt;
        if (!(a == b))
            positions.append(i);
    }
    // Looking back costs up to one step per earlier object for each change. Eight changes still go
    // that way; from nine on, one forward pass with a set replaces it.
    if (positions.size() > kLookBackLimit) {
        QSet<QString> seen;
        qsizetype next = 0;
        // Stopping at the last changed position keeps next in range, because it steps past the end
        // only in the final round.
        for (qsizetype i = 0; i <= positions.constLast(); ++i) {
            const QString& id = before.at(i).id;
            const bool first = !seen.contains(id);
            if (first)
                seen.insert(id);
            if (i == positions.at(next)) {
                // A changed repeat of an earlier id is passed over: with ids A, B, A and only the
                // third object changed, nothing is reported, as the first A answers for the id.
                if (first)
                    ids.insert(id);
                ++next;
            }
        }
        return ids;
    }
    for (const qsizetype position : positions) {
        const QString& id = before.at(position).id;
        bool first = true;
        for (qsizetype i = 0; i < position && first; ++i)
            first = before.at(i).id != id;
        if (first)
            ids.insert(id);
    }
    return ids;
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
    // No value means that redrawing single objects is not enough; an empty list means that nothing
    // changed. The order needs its own test because withoutObjects removes it.
    if (orderBefore != orderAfter || !(withoutObjects(before) == withoutObjects(after)))
        return std::nullopt;
    return differingObjects(before, after, orderAfter);
}

QList<CanvasObjectReference> differingObjects(const Slide& before, const Slide& after,
                                              const QList<CanvasObjectReference>& references)
{
    // An edit of values keeps every kind's ids where they were: then one pass over the lists
    // finds the changed objects without indexing thousands of ids.
    std::array<QSet<QString>, std::tuple_size_v<CanvasObjectKindRows>> changed;
    bool positional = true;
    bool any = false;
    // The fold visits the kinds in turn; once one kind's ids do not line up, the short-circuit
    // skips the rest and the partly filled sets go unused.
    std::apply(
        [&](auto... row) {
            ((positional = positional &&
                           [&] {
                               using Row = decltype(row);
                               std::optional<QSet<QString>> ids =
                                   changedIdsInPlace(Row::objects(before), Row::objects(after));
                               if (!ids)
                                   return false;
                               any = any || !ids->isEmpty();
                               // The kind's enum value is the index, so these values must stay
                               // below the number of rows.
                               changed[std::size_t(Row::kind)] = std::move(*ids);
                               return true;
                           }()),
             ...);
        },
        CanvasObjectKindRows{});
    QList<CanvasObjectReference> differing;
    if (positional) {
        if (!any)
            return differing;
        // Walking the references rather than the sets keeps the given order and leaves out changed
        // objects nobody asked about.
        for (const CanvasObjectReference& reference : references)
            if (changed[std::size_t(reference.kind)].contains(reference.id))
                differing.append(reference);
        return differing;
    }
    const SlideObjectIndex a(before);
    const SlideObjectIndex b(after);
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
    // With one side unknown, the other's bounds alone could leave stale pixels behind, so the
    // caller gets no bounds at all.
    if (!old || !now)
        return std::nullopt;
    return old->united(*now);
}

} // namespace CanvasObjectChanges
