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

// Visible, Locked, Opacity and Rotation of an object section: shown and edited for the whole
// multi-selection while it has a value for them, else for the section's shown object alone.
class InspectorObjectFields
{
public:
    InspectorObjectFields() = default;
    InspectorObjectFields(const Slide* slide, const CanvasObjectSelectionSet& selection,
                          const std::optional<CanvasObjectReference>& shown);

    const InspectorMultiSelectionValues& multiSelection() const { return m_multi; }
    // The shown object's value where the multi-selection has none; defaults without an object.
    bool isVisible() const { return m_multi.isVisible.value_or(m_isVisible); }
    bool isLocked() const { return m_multi.isLocked.value_or(m_isLocked); }
    double opacity() const { return m_multi.opacity.value_or(m_opacity); }
    double rotation() const { return m_multi.rotation.value_or(m_rotation); }

    // Edits from `slide`, the slide the fields were made from.
    void setVisible(bool isVisible, const Slide& slide, const ProjectDocumentEditor& editor) const;
    void setLocked(bool isLocked, const Slide& slide, const ProjectDocumentEditor& editor) const;
    void setOpacity(double opacity, const Slide& slide, const ProjectDocumentEditor& editor) const;
    void setRotation(double rotationDegrees, const Slide& slide,
                     const ProjectDocumentEditor& editor) const;

private:
    template <typename Change>
    void editShown(const Slide& slide, const ProjectDocumentEditor& editor,
                   const Change& change) const;

    CanvasObjectSelectionSet m_selection;
    InspectorMultiSelectionValues m_multi;
    std::optional<CanvasObjectReference> m_shown;
    bool m_isVisible = true;
    bool m_isLocked = false;
    double m_opacity = 1;
    double m_rotation = 0;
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
