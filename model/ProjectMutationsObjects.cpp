#include "model/ProjectMutationsObjects.h"

#include <utility>

#include "model/CanvasObjectKinds.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSupport.h"

namespace ProjectMutations {

namespace {

// The duplicate offset.
constexpr QSizeF kNewObjectStep(0.035, 0.035);

void recomputeCreditsFor(CanvasObjectReferenceKind kind, ProjectEnvelope& envelope)
{
    if (canvasObjectKindInfo(kind).carriesCredits)
        recomputePublicationCredits(envelope.state.project);
}

template <typename Object>
void setOfKind(const Object& object, const QString& id, const QString& slideId,
               ProjectEnvelope& envelope)
{
    using Row = CanvasObjectKindRowOf<Object>;
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    const qsizetype index = indexOfId(Row::objects(*reading), id);
    if (index < 0)
        return;
    Object stored = storedObject(object, id, envelope.state.project);
    if (!(Row::objects(*reading).at(index) == stored))
        Row::objects(*slideForWriting(envelope, slideId))[index] = std::move(stored);
    recomputeCreditsFor(Row::kind, envelope);
}

template <typename Object>
std::optional<QString> appendOfKind(Object object, const QString& slideId,
                                    ProjectEnvelope& envelope)
{
    using Row = CanvasObjectKindRowOf<Object>;
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;
    // A new object does not hide under one of its size at the same spot.
    const QPointF offset = unobscuredOffset({object.frame}, *slide, kNewObjectStep);
    object.frame.x += offset.x();
    object.frame.y += offset.y();
    QList<Object>& objects = Row::objects(*slide);
    object.id = nextObjectId(QString::fromLatin1(canvasObjectKindInfo(Row::kind).idPrefix),
                             idsOf(std::as_const(objects)));
    object.zIndex = objects.size();
    const QString id = object.id;
    objects.append(std::move(object));
    listCanvasObjectInFront(CanvasObjectReference{Row::kind, id}, *slide);
    recomputeCreditsFor(Row::kind, envelope);
    return id;
}

} // namespace

void setObject(const CanvasComponentObject& object, const QString& id, const QString& slideId,
               ProjectEnvelope& envelope)
{
    std::visit([&](const auto& payload) { setOfKind(payload, id, slideId, envelope); },
               object.payload());
}

std::optional<QString> appendObject(const CanvasComponentObject& object, const QString& slideId,
                                    ProjectEnvelope& envelope)
{
    return std::visit([&](const auto& payload) { return appendOfKind(payload, slideId, envelope); },
                      object.payload());
}

std::optional<QString> duplicateObject(const CanvasObjectReference& reference,
                                       const QString& slideId, ProjectEnvelope& envelope)
{
    const std::optional<QString> newId =
        visitCanvasObjectKind(reference.kind, [&](auto row) -> std::optional<QString> {
            using Row = decltype(row);
            const Slide* reading = slideForReading(envelope, slideId);
            if (!reading)
                return std::nullopt;
            const auto& objects = Row::objects(*reading);
            const qsizetype index = indexOfId(objects, reference.id);
            if (index < 0)
                return std::nullopt;
            auto copy = objects.at(index);
            copy.id = nextObjectId(QString::fromLatin1(canvasObjectKindInfo(Row::kind).idPrefix),
                                   idsOf(objects));
            copy.frame = duplicatedFrame(copy.frame);
            copy.zIndex = objects.size();
            tidyCopiedObject(copy);
            const QString id = copy.id;
            Slide* slide = slideForWriting(envelope, slideId);
            auto& writable = Row::objects(*slide);
            writable.append(std::move(copy));
            numberByPosition(writable);
            listCanvasObjectInFront(CanvasObjectReference{Row::kind, id}, *slide);
            return id;
        });
    if (newId)
        recomputeCreditsFor(reference.kind, envelope);
    return newId;
}

void setObjectsVisible(const QList<CanvasObjectReference>& references, bool isVisible,
                       const QString& slideId, ProjectEnvelope& envelope)
{
    for (const CanvasObjectReference& reference : references) {
        visitCanvasObjectKind(reference.kind, [&](auto row) {
            using Row = decltype(row);
            const Slide* reading = slideForReading(envelope, slideId);
            if (!reading)
                return;
            const qsizetype index = indexOfId(Row::objects(*reading), reference.id);
            if (index < 0 || Row::objects(*reading).at(index).isVisible == isVisible)
                return;
            Row::objects(*slideForWriting(envelope, slideId))[index].isVisible = isVisible;
        });
    }
}

void deleteObject(const CanvasObjectReference& reference, const QString& slideId,
                  ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return;
    visitCanvasObjectKind(reference.kind, [&](auto row) {
        auto& objects = decltype(row)::objects(*slide);
        objects.removeIf([&](const auto& object) { return object.id == reference.id; });
        numberByPosition(objects);
    });
    unlistCanvasObject(reference, *slide);
    pruneObjectGroups(*slide);
    recomputeCreditsFor(reference.kind, envelope);
}

void normalizeObjectZIndexes(Slide& slide)
{
    forEachCanvasObjectKind([&](auto row) { numberByPosition(decltype(row)::objects(slide)); });
}

} // namespace ProjectMutations
