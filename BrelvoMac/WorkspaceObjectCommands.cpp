#include "BrelvoMac/WorkspaceObjectCommands.h"

#include <algorithm>
#include <variant>

#include "model/CanvasObjectArrangement.h"
#include "model/CanvasObjectLookup.h"
#include "model/CanvasObjectVisibility.h"
#include "model/IconOverlay.h"
#include "model/ProjectMutationsObjects.h"

namespace {

using RefKind = CanvasObjectReferenceKind;

template <class Edit, class Change>
void applyEdits(const QList<Edit>& edits, const Slide& slide, const ProjectDocumentEditor& editor,
                Change&& change)
{
    for (const Edit& edit : edits) {
        const std::optional<RefKind> kind = edit.selection.objectKind();
        if (!kind)
            continue;
        editor.editObject(slide, *kind, edit.selection.objectId,
                          [&](auto& object) { change(object, edit); });
    }
}

// The selected slide as it is now; commands keep this copy while their edits change the
// document, since the state's own pointer follows the document.
std::optional<Slide> selectedSlideSnapshot(const WorkspaceWindowState& state)
{
    if (const Slide* slide = state.selectedSlide())
        return *slide;
    return std::nullopt;
}

bool duplicateGroupIfSelected(WorkspaceCommandContext& context)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return false;
    const std::optional<CanvasObjectGroup> group = context.state.selectedObjectGroup(*slide);
    if (!group)
        return false;
    const std::optional<CanvasObjectGroupDuplicationResult> result =
        context.editor.duplicateObjectGroup(group->id, slide->id);
    if (!result)
        return false;
    QList<CanvasSelection> members;
    for (const CanvasObjectReference& member : result->members)
        members.append(CanvasSelection::object(member, slide->id));
    context.state.setCanvasObjectSelectionSet(
        CanvasObjectSelectionSet::uniqueObjectSelections(members));
    return true;
}

// An edit of the selected slide's objects: `many` for a selection of two or more, else `one` on
// the selected object.
template <class Many, class One>
void editSelectedObjects(WorkspaceCommandContext& context, const Many& many, const One& one)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    const CanvasObjectSelectionSet active{context.state.activeObjectSelectionSet()};
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (active.count() >= 2 && slide) {
        many(active, *slide);
        return;
    }
    const std::optional<CanvasObjectReference> object =
        WorkspaceObjectCommands::selectedObject(context.state);
    if (!object || !slide)
        return;
    context.editor.editObject(*slide, object->kind, object->id, one);
}

QSizeF exportCanvas(const Project& project)
{
    return QSizeF(std::max(double(project.resolution.width), 1.0),
                  std::max(double(project.resolution.height), 1.0));
}

// Appends with the kind's own add operation and makes the new object the only selection.
void addObject(WorkspaceCommandContext& context, RefKind kind,
               const std::function<std::optional<QString>(const QString& slideId)>& append)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    WorkspaceWindowState& state = context.state;
    state.setSelectedCellId(std::nullopt);
    for (const RefKind other : allCanvasObjectReferenceKinds()) {
        if (other != kind)
            state.setSelectedObjectId(other, std::nullopt);
    }
    state.setSelectedObjectId(kind, append(*slideId));
}

} // namespace

