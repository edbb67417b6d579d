#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/Inspector/InspectorScope.h"

struct CanvasObjectSelectionSet;
struct Slide;

// The selection values whose changes move the inspector to another scope.
struct InspectorWatchedSelection
{
    std::optional<QString> textBlockId;
    std::optional<QString> richTextBlockId;
    std::optional<QString> shapeOverlayId;
    std::optional<QString> mediaOverlayId;
    std::optional<QString> iconOverlayId;
    std::optional<QString> cellId;
    std::optional<QString> slideId;

    bool holdsObjectOrCell() const;
    bool operator==(const InspectorWatchedSelection&) const = default;
};

namespace InspectorScopeRules {

// True when the multi-selection, cleaned against the slide, is exactly one of the slide's named
// groups, member for member in member order: restoring a group keeps the scope the user had.
bool isNamedGroupSelection(const Slide* slide, const CanvasObjectSelectionSet& selection);

// The scope after the watched values changed from `before` to `after`, or nothing to keep the
// current one. Only changes count: an id that becomes empty changes nothing by itself.
std::optional<InspectorScope> scopeAfterChange(const InspectorWatchedSelection& before,
                                               const InspectorWatchedSelection& after,
                                               InspectorScope current, bool namedGroupSelection);

} // namespace InspectorScopeRules
