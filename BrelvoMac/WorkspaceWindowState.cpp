/*
 * Keeps a window's slide, sidebar and canvas selections and checks them against the current
 * project whenever they are read, so an id whose slide is gone falls back or reads as nothing. The
 * canvas has a primary selection and a set of selected objects, each stored as a raw value.
 * Changes to the set go through setCanvasObjectSelectionSet(), which prunes it against the
 * selected slide and makes its first member the primary one. The slide therefore has to be chosen
 * before its objects.
 */
#include "BrelvoMac/WorkspaceWindowState.h"

#include <algorithm>
#include <utility>

#include "model/CanvasObjectLookup.h"
#include "model/JsonCoding.h"
#include "model/ProjectMutationsSlides.h"

namespace {

// These strings are what objectFloatingPanelModeRawValue holds. If one is changed, a value stored
// under the old name is no longer recognised and reads as objects.
const EnumRawEntry<ObjectFloatingPanelMode> kPanelModes[] = {
    {ObjectFloatingPanelMode::objects, "objects"},
    {ObjectFloatingPanelMode::groups, "groups"},
    {ObjectFloatingPanelMode::components, "components"},
    {ObjectFloatingPanelMode::globalComponents, "globalComponents"},
};

// Returns a copy of the first match, or nothing when there is no id or no item carries it.
template <typename T>
std::optional<T> findById(const QList<T>& list, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const T& item : list) {
        if (item.id == *id)
            return item;
    }
    return std::nullopt;
}

} // namespace

QString rawValue(ObjectFloatingPanelMode mode)
{
    return enumToRaw(kPanelModes, mode);
}

std::optional<ObjectFloatingPanelMode> objectFloatingPanelModeFromRawValue(QStringView raw)
{
    return enumFromRaw(kPanelModes, raw);
}

WorkspaceWindowState::WorkspaceWindowState(EnvelopeSource envelope)
    : m_envelope(std::move(envelope))
{}

// Tries the window's own slide, then the one in the document's state, then the first slide. With
// slides A and C left, a window pointing at a deleted B and a document state naming C, the result
// is C; were C gone too, it would be A. The fallback is not written back, so the stored ids stay
// as they are.
std::optional<QString> WorkspaceWindowState::resolvedSelectedSlideId() const
{
    const Project& current = project();
    if (selectedSlideId && ProjectMutations::slideIndex(current, *selectedSlideId) >= 0)
        return selectedSlideId;
    const std::optional<QString>& stateSelection = envelope().state.selectedSlideId;
    if (stateSelection && ProjectMutations::slideIndex(current, *stateSelection) >= 0)
        return stateSelection;
    if (!current.slides.isEmpty())
        return current.slides.at(0).id;
    return std::nullopt;
}

// The pointer leads into the project's own slide list, so it must not be kept across an edit. It
// is null when the project has no slides.
const Slide* WorkspaceWindowState::selectedSlide() const
{
    const std::optional<qsizetype> index = selectedSlideIndex();
    return index ? &project().slides.at(*index) : nullptr;
}

std::optional<qsizetype> WorkspaceWindowState::selectedSlideIndex() const
{
    const std::optional<QString> id = resolvedSelectedSlideId();
    if (!id)
        return std::nullopt;
    const qsizetype index = ProjectMutations::slideIndex(project(), *id);
    return index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
}

// A stored entry counts only while it can be parsed and is valid for the project. Otherwise the
// resolved slide is used, and the project overview only when there are no slides.
WorkspaceSidebarSelection WorkspaceWindowState::resolvedSidebarSelection() const
{
    if (sidebarSelectionRawValue) {
        const auto stored = WorkspaceSidebarSelection::fromStorageValue(*sidebarSelectionRawValue);
        if (stored && stored->isValid(project()))
            return *stored;
    }
    if (const auto id = resolvedSelectedSlideId())
        return WorkspaceSidebarSelection::slide(*id);
    return WorkspaceSidebarSelection::projectOverview();
}

