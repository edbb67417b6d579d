/*
 * Opens, lists, writes and removes the folders and files of a package through POSIX calls that
 * name an entry relative to an open parent folder. Links are refused or removed as links one name
 * at a time, which keeps a walk inside the tree. The stamp functions record a file's identity and
 * times next to its bytes, and the two comparisons later tell whether the disk still holds that
 * file. FolderWalk chains the folder calls along a path and owns the descriptors it opens.
 */
#include "model/ProjectPackageFiles.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <unistd.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    // Widened before the multiplication: 2 s and 5 ns give 2'000'000'005.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

namespace PackageFiles {

QByteArray nativeName(const QString& text)
{
    return QFile::encodeName(text);
}

FileDescriptor openFolderAt(int parent, const QByteArray& name)
{
    return FileDescriptor(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | kOpenFlags));
}

bool entryExistsAt(int parent, const QByteArray& name)
{
    struct stat info = {};
    return parent >= 0 && ::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

FileDescriptor makeFolderAt(int parent, const QByteArray& name, int& error)
{
    // An existing entry is no failure yet: the open below settles whether it is a folder.
    if (::mkdirat(parent, name.constData(), 0755) != 0 && errno != EEXIST) {
        error = errno;
        return FileDescriptor();
    }
    FileDescriptor folder = openFolderAt(parent, name);
    error = folder.isValid() ? 0 : errno;
    return folder;
}

std::optional<QList<QByteArray>> folderEntries(int folder, bool foldersOnly)
{
    // closedir also closes the descriptor given to fdopendir, so a duplicate is handed over and
    // the caller's stays open. Both share one read position, so pass a folder not listed before.
    const int listFd = ::dup(folder);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return std::nullopt;
    }
    QList<QByteArray> children;
    while (const dirent* entry = ::readdir(dir)) {
        // Some file systems report no type; such entries are kept, and the caller must check them.
        if (foldersOnly && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        const QByteArray child(entry->d_name);
        if (child != "." && child != "..")
            children.append(child);
    }
    ::closedir(dir);
    return children;
}

void removeTreeAt(int parent, const QByteArray& name)
{
    struct stat info = {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(parent, name.constData(), 0);
        return;
    }
    FileDescriptor folder = openFolderAt(parent, name);
    if (folder.isValid()) {
        // An unlistable folder counts as empty; if it isn't, the final unlinkat fails and it
        // stays. No failure is reported.
        for (const QByteArray& child : folderEntries(folder.get()).value_or(QList<QByteArray>()))
            removeTreeAt(folder.get(), child);
    }
    ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: after 6 of 10, the next starts at offset 6 with
        // 4 left.
        const ssize_t wrote = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += wrote;
    }
    return true;
}

StoredManagedFile storedFile(const QByteArray& bytes, const struct stat& info, bool synced)
{
    StoredManagedFile stored;
    stored.bytes = bytes;
    stored.device = info.st_dev;
    stored.inode = info.st_ino;
    stored.size = info.st_size;
    stored.modifiedNanoseconds = nanoseconds(info.st_mtim);
    stored.changedNanoseconds = nanoseconds(info.st_ctim);
    stored.synced = synced;
    return stored;
}

bool sameContentsOnDisk(const StoredManagedFile& stored, const struct stat& info)
{
    // Inode 0 marks an entry that was never stamped, so it matches no file.
    return S_ISREG(info.st_mode) && stored.inode != 0 && quint64(info.st_dev) == stored.device &&
           quint64(info.st_ino) == stored.inode && qint64(info.st_size) == stored.size &&
           nanoseconds(info.st_mtim) == stored.modifiedNanoseconds;
}

bool unchangedOnDisk(const StoredManagedFile& stored, const struct stat& info)
{
    return sameContentsOnDisk(stored, info) &&
           nanoseconds(info.st_ctim) == stored.changedNanoseconds;
}

} // namespace PackageFiles

int PackageFiles::FolderWalk::folderOf(const QStringList& pieces, int& error)
{
    const qsizetype depth = pieces.size() - 1;
    qsizetype kept = 0;
    // After Assets/a/x.png, the path Assets/b/y.png keeps Assets, drops a and opens only b.
    while (kept < m_names.size() && kept < depth && m_names.at(kept) == pieces.at(kept))
        ++kept;
    m_names.resize(kept);
    m_folders.resize(size_t(kept));
    error = 0;
    if (m_root < 0) {
        error = EBADF;
        return -1;
    }
    for (qsizetype i = kept; i < depth; ++i) {
        const int parent = i == 0 ? m_root : m_folders.back().get();
        const QByteArray name = nativeName(pieces.at(i));
        FileDescriptor next =
            m_mode == Mode::make ? makeFolderAt(parent, name, error) : openFolderAt(parent, name);
        if (!next.isValid()) {
            if (error == 0)
                error = errno;
            return -1;
        }
        m_names.append(pieces.at(i));
        m_folders.push_back(std::move(next));
    }
    // The walk keeps ownership: use the descriptor before the next call, which may drop it, and
    // don't close it.
    return depth == 0 ? m_root : m_folders.back().get();
}
