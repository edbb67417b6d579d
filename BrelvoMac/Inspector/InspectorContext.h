#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "BrelvoMac/Inspector/InspectorScope.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "model/Slide.h"

class ProjectDocumentEditor;
class UndoManager;
class WorkspaceWindowState;

// What the inspector column hands each section on every refresh: value copies of the document
// and the window's selection, and the ways back into the window. Sections keep no copy of the
// document between refreshes; every edit goes through `editor()`, every selection change
// through `editSelection`, so the canvas, the panel and the inspector share one selection.
struct InspectorContext
{
    Project project;
    std::optional<Slide> slide; // the selected slide
    ManagedFileMap managedFiles;
    // The window's selection; read it during refresh only (it follows the live document).
    const WorkspaceWindowState* state = nullptr;
    // Writes the window's selection; the window refreshes its views when the edit ends.
    std::function<void(const std::function<void(WorkspaceWindowState&)>&)> editSelection;
    std::function<ProjectDocumentEditor()> editor;
    // A slider drag or a live colour session holds one undo group from press to release.
    UndoManager* undoManager = nullptr;
    // Moves the column to another scope, as if the user had picked it.
    std::function<void(InspectorScope)> setScope;
    // The window's "Choose Audio Track..." command, so both ways of choosing the soundtrack
    // ask, check and refuse alike.
    std::function<void()> chooseSoundtrack;
};