namespace WorkspaceObjectCommands {

void addTextBlock(WorkspaceCommandContext& context)
{
    addObject(context, RefKind::textBlock,
              [&](const QString& slideId) { return context.editor.appendTextBlock(slideId); });
}

void addRichTextBlock(WorkspaceCommandContext& context)
{
    addObject(context, RefKind::richTextBlock,
              [&](const QString& slideId) { return context.editor.appendRichTextBlock(slideId); });
}

void addShapeOverlay(WorkspaceCommandContext& context)
{
    addObject(context, RefKind::shapeOverlay, [&](const QString& slideId) {
        return context.editor.appendShapeOverlay(ShapeOverlayKind::roundedRectangle, slideId);
    });
}

void addIconOverlay(WorkspaceCommandContext& context)
{
    addObject(context, RefKind::iconOverlay, [&](const QString& slideId) {
        return context.editor.appendIconOverlay(IconOverlayProvider::lucide,
                                                QStringLiteral("arrow-right"), slideId);
    });
}

void deleteObjects(WorkspaceCommandContext& context, const CanvasObjectDeletionTargets& targets,
                   const QString& slideId)
{
    context.editor.deleteCanvasObjects(targets, slideId);
    context.state.setCanvasObjectSelectionSet({});
    context.state.canvasSelectionRawValue.reset();
}

std::optional<CanvasObjectReference> selectedObject(const WorkspaceWindowState& state)
{
    if (const auto media = state.selectedMediaOverlay())
        return CanvasObjectReference{RefKind::mediaOverlay, media->id};
    if (const auto shape = state.selectedShapeOverlay())
        return CanvasObjectReference{RefKind::shapeOverlay, shape->id};
    if (const auto icon = state.selectedIconOverlay())
        return CanvasObjectReference{RefKind::iconOverlay, icon->id};
    if (const auto text = state.selectedTextBlock())
        return CanvasObjectReference{RefKind::textBlock, text->id};
    if (const auto rich = state.selectedRichTextBlock())
        return CanvasObjectReference{RefKind::richTextBlock, rich->id};
    return std::nullopt;
}

void duplicateSelectedObject(WorkspaceCommandContext& context)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    if (duplicateGroupIfSelected(context))
        return;
    const std::optional<CanvasObjectReference> object = selectedObject(context.state);
    if (!object)
        return;
    const std::optional<QString> copyId = context.editor.duplicateObject(*object, *slideId);
    // Clear the other kinds first: clearing a kind after the copy was selected would take the
    // copy out of the selection again.
    for (const RefKind kind : allCanvasObjectReferenceKinds())
        if (kind != object->kind)
            context.state.setSelectedObjectId(kind, std::nullopt);
    context.state.setSelectedObjectId(object->kind, copyId);
}

void duplicateSelectedObjectGroup(WorkspaceCommandContext& context)
{
    duplicateGroupIfSelected(context);
}

void toggleSelectedObjectLock(WorkspaceCommandContext& context)
{
    editSelectedObjects(
        context,
        [&](const CanvasObjectSelectionSet& active, const Slide& slide) {
            const bool locked =
                !CanvasMultiSelectionCommonProperties::primaryLockState(active, slide)
                     .value_or(false);
            applyLockEdits(CanvasMultiSelectionCommonProperties::lockEdits(locked, active, slide),
                           slide, context.editor);
        },
        [](auto& o) { o.isLocked = !o.isLocked; });
}

void toggleSelectedObjectsVisibility(WorkspaceCommandContext& context)
{
    const Slide* slide = context.state.selectedSlide();
    if (!slide)
        return;
    const QList<CanvasObjectReference> selected =
        CanvasObjectSelectionSet{context.state.activeObjectSelectionSet()}
            .removingInvalidSelections(slide)
            .objectReferences(*slide);
    const CanvasObjectVisibilityPlan plan = CanvasObjectVisibilityPlan::make(selected, *slide);
    if (plan.changed.isEmpty())
        return;
    const QString slideId = slide->id;
    const bool shows = plan.shows;
    context.editor.perform(shows ? QStringLiteral("Show Objects") : QStringLiteral("Hide Objects"),
                           [&](ProjectEnvelope& envelope) {
                               ProjectMutations::setObjectsVisible(plan.changed, shows, slideId,
                                                                   envelope);
                           });
    // A hidden object cannot be picked on the canvas; the selection lets it go.
    if (!shows)
        context.state.setCanvasObjectSelectionSet({});
}

