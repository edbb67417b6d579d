/*
 * Turns a validation error into a finding that carries a path and a message for the user.
 * fromError() takes the path from pathOf() and keeps the error itself, so that validate() can
 * return the same one. The severity functions share one table that pairs each value with its
 * stored text.
 */
#include "model/ProjectValidationDiagnostic.h"

namespace {

constexpr EnumRawEntry<ProjectValidationSeverity> kSeverities[] = {
    {ProjectValidationSeverity::error, "error"},
    {ProjectValidationSeverity::warning, "warning"},
};

QString pathOf(const ProjectValidationError& error)
{
    using Reason = ProjectValidationError::Reason;
    switch (error.reason) {
    case Reason::unsupportedApp:
        return QStringLiteral("app");
    case Reason::unsupportedSchemaVersion:
        return QStringLiteral("schemaVersion");
    case Reason::unsupportedStateSchemaVersion:
        return QStringLiteral("state.schemaVersion");
    case Reason::missingAssetReference:
        // The error knows the slide's id but not its index, so this path selects the slide by id.
        return QStringLiteral("state.project.slides[id=") + error.slideId + QLatin1Char(']');
    case Reason::duplicateSlideIds:
    case Reason::emptySlides:
        return QStringLiteral("state.project.slides");
    case Reason::duplicateAssetIds:
        return QStringLiteral("state.project.assets");
    case Reason::invalidValue:
        return error.path;
    }
    return QStringLiteral("state.project");
}

} // namespace

QString rawValue(ProjectValidationSeverity severity)
{
    return enumToRaw(kSeverities, severity);
}

std::optional<ProjectValidationSeverity> projectValidationSeverityFromRawValue(QStringView raw)
{
    return enumFromRaw(kSeverities, raw);
}

QList<ProjectValidationSeverity> allProjectValidationSeverities()
{
    return enumAllCases(kSeverities);
}

ProjectValidationDiagnostic
ProjectValidationDiagnostic::fromError(const ProjectValidationError& error)
{
    // An invalidValue description would repeat the path, which the finding already holds, so the
    // message is the bare detail.
    const bool isInvalidValue = error.reason == ProjectValidationError::Reason::invalidValue;
    return {ProjectValidationSeverity::error, pathOf(error),
            isInvalidValue ? error.detail : error.description(), error};
}
