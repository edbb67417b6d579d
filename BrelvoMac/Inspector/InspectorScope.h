#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The inspector column's scopes, in picker order. `export_` is stored as "export".
enum class InspectorScope { project, slide, image, text, media, motion, export_ };

QString rawValue(InspectorScope scope);
std::optional<InspectorScope> inspectorScopeFromRawValue(QStringView raw);
// A stored value that names no scope (wrong case, empty, unknown) stands for the slide scope.
InspectorScope resolvedInspectorScope(QStringView raw);
QString title(InspectorScope scope);
QList<InspectorScope> allInspectorScopes();