void moveSelectedObject(WorkspaceCommandContext& context, MediaOverlayLayerMove move)
{
    const std::optional<QString> slideId = context.state.resolvedSelectedSlideId();
    if (!slideId)
        return;
    // Several objects move together, in one step.
    if (const Slide* slide = context.state.selectedSlide()) {
        const QList<CanvasObjectReference> selected =
            CanvasObjectSelectionSet{context.state.activeObjectSelectionSet()}
                .removingInvalidSelections(slide)
                .objectReferences(*slide);
        if (selected.size() > 1) {
            const QList<CanvasObjectReference> order = CanvasObjectArrangement::arranged(
                slide->sanitizedCanvasObjectOrder(), selected, move);
            if (!order.isEmpty())
                context.editor.perform(
                    QStringLiteral("Arrange Objects"), [&](ProjectEnvelope& envelope) {
                        ProjectMutations::setCanvasObjectOrder(order, *slideId, envelope);
                    });
            return;
        }
    }
    if (const std::optional<CanvasObjectReference> object = selectedObject(context.state))
        context.editor.moveCanvasObject(*object, *slideId, move);
}

void resetSelectedObjectTransform(WorkspaceCommandContext& context)
{
    editSelectedObjects(
        context,
        [&](const CanvasObjectSelectionSet& active, const Slide& slide) {
            applyTransformEdits(CanvasMultiSelectionTransform::resetEdits(active, slide), slide,
                                context.editor);
        },
        [](auto& o) {
            o.rotationDegrees = 0;
            o.opacity = 1;
        });
}

void alignSelectedObjects(WorkspaceCommandContext& context, CanvasMultiSelectionAlignment alignment)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    const CanvasObjectSelectionSet active{context.state.activeObjectSelectionSet()};
    if (CanvasMultiSelectionGeometry::selectedObjects(active, *slide, QSizeF(1, 1), nullptr)
                .size() < 2 ||
        CanvasMultiSelectionGeometry::editableObjectCount(active, *slide) < 1)
        return;
    const CanvasObjectSelectionSet selection = context.state.storedObjectSelectionSet();
    const QSizeF canvas = exportCanvas(context.envelope().state.project);
    applyFrameEdits(CanvasMultiSelectionGeometry::alignmentEdits(alignment, selection, *slide,
                                                                 canvas, context.textMeasurer),
                    *slide, context.editor);
}

void distributeSelectedObjects(WorkspaceCommandContext& context,
                               CanvasMultiSelectionDistribution axis)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    const CanvasObjectSelectionSet selection = context.state.storedObjectSelectionSet();
    const QSizeF canvas = exportCanvas(context.envelope().state.project);
    const QList<CanvasGeometryObject> objects = CanvasMultiSelectionGeometry::selectedObjects(
        selection, *slide, canvas, context.textMeasurer);
    using Distribution = CanvasMultiSelectionDistribution;
    if (!CanvasMultiSelectionGeometry::canDistribute(Distribution::horizontal, objects) &&
        !CanvasMultiSelectionGeometry::canDistribute(Distribution::vertical, objects))
        return;
    applyFrameEdits(CanvasMultiSelectionGeometry::distributionEdits(axis, selection, *slide, canvas,
                                                                    context.textMeasurer),
                    *slide, context.editor);
}

void convertSelectedTextBlockToRichText(WorkspaceCommandContext& context)
{
    WorkspaceWindowState& state = context.state;
    const std::optional<TextBlock> text = state.selectedTextBlock();
    const std::optional<QString> slideId = state.resolvedSelectedSlideId();
    if (!text || !state.selectedSlide() || state.selectedGeometryObjectCount() != 1 || !slideId)
        return;
    const std::optional<QString> richId =
        context.editor.convertTextBlockToRichTextBlock(text->id, *slideId);
    if (!richId)
        return;
    state.setSelectedTextBlockId(std::nullopt);
    state.setSelectedRichTextBlockId(richId);
    state.setPrimaryCanvasSelection(
        CanvasSelection::object(RefKind::richTextBlock, *slideId, *richId));
}

