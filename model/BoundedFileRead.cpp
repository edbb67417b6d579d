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
        const qsizetype want = std::min<qint64>(readLimit - start, qint64(1) << 16);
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
