#include "model/BoundedFileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileDescriptor.h"

namespace {

using Reason = BoundedFileReadFailure::Reason;

Unexpected<BoundedFileReadFailure> failure(Reason reason, int systemError = 0, qint64 size = 0)
{
    return Unexpected(BoundedFileReadFailure{reason, systemError, size});
}

Unexpected<BoundedFileReadFailure> openFailure(int error, FinalLinkPolicy policy)
{
    if (error == ENOENT || error == ENOTDIR)
        return failure(Reason::missing, error);
    if (error == ELOOP && policy == FinalLinkPolicy::refused)
        return failure(Reason::symbolicLink, error);
    return failure(Reason::failed, error);
}

// A read that may be stopped looks at its stop token after each piece of this size.
constexpr qint64 kStoppablePiece = qint64(4) << 20;

// Up to readLimit bytes, retrying interrupted reads; the errno of a read that went wrong.
Expected<QByteArray, int> readAtMost(int descriptor, qint64 readLimit, qint64 sizeHint,
                                     const std::stop_token& stop)
{
    QByteArray data;
    data.reserve(std::min<qint64>(std::max<qint64>(sizeHint, 0) + 1, readLimit));
    while (data.size() < readLimit) {
        if (stop.stop_requested())
            return Unexpected(ECANCELED);
        const qsizetype start = data.size();
        // Up to the reserved size in one go, so that a file of the expected size is read into
        // its buffer without regrowing it (which would copy it) for the read that sees its end.
        const qsizetype room = data.capacity() - start;
        qint64 want = std::min<qint64>(readLimit - start, room > 0 ? room : qint64(1) << 16);
        if (stop.stop_possible())
            want = std::min(want, kStoppablePiece);
        data.resize(start + want);
        const ssize_t got = ::read(descriptor, data.data() + start, want);
        if (got < 0) {
            const int error = errno;
            data.resize(start);
            if (error == EINTR)
                continue;
            return Unexpected(error);
        }
        data.resize(start + got);
        if (got == 0)
            break;
    }
    return data;
}

} // namespace

Expected<QByteArray, BoundedFileReadFailure>
readBoundedFile(int folder, const QByteArray& name, qint64 maxBytes, FinalLinkPolicy policy,
                struct stat* status, std::stop_token stop)
{
    if (name.isEmpty() || name.contains('\0'))
        return failure(Reason::missing);
    const qint64 limit = std::max<qint64>(maxBytes, 0);

    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    struct stat before = {};
    if (policy == FinalLinkPolicy::followedToRegularFile) {
        if (::fstatat(folder, name.constData(), &before, 0) != 0)
            return openFailure(errno, policy);
        if (!S_ISREG(before.st_mode))
            return failure(Reason::notRegularFile);
        if (before.st_size > limit)
            return failure(Reason::tooLarge, 0, before.st_size);
    } else {
        flags |= O_NOFOLLOW;
    }
    const FileDescriptor file(::openat(folder, name.constData(), flags));
    if (!file.isValid())
        return openFailure(errno, policy);
    struct stat opened = {};
    if (::fstat(file.get(), &opened) != 0)
        return failure(Reason::failed, errno);
    if (!S_ISREG(opened.st_mode))
        return failure(Reason::notRegularFile);
    if (policy == FinalLinkPolicy::followedToRegularFile &&
        (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino))
        return failure(Reason::notRegularFile); // the link was changed meanwhile
    if (opened.st_size > limit)
        return failure(Reason::tooLarge, 0, opened.st_size);

    // One byte past the limit tells a file that grew while it was read.
    const qint64 readLimit = limit == std::numeric_limits<qint64>::max() ? limit : limit + 1;
    auto read = readAtMost(file.get(), readLimit, opened.st_size, stop);
    if (!read.hasValue())
        return failure(Reason::failed, read.error());
    if (read.value().size() > limit) {
        struct stat after = {};
        const qint64 grown = ::fstat(file.get(), &after) == 0
                                 ? std::max<qint64>(after.st_size, read.value().size())
                                 : read.value().size();
        return failure(Reason::tooLarge, 0, grown);
    }
    if (status && read.value().size() == opened.st_size)
        *status = opened;
    else if (status)
        *status = {};
    return std::move(read).value();
}
