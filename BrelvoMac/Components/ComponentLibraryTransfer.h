#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "model/CanvasComponent.h"
#include "model/ComponentTransferTexts.h"

class GlobalComponentLibraryStore;
class ProjectDocumentEditor;

// Moves components between the project, package files and the global library, asking the user
// through the dialogs. Every flow returns after the last panel or alert it shows.
namespace ComponentLibraryTransfer {

void exportComponents(const QList<CanvasComponent>& components, const QString& suggestedName,
                      const ComponentTransferDialogs& dialogs);
void importComponents(const ProjectDocumentEditor& editor, const ComponentTransferDialogs& dialogs);
// None after a cancel, a refusal or a failure (which is shown first).
std::optional<CanvasComponentImportResult>
importComponents(const QList<CanvasComponent>& components, const ProjectDocumentEditor& editor,
                 const QString& sourceName, const ComponentTransferDialogs& dialogs);
// A global component into the project; the imported ids, none after a cancel or a failure.
std::optional<CanvasComponentImportResult>
addGlobalComponentToProject(const CanvasComponent& component, const ProjectDocumentEditor& editor,
                            const ComponentTransferDialogs& dialogs);
// Removes it from the global library, showing a failure.
void deleteGlobalComponent(const CanvasComponent& component, GlobalComponentLibraryStore& store,
                           const ComponentTransferDialogs& dialogs);
std::optional<CanvasComponentImportResult>
saveComponentToGlobalLibrary(const CanvasComponent& component, GlobalComponentLibraryStore& store,
                             const ComponentTransferDialogs& dialogs);

// None when the user cancels.
std::optional<CanvasComponentImportConflictPolicy>
conflictPolicy(qint64 matchingCount, const QStringList& conflictingNames,
               const ComponentTransferTexts::ConflictDestination& destination,
               const ComponentTransferDialogs& dialogs);

void showInfo(const QString& title, const QString& message,
              const ComponentTransferDialogs& dialogs);
void showErrorText(const QString& text, const QString& title,
                   const ComponentTransferDialogs& dialogs);
template <class E>
void showError(const E& error, const QString& title, const ComponentTransferDialogs& dialogs)
{
    showErrorText(ComponentTransferTexts::errorMessage(error), title, dialogs);
}

} // namespace ComponentLibraryTransfer
