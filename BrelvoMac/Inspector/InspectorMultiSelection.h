#pragma once

#include <optional>

#include "model/CanvasSelection.h"
#include "model/Slide.h"

class ProjectDocumentEditor;

// The Rotation, Opacity, Visible and Locked values of a multi-selection: present only with a
// slide and two or more selected entries whose first names an existing object. They show the
// first object's value, never a mix.
struct InspectorMultiSelectionValues
{
    std::optional<double> rotation;
    std::optional<double> opacity;
    std::optional<bool> isVisible;
    std::optional<bool> isLocked;

    static InspectorMultiSelectionValues make(const Slide* slide,
                                              const CanvasObjectSelectionSet& selection);
    bool isEmpty() const { return !rotation && !opacity && !isVisible && !isLocked; }
    bool operator==(const InspectorMultiSelectionValues&) const = default;
};

// Writes one value to every selected object of the slide, each as its own edit under its kind's
// name, all in the current event so that they undo as one step named after the last object.
// Locked objects take only the lock change; cells, empty entries and vanished objects are
// skipped; a value an object already has changes nothing.
namespace InspectorMultiSelection {

void applyRotation(double rotationDegrees, const CanvasObjectSelectionSet& selection,
                   const Slide& slide, const ProjectDocumentEditor& editor);
void applyOpacity(double opacity, const CanvasObjectSelectionSet& selection, const Slide& slide,
                  const ProjectDocumentEditor& editor);
void applyVisibility(bool isVisible, const CanvasObjectSelectionSet& selection, const Slide& slide,
                     const ProjectDocumentEditor& editor);
void applyLockState(bool isLocked, const CanvasObjectSelectionSet& selection, const Slide& slide,
                    const ProjectDocumentEditor& editor);

} // namespace InspectorMultiSelection
