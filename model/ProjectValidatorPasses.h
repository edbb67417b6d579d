#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "model/ProjectValidationDiagnostic.h"

struct CanvasComponentLibrary;
struct ProjectEnvelope;

// The two passes behind ProjectValidator. The structural checks throw ProjectValidationError
// at their first failure; ProjectValidator turns that into a value before it leaves the model.
namespace ProjectValidatorPasses {

void checkStructure(const ProjectEnvelope& envelope);
void checkComponentLibrary(const CanvasComponentLibrary& library, const QSet<QString>& assetIds,
                           const QString& path);
void appendRuntimeDiagnostics(const ProjectEnvelope& envelope,
                              QList<ProjectValidationDiagnostic>& diagnostics);

} // namespace ProjectValidatorPasses
