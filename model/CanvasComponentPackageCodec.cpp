#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <fcntl.h>

#include "model/BoundedFileRead.h"
#include "model/CanvasComponentPackage.h"
#include "model/JsonFiniteNumbers.h"

namespace {

using FileReason = CanvasComponentPackageFileError::Reason;

Unexpected<CanvasComponentTransferError> fileFailure(FileReason reason, const QString& path,
                                                     int systemError = 0)
{
    return Unexpected(
        CanvasComponentTransferError{CanvasComponentPackageFileError{reason, path, systemError}});
}

CanvasComponentPackage decodePackage(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CanvasComponentPackage package;
    package.appIdentifier =
        reader.valueOr<QString>("appIdentifier", CanvasComponentPackage::currentAppIdentifier);
    package.schemaVersion =
        reader.valueOr<qint64>("schemaVersion", CanvasComponentPackage::currentSchemaVersion);
    package.components = reader.required<QList<CanvasComponent>>("components");
    package.manifest = reader.contains("manifest")
                           ? reader.required<CanvasComponentPackageManifest>("manifest")
                           : CanvasComponentPackageManifest::make(package.components);
    return package;
}

} // namespace

namespace CanvasComponentPackageCodec {

Expected<QByteArray, CanvasComponentTransferError> encode(const CanvasComponentPackage& package)
{
    JsonObjectWriter writer;
    writer.set("appIdentifier", package.appIdentifier);
    writer.set("schemaVersion", package.schemaVersion);
    writer.set("manifest", package.manifest);
    writer.set("components", package.components);
    const QJsonObject object = writer.object();
    if (std::optional<JsonDecodingError> error = nonFiniteJsonNumberError(object))
        return Unexpected(CanvasComponentTransferError{*error});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

Expected<CanvasComponentPackage, CanvasComponentTransferError> decode(const QByteArray& bytes)
{
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(CanvasComponentTransferError::damaged(parsed.error()));
    if (auto foreign = CanvasComponentTransferError::foreign(parsed.value()))
        return Unexpected(std::move(*foreign));
    CanvasComponentPackage package;
    try {
        package = decodePackage(JsonNode(parsed.value(), QString()));
    } catch (const JsonDecodingError& error) {
        return Unexpected(CanvasComponentTransferError::damaged(error));
    }
    const auto verdict = package.validateForPortableTransfer();
    if (!verdict.hasValue())
        return Unexpected(verdict.error());
    return package;
}

Expected<QByteArray, CanvasComponentTransferError>
readFileBytes(const QString& path, FinalLink finalLink, std::stop_token stop)
{
    // No working-directory fallback: the caller resolves the path the user chose.
    if (!path.startsWith(u'/'))
        return fileFailure(FileReason::notFound, path);
    auto read =
        readBoundedFile(AT_FDCWD, QFile::encodeName(path), kMaxPackageFileBytes,
                        finalLink == FinalLink::followed ? FinalLinkPolicy::followedToRegularFile
                                                         : FinalLinkPolicy::refused,
                        nullptr, stop);
    if (read.hasValue())
        return std::move(read).value();
    const BoundedFileReadFailure& failure = read.error();
    switch (failure.reason) {
    case BoundedFileReadFailure::Reason::missing:
        return fileFailure(FileReason::notFound, path, failure.systemError);
    case BoundedFileReadFailure::Reason::symbolicLink:
    case BoundedFileReadFailure::Reason::notRegularFile:
        return fileFailure(FileReason::notRegularFile, path, failure.systemError);
    case BoundedFileReadFailure::Reason::tooLarge:
        return fileFailure(FileReason::fileTooLarge, path);
    case BoundedFileReadFailure::Reason::failed:
        break;
    }
    return fileFailure(FileReason::readFailed, path, failure.systemError);
}

Expected<CanvasComponentPackage, CanvasComponentTransferError> readFile(const QString& path,
                                                                        FinalLink finalLink)
{
    auto bytes = readFileBytes(path, finalLink);
    if (!bytes.hasValue())
        return Unexpected(bytes.error());
    return decode(bytes.value());
}

Expected<void, CanvasComponentTransferError> writeFile(const CanvasComponentPackage& package,
                                                       const QString& path)
{
    const auto bytes = encode(package);
    if (!bytes.hasValue())
        return Unexpected(bytes.error());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileFailure(FileReason::writeFailed, path);
    if (file.write(bytes.value()) != bytes.value().size() || !file.commit())
        return fileFailure(FileReason::writeFailed, path);
    return {};
}

} // namespace CanvasComponentPackageCodec
