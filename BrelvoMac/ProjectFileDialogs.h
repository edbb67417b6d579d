#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"

class QWidget;

// The open and save panels for projects. A .brelvo package is a folder here, so the panels
// treat it as one document: choosing or typing one never browses into it.
namespace ProjectFileDialogs {

// One file or package; nothing when cancelled. `message` is the panel's instruction.
std::optional<QString> chooseProjectToOpen(QWidget* parent, const QString& message);

// One JSON file; nothing when cancelled.
std::optional<QString> chooseJSONFile(QWidget* parent, const QString& title, const QString& message,
                                      const QString& prompt);

// Where to write a package, ending in ".brelvo"; replacing an existing item is confirmed.
// Nothing when cancelled.
std::optional<QString> choosePackageDestination(QWidget* parent, const QString& title,
                                                const QString& message,
                                                const QString& suggestedName);

// The name given with ".brelvo" appended unless it ends in it already (in any case).
QString withPackageExtension(const QString& path);

// A folder that is a document: named ".brelvo" (in any case) or holding project.json.
bool isPackageFolder(const QString& path);
// What saving to the typed path writes, and whether something is there to replace.
struct SaveTarget
{
    QString path;
    bool replacesExisting = false;

    bool operator==(const SaveTarget&) const = default;
};
SaveTarget saveTarget(const QString& typed);
// "Replace" or "Cancel"; Enter and Escape cancel.
WorkspaceAlert replaceQuestion(const QString& path);

} // namespace ProjectFileDialogs
