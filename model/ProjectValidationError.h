#pragma once

#include <QString>
#include <QStringList>

// Why a project was refused; the user sees description().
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

    Reason reason = Reason::invalidValue;
    QString app;              // unsupportedApp
    qint64 schemaVersion = 0; // unsupportedSchemaVersion, unsupportedStateSchemaVersion
    QString slideId;          // missingAssetReference
    QString assetId;          // missingAssetReference
    QStringList ids;          // duplicateSlideIds, duplicateAssetIds
    QString path;             // invalidValue
    QString detail;           // invalidValue: what is wrong there

    static ProjectValidationError unsupportedApp(const QString& app);
    static ProjectValidationError unsupportedSchemaVersion(qint64 version);
    static ProjectValidationError unsupportedStateSchemaVersion(qint64 version);
    static ProjectValidationError missingAssetReference(const QString& slideId,
                                                        const QString& assetId);
    static ProjectValidationError duplicateSlideIds(const QStringList& ids);
    static ProjectValidationError duplicateAssetIds(const QStringList& ids);
    static ProjectValidationError invalidValue(const QString& path, const QString& detail);
    static ProjectValidationError emptySlides();

    QString description() const;
    bool operator==(const ProjectValidationError&) const = default;
};
