#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/CanvasMultiSelectionGeometry.h"
#include "model/ProjectDocumentEditor.h"

// What a window command works on: the window's selection, an editor bound to its document and
// the document's current envelope. Commands read all three when they run, so a command whose
// precondition no longer holds does nothing.
struct WorkspaceCommandContext
{
    WorkspaceWindowState& state;
    ProjectDocumentEditor editor;
    std::function<ProjectEnvelope()> envelope;
    // Lays out text for alignment and distribution; without one, text counts at frame height.
    const CanvasTextMeasuring* textMeasurer = nullptr;
};

// The window's commands on the canvas objects of the selected slide. Each edit goes through
// the editor; a batch makes one transaction per changed object.
namespace WorkspaceObjectCommands {

// The primary object in the order media overlay, shape, icon, text block, rich-text block.
std::optional<CanvasObjectReference> selectedObject(const WorkspaceWindowState& state);

// Appends an object of the kind to the selected slide and makes it the only selection; a
// selected collage cell is let go first.
void addTextBlock(WorkspaceCommandContext& context);
void addRichTextBlock(WorkspaceCommandContext& context);
void addShapeOverlay(WorkspaceCommandContext& context);
void addIconOverlay(WorkspaceCommandContext& context);
// Deletes the objects in one step and clears the canvas selection.
void deleteObjects(WorkspaceCommandContext& context, const CanvasObjectDeletionTargets& targets,
                   const QString& slideId);

void duplicateSelectedObject(WorkspaceCommandContext& context);
void duplicateSelectedObjectGroup(WorkspaceCommandContext& context);
void toggleSelectedObjectLock(WorkspaceCommandContext& context);
// Hides the unlocked selected objects, or shows them when the first of them is hidden.
void toggleSelectedObjectsVisibility(WorkspaceCommandContext& context);
void moveSelectedObject(WorkspaceCommandContext& context, MediaOverlayLayerMove move);
void resetSelectedObjectTransform(WorkspaceCommandContext& context);
void alignSelectedObjects(WorkspaceCommandContext& context,
                          CanvasMultiSelectionAlignment alignment);
void distributeSelectedObjects(WorkspaceCommandContext& context,
                               CanvasMultiSelectionDistribution axis);

void convertSelectedTextBlockToRichText(WorkspaceCommandContext& context);
void toggleSelectedObjectGroupMembersLock(WorkspaceCommandContext& context);
void ungroupSelectedObjectGroup(WorkspaceCommandContext& context);
void createObjectGroup(WorkspaceCommandContext& context);
// Saves the selected group as a component and shows the project's components in the objects
// panel and the sidebar.
void createComponentFromSelectedObjectGroup(WorkspaceCommandContext& context);
void deselectObject(WorkspaceCommandContext& context);
// Every object the canvas shows on the slide, front-most first as the objects panel lists
// them: a hidden object is left out, as the canvas never hits it; a locked one is in, as a
// click on the canvas selects it too.
QList<CanvasSelection> selectableCanvasObjects(const Slide& slide);
// Select All on the canvas: those objects of the selected slide become the selection; a
// selected collage cell is let go. Nothing without an object to select.
void selectAllObjects(WorkspaceCommandContext& context);
// After a picker placed a media overlay: the overlay becomes the whole selection.
void selectInsertedMediaOverlay(WorkspaceCommandContext& context, const std::optional<QString>& id);

// The ids of the set's objects on the given slide, by kind; cells and other slides skipped.
CanvasObjectDeletionTargets deletionTargets(const CanvasObjectSelectionSet& selectionSet,
                                            const QString& slideId);

// One transaction per edit under its kind's edit name; objects are looked up in `slide`, the
// snapshot the edits were computed from, and only the edited fields change.
void applyLockEdits(const QList<CanvasObjectLockEdit>& edits, const Slide& slide,
                    const ProjectDocumentEditor& editor);
void applyTransformEdits(const QList<CanvasObjectTransformEdit>& edits, const Slide& slide,
                         const ProjectDocumentEditor& editor);
void applyFrameEdits(const QList<CanvasObjectFrameEdit>& edits, const Slide& slide,
                     const ProjectDocumentEditor& editor);

} // namespace WorkspaceObjectCommands