// Unlike resolvedSidebarSelection() this has no fallback: a missing, unreadable, stale or
// non-slide entry gives nothing, so a caller can tell a stored slide from a substituted one.
std::optional<QString> WorkspaceWindowState::storedSidebarSelectedSlideId() const
{
    if (!sidebarSelectionRawValue)
        return std::nullopt;
    const auto stored = WorkspaceSidebarSelection::fromStorageValue(*sidebarSelectionRawValue);
    if (!stored || stored->kind() != WorkspaceSidebarSelection::Kind::slide ||
        !stored->isValid(project()))
        return std::nullopt;
    return stored->slideId();
}

bool WorkspaceWindowState::storedSidebarSelectionIsValid() const
{
    if (!sidebarSelectionRawValue)
        return false;
    const auto stored = WorkspaceSidebarSelection::fromStorageValue(*sidebarSelectionRawValue);
    return stored && stored->isValid(project());
}

// Only the slide is checked here, and it need not be the selected one. Whether the object still
// exists is settled later, by findById() or by removingInvalidSelections().
CanvasSelection WorkspaceWindowState::canvasSelection() const
{
    const CanvasSelection parsed = CanvasSelection::fromStorageValue(canvasSelectionRawValue);
    if (parsed.isNone() || ProjectMutations::slideIndex(project(), parsed.slideId) < 0)
        return CanvasSelection::none();
    return parsed;
}

CanvasObjectSelectionSet WorkspaceWindowState::storedObjectSelectionSet() const
{
    return CanvasObjectSelectionSet::fromStorageValue(canvasObjectSelectionSetRawValue)
        .removingInvalidSelections(selectedSlide());
}

// Falls back to the primary selection when the stored set is empty, so a single selected object
// counts as a set of one. A primary that is no object, such as a collage cell, gives an empty
// list.
QList<CanvasSelection> WorkspaceWindowState::activeObjectSelectionSet() const
{
    const CanvasObjectSelectionSet stored = storedObjectSelectionSet();
    if (!stored.isEmpty())
        return stored.selections;
    const CanvasSelection primary = canvasSelection();
    if (!primary.isObject())
        return {};
    return CanvasObjectSelectionSet{{primary}}
        .removingInvalidSelections(selectedSlide())
        .selections;
}

// Returns a copy, so changing it does not alter the project. There is no result without a slide,
// without a text block id in the primary selection, or when the slide no longer has that block.
// The four getters below follow the same pattern.
std::optional<TextBlock> WorkspaceWindowState::selectedTextBlock() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return std::nullopt;
    return findById(slide->textBlocks, canvasSelection().textBlockId(resolvedSelectedSlideId()));
}

std::optional<RichTextBlock> WorkspaceWindowState::selectedRichTextBlock() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return std::nullopt;
    return findById(slide->richTextBlocks,
                    canvasSelection().richTextBlockId(resolvedSelectedSlideId()));
}

std::optional<ShapeOverlay> WorkspaceWindowState::selectedShapeOverlay() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return std::nullopt;
    return findById(slide->shapeOverlays,
                    canvasSelection().shapeOverlayId(resolvedSelectedSlideId()));
}

std::optional<MediaOverlay> WorkspaceWindowState::selectedMediaOverlay() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return std::nullopt;
    return findById(slide->mediaOverlays,
                    canvasSelection().mediaOverlayId(resolvedSelectedSlideId()));
}

std::optional<IconOverlay> WorkspaceWindowState::selectedIconOverlay() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return std::nullopt;
    return findById(slide->iconOverlays,
                    canvasSelection().iconOverlayId(resolvedSelectedSlideId()));
}

// Asks only whether the primary object can still be found on the slide. Its lock is not
// considered; selectedObjectIsLocked() answers that.
bool WorkspaceWindowState::canEditSelectedObject() const
{
    return selectedTextBlock() || selectedRichTextBlock() || selectedShapeOverlay() ||
           selectedMediaOverlay() || selectedIconOverlay();
}

