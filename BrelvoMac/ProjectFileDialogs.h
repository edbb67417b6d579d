#pragma once

#include <QString>

#include <optional>

class QWidget;

// The open and save panels for projects. A .brelvo package is a folder here, so the panels
// treat a folder holding project.json as one item instead of browsing into it.
namespace ProjectFileDialogs {

// One file or package; nothing when cancelled.
std::optional<QString> chooseProjectToOpen(QWidget* parent, const QString& message);

// One JSON file; nothing when cancelled.
std::optional<QString> chooseJSONFile(QWidget* parent, const QString& message,
                                      const QString& prompt);

// Where to write a package, ending in ".brelvo"; replacing an existing item is confirmed.
// Nothing when cancelled.
std::optional<QString> choosePackageDestination(QWidget* parent, const QString& message,
                                                const QString& suggestedName);

// The name given with ".brelvo" appended unless it ends in it already (in any case).
QString withPackageExtension(const QString& path);

} // namespace ProjectFileDialogs
