#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>

#include "model/CanvasComponent.h"
#include "model/CanvasComponentPackage.h"
#include "model/CanvasObjectClipboard.h"
#include "model/Expected.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/UnitRect.h"

// The translation that places a component's bounds at a placement.
struct ComponentPlacementOffset
{
    double dx = 0;
    double dy = 0;

    bool operator==(const ComponentPlacementOffset&) const = default;
};

// The project's component library: components made from object groups, renamed, duplicated,
// refreshed, removed, inserted into slides, and imported with duplicate detection.
namespace ProjectMutations {

// Captures the group's valid members (two at least) as a new component at the end of the
// library. The name is the first non-blank of the given name, the group's name and the default
// name. A stale group is pruned and gives none.
std::optional<QString> createComponentFromObjectGroup(const QString& groupId,
                                                      const QString& slideId,
                                                      const std::optional<QString>& name,
                                                      ProjectEnvelope& envelope);
// Stores the trimmed name; a blank name changes nothing. Names need not be unique.
void renameComponent(const QString& id, const QString& name, ProjectEnvelope& envelope);
// Appends a copy with a new id and a free copy name; objects and source are kept as they are.
std::optional<QString> duplicateComponent(const QString& id, ProjectEnvelope& envelope);
// Removes every component with the id; objects inserted from it stay on their slides.
void removeComponent(const QString& id, ProjectEnvelope& envelope);
// The component takes the group's current members and the group as its source, keeping its
// id, name and place.
bool replaceComponentFromObjectGroup(const QString& id, const QString& groupId,
                                     const QString& slideId, ProjectEnvelope& envelope);
// Copies the component's objects into the slide with fresh ids, in front of everything, moved
// to the placement (none: the stored frames), grouped under the component's name when two or
// more, and selects the slide.
std::optional<CanvasComponentInsertionResult>
insertComponent(const QString& id, const QString& slideId,
                const std::optional<CanvasComponentPlacement>& placement,
                ProjectEnvelope& envelope);

// Copies pasted objects into the slide with fresh ids, their library items as the plan found or
// added them, in front of everything in their order, their groups rebuilt under their names.
// Where they would lie exactly on objects of their size they move by whole steps of 20 slide
// pixels. Selects the slide. The new objects, back-most first; none without the slide.
std::optional<QList<CanvasObjectReference>>
pasteCanvasObjects(const CanvasObjectClipboardContent& content,
                   const CanvasObjectPasteMediaPlan& plan, const QString& slideId,
                   ProjectEnvelope& envelope);

// Checks the incoming components as a portable package, then adds, skips or replaces each by
// the policy; duplicates are found by content signature, then by name ignoring case. Every
// signature is computed before anything changes, so a failure leaves the envelope as it was.
// Linear in the library and the components. A stop request ends it between two batches of
// components with the error a stopped package read gives, the envelope as it was.
Expected<CanvasComponentImportResult, CanvasComponentTransferError>
importComponents(const QList<CanvasComponent>& components,
                 CanvasComponentImportConflictPolicy policy, ProjectEnvelope& envelope,
                 std::stop_token stop = {});

// Compact sorted-key JSON of the objects with their ids numbered by position and text group ids
// dropped: equal for components that differ only in how their objects are identified. Fails
// only on a number JSON cannot carry.
Expected<QString, CanvasComponentTransferError>
componentDuplicateSignature(const CanvasComponent& component);

// The trimmed names of a library's components, to name new components against. Each name
// taken is added, so a run of new components is named without going over the library again.
class ComponentNames
{
public:
    explicit ComponentNames(const CanvasComponentLibrary& library);

    // As defaultComponentName().
    QString defaultName() const;
    // As duplicateComponentName() (copy) or uniqueImportedComponentName(), counted as one more
    // component of the library.
    QString take(const QString& name, bool copy);

private:
    QString copyName(const QString& base);

    QSet<QString> m_names;
    QHash<QString, qint64> m_nextCopyNumber;
    qsizetype m_count = 0;
};

// "Component " and the first free number from the component count plus one.
QString defaultComponentName(const CanvasComponentLibrary& library);
// The trimmed name (the default name when blank) with " Copy", else " Copy 2", " Copy 3" ...
QString duplicateComponentName(const QString& name, const CanvasComponentLibrary& library);
// The trimmed name (the default name when blank) when no component has it, else a copy name.
QString uniqueImportedComponentName(const QString& name, const CanvasComponentLibrary& library);

// Encloses the objects' frames, at least 0.01 wide and high; none for no objects or a frame
// that is not finite.
std::optional<UnitRect> componentBounds(const QList<CanvasComponentObject>& objects);
// Centres the bounds on the placement (clamped to 0...1) and keeps them on the slide where they
// fit; bounds wider than the slide start at its left edge. (0, 0) without a placement.
ComponentPlacementOffset
componentPlacementOffset(const QList<CanvasComponentObject>& objects,
                         const std::optional<CanvasComponentPlacement>& placement);

} // namespace ProjectMutations