// A group counts as selected only when its members match the active selection as a whole. With a
// group of A, B and C, selecting just A and B finds nothing.
std::optional<CanvasObjectGroup> WorkspaceWindowState::selectedObjectGroup(const Slide& slide) const
{
    const CanvasObjectSelectionSet active =
        CanvasObjectSelectionSet{activeObjectSelectionSet()}.removingInvalidSelections(&slide);
    // One object is never treated as a group, even if a group has been reduced to that single
    // member.
    if (active.count() < 2)
        return std::nullopt;
    const CanvasObjectLookup lookup(slide);
    for (const CanvasObjectGroup& group : slide.objectGroups) {
        if (CanvasObjectSelectionSet::objectGroup(group, slide, lookup) == active)
            return group;
    }
    return std::nullopt;
}

// Looks at the primary object alone, not at the rest of the set. With no object to be found the
// answer is false.
bool WorkspaceWindowState::selectedObjectIsLocked() const
{
    if (const auto media = selectedMediaOverlay())
        return media->isLocked;
    if (const auto shape = selectedShapeOverlay())
        return shape->isLocked;
    if (const auto icon = selectedIconOverlay())
        return icon->isLocked;
    if (const auto text = selectedTextBlock())
        return text->isLocked;
    if (const auto richText = selectedRichTextBlock())
        return richText->isLocked;
    return false;
}

bool WorkspaceWindowState::selectedObjectGroupMembersAreLocked() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return false;
    const auto group = selectedObjectGroup(*slide);
    if (!group)
        return false;
    const CanvasObjectLookup lookup(*slide);
    // Members the lookup cannot find are skipped, and anyRead keeps a group made up only of such
    // members from passing as locked. Locked, missing, locked gives true; locked, unlocked gives
    // false; all missing gives false.
    bool anyRead = false;
    for (const CanvasObjectReference& member : group->members) {
        const std::optional<bool> locked = lookup.isLocked(member);
        if (!locked)
            continue;
        if (!*locked)
            return false;
        anyRead = true;
    }
    return anyRead;
}

bool WorkspaceWindowState::canDeleteSelectedSlide() const
{
    return project().slides.size() >= 2 && resolvedSelectedSlideId().has_value();
}

bool WorkspaceWindowState::canMoveSelectedSlideUp() const
{
    const auto index = selectedSlideIndex();
    return index && *index >= 1;
}

// With three slides, indexes 0 and 1 can move down and 2 cannot, as 2 < 3 - 1 is false.
bool WorkspaceWindowState::canMoveSelectedSlideDown() const
{
    const auto index = selectedSlideIndex();
    return index && *index < project().slides.size() - 1;
}

// Only the number of objects is used, not their positions, so a canvas of 1 by 1 is enough.
qsizetype WorkspaceWindowState::selectedGeometryObjectCount() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return 0;
    return CanvasMultiSelectionGeometry::selectedObjects(
               CanvasObjectSelectionSet{activeObjectSelectionSet()}, *slide, QSizeF(1, 1), nullptr)
        .size();
}

// Needs two objects with geometry but only one that may be edited: an object that cannot be
// changed still counts towards the two.
bool WorkspaceWindowState::canAlignSelectedObjects() const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return false;
    const CanvasObjectSelectionSet active{activeObjectSelectionSet()};
    return CanvasMultiSelectionGeometry::selectedObjects(active, *slide, QSizeF(1, 1), nullptr)
                   .size() >= 2 &&
           CanvasMultiSelectionGeometry::editableObjectCount(active, *slide) > 0;
}

// Reads the stored set, not the active one, so a lone primary selection is not filled in. The real
// canvas size is passed because the objects' geometry matters here.
bool WorkspaceWindowState::canDistributeSelectedObjects(CanvasMultiSelectionDistribution axis) const
{
    const Slide* slide = selectedSlide();
    if (!slide)
        return false;
    const ExportResolution resolution = project().resolution;
    // Keeps each side at 1 or more, so a resolution of 0 by 1080 becomes 1 by 1080 and the canvas
    // is never empty.
    const QSizeF canvas(std::max(double(resolution.width), 1.0),
                        std::max(double(resolution.height), 1.0));
    const auto objects = CanvasMultiSelectionGeometry::selectedObjects(storedObjectSelectionSet(),
                                                                       *slide, canvas, nullptr);
    return CanvasMultiSelectionGeometry::canDistribute(
        axis, CanvasMultiSelectionGeometry::sortedObjectsForDistribution(axis, objects));
}

