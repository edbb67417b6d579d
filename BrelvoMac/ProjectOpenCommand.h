#pragma once

#include <QString>

class DocumentController;
class QWidget;

// Opening a project the user picks in any form it lies on disk in: a .brelvo package, the same
// package as a plain folder, the project.json inside it, or a standalone project JSON file.
namespace ProjectOpenCommand {

// Asks for one file or folder and opens it; a cancelled panel does nothing. True when a document
// window shows the project.
bool run(DocumentController& controller, QWidget* parent = nullptr);

// Opens a location as a chosen one is opened: normalised, refused with the unsupported-selection
// alert unless it is a project, and opened with failures in an alert. True when a document
// window shows it.
bool openSelection(DocumentController& controller, const QString& path, QWidget* parent = nullptr);

// A folder holding project.json is itself; a project.json beside an "Assets" entry is its
// package folder; anything else stays as it is.
QString normalizedProjectURL(const QString& path);

// A folder only when it holds project.json; otherwise a ".json" or ".brelvo" name (in any case).
// Whether a file exists is left to the open, which reports it.
bool isSupportedProjectSelection(const QString& path);

// Opens through the controller, which notes the recent document on success; a failure is shown
// in an alert.
void openProject(DocumentController& controller, const QString& path, QWidget* parent = nullptr);

void presentUnsupportedSelectionAlert(QWidget* parent = nullptr);

} // namespace ProjectOpenCommand
