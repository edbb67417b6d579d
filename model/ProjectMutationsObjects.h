#pragma once

#include <QString>

#include <optional>

#include "model/CanvasComponent.h"
#include "model/CanvasObjectReference.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/Slide.h"

// The operations every object kind shares, written once over the kind table; the named
// operations of each kind forward here. Objects are found by kind and id, the first with the id
// answering; a missing slide or object changes nothing.
namespace ProjectMutations {

// Stores the object, in the form the kind's rules give it, in place of the object with the id.
void setObject(const CanvasComponentObject& object, const QString& id, const QString& slideId,
               ProjectEnvelope& envelope);
// Appends a new object made from `object` under a freshly minted id, in front of the canvas
// order and last in its kind's numbering; the new id, none without the slide.
std::optional<QString> appendObject(const CanvasComponentObject& object, const QString& slideId,
                                    ProjectEnvelope& envelope);
// Shows or hides the objects of the slide that exist.
void setObjectsVisible(const QList<CanvasObjectReference>& references, bool isVisible,
                       const QString& slideId, ProjectEnvelope& envelope);

// A copy under a new id, offset by the duplicate offset, in front; it joins no group.
std::optional<QString> duplicateObject(const CanvasObjectReference& reference,
                                       const QString& slideId, ProjectEnvelope& envelope);
// Every object with the kind and id goes; the kind is renumbered and the groups pruned even
// when none had the id.
void deleteObject(const CanvasObjectReference& reference, const QString& slideId,
                  ProjectEnvelope& envelope);
// One layer move within the kind's own list (see ProjectMutationsCanvas.h).
void moveObjectWithinKind(const CanvasObjectReference& reference, const QString& slideId,
                          MediaOverlayLayerMove move, ProjectEnvelope& envelope);
// Kind numbering for every kind of the slide.
void normalizeObjectZIndexes(Slide& slide);

// Each kind's rules for a stored object: the frame normalised and the kind's own clamps.
TextBlock storedObject(const TextBlock& block, const QString& id, const Project& project);
RichTextBlock storedObject(const RichTextBlock& block, const QString& id, const Project& project);
ShapeOverlay storedObject(const ShapeOverlay& shape, const QString& id, const Project& project);
IconOverlay storedObject(const IconOverlay& icon, const QString& id, const Project& project);
MediaOverlay storedObject(const MediaOverlay& overlay, const QString& id, const Project& project);

} // namespace ProjectMutations