ObjectFloatingPanelMode WorkspaceWindowState::objectFloatingPanelMode() const
{
    return objectFloatingPanelModeFromRawValue(objectFloatingPanelModeRawValue)
        .value_or(ObjectFloatingPanelMode::objects);
}

void WorkspaceWindowState::setObjectFloatingPanelMode(ObjectFloatingPanelMode mode)
{
    objectFloatingPanelModeRawValue = rawValue(mode);
}

// Writes the primary selection and leaves the object set alone. A caller that changes which object
// is primary has to update the set as well.
void WorkspaceWindowState::storePrimary(const CanvasSelection& selection)
{
    canvasSelectionRawValue = selection.storageValue();
}

// Replaces the whole selection. An object becomes a set of one; anything else empties the set and
// stays primary, because an empty set drops only object primaries. An object that the pruning
// rejects is therefore not kept as primary either.
void WorkspaceWindowState::setPrimaryCanvasSelection(const CanvasSelection& selection)
{
    storePrimary(selection);
    if (selection.isObject())
        setCanvasObjectSelectionSet({selection});
    else
        setCanvasObjectSelectionSet({});
}

// Keeps the primary selection and the set in step: storing [B, A] makes B primary. When nothing
// survives the pruning, a primary object is dropped too, but a collage cell stays selected.
void WorkspaceWindowState::setCanvasObjectSelectionSet(const QList<CanvasSelection>& selections)
{
    const CanvasObjectSelectionSet pruned =
        CanvasObjectSelectionSet{selections}.removingInvalidSelections(selectedSlide());
    canvasObjectSelectionSetRawValue = pruned.storageValue();
    if (!pruned.isEmpty())
        storePrimary(pruned.selections.constFirst());
    else if (canvasSelection().isObject())
        canvasSelectionRawValue.reset();
}

void WorkspaceWindowState::setSelectedObjectId(CanvasObjectReferenceKind kind,
                                               const std::optional<QString>& id)
{
    // A given id replaces the whole selection with that one object on the resolved slide. Without
    // any slide there is nowhere to select it, so the primary is dropped.
    if (id) {
        if (const auto slideId = resolvedSelectedSlideId())
            setPrimaryCanvasSelection(CanvasSelection::object(kind, *slideId, *id));
        else
            canvasSelectionRawValue.reset();
        return;
    }
    // Read before the reset below, since canvasSelection() is derived from the raw value being
    // cleared. With text block T primary and a set of [T, S], clearing the text block takes T out,
    // and storing [S] then makes S primary.
    const CanvasSelection previous = canvasSelection();
    if (previous.objectKind() == kind)
        canvasSelectionRawValue.reset();
    else
        storePrimary(previous);
    if (!previous.isObject())
        return;
    QList<CanvasSelection> members = storedObjectSelectionSet().selections;
    if (members.contains(previous))
        members.removeAll(previous);
    else
        members.prepend(previous);
    setCanvasObjectSelectionSet(CanvasObjectSelectionSet::uniqueObjectSelections(members));
}

void WorkspaceWindowState::setSelectedTextBlockId(const std::optional<QString>& id)
{
    setSelectedObjectId(CanvasObjectReferenceKind::textBlock, id);
}

void WorkspaceWindowState::setSelectedRichTextBlockId(const std::optional<QString>& id)
{
    setSelectedObjectId(CanvasObjectReferenceKind::richTextBlock, id);
}

void WorkspaceWindowState::setSelectedShapeOverlayId(const std::optional<QString>& id)
{
    setSelectedObjectId(CanvasObjectReferenceKind::shapeOverlay, id);
}

