#include "model/SaveThroughLinks.h"

#include <QFileInfo>

#include <cerrno>

namespace SaveThroughLinks {

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaximumLinkHops = 40;

} // namespace

Expected<QString, ProjectStorageError> destination(const QString& chosen)
{
    QString path = chosen;
    for (int hop = 0; hop <= kMaximumLinkHops; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        // Qt makes up a canonical name even for a loop, so it is asked only of a link that leads
        // somewhere.
        if (info.exists())
            return info.canonicalFilePath();
        path = info.symLinkTarget();
        if (path.isEmpty())
            break;
    }
    ProjectStorageError error;
    error.reason = ProjectStorageError::Reason::writeFailed;
    error.path = chosen;
    error.systemError = ELOOP;
    return Unexpected(error);
}

} // namespace SaveThroughLinks
