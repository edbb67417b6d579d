#include "BrelvoMac/Inspector/InspectorMultiSelection.h"

#include "model/CanvasMultiSelectionEdits.h"
#include "model/ProjectDocumentEditor.h"

namespace {

template <typename Object>
std::optional<Object> firstWithId(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects) {
        if (object.id == id)
            return object;
    }
    return std::nullopt;
}

// One object's edit: a copy of it from the kept slide with one field changed, stored by the
// kind's own setter.
template <typename Change>
void editObject(const CanvasSelection& selection, const Slide& slide,
                const ProjectDocumentEditor& editor, const Change& change)
{
    const QString& id = selection.objectId;
    switch (selection.kind) {
    case CanvasSelection::Kind::none:
    case CanvasSelection::Kind::collageCell:
        return;
    case CanvasSelection::Kind::textBlock:
        if (auto block = firstWithId(slide.textBlocks, id)) {
            change(*block);
            editor.setTextBlock(*block, id, slide.id);
        }
        return;
    case CanvasSelection::Kind::richTextBlock:
        if (auto block = firstWithId(slide.richTextBlocks, id)) {
            change(*block);
            editor.setRichTextBlock(*block, id, slide.id);
        }
        return;
    case CanvasSelection::Kind::shapeOverlay:
        if (auto shape = firstWithId(slide.shapeOverlays, id)) {
            change(*shape);
            editor.setShapeOverlay(*shape, id, slide.id);
        }
        return;
    case CanvasSelection::Kind::mediaOverlay:
        if (auto overlay = firstWithId(slide.mediaOverlays, id)) {
            change(*overlay);
            editor.setMediaOverlay(*overlay, id, slide.id);
        }
        return;
    case CanvasSelection::Kind::iconOverlay:
        if (auto icon = firstWithId(slide.iconOverlays, id)) {
            change(*icon);
            editor.setIconOverlay(*icon, id, slide.id);
        }
        return;
    }
}

} // namespace

InspectorMultiSelectionValues
InspectorMultiSelectionValues::make(const Slide* slide, const CanvasObjectSelectionSet& selection)
{
    InspectorMultiSelectionValues values;
    if (!slide || selection.count() < 2)
        return values;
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
    for (const CanvasObjectRotationEdit& edit :
         CanvasMultiSelectionRotation::edits(rotationDegrees, selection, slide))
        editObject(edit.selection, slide, editor,
                   [&](auto& object) { object.rotationDegrees = edit.rotationDegrees; });
}

void applyOpacity(double opacity, const CanvasObjectSelectionSet& selection, const Slide& slide,
                  const ProjectDocumentEditor& editor)
{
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
