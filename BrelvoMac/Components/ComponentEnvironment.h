#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "model/ComponentPackagePreflight.h"

// What this installation offers components, read from fontconfig, Qt and the icon catalog.
namespace ComponentEnvironment {

// Installed families, full names and PostScript names with the application's own fonts,
// lower-cased. Read on every call.
QSet<QString> installedFontNames();
// The same, read once per process, for the inspection texts.
const QSet<QString>& systemFontNames();
// Family names as the font pop-ups list them, without "[foundry]".
QStringList fontFamilies();
bool iconExists(IconOverlayProvider provider, const QString& symbolName);

// With the fonts read anew (imports) or the cached set (inspection).
ComponentDependencyEnvironment current();
ComponentDependencyEnvironment cached();

} // namespace ComponentEnvironment
