/*
 * Builds the errors that a failed project check reports and words them for the user. Each factory
 * sets the reason and the fields that belong to it; description() later switches on the reason and
 * reads the same fields. A new reason therefore needs a factory, a case in description() and one
 * in the path lookup of the diagnostics.
 */
#include "model/ProjectValidationError.h"

#include <QCoreApplication>

#include "model/TextUtilities.h"

// The factories start from a default error and leave the fields of other reasons at their
// defaults. The defaulted comparison covers all fields, so this keeps two errors with the same
// cause equal.
ProjectValidationError ProjectValidationError::unsupportedApp(QString appIdentifier)
{
    ProjectValidationError error;
    error.reason = Reason::unsupportedApp;
    error.appIdentifier = std::move(appIdentifier);
    return error;
}

ProjectValidationError ProjectValidationError::unsupportedSchemaVersion(qint64 version)
{
    ProjectValidationError error;
    error.reason = Reason::unsupportedSchemaVersion;
    error.schemaVersion = version;
    return error;
}

// Uses the same schemaVersion field as unsupportedSchemaVersion(); only the reason tells the two
// numbers apart.
ProjectValidationError ProjectValidationError::unsupportedStateSchemaVersion(qint64 version)
{
    ProjectValidationError error;
    error.reason = Reason::unsupportedStateSchemaVersion;
    error.schemaVersion = version;
    return error;
}

ProjectValidationError ProjectValidationError::missingAssetReference(QString slideId,
                                                                     QString assetId)
{
    ProjectValidationError error;
    error.reason = Reason::missingAssetReference;
    error.slideId = std::move(slideId);
    error.assetId = std::move(assetId);
    return error;
}

ProjectValidationError ProjectValidationError::duplicateSlideIds(QStringList ids)
{
    ProjectValidationError error;
    error.reason = Reason::duplicateSlideIds;
    error.ids = std::move(ids);
    return error;
}

ProjectValidationError ProjectValidationError::duplicateAssetIds(QStringList ids)
{
    ProjectValidationError error;
    error.reason = Reason::duplicateAssetIds;
    error.ids = std::move(ids);
    return error;
}

// The reason text goes into detail, because the member called reason holds the enum value.
ProjectValidationError ProjectValidationError::invalidValue(QString path, QString reason)
{
    ProjectValidationError error;
    error.reason = Reason::invalidValue;
    error.path = std::move(path);
    error.detail = std::move(reason);
    return error;
}

ProjectValidationError ProjectValidationError::emptySlides()
{
    // A default error already has the reason emptySlides. If the default in the struct changes,
    // this must set the reason itself.
    return {};
}

QString ProjectValidationError::description() const
{
    // Multi-argument arg() substitutes in one pass, so a "%1" inside an id stays text.
    const QString separator = QStringLiteral(", ");
    // Without a default label the compiler can point out a reason that has no text; the sentence
    // after the switch covers a value outside the enum.
    switch (reason) {
    case Reason::unsupportedApp:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project app identifier: %1.")
            .arg(appIdentifier);
    case Reason::unsupportedSchemaVersion:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project schema version: %1.")
            .arg(QString::number(schemaVersion));
    case Reason::unsupportedStateSchemaVersion:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Unsupported project state schema version: %1.")
            .arg(QString::number(schemaVersion));
    case Reason::missingAssetReference:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Slide %1 references missing asset %2.")
            .arg(slideId, assetId);
    case Reason::duplicateSlideIds:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Project contains duplicate slide ids: %1.")
            .arg(ids.join(separator));
    case Reason::duplicateAssetIds:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Project contains duplicate asset ids: %1.")
            .arg(ids.join(separator));
    // The template adds the full stop: path "state.project.sharpening" with detail "value must be
    // finite" gives "Invalid project value at state.project.sharpening: value must be finite."
    case Reason::invalidValue:
        // A reason that is a sentence of its own (the media intake's) brings its full stop.
        return QCoreApplication::translate("ProjectValidationError",
                                           "Invalid project value at %1: %2.")
            .arg(path, withoutFinalFullStop(detail));
    case Reason::emptySlides:
        return QCoreApplication::translate("ProjectValidationError",
                                           "Project must contain at least one slide.");
    }
    return QCoreApplication::translate("ProjectValidationError", "Project validation failed.");
}
