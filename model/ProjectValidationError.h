#pragma once

#include <QString>
#include <QStringList>

// Why a project envelope may not be opened, saved or exported.
struct ProjectValidationError
{
    enum class Reason {
        unsupportedApp,
        unsupportedSchemaVersion,
        unsupportedStateSchemaVersion,
        missingAssetReference,
        duplicateSlideIds,
        duplicateAssetIds,
        invalidValue,
        emptySlides,
    };
    Reason reason = Reason::emptySlides;
    QString appIdentifier;    // unsupportedApp
    qint64 schemaVersion = 0; // unsupportedSchemaVersion, unsupportedStateSchemaVersion
    QString slideId;          // missingAssetReference
    QString assetId;          // missingAssetReference
    QStringList ids;          // duplicateSlideIds, duplicateAssetIds
    QString path;   // invalidValue: the offending value, as "state.project.slides[0].frame"
    QString detail; // invalidValue: a short lower-case sentence without a full stop

    static ProjectValidationError unsupportedApp(QString appIdentifier);
    static ProjectValidationError unsupportedSchemaVersion(qint64 version);
    static ProjectValidationError unsupportedStateSchemaVersion(qint64 version);
    static ProjectValidationError missingAssetReference(QString slideId, QString assetId);
    static ProjectValidationError duplicateSlideIds(QStringList ids);
    static ProjectValidationError duplicateAssetIds(QStringList ids);
    static ProjectValidationError invalidValue(QString path, QString reason);
    static ProjectValidationError emptySlides();

    QString description() const; // shown to the user
    bool operator==(const ProjectValidationError&) const = default;
};
