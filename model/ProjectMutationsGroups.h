#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/Slide.h"

// Operations on a slide's object groups. A group only references its members; a group left
// with fewer than two members that exist is stale and goes at the next pruning.
namespace ProjectMutations {

// The slide's group whose existing members are exactly these objects (in any order); null
// when none is.
const CanvasObjectGroup* groupWithExactMembers(const QList<CanvasObjectReference>& members,
                                               const Slide& slide);

// Groups the members that exist (each once, in the given order); none when fewer than two or
// when they are exactly a group already. A blank name gives the default name.
std::optional<QString> createObjectGroup(const QString& name,
                                         const QList<CanvasObjectReference>& members,
                                         const QString& slideId, ProjectEnvelope& envelope);
// Stores the trimmed name; a blank name changes nothing.
void renameObjectGroup(const QString& id, const QString& name, const QString& slideId,
                       ProjectEnvelope& envelope);
// Removes the group; its objects stay.
void removeObjectGroup(const QString& id, const QString& slideId, ProjectEnvelope& envelope);
// Removes the group and deletes its members that exist; false when the slide or group is
// missing.
bool deleteObjectGroupAndMembers(const QString& id, const QString& slideId,
                                 ProjectEnvelope& envelope);
// Whether any lock flag changed. A stale group is pruned and gives false.
bool setObjectGroupMembersLocked(const QString& id, bool isLocked, const QString& slideId,
                                 ProjectEnvelope& envelope);
// Duplicates every member and groups the copies as "<name> Copy". A stale group is pruned and
// gives none.
std::optional<CanvasObjectGroupDuplicationResult>
duplicateObjectGroup(const QString& id, const QString& slideId, ProjectEnvelope& envelope);

// "Group " and the first free number from the group count plus one.
QString defaultObjectGroupName(const Slide& slide);
// Sets the lock flag of the referenced object; false when it is missing or already so.
bool setObjectReference(const CanvasObjectReference& reference, bool isLocked, Slide& slide);

} // namespace ProjectMutations
