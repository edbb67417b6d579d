#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <variant>

#include "model/CanvasComponent.h"
#include "model/Expected.h"
#include "model/IconOverlayProvider.h"
#include "model/JsonCoding.h"
#include "model/ProjectValidationError.h"

// Why components cannot travel as a portable package.
struct CanvasComponentPackageError
{
    enum class Reason {
        unsupportedApp,
        unsupportedSchemaVersion,
        mediaDependentComponents,
        duplicateComponentIds,
        invalidComponent,
        emptyPackage,
    };
    Reason reason = Reason::emptyPackage;
    QString appIdentifier;    // unsupportedApp
    qint64 schemaVersion = 0; // unsupportedSchemaVersion
    QStringList names;        // mediaDependentComponents, trimmed
    QStringList ids;          // duplicateComponentIds, each once
    QString path;             // invalidComponent, as "components[1].name"
    QString detail;           // invalidComponent

    static CanvasComponentPackageError unsupportedApp(QString appIdentifier);
    static CanvasComponentPackageError unsupportedSchemaVersion(qint64 version);
    static CanvasComponentPackageError mediaDependentComponents(QStringList names);
    static CanvasComponentPackageError duplicateComponentIds(QStringList ids);
    static CanvasComponentPackageError invalidComponent(QString path, QString reason);
    static CanvasComponentPackageError emptyPackage();

    QString description() const;
    // Only media-dependent components carry a reason and a suggestion.
    std::optional<QString> failureReason() const;
    std::optional<QString> recoverySuggestion() const;

    bool operator==(const CanvasComponentPackageError&) const = default;
};

// Why a package file could not be read or written.
struct CanvasComponentPackageFileError
{
    enum class Reason { notFound, notRegularFile, fileTooLarge, readFailed, writeFailed };
    Reason reason = Reason::readFailed;
    QString path;
    int systemError = 0; // errno where there was one

    QString description() const;
    bool operator==(const CanvasComponentPackageFileError&) const = default;
};

// Everything that can stop components being packaged, read, written or imported: the package
// rules, the project validator's object checks, malformed or unwritable JSON, and the file.
struct CanvasComponentTransferError
{
    std::variant<CanvasComponentPackageError, ProjectValidationError, JsonDecodingError,
                 CanvasComponentPackageFileError>
        cause;
    // Bytes read in that do not decode: a damaged package, told without the parser's words,
    // which stay in `cause` for the log.
    bool isDamagedPackage = false;

    const CanvasComponentPackageError* packageError() const
    {
        return std::get_if<CanvasComponentPackageError>(&cause);
    }
    const ProjectValidationError* validationError() const
    {
        return std::get_if<ProjectValidationError>(&cause);
    }
    const JsonDecodingError* jsonError() const { return std::get_if<JsonDecodingError>(&cause); }
    const CanvasComponentPackageFileError* fileError() const
    {
        return std::get_if<CanvasComponentPackageFileError>(&cause);
    }

    // Bytes read in as a package that do not parse or decode.
    static CanvasComponentTransferError damaged(JsonDecodingError error);
    // Parsed JSON that is not a package at all: no object, or one with neither the app
    // identifier nor components, as another program's file; none for anything else.
    static std::optional<CanvasComponentTransferError> foreign(const QJsonValue& root);

    QString description() const;
    std::optional<QString> failureReason() const;
    std::optional<QString> recoverySuggestion() const;

    bool operator==(const CanvasComponentTransferError&) const = default;
};

struct CanvasComponentPackageIconReference
{
    IconOverlayProvider provider = IconOverlayProvider::lucide;
    QString symbolName;

    bool operator==(const CanvasComponentPackageIconReference&) const = default;
};

inline size_t qHash(const CanvasComponentPackageIconReference& reference, size_t seed = 0) noexcept
{
    return qHashMulti(seed, rawValue(reference.provider), reference.symbolName);
}

// Appends the fonts an object's text names, trimmed, leaving out blanks and names already in
// `fonts`, in the order the text names them.
void addRequiredFonts(const CanvasComponentObject& object, QStringList& fonts);

