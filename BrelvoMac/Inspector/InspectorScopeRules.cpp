/*
 * Decides which scope the inspector turns to when the selection changes. One function compares a
 * multi-selection with the slide's groups; the other compares two snapshots of selected ids and
 * takes the group answer as a flag. Neither keeps state between calls.
 */
#include "BrelvoMac/Inspector/InspectorScopeRules.h"

#include "model/CanvasObjectLookup.h"
#include "model/CanvasSelection.h"
#include "model/Slide.h"

bool InspectorWatchedSelection::holdsObjectOrCell() const
{
    return textBlockId || richTextBlockId || shapeOverlayId || mediaOverlayId || iconOverlayId ||
           cellId;
}

namespace InspectorScopeRules {

bool isNamedGroupSelection(const Slide* slide, const CanvasObjectSelectionSet& selection)
{
    if (!slide)
        return false;
    // Cleaning comes before counting, so entries that are no longer valid neither make up the
    // minimum of two nor spoil the comparison with a group.
    const CanvasObjectSelectionSet cleaned = selection.removingInvalidSelections(slide);
    if (cleaned.count() < 2)
        return false;
    const CanvasObjectLookup lookup(*slide);
    for (const CanvasObjectGroup& group : slide->objectGroups) {
        if (CanvasObjectSelectionSet::objectGroup(group, *slide, lookup).selections ==
            cleaned.selections)
            return true;
    }
    return false;
}

std::optional<InspectorScope> scopeAfterChange(const InspectorWatchedSelection& before,
                                               const InspectorWatchedSelection& after,
                                               InspectorScope current, bool namedGroupSelection)
{
    // From none to "a" or from "a" to "b" counts; from "a" to "a" or to none does not.
    const auto changedToId = [](const std::optional<QString>& from,
                                const std::optional<QString>& to) { return to && from != to; };
    std::optional<InspectorScope> result;
    const auto move = [&](InspectorScope scope) {
        result = scope;
        current = scope;
    };
    // In the order the column reacts; when several change at once the last reaction stands.
    if (!namedGroupSelection) {
        if (changedToId(before.textBlockId, after.textBlockId) ||
            changedToId(before.richTextBlockId, after.richTextBlockId))
            move(InspectorScope::text);
        if (changedToId(before.shapeOverlayId, after.shapeOverlayId) ||
            changedToId(before.mediaOverlayId, after.mediaOverlayId) ||
            changedToId(before.iconOverlayId, after.iconOverlayId))
            move(InspectorScope::media);
    }
    // Outside the group check, so a newly selected cell moves to the image scope even while a
    // named group is selected.
    if (changedToId(before.cellId, after.cellId))
        move(InspectorScope::image);
    // The moves above each need an id in `after`, so this one cannot override them. With nothing
    // selected, a slide change turns media into slide but leaves motion alone.
    if (before.slideId != after.slideId && !after.holdsObjectOrCell() &&
        (current == InspectorScope::text || current == InspectorScope::media ||
         current == InspectorScope::image))
        move(InspectorScope::slide);
    return result;
}

} // namespace InspectorScopeRules
