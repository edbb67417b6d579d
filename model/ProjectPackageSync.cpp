#include "model/ProjectPackageSync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "model/FileSystemJournal.h"
#include "model/ProjectPackageFiles.h"

namespace {

// Open descriptors held at once: far below the usual limit of 1,024.
constexpr std::size_t kBatchSize = 256;

// Written back and waited for, without a sync of its own. 0, or an errno.
int writeBack(int fd)
{
    constexpr unsigned kWriteAndWait =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (::sync_file_range(fd, 0, 0, kWriteAndWait) == 0)
        return 0;
    if (errno != ENOSYS && errno != EINVAL && errno != ESPIPE)
        return errno;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

} // namespace

int syncFoldersOf(int folder, int depth)
{
    if (depth > 64)
        return ELOOP;
    const auto children = PackageFiles::folderEntries(folder, true);
    if (!children)
        return EIO;
    for (const QByteArray& child : *children) {
        const FileDescriptor below = PackageFiles::openFolderAt(folder, child);
        if (!below.isValid())
            continue; // a file or a link
        if (const int error = syncFoldersOf(below.get(), depth + 1))
            return error;
    }
    return ::fsync(folder) == 0 ? 0 : errno;
}

PackageFileSync::PackageFileSync(int folder)
    : m_orderedJournal(FileSystemJournal::commitsInOrder(FileSystemJournal::evidenceFor(folder)))
{}

int PackageFileSync::add(FileDescriptor file)
{
    if (!file.isValid())
        return m_error;
    // Only a start: where the call is not supported, the wait below writes the file back.
    ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    m_started.push_back(std::move(file));
    if (m_started.size() >= kBatchSize)
        settleStarted();
    return m_error;
}

int PackageFileSync::finish(const FileDescriptor& last)
{
    settleStarted();
    // The data and what finds it (size, blocks); the folders naming the files are synced apart.
    if (m_error == 0 && ::fdatasync(last.get()) != 0)
        m_error = errno;
    return m_error;
}

int PackageFileSync::settleStarted()
{
    for (const FileDescriptor& file : m_started) {
        const int error =
            m_orderedJournal ? writeBack(file.get()) : (::fdatasync(file.get()) == 0 ? 0 : errno);
        if (error != 0 && m_error == 0)
            m_error = error;
    }
    m_started.clear();
    return m_error;
}
