#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"
#include "model/ProjectValidationError.h"

enum class ProjectValidationSeverity { error, warning };
QString rawValue(ProjectValidationSeverity severity);
std::optional<ProjectValidationSeverity> projectValidationSeverityFromRawValue(QStringView raw);
QList<ProjectValidationSeverity> allProjectValidationSeverities();

template <>
struct JsonCodec<ProjectValidationSeverity>
    : EnumJsonCodec<ProjectValidationSeverity, projectValidationSeverityFromRawValue>
{
};

// One finding of the validator about one value of an envelope.
struct ProjectValidationDiagnostic
{
    ProjectValidationSeverity severity = ProjectValidationSeverity::error;
    QString path;                                          // as "state.project.slides[0].frame"
    QString message;                                       // shown to the user
    std::optional<ProjectValidationError> validationError; // what validate() fails with for it

    // An error finding whose path and message follow from the error's case.
    static ProjectValidationDiagnostic fromError(const ProjectValidationError& error);

    bool isBlocking() const { return severity == ProjectValidationSeverity::error; }
    bool operator==(const ProjectValidationDiagnostic&) const = default;
};
