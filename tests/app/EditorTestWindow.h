#pragma once

#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"
#include "tests/app/AppTestSupport.h"

// A document without a window: its envelope and managed files, coordinator and undo manager,
// and editors bound to them.
struct EditorTestWindow
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    std::shared_ptr<ManagedFileHashes> fileHashes = std::make_shared<ManagedFileHashes>();
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(
            ProjectDocumentBinding{
                [this] { return envelope; }, [this](ProjectEnvelope e) { envelope = std::move(e); },
                [this] { return files; }, [this](ManagedFileMap f) { files = std::move(f); },
                [this] { return fileHashes; }},
            coordinator, &undo);
    }
    const Project& project() const { return envelope.state.project; }
};
