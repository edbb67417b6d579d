#pragma once

#include <QList>

#include <optional>

#include "model/CanvasSelection.h"
#include "model/Slide.h"
#include "model/UnitRect.h"

// The stored values every kind of canvas object shares, as one selection names them on a
// slide: the first object of the selection's kind with its object id. The selection's slide id
// is not compared; the caller passes the slide the selection was made on.
struct CanvasSelectedObjectValues
{
    UnitRect frame;
    double rotationDegrees = 0;
    double opacity = 1;
    bool isVisible = true;
    bool isLocked = false;
    const TextBlock* textBlock = nullptr; // set for text blocks, into the slide
    const RichTextBlock* richTextBlock = nullptr;

    bool operator==(const CanvasSelectedObjectValues&) const = default;
};

namespace CanvasSelectionResolver {
// Absent for cells, none and ids missing from the slide.
std::optional<CanvasSelectedObjectValues> resolve(const CanvasSelection& selection,
                                                  const Slide& slide);
bool existsAndIsUnlocked(const CanvasSelection& selection, const Slide& slide);
} // namespace CanvasSelectionResolver

// One change of one selected object, computed for several selected objects and applied by the
// caller in its own transactions.
struct CanvasObjectOpacityEdit
{
    CanvasSelection selection;
    double opacity = 1;
    bool operator==(const CanvasObjectOpacityEdit&) const = default;
};

struct CanvasObjectVisibilityEdit
{
    CanvasSelection selection;
    bool isVisible = true;
    bool operator==(const CanvasObjectVisibilityEdit&) const = default;
};

struct CanvasObjectLockEdit
{
    CanvasSelection selection;
    bool isLocked = false;
    bool operator==(const CanvasObjectLockEdit&) const = default;
};

struct CanvasObjectRotationEdit
{
    CanvasSelection selection;
    double rotationDegrees = 0;
    bool operator==(const CanvasObjectRotationEdit&) const = default;
};

struct CanvasObjectTransformEdit
{
    CanvasSelection selection;
    double rotationDegrees = 0;
    double opacity = 1;
    bool operator==(const CanvasObjectTransformEdit&) const = default;
};

struct CanvasObjectFrameEdit
{
    CanvasSelection selection;
    UnitRect frame;
    bool operator==(const CanvasObjectFrameEdit&) const = default;
};

// The edit lists below are empty for fewer than two selections; the primary values answer for
// any set. Locked members receive only lock edits.
namespace CanvasMultiSelectionCommonProperties {
std::optional<double> primaryOpacity(const CanvasObjectSelectionSet& selectionSet,
                                     const Slide& slide);
std::optional<bool> primaryVisibility(const CanvasObjectSelectionSet& selectionSet,
                                      const Slide& slide);
std::optional<bool> primaryLockState(const CanvasObjectSelectionSet& selectionSet,
                                     const Slide& slide);
// The existing, unlocked members in set order; empty for fewer than two selections.
QList<CanvasSelection> editableSelections(const CanvasObjectSelectionSet& selectionSet,
                                          const Slide& slide);
QList<CanvasObjectOpacityEdit>
opacityEdits(double opacity, const CanvasObjectSelectionSet& selectionSet, const Slide& slide);
QList<CanvasObjectVisibilityEdit>
visibilityEdits(bool isVisible, const CanvasObjectSelectionSet& selectionSet, const Slide& slide);
// Every existing member, locked or not.
QList<CanvasObjectLockEdit> lockEdits(bool isLocked, const CanvasObjectSelectionSet& selectionSet,
                                      const Slide& slide);
} // namespace CanvasMultiSelectionCommonProperties

namespace CanvasMultiSelectionRotation {
// The stored rotation, not negated for text.
std::optional<double> rotation(const CanvasSelection& selection, const Slide& slide);
QList<CanvasObjectRotationEdit>
edits(double rotationDegrees, const CanvasObjectSelectionSet& selectionSet, const Slide& slide);
} // namespace CanvasMultiSelectionRotation

namespace CanvasMultiSelectionTransform {
// Rotation 0 and opacity 1 for each editable member not already at rest.
QList<CanvasObjectTransformEdit> resetEdits(const CanvasObjectSelectionSet& selectionSet,
                                            const Slide& slide);
} // namespace CanvasMultiSelectionTransform
