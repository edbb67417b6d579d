#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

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
    if (const auto path = firstNonFiniteJsonNumber(object))
        return Unexpected(CanvasComponentTransferError{
            JsonDecodingError{JsonDecodingError::Reason::dataCorrupted, *path,
                              QStringLiteral("a number that is not finite cannot be written")}});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

Expected<CanvasComponentPackage, CanvasComponentTransferError> decode(const QByteArray& bytes)
{
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(CanvasComponentTransferError{parsed.error()});
    CanvasComponentPackage package;
    try {
        package = decodePackage(JsonNode(parsed.value(), QString()));
    } catch (const JsonDecodingError& error) {
        return Unexpected(CanvasComponentTransferError{error});
    }
    const auto verdict = package.validateForPortableTransfer();
    if (!verdict.hasValue())
        return Unexpected(verdict.error());
    return package;
}

Expected<QByteArray, CanvasComponentTransferError> readFileBytes(const QString& path,
                                                                 FinalLink finalLink)
{
    // No working-directory fallback: the caller resolves the path the user chose.
    if (!path.startsWith(u'/'))
        return fileFailure(FileReason::notFound, path);
    const QByteArray nativePath = QFile::encodeName(path);
    if (nativePath.contains('\0'))
        return fileFailure(FileReason::notFound, path);

    const auto openFailure = [&](int error) {
        if (error == ENOENT || error == ENOTDIR)
            return fileFailure(FileReason::notFound, path, error);
        return fileFailure(FileReason::readFailed, path, error);
    };
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    struct stat before = {};
    if (finalLink == FinalLink::followed) {
        // Look through the link before opening, so that a FIFO or a device behind it is never
        // opened; the open must then reach that same regular file.
        if (::stat(nativePath.constData(), &before) != 0)
            return openFailure(errno);
        if (!S_ISREG(before.st_mode))
            return fileFailure(FileReason::notRegularFile, path);
        if (before.st_size > kMaxPackageFileBytes)
            return fileFailure(FileReason::fileTooLarge, path);
    } else {
        // O_NOFOLLOW refuses a link, O_NONBLOCK keeps a FIFO from blocking the open; fstat
        // then decides on the object actually opened.
        flags |= O_NOFOLLOW;
    }
    const FileDescriptor file(::open(nativePath.constData(), flags));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ELOOP && finalLink == FinalLink::refused)
            return fileFailure(FileReason::notRegularFile, path, error);
        return openFailure(error);
    }
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0)
        return fileFailure(FileReason::readFailed, path, errno);
    if (!S_ISREG(info.st_mode))
        return fileFailure(FileReason::notRegularFile, path);
    if (finalLink == FinalLink::followed &&
        (info.st_dev != before.st_dev || info.st_ino != before.st_ino))
        return fileFailure(FileReason::notRegularFile, path); // the link was changed meanwhile
    if (info.st_size > kMaxPackageFileBytes)
        return fileFailure(FileReason::fileTooLarge, path);

    // One byte past the limit tells a file that grew while it was read.
    auto read = readAtMost(file.get(), kMaxPackageFileBytes + 1, info.st_size);
    if (!read.hasValue())
        return fileFailure(FileReason::readFailed, path, read.error());
    if (read.value().size() > kMaxPackageFileBytes)
        return fileFailure(FileReason::fileTooLarge, path);
    return std::move(read).value();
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
