/*
 * Reads and writes rotation, opacity, visibility and lock for a multi-selection or for one shown
 * object. InspectorObjectFields takes both sets of values from the slide when it is built. Each
 * setter then checks whether the multi-selection has a value for its field and sends the edit
 * either to the matching apply function or to the shown object alone. The apply functions get a
 * list of per-object edits from the model and pass them one by one to the document editor. Setters
 * leave the stored values as they were, so the fields must be built again to show an edit.
 */
#include "BrelvoMac/Inspector/InspectorMultiSelection.h"

#include "model/CanvasMultiSelectionEdits.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// One object's edit: a copy of it from the kept slide with one field changed.
template <typename Change>
void editObject(const CanvasSelection& selection, const Slide& slide,
                const ProjectDocumentEditor& editor, const Change& change)
{
    // A selection without an object kind gives editObject nothing to address, so it is passed
    // over.
    if (const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind())
        editor.editObject(slide, *kind, selection.objectId, change);
}

} // namespace

InspectorMultiSelectionValues
InspectorMultiSelectionValues::make(const Slide* slide, const CanvasObjectSelectionSet& selection)
{
    InspectorMultiSelectionValues values;
    // With fewer than two entries the values stay empty, which makes the setters of
    // InspectorObjectFields edit the shown object alone.
    if (!slide || selection.count() < 2)
        return values;
    // first() must not be called on an empty list, so the count check has to come before it.
    values.rotation = CanvasMultiSelectionRotation::rotation(selection.selections.first(), *slide);
    values.opacity = CanvasMultiSelectionCommonProperties::primaryOpacity(selection, *slide);
    values.isVisible = CanvasMultiSelectionCommonProperties::primaryVisibility(selection, *slide);
    values.isLocked = CanvasMultiSelectionCommonProperties::primaryLockState(selection, *slide);
    return values;
}

namespace InspectorMultiSelection {

void applyRotation(double rotationDegrees, const CanvasObjectSelectionSet& selection,
                   const Slide& slide, const ProjectDocumentEditor& editor)
{
    // The list of edits is worked out once, before the first write, and each edit starts from the
    // same slide, so an earlier write does not feed into a later one.
    for (const CanvasObjectRotationEdit& edit :
         CanvasMultiSelectionRotation::edits(rotationDegrees, selection, slide))
        editObject(edit.selection, slide, editor,
                   [&](auto& object) { object.rotationDegrees = edit.rotationDegrees; });
}

void applyOpacity(double opacity, const CanvasObjectSelectionSet& selection, const Slide& slide,
                  const ProjectDocumentEditor& editor)
{
    // The lambda stores the opacity carried by the edit, not the argument, so what opacityEdits
    // decides for an object is what gets written.
    for (const CanvasObjectOpacityEdit& edit :
         CanvasMultiSelectionCommonProperties::opacityEdits(opacity, selection, slide))
        editObject(edit.selection, slide, editor,
                   [&](auto& object) { object.opacity = edit.opacity; });
}

void applyVisibility(bool isVisible, const CanvasObjectSelectionSet& selection, const Slide& slide,
                     const ProjectDocumentEditor& editor)
{
    for (const CanvasObjectVisibilityEdit& edit :
         CanvasMultiSelectionCommonProperties::visibilityEdits(isVisible, selection, slide))
        editObject(edit.selection, slide, editor,
                   [&](auto& object) { object.isVisible = edit.isVisible; });
}

void applyLockState(bool isLocked, const CanvasObjectSelectionSet& selection, const Slide& slide,
                    const ProjectDocumentEditor& editor)
{
    for (const CanvasObjectLockEdit& edit :
         CanvasMultiSelectionCommonProperties::lockEdits(isLocked, selection, slide))
        editObject(edit.selection, slide, editor,
                   [&](auto& object) { object.isLocked = edit.isLocked; });
}

} // namespace InspectorMultiSelection

InspectorObjectFields::InspectorObjectFields(const Slide* slide,
                                             const CanvasObjectSelectionSet& selection,
                                             const std::optional<CanvasObjectReference>& shown)
    : m_selection(selection)
    , m_multi(InspectorMultiSelectionValues::make(slide, selection))
    , m_shown(shown)
{
    // Without a slide or a shown object the members keep their declared defaults: visible,
    // unlocked, opacity 1, rotation 0.
    if (!slide || !shown)
        return;
    // The lambda is generic because each kind has its own object type; the row's static find looks
    // the id up on the slide, and an id that is not found leaves the defaults in place.
    visitCanvasObjectKind(shown->kind, [&](auto row) {
        if (const auto* object = decltype(row)::find(*slide, shown->id)) {
            m_isVisible = object->isVisible;
            m_isLocked = object->isLocked;
            m_opacity = object->opacity;
            m_rotation = object->rotationDegrees;
        }
    });
}

// Edits the shown object alone, and writes nothing when there is none. The change is a template
// parameter because a generic lambda has to accept whichever object type the kind stands for.
template <typename Change>
void InspectorObjectFields::editShown(const Slide& slide, const ProjectDocumentEditor& editor,
                                      const Change& change) const
{
    if (m_shown)
        editor.editObject(slide, m_shown->kind, m_shown->id, change);
}

void InspectorObjectFields::setVisible(bool isVisible, const Slide& slide,
                                       const ProjectDocumentEditor& editor) const
{
    // This tests whether a value is present, not whether it is true: a multi-selection whose first
    // object is hidden holds false here and still takes this branch.
    if (m_multi.isVisible)
        return InspectorMultiSelection::applyVisibility(isVisible, m_selection, slide, editor);
    editShown(slide, editor, [&](auto& object) { object.isVisible = isVisible; });
}

void InspectorObjectFields::setLocked(bool isLocked, const Slide& slide,
                                      const ProjectDocumentEditor& editor) const
{
    if (m_multi.isLocked)
        return InspectorMultiSelection::applyLockState(isLocked, m_selection, slide, editor);
    editShown(slide, editor, [&](auto& object) { object.isLocked = isLocked; });
}

void InspectorObjectFields::setOpacity(double opacity, const Slide& slide,
                                       const ProjectDocumentEditor& editor) const
{
    if (m_multi.opacity)
        return InspectorMultiSelection::applyOpacity(opacity, m_selection, slide, editor);
    editShown(slide, editor, [&](auto& object) { object.opacity = opacity; });
}

void InspectorObjectFields::setRotation(double rotationDegrees, const Slide& slide,
                                        const ProjectDocumentEditor& editor) const
{
    // A rotation of 0 also counts as present, so turning a multi-selection from 0 to 30 goes
    // through applyRotation and not editShown.
    if (m_multi.rotation)
        return InspectorMultiSelection::applyRotation(rotationDegrees, m_selection, slide, editor);
    editShown(slide, editor, [&](auto& object) { object.rotationDegrees = rotationDegrees; });
}