// What a reader can inspect before importing: fonts to have, icon sets used, media dependence.
struct CanvasComponentPackageManifest
{
    static constexpr qint64 currentManifestVersion = 1;

    qint64 manifestVersion = currentManifestVersion;
    qint64 componentCount = 0;
    QStringList requiredFonts;
    QList<IconOverlayProvider> iconProviders;
    QList<CanvasComponentPackageIconReference> iconReferences;
    bool containsMediaDependentComponents = false;

    // Fonts trimmed and without blanks or exact repeats, icons without empty symbol names, all
    // sorted by locale-aware case-insensitive comparison (icons by provider display name first).
    static CanvasComponentPackageManifest make(const QList<CanvasComponent>& components);

    bool operator==(const CanvasComponentPackageManifest&) const = default;
};

// The portable form of components, a .brelvokit file. It holds no media.
struct CanvasComponentPackage
{
    static inline const QString currentAppIdentifier = QStringLiteral("com.brelvo.components");
    static constexpr qint64 currentSchemaVersion = 1;

    QString appIdentifier = currentAppIdentifier;
    qint64 schemaVersion = currentSchemaVersion;
    CanvasComponentPackageManifest manifest;
    QList<CanvasComponent> components;

    // A package of these components with a derived manifest, once it has passed validation.
    static Expected<CanvasComponentPackage, CanvasComponentTransferError>
    make(QList<CanvasComponent> components);

    // The first failure of: app and schema, no components, repeated component ids, per component
    // a blank name, no objects or repeated object references, then media dependence, and last
    // the project validator's checks of every object's values.
    Expected<void, CanvasComponentTransferError> validateForPortableTransfer() const;

    bool operator==(const CanvasComponentPackage&) const = default;
};

template <> struct JsonCodec<CanvasComponentPackageIconReference>
{
    static CanvasComponentPackageIconReference decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponentPackageIconReference& reference);
};

// Strict: all six keys are required.
template <> struct JsonCodec<CanvasComponentPackageManifest>
{
    static CanvasComponentPackageManifest decode(const JsonNode& node);
    static QJsonValue encode(const CanvasComponentPackageManifest& manifest);
};

// Reads and writes package JSON. There is deliberately no JsonCodec for the package itself:
// every road from bytes to a package goes through decode() and so through validation.
namespace CanvasComponentPackageCodec {

// Package files hold no media; anything larger is not a package.
inline constexpr qint64 kMaxPackageFileBytes = qint64(64) << 20;

// Indented with sorted keys; does not validate. Fails only on a number JSON cannot carry.
Expected<QByteArray, CanvasComponentTransferError> encode(const CanvasComponentPackage& package);
// Missing app identifier and schema version take the current ones, a missing manifest is
// derived, a present one is kept as it is; the result has passed validation.
Expected<CanvasComponentPackage, CanvasComponentTransferError> decode(const QByteArray& bytes);

// Whether a symbolic link at the path itself is followed: a package the user picked may be
// reached through one; a file the application keeps for itself never is.
enum class FinalLink { followed, refused };

// The bytes of a package file: an absolute path to a regular file, at most
// kMaxPackageFileBytes, the size checked before reading. A followed link is resolved once
// and must lead to a regular file, which is checked before and after it is opened; a link to
// anything else is refused for what it leads to. A stop request ends the read early, as a read
// failure with ECANCELED.
Expected<QByteArray, CanvasComponentTransferError>
readFileBytes(const QString& path, FinalLink finalLink = FinalLink::followed,
              std::stop_token stop = {});
Expected<CanvasComponentPackage, CanvasComponentTransferError>
readFile(const QString& path, FinalLink finalLink = FinalLink::followed);
// Encodes and replaces the file atomically; a failure leaves any earlier file as it was.
Expected<void, CanvasComponentTransferError> writeFile(const CanvasComponentPackage& package,
                                                       const QString& path);

} // namespace CanvasComponentPackageCodec
