#pragma once

#include <QByteArray>

#include <stop_token>

#include "model/Expected.h"

struct stat;

// Whether a symbolic link at the name itself may stand for the file. A followed link must
// lead to a regular file, looked at before the open so that a FIFO or a device behind it is
// never opened, and the object opened must be that same file.
enum class FinalLinkPolicy { refused, followedToRegularFile };

struct BoundedFileReadFailure
{
    enum class Reason { missing, symbolicLink, notRegularFile, tooLarge, failed };
    Reason reason = Reason::failed;
    int systemError = 0; // the errno, where the system gave one
    qint64 size = 0;     // for tooLarge, the largest size seen
    bool operator==(const BoundedFileReadFailure&) const = default;
};

// The whole of a regular file of at most maxBytes, or why not. name is opened relative to
// the folder descriptor (AT_FDCWD for the working folder) without blocking on a FIFO; the
// size is checked on the opened file before the read, and a file that grows past the limit
// while it is read is too large. `status`, when given, receives the opened file's status as it
// was before the read; it is zeroed when the read found another size than that. A stop request
// ends the read within a few megabytes: failed, with ECANCELED.
Expected<QByteArray, BoundedFileReadFailure>
readBoundedFile(int folder, const QByteArray& name, qint64 maxBytes, FinalLinkPolicy policy,
                struct stat* status = nullptr, std::stop_token stop = {});
