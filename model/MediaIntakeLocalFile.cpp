#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "model/BoundedFileRead.h"
#include "model/MediaIntakePolicy.h"

namespace {

using Reason = MediaIntakeError::Reason;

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

MediaIntakeError openError(const QString& path, int error)
{
    const bool missing = error == ENOENT || error == ENOTDIR;
    return MediaIntakeError::fileError(missing ? Reason::fileNotFound : Reason::fileReadFailed,
                                       path, error);
}

} // namespace

Expected<MediaIntakePayload, MediaIntakeError>
MediaIntakePolicy::loadLocalFile(const QString& absolutePath) const
{
    if (!absolutePath.startsWith(u'/'))
        return Unexpected(MediaIntakeError::fileError(Reason::relativeFilePath, absolutePath));
    const QByteArray nativePath = QFile::encodeName(absolutePath);
    if (nativePath.contains('\0'))
        return Unexpected(MediaIntakeError::fileError(Reason::fileNotFound, absolutePath));

    // Look before opening, so that a FIFO or a device (also behind a symbolic link) is never
    // opened at all; then check the opened file is still that regular file.
    struct stat before = {};
    if (::stat(nativePath.constData(), &before) != 0)
        return Unexpected(openError(absolutePath, errno));
    if (!S_ISREG(before.st_mode))
        return Unexpected(MediaIntakeError::fileError(Reason::notRegularFile, absolutePath));
    const qint64 limit = std::max<qint64>(maxBytes, 0);
    if (before.st_size > limit)
        return Unexpected(MediaIntakeError::payloadTooLarge(before.st_size, maxBytes));

    const FileDescriptor file(
        ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return Unexpected(openError(absolutePath, errno));
    struct stat opened = {};
    if (::fstat(file.get(), &opened) != 0)
        return Unexpected(MediaIntakeError::fileError(Reason::fileReadFailed, absolutePath, errno));
    if (!S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino)
        return Unexpected(MediaIntakeError::fileError(Reason::notRegularFile, absolutePath));
    if (opened.st_size > limit)
        return Unexpected(MediaIntakeError::payloadTooLarge(opened.st_size, maxBytes));

    // One byte past the limit is enough to tell that a file grew beyond it while we read.
    const qint64 readLimit = limit == std::numeric_limits<qint64>::max() ? limit : limit + 1;
    auto read = readAtMost(file.get(), readLimit, opened.st_size);
    if (!read.hasValue())
        return Unexpected(
            MediaIntakeError::fileError(Reason::fileReadFailed, absolutePath, read.error()));
    const QByteArray data = std::move(read).value();
    if (data.size() > limit) {
        struct stat after = {};
        const qint64 grownSize = ::fstat(file.get(), &after) == 0
                                     ? std::max<qint64>(after.st_size, data.size())
                                     : data.size();
        return Unexpected(MediaIntakeError::payloadTooLarge(grownSize, maxBytes));
    }
    return payload(data, std::nullopt, QUrl::fromLocalFile(absolutePath), {});
}
