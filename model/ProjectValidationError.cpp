#include "model/ProjectValidationError.h"

#include <QCoreApplication>

namespace {

ProjectValidationError withReason(ProjectValidationError::Reason reason)
{
    ProjectValidationError error;
    error.reason = reason;
    return error;
}

} // namespace

ProjectValidationError ProjectValidationError::unsupportedApp(const QString& app)
{
    ProjectValidationError error = withReason(Reason::unsupportedApp);
    error.app = app;
    return error;
}

ProjectValidationError ProjectValidationError::unsupportedSchemaVersion(qint64 version)
{
    ProjectValidationError error = withReason(Reason::unsupportedSchemaVersion);
    error.schemaVersion = version;
    return error;
}

ProjectValidationError ProjectValidationError::unsupportedStateSchemaVersion(qint64 version)
{
    ProjectValidationError error = withReason(Reason::unsupportedStateSchemaVersion);
    error.schemaVersion = version;
    return error;
}

ProjectValidationError ProjectValidationError::missingAssetReference(const QString& slideId,
                                                                     const QString& assetId)
{
    ProjectValidationError error = withReason(Reason::missingAssetReference);
    error.slideId = slideId;
    error.assetId = assetId;
    return error;
}

ProjectValidationError ProjectValidationError::duplicateSlideIds(const QStringList& ids)
{
    ProjectValidationError error = withReason(Reason::duplicateSlideIds);
    error.ids = ids;
    return error;
}

ProjectValidationError ProjectValidationError::duplicateAssetIds(const QStringList& ids)
{
    ProjectValidationError error = withReason(Reason::duplicateAssetIds);
    error.ids = ids;
    return error;
}

ProjectValidationError ProjectValidationError::invalidValue(const QString& path,
                                                            const QString& detail)
{
    ProjectValidationError error = withReason(Reason::invalidValue);
    error.path = path;
    error.detail = detail;
    return error;
}

ProjectValidationError ProjectValidationError::emptySlides()
{
    return withReason(Reason::emptySlides);
}

QString ProjectValidationError::description() const
{
    const QString list = ids.join(QLatin1String(", "));
    switch (reason) {
    case Reason::unsupportedApp:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project app identifier: %1.")
            .arg(app);
    case Reason::unsupportedSchemaVersion:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project schema version: %1.")
            .arg(schemaVersion);
    case Reason::unsupportedStateSchemaVersion:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project state schema version: %1.")
            .arg(schemaVersion);
    case Reason::missingAssetReference:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Slide %1 references missing asset %2.")
            .arg(slideId, assetId);
    case Reason::duplicateSlideIds:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Project contains duplicate slide ids: %1.")
            .arg(list);
    case Reason::duplicateAssetIds:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Project contains duplicate asset ids: %1.")
            .arg(list);
    case Reason::invalidValue:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Invalid project value at %1: %2.")
            .arg(path, detail);
    case Reason::emptySlides:
        break;
    }
    return QCoreApplication::translate("ProjectValidationError",
                                       "Project must contain at least one slide.");
}
