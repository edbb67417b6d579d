#pragma once

#include "canvas/CanvasLiveInteractionState.h"
#include "canvas/CanvasObjectResizeEngine.h"
#include "model/CanvasSelection.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

// Writes the end of a canvas gesture into the document: one edit transaction per object, under
// the object kind's action name ("Edit Shape", "Edit Text Block", ...). A cell, none, a missing
// object or an unchanged result writes nothing.
namespace CanvasEditCommit {

// The object's frame alone (moves, and resizes of shapes, icons and media).
void commitFrame(const ProjectDocumentEditor& editor, const UnitRect& frame,
                 const CanvasSelection& selection, const Slide& slide);
// A resize: text and rich text take their new font size with the frame.
void commitResize(const ProjectDocumentEditor& editor, const CanvasObjectResizeResult& result,
                  const CanvasSelection& selection, const Slide& slide);
// The frames of several objects in one transaction, named after the last object's kind as a
// drag of them is; objects whose frame stays as it is are left out. Whether any frame changed.
bool commitFrames(const ProjectDocumentEditor& editor, const QList<CanvasLiveEdit>& edits,
                  const Slide& slide);

} // namespace CanvasEditCommit
