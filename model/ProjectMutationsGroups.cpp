#include "model/ProjectMutationsGroups.h"

#include <QHash>
#include <QSet>

#include <utility>

#include "model/CanvasObjectLookup.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsObjects.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSupport.h"
#include "model/ProjectMutationsText.h"
#include "model/TextUtilities.h"

namespace ProjectMutations {

namespace {

struct FoundGroup
{
    const Slide* slide = nullptr;
    qsizetype index = -1;

    // The members that still name an object on the slide; only for a found group.
    QList<CanvasObjectReference> validMembers() const
    {
        return CanvasObjectLookup(*slide).validReferences(slide->objectGroups.at(index).members);
    }
};

FoundGroup findGroup(const ProjectEnvelope& envelope, const QString& slideId, const QString& id)
{
    const Slide* slide = slideForReading(envelope, slideId);
    if (!slide)
        return {};
    return {slide, indexOfId(slide->objectGroups, id)};
}

void removeGroupsWithId(Slide& slide, const QString& id)
{
    slide.objectGroups.removeIf([&id](const CanvasObjectGroup& group) { return group.id == id; });
}

} // namespace

const CanvasObjectGroup* groupWithExactMembers(const QList<CanvasObjectReference>& members,
                                               const Slide& slide)
{
    const CanvasObjectLookup lookup(slide);
    const QList<CanvasObjectReference> valid = lookup.validReferences(members);
    const QSet<CanvasObjectReference> wanted(valid.cbegin(), valid.cend());
    if (wanted.size() < 2)
        return nullptr;
    for (const CanvasObjectGroup& group : slide.objectGroups) {
        const QList<CanvasObjectReference> groupMembers = lookup.validReferences(group.members);
        if (QSet<CanvasObjectReference>(groupMembers.cbegin(), groupMembers.cend()) == wanted)
            return &group;
    }
    return nullptr;
}

std::optional<QString> createObjectGroup(const QString& name,
                                         const QList<CanvasObjectReference>& members,
                                         const QString& slideId, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    QList<CanvasObjectReference> valid = CanvasObjectLookup(*reading).validReferences(members);
    if (valid.size() < 2 || groupWithExactMembers(valid, *reading))
        return std::nullopt;
    CanvasObjectGroup group;
    group.id = nextObjectGroupId(idsOf(reading->objectGroups));
    group.name = trimmedWhitespaceAndNewlines(name);
    if (group.name.isEmpty())
        group.name = defaultObjectGroupName(*reading);
    group.members = std::move(valid);
    const QString id = group.id;
    slideForWriting(envelope, slideId)->objectGroups.append(std::move(group));
    return id;
}

void renameObjectGroup(const QString& id, const QString& name, const QString& slideId,
                       ProjectEnvelope& envelope)
{
    const FoundGroup found = findGroup(envelope, slideId, id);
    if (found.index < 0)
        return;
    const QString trimmed = trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty() || found.slide->objectGroups.at(found.index).name == trimmed)
        return;
    slideForWriting(envelope, slideId)->objectGroups[found.index].name = trimmed;
}

void removeObjectGroup(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    if (findGroup(envelope, slideId, id).index < 0)
        return;
    removeGroupsWithId(*slideForWriting(envelope, slideId), id);
}

bool deleteObjectGroupAndMembers(const QString& id, const QString& slideId,
                                 ProjectEnvelope& envelope)
{
    const FoundGroup found = findGroup(envelope, slideId, id);
    if (found.index < 0)
        return false;
    const QList<CanvasObjectReference> members = found.validMembers();
    removeGroupsWithId(*slideForWriting(envelope, slideId), id);
    for (const CanvasObjectReference& member : members)
        deleteObject(member, slideId, envelope);
    pruneObjectGroups(slideId, envelope);
    return true;
}

bool setObjectGroupMembersLocked(const QString& id, bool isLocked, const QString& slideId,
                                 ProjectEnvelope& envelope)
{
    const FoundGroup found = findGroup(envelope, slideId, id);
    if (found.index < 0)
        return false;
    const QList<CanvasObjectReference> members = found.validMembers();
    if (members.size() < 2) {
        pruneObjectGroups(slideId, envelope);
        return false;
    }
    // Write only when a flag changes, so that an unchanged lock leaves the slide shared.
    const CanvasObjectLookup lookup(*found.slide);
    bool anyToChange = false;
    for (const CanvasObjectReference& member : members)
        anyToChange = anyToChange || lookup.isLocked(member) != isLocked;
    if (!anyToChange)
        return false;
    Slide* slide = slideForWriting(envelope, slideId);
    bool changed = false;
    for (const CanvasObjectReference& member : members)
        changed = setObjectReference(member, isLocked, *slide) || changed;
    return changed;
}

std::optional<CanvasObjectGroupDuplicationResult>
duplicateObjectGroup(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    const FoundGroup found = findGroup(envelope, slideId, id);
    if (found.index < 0)
        return std::nullopt;
    const CanvasObjectGroup group = found.slide->objectGroups.at(found.index);
    const QList<CanvasObjectReference> members = found.validMembers();
    if (members.size() < 2) {
        pruneObjectGroups(slideId, envelope);
        return std::nullopt;
    }
    // Each copy lands in front of everything, so copying back to front keeps the stacking of the
    // originals; the copies are listed in member order.
    QHash<CanvasObjectReference, CanvasObjectReference> copyOf;
    for (const CanvasObjectReference& member : inCanvasOrder(members, *found.slide)) {
        if (const std::optional<QString> copyId = duplicateObject(member, slideId, envelope))
            copyOf.insert(member, CanvasObjectReference{member.kind, *copyId});
    }
    QList<CanvasObjectReference> copies;
    for (const CanvasObjectReference& member : members) {
        if (const auto copy = copyOf.constFind(member); copy != copyOf.cend())
            copies.append(*copy);
    }
    if (copies.size() < 2)
        return std::nullopt;
    const std::optional<QString> groupId =
        createObjectGroup(group.name + QStringLiteral(" Copy"), copies, slideId, envelope);
    if (!groupId)
        return std::nullopt;
    return CanvasObjectGroupDuplicationResult{*groupId, copies};
}

QString defaultObjectGroupName(const Slide& slide)
{
    QSet<QString> names;
    for (const CanvasObjectGroup& group : slide.objectGroups)
        names.insert(trimmedWhitespaceAndNewlines(group.name));
    for (qint64 n = qint64(slide.objectGroups.size()) + 1;; ++n) {
        QString candidate = QStringLiteral("Group %1").arg(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

bool setObjectReference(const CanvasObjectReference& reference, bool isLocked, Slide& slide)
{
    return visitObjectsOfKind(slide, reference.kind, [&](auto& items) {
        const qsizetype index = indexOfId(std::as_const(items), reference.id);
        if (index < 0 || std::as_const(items).at(index).isLocked == isLocked)
            return false;
        items[index].isLocked = isLocked;
        return true;
    });
}

} // namespace ProjectMutations