void WorkspaceWindowState::setSelectedMediaOverlayId(const std::optional<QString>& id)
{
    setSelectedObjectId(CanvasObjectReferenceKind::mediaOverlay, id);
}

void WorkspaceWindowState::setSelectedIconOverlayId(const std::optional<QString>& id)
{
    setSelectedObjectId(CanvasObjectReferenceKind::iconOverlay, id);
}

// Selecting a cell goes through setPrimaryCanvasSelection() and so empties the object set.
// Clearing the cell touches the primary selection only.
void WorkspaceWindowState::setSelectedCellId(const std::optional<QString>& id)
{
    if (id) {
        if (const auto slideId = resolvedSelectedSlideId())
            setPrimaryCanvasSelection(CanvasSelection::collageCell(*slideId, *id));
        else
            canvasSelectionRawValue.reset();
        return;
    }
    const CanvasSelection previous = canvasSelection();
    if (previous.kind == CanvasSelection::Kind::collageCell)
        canvasSelectionRawValue.reset();
    else
        storePrimary(previous);
}

// Without an id the sidebar goes to the project overview, but selectedSlideId stays, so the slide
// commands still have a slide to resolve.
void WorkspaceWindowState::selectSlide(const std::optional<QString>& id)
{
    if (id) {
        selectedSlideId = id;
        sidebarSelectionRawValue = WorkspaceSidebarSelection::slide(*id).storageValue();
        const CanvasSelection current = canvasSelection();
        // Selecting the slide that already holds the canvas selection keeps it, so choosing the
        // same slide again does not deselect its objects.
        if (!current.isNone() && current.slideId == *id)
            return;
        clearCanvasSelection();
        return;
    }
    sidebarSelectionRawValue = WorkspaceSidebarSelection::projectOverview().storageValue();
    clearCanvasSelection();
}

// No selection is ignored, not taken as a request to clear. An entry that is no slide leaves
// selectedSlideId as it was, and unlike selectSlide() this never clears the canvas selection.
void WorkspaceWindowState::setSidebarSelection(
    const std::optional<WorkspaceSidebarSelection>& selection)
{
    if (!selection)
        return;
    sidebarSelectionRawValue = selection->storageValue();
    if (selection->kind() == WorkspaceSidebarSelection::Kind::slide)
        selectedSlideId = selection->slideId();
}

void WorkspaceWindowState::clearCanvasSelection()
{
    canvasSelectionRawValue.reset();
    setCanvasObjectSelectionSet({});
}

void WorkspaceWindowState::deselectCanvasObjects(const QList<CanvasSelection>& selections)
{
    // Both are read before anything is changed, because they are derived from the raw values
    // written below. Taking A out of [A, B, C] stores [B, C].
    const CanvasSelection primary = canvasSelection();
    QList<CanvasSelection> members = activeObjectSelectionSet();
    for (const CanvasSelection& selection : selections)
        members.removeAll(selection);
    if (primary.isObject() && selections.contains(primary))
        canvasSelectionRawValue.reset();
    // The first member left becomes the primary one.
    setCanvasObjectSelectionSet(members);
}

// Objects are added to or taken from the selection; anything else replaces it. Starting from the
// active set means a lone primary object counts as a member, so toggling B with only A selected
// keeps both.
void WorkspaceWindowState::toggleCanvasSelection(const CanvasSelection& selection)
{
    if (!selection.isObject()) {
        setPrimaryCanvasSelection(selection);
        return;
    }
    QList<CanvasSelection> members = activeObjectSelectionSet();
    if (members.contains(selection))
        members.removeAll(selection);
    else
        members.prepend(selection);
    setCanvasObjectSelectionSet(CanvasObjectSelectionSet::uniqueObjectSelections(members));
}

// Both are reset together, so no inline text selection outlives the editing of its block.
void WorkspaceWindowState::endRichTextEditing()
{
    editingRichTextBlockId.reset();
    richTextInlineSelection.reset();
}
