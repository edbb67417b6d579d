#include "model/CanvasMultiSelectionEdits.h"

#include "model/CanvasObjectKinds.h"

namespace {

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

// Text keeps a pointer to its block for the callers that lay it out.
template <class Object> void pointToText(CanvasSelectedObjectValues&, const Object&) {}
void pointToText(CanvasSelectedObjectValues& values, const TextBlock& block)
{
    values.textBlock = &block;
}
void pointToText(CanvasSelectedObjectValues& values, const RichTextBlock& block)
{
    values.richTextBlock = &block;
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
    const std::optional<CanvasObjectReferenceKind> kind = selection.objectKind();
    if (!kind)
        return std::nullopt;
    return visitCanvasObjectKind(*kind, [&](auto row) -> std::optional<CanvasSelectedObjectValues> {
        const auto* object = decltype(row)::find(slide, selection.objectId);
        if (!object)
            return std::nullopt;
        CanvasSelectedObjectValues values = valuesOf(*object);
        pointToText(values, *object);
        return values;
    });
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

namespace {

template <class Edit, class Value>
QList<Edit> editableEdits(Value value, const CanvasObjectSelectionSet& selectionSet,
                          const Slide& slide)
{
    QList<Edit> edits;
    for (const CanvasSelection& selection : editableSelections(selectionSet, slide))
        edits.append({selection, value});
    return edits;
}

} // namespace

QList<CanvasObjectOpacityEdit>
opacityEdits(double opacity, const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    return editableEdits<CanvasObjectOpacityEdit>(opacity, selectionSet, slide);
}

QList<CanvasObjectVisibilityEdit>
visibilityEdits(bool isVisible, const CanvasObjectSelectionSet& selectionSet, const Slide& slide)
{
    return editableEdits<CanvasObjectVisibilityEdit>(isVisible, selectionSet, slide);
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
