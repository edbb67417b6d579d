#include "model/BoundedFileRead.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

Expected<QByteArray, int> readAtMost(int descriptor, qint64 readLimit, qint64 sizeHint)
{
    QByteArray data;
    data.reserve(std::min<qint64>(std::max<qint64>(sizeHint, 0) + 1, readLimit));
    while (data.size() < readLimit) {
        const qsizetype start = data.size();
        // Up to the reserved size in one go, so that a file of the expected size is read into
        // its buffer without regrowing it (which would copy it) for the read that sees its end.
        const qsizetype room = data.capacity() - start;
        const qsizetype want =
            std::min<qint64>(readLimit - start, room > 0 ? room : qint64(1) << 16);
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
