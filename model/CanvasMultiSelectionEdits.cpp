#include "model/CanvasMultiSelectionEdits.h"

namespace {

template <class Object> const Object* firstWithId(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects)
        if (object.id == id)
            return &object;
    return nullptr;
}

template <class Object> CanvasSelectedObjectValues valuesOf(const Object& object)
{
    CanvasSelectedObjectValues values;
    values.frame = object.frame;
    values.rotationDegrees = object.rotationDegrees;
    values.opacity = object.opacity;
    values.isVisible = object.isVisible;
    values.isLocked = object.isLocked;
    return values;
}

template <class Object>
std::optional<CanvasSelectedObjectValues> resolveIn(const QList<Object>& objects, const QString& id)
{
    if (const Object* object = firstWithId(objects, id))
        return valuesOf(*object);
    return std::nullopt;
}

std::optional<CanvasSelectedObjectValues> primaryValues(const CanvasObjectSelectionSet& set,
                                                        const Slide& slide)
{
    if (set.isEmpty())
        return std::nullopt;
    return CanvasSelectionResolver::resolve(set.selections.first(), slide);
}

} // namespace

namespace CanvasSelectionResolver {

std::optional<CanvasSelectedObjectValues> resolve(const CanvasSelection& selection,
                                                  const Slide& slide)
{
    using Kind = CanvasSelection::Kind;
    switch (selection.kind) {
    case Kind::textBlock:
        if (const TextBlock* block = firstWithId(slide.textBlocks, selection.objectId)) {
            CanvasSelectedObjectValues values = valuesOf(*block);
            values.textBlock = block;
            return values;
        }
        return std::nullopt;
    case Kind::richTextBlock:
        if (const RichTextBlock* block = firstWithId(slide.richTextBlocks, selection.objectId)) {
            CanvasSelectedObjectValues values = valuesOf(*block);
            values.richTextBlock = block;
            return values;
        }
        return std::nullopt;
    case Kind::shapeOverlay:
        return resolveIn(slide.shapeOverlays, selection.objectId);
    case Kind::mediaOverlay:
        return resolveIn(slide.mediaOverlays, selection.objectId);
    case Kind::iconOverlay:
        return resolveIn(slide.iconOverlays, selection.objectId);
    case Kind::none:
    case Kind::collageCell:
        break;
    }
    return std::nullopt;
}

bool existsAndIsUnlocked(const CanvasSelection& selection, const Slide& slide)
{
    const std::optional<CanvasSelectedObjectValues> values = resolve(selection, slide);
    return values && !values->isLocked;
}

} // namespace CanvasSelectionResolver

namespace CanvasMultiSelectionCommonProperties {

std::optional<double> primaryOpacity(const CanvasObjectSelectionSet& selectionSet,
                                     const Slide& slide)
{
    if (const auto values = primaryValues(selectionSet, slide))
        return values->opacity;
    return std::nullopt;
}

std::optional<bool> primaryVisibility(const CanvasObjectSelectionSet& selectionSet,
                                      const Slide& slide)
{
    if (const auto values = primaryValues(selectionSet, slide))
        return values->isVisible;
    return std::nullopt;
}

std::optional<bool> primaryLockState(const CanvasObjectSelectionSet& selectionSet,
                                     const Slide& slide)
{
    if (const auto values = primaryValues(selectionSet, slide))
        return values->isLocked;
    return std::nullopt;
}

QList<CanvasSelection> editableSelections(const CanvasObjectSelectionSet& selectionSet,
                                          const Slide& slide)
{
    QList<CanvasSelection> editable;
    if (selectionSet.count() < 2)
        return editable;
    for (const CanvasSelection& selection : selectionSet.selections)
        if (CanvasSelectionResolver::existsAndIsUnlocked(selection, slide))
            editable.append(selection);
    return editable;
}

QList<CanvasObjectOpacityEdit>
opacityEdits(double opacity, const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    QList<CanvasObjectOpacityEdit> edits;
    for (const CanvasSelection& selection : editableSelections(selectionSet, slide))
        edits.append({selection, opacity});
    return edits;
}

QList<CanvasObjectVisibilityEdit>
visibilityEdits(bool isVisible, const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    QList<CanvasObjectVisibilityEdit> edits;
    for (const CanvasSelection& selection : editableSelections(selectionSet, slide))
        edits.append({selection, isVisible});
    return edits;
}

QList<CanvasObjectLockEdit> lockEdits(bool isLocked, const CanvasObjectSelectionSet& selectionSet,
                                      const Slide& slide)
{
    QList<CanvasObjectLockEdit> edits;
    if (selectionSet.count() < 2)
        return edits;
    for (const CanvasSelection& selection : selectionSet.selections)
        if (CanvasSelectionResolver::resolve(selection, slide))
            edits.append({selection, isLocked});
    return edits;
}

} // namespace CanvasMultiSelectionCommonProperties

namespace CanvasMultiSelectionRotation {

std::optional<double> rotation(const CanvasSelection& selection, const Slide& slide)
{
    if (const auto values = CanvasSelectionResolver::resolve(selection, slide))
        return values->rotationDegrees;
    return std::nullopt;
}

QList<CanvasObjectRotationEdit>
edits(double rotationDegrees, const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    QList<CanvasObjectRotationEdit> edits;
    for (const CanvasSelection& selection :
         CanvasMultiSelectionCommonProperties::editableSelections(selectionSet, slide))
        edits.append({selection, rotationDegrees});
    return edits;
}

} // namespace CanvasMultiSelectionRotation

namespace CanvasMultiSelectionTransform {

QList<CanvasObjectTransformEdit> resetEdits(const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide)
{
    QList<CanvasObjectTransformEdit> edits;
    if (selectionSet.count() < 2)
        return edits;
    for (const CanvasSelection& selection : selectionSet.selections) {
        const auto values = CanvasSelectionResolver::resolve(selection, slide);
        if (!values || values->isLocked)
            continue;
        // -0.0 == 0.0, so a negative zero counts as at rest.
        if (values->rotationDegrees == 0 && values->opacity == 1.0)
            continue;
        edits.append({selection, 0.0, 1.0});
    }
    return edits;
}

} // namespace CanvasMultiSelectionTransform
