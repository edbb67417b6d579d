#include "model/ProjectValidator.h"

#include <QCoreApplication>

#include <exception>

#include "model/MediaIntakePolicy.h"
#include "model/ProjectValidatorPasses.h"

Expected<void, ProjectValidationError>
ProjectValidator::validate(const ProjectEnvelope& envelope) const
{
    for (const ProjectValidationDiagnostic& finding : diagnostics(envelope)) {
        if (!finding.isBlocking())
            continue;
        if (finding.validationError)
            return Unexpected(*finding.validationError);
        return Unexpected(ProjectValidationError::invalidValue(finding.path, finding.message));
    }
    return {};
}

QList<ProjectValidationDiagnostic>
ProjectValidator::diagnostics(const ProjectEnvelope& envelope) const
{
    QList<ProjectValidationDiagnostic> findings;
    try {
        ProjectValidatorPasses::checkStructure(envelope);
    } catch (const ProjectValidationError& error) {
        findings.append(ProjectValidationDiagnostic::fromError(error));
    } catch (const std::exception&) {
        // Only running out of memory gets here, say on a huge embedded payload: it blocks the
        // project instead of leaving the model.
        findings.append(
            {ProjectValidationSeverity::error, QStringLiteral("state.project"),
             QCoreApplication::translate("ProjectValidationError", "Project validation failed."),
             std::nullopt});
    }
    // The runtime findings come whether or not the structure passed.
    ProjectValidatorPasses::appendRuntimeDiagnostics(envelope, findings);
    return findings;
}

Expected<void, ProjectValidationError>
ProjectValidator::validateComponentLibrary(const CanvasComponentLibrary& library,
                                           const QSet<QString>& assetIds, const QString& path) const
{
    try {
        ProjectValidatorPasses::checkComponentLibrary(library, assetIds, path);
    } catch (const ProjectValidationError& error) {
        return Unexpected(error);
    } catch (const std::exception&) {
        return Unexpected(ProjectValidationError::invalidValue(
            path,
            QCoreApplication::translate("ProjectValidationError", "Project validation failed.")));
    }
    return {};
}

qint64 ProjectValidator::embeddedPayloadLimit()
{
    // Computed in double arithmetic and truncated, as stored files have always been judged.
    return qint64(double(MediaIntakePolicy::projectAsset().maxBytes) * 1.38) + 256;
}