void toggleSelectedObjectGroupMembersLock(WorkspaceCommandContext& context)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    if (const auto group = context.state.selectedObjectGroup(*slide))
        context.editor.setObjectGroupMembersLocked(
            group->id, !context.state.selectedObjectGroupMembersAreLocked(), slide->id);
}

void ungroupSelectedObjectGroup(WorkspaceCommandContext& context)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    if (const auto group = context.state.selectedObjectGroup(*slide))
        context.editor.removeObjectGroup(group->id, slide->id);
}

void createObjectGroup(WorkspaceCommandContext& context)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    const QList<CanvasObjectReference> references =
        CanvasObjectSelectionSet{context.state.activeObjectSelectionSet()}
            .removingInvalidSelections(&*slide)
            .objectReferences(*slide);
    if (references.size() > 1)
        context.editor.createObjectGroup(QString(), references, slide->id);
}

void createComponentFromSelectedObjectGroup(WorkspaceCommandContext& context)
{
    const std::optional<Slide> slide = selectedSlideSnapshot(context.state);
    if (!slide)
        return;
    const std::optional<CanvasObjectGroup> group = context.state.selectedObjectGroup(*slide);
    if (!group)
        return;
    context.editor.createComponentFromObjectGroup(group->id, slide->id, QString());
    context.state.setObjectFloatingPanelMode(ObjectFloatingPanelMode::components);
    context.state.setSidebarSelection(WorkspaceSidebarSelection::components());
}

void deselectObject(WorkspaceCommandContext& context)
{
    context.state.clearCanvasSelection();
}

QList<CanvasSelection> selectableCanvasObjects(const Slide& slide)
{
    const CanvasObjectLookup lookup(slide);
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    QList<CanvasSelection> selections;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const std::optional<CanvasComponentObject> object = lookup.componentObject(*it);
        const bool visible =
            object && std::visit([](const auto& o) { return o.isVisible; }, object->payload());
        if (visible)
            selections.append(CanvasSelection::object(*it, slide.id));
    }
    return selections;
}

void selectAllObjects(WorkspaceCommandContext& context)
{
    const Slide* slide = context.state.selectedSlide();
    if (!slide)
        return;
    const QList<CanvasSelection> selections = selectableCanvasObjects(*slide);
    if (!selections.isEmpty())
        context.state.setCanvasObjectSelectionSet(selections);
}

void selectInsertedMediaOverlay(WorkspaceCommandContext& context, const std::optional<QString>& id)
{
    if (id)
        context.state.setSelectedMediaOverlayId(id);
}

CanvasObjectDeletionTargets deletionTargets(const CanvasObjectSelectionSet& selectionSet,
                                            const QString& slideId)
{
    CanvasObjectDeletionTargets targets;
    for (const CanvasSelection& selection : selectionSet.selections) {
        if (selection.slideId != slideId)
            continue;
        const std::optional<RefKind> kind = selection.objectKind();
        if (!kind)
            continue;
        targets.ids(*kind).insert(selection.objectId);
    }
    return targets;
}

void applyLockEdits(const QList<CanvasObjectLockEdit>& edits, const Slide& slide,
                    const ProjectDocumentEditor& editor)
{
    applyEdits(edits, slide, editor, [](auto& object, const CanvasObjectLockEdit& edit) {
        object.isLocked = edit.isLocked;
    });
}

void applyTransformEdits(const QList<CanvasObjectTransformEdit>& edits, const Slide& slide,
                         const ProjectDocumentEditor& editor)
{
    applyEdits(edits, slide, editor, [](auto& object, const CanvasObjectTransformEdit& edit) {
        object.rotationDegrees = edit.rotationDegrees;
        object.opacity = edit.opacity;
    });
}

void applyFrameEdits(const QList<CanvasObjectFrameEdit>& edits, const Slide& slide,
                     const ProjectDocumentEditor& editor)
{
    applyEdits(edits, slide, editor,
               [](auto& object, const CanvasObjectFrameEdit& edit) { object.frame = edit.frame; });
}

} // namespace WorkspaceObjectCommands
