#pragma once

#include <QByteArray>

#include <optional>

// Whether a file system commits through a journal in order, so that one sync of a file written
// last also makes durable every file whose data reached the disk before it.
namespace FileSystemJournal {

// What an unprivileged process can learn about the file system of a folder; a text is missing
// where it cannot be read.
struct Evidence
{
    qint64 type = 0;                        // statfs' f_type
    std::optional<QByteArray> journalTask;  // /sys/fs/ext4/<device>/journal_task
    std::optional<QByteArray> mountOptions; // /proc/fs/ext4/<device>/options
    bool operator==(const Evidence&) const = default;
};

// The ext4 texts are read only for the type ext2, ext3 and ext4 share.
Evidence evidenceFor(int folder);

// XFS always journals. ext2, ext3 and ext4 share one type and journal only where ext4 reports a
// journal thread, or a data mode, which it shows only with a journal; "data=writeback" does not
// order the data. Anything not known to journal in order is treated as not journalling.
bool commitsInOrder(const Evidence& evidence);

} // namespace FileSystemJournal
