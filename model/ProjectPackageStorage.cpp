#include "model/ProjectPackageStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/BoundedFileRead.h"
#include "model/FileDescriptor.h"
#include "model/ManagedPath.h"
#include "model/ProjectPackageSync.h"
#include "model/StorageLogging.h"

namespace {

using Reason = ProjectStorageError::Reason;
using ReadFailure = BoundedFileReadFailure::Reason;

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

QByteArray nativeName(const QString& text)
{
    return QFile::encodeName(text);
}

FileDescriptor openFolderAt(int parent, const QByteArray& name)
{
    return FileDescriptor(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | kOpenFlags));
}

// Also true for a link or anything else that is there but not what we want.
bool entryExistsAt(int parent, const QByteArray& name)
{
    struct stat info = {};
    return parent >= 0 && ::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

ProjectStorageError writeError(const QString& path, int error)
{
    ProjectStorageError failure;
    failure.reason = Reason::writeFailed;
    failure.path = path;
    failure.systemError = error;
    return failure;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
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

// Always a new file (O_EXCL): a file already in a package may be a hard link shared with an
// earlier package, and is never written into. `file` receives it open, not yet synced; `status`
// its status once written. 0, or the errno of the failure.
int createFileAt(int folder, const QByteArray& name, const QByteArray& bytes, FileDescriptor& file,
                 struct stat* status = nullptr)
{
    file = FileDescriptor(
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644));
    if (!file.isValid())
        return errno;
    if (!writeAll(file.get(), bytes))
        return errno;
    if (status && ::fstat(file.get(), status) != 0)
        return errno;
    return 0;
}

// A new file, as createFileAt makes it, handed to `sync`. 0, or an errno.
int writeFileAt(int folder, const QByteArray& name, const QByteArray& bytes, PackageFileSync& sync,
                struct stat* status = nullptr)
{
    FileDescriptor file;
    const int error = createFileAt(folder, name, bytes, file, status);
    return error != 0 ? error : sync.add(std::move(file));
}

// A file this save linked into the staging folder, for `sync`. 0, or an errno.
int syncLinkedFileAt(int folder, const QByteArray& name, PackageFileSync& sync)
{
    FileDescriptor file(::openat(folder, name.constData(), O_RDONLY | kOpenFlags));
    if (!file.isValid())
        return errno;
    return sync.add(std::move(file));
}

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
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

// The same file, not written since: linking it or removing another of its names changes only
// its change time.
bool sameContentsOnDisk(const StoredManagedFile& stored, const struct stat& info)
{
    return S_ISREG(info.st_mode) && stored.inode != 0 && quint64(info.st_dev) == stored.device &&
           quint64(info.st_ino) == stored.inode && qint64(info.st_size) == stored.size &&
           nanoseconds(info.st_mtim) == stored.modifiedNanoseconds;
}

// Untouched since it was stamped: not even linked or unlinked elsewhere, which an in-place
// writer that restores the modification time could not hide either.
bool unchangedOnDisk(const StoredManagedFile& stored, const struct stat& info)
{
    return sameContentsOnDisk(stored, info) &&
           nanoseconds(info.st_ctim) == stored.changedNanoseconds;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

FileDescriptor makeFolderAt(int parent, const QByteArray& name, int& error)
{
    if (::mkdirat(parent, name.constData(), 0755) != 0 && errno != EEXIST) {
        error = errno;
        return FileDescriptor();
    }
    FileDescriptor folder = openFolderAt(parent, name);
    error = folder.isValid() ? 0 : errno;
    return folder;
}

// The names in an open folder, without "." and ".."; nullopt when it cannot be listed. With
// foldersOnly, the entries the listing itself shows not to be folders are left out.
std::optional<QList<QByteArray>> folderEntries(int folder, bool foldersOnly = false)
{
    const int listFd = ::dup(folder);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return std::nullopt;
    }
    QList<QByteArray> children;
    while (const dirent* entry = ::readdir(dir)) {
        if (foldersOnly && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        const QByteArray child(entry->d_name);
        if (child != "." && child != "..")
            children.append(child);
    }
    ::closedir(dir);
    return children;
}

// Removes a tree without following links out of it.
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
        for (const QByteArray& child : folderEntries(folder.get()).value_or(QList<QByteArray>()))
            removeTreeAt(folder.get(), child);
    }
    ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
}

// Syncs every folder of a tree, so the entries that name its files survive a power loss; the
// files themselves were synced as they were written. Links are not followed, and files are not
// opened to tell them from folders. 0, or an errno.
int syncFoldersOf(int folder, int depth = 0)
{
    if (depth > 64)
        return ELOOP;
    const auto children = folderEntries(folder, true);
    if (!children)
        return EIO;
    for (const QByteArray& child : *children) {
        const FileDescriptor below = openFolderAt(folder, child);
        if (!below.isValid())
            continue; // a file or a link
        if (const int error = syncFoldersOf(below.get(), depth + 1))
            return error;
    }
    return ::fsync(folder) == 0 ? 0 : errno;
}

// An exclusive advisory lock on an open folder, given up when the descriptor closes.
bool tryLock(const FileDescriptor& folder)
{
    return folder.isValid() && ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
}

// Shares the source's blocks with a new, empty file where the file system offers copy-on-write:
// a later write to either file never shows in the other. False where it cannot.
bool cloneInto(int to, int from)
{
    return ::ioctl(to, FICLONE, from) == 0;
}

// Copies an open file's bytes into a new, empty one, leaving its holes as holes: a carried file
// too large to read may be sparse. 0, or an errno.
int copyContents(int from, int to)
{
    struct stat info = {};
    if (::fstat(from, &info) != 0)
        return errno;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    off_t offset = 0;
    while (offset < info.st_size) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break; // a hole to the end
        off_t hole = data < 0 ? info.st_size : ::lseek(from, data, SEEK_HOLE);
        if (data < 0)
            data = offset; // holes cannot be found here: copy every byte
        if (hole < 0)
            hole = info.st_size;
        for (off_t at = data; at < hole;) {
            const ssize_t got =
                ::pread(from, chunk.data(), size_t(std::min<off_t>(chunk.size(), hole - at)), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return errno;
            if (got == 0)
                break; // shrunk meanwhile
            if (::lseek(to, at, SEEK_SET) < 0 ||
                !writeAll(to, QByteArray::fromRawData(chunk.constData(), got)))
                return errno;
            at += got;
        }
        offset = std::max(hole, offset + 1);
    }
    return ::ftruncate(to, info.st_size) == 0 ? 0 : errno;
}

// How entries are carried: linked only into a package that replaces their own.
struct CarryTarget
{
    bool mayLink = false;
    PackageFileSync& sync; // receives every regular file carried
};

// Copies one entry of an old package as it is: a regular file by hard link where the target
// may link (else, or where links are refused, by clone or byte copy), a symbolic link as a link
// with the same target, a folder with its contents. Nothing is followed or decoded. 0, or the
// errno of the failure.
int carryEntryAt(int fromParent, int toParent, const QByteArray& name, const CarryTarget& target,
                 int depth = 0)
{
    struct stat info = {};
    if (::fstatat(fromParent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode)) {
        QByteArray linked(info.st_size > 0 ? info.st_size + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t length =
            ::readlinkat(fromParent, name.constData(), linked.data(), linked.size());
        if (length < 0 || length >= linked.size())
            return length < 0 ? errno : ENAMETOOLONG;
        linked.truncate(length);
        return ::symlinkat(linked.constData(), toParent, name.constData()) == 0 ? 0 : errno;
    }
    if (S_ISREG(info.st_mode)) {
        if (target.mayLink &&
            ::linkat(fromParent, name.constData(), toParent, name.constData(), 0) == 0)
            return syncLinkedFileAt(toParent, name, target.sync);
        const FileDescriptor from(::openat(fromParent, name.constData(), O_RDONLY | kOpenFlags));
        if (!from.isValid())
            return errno;
        FileDescriptor to(
            ::openat(toParent, name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644));
        if (!to.isValid())
            return errno;
        const int error = cloneInto(to.get(), from.get()) ? 0 : copyContents(from.get(), to.get());
        if (error != 0)
            return error;
        return target.sync.add(std::move(to));
    }
    if (S_ISDIR(info.st_mode)) {
        if (depth > 64)
            return ELOOP;
        int error = 0;
        const FileDescriptor to = makeFolderAt(toParent, name, error);
        const FileDescriptor from = openFolderAt(fromParent, name);
        if (!to.isValid() || !from.isValid())
            return error != 0 ? error : errno;
        const auto children = folderEntries(from.get());
        if (!children)
            return EIO;
        for (const QByteArray& child : *children) {
            if (const int failed = carryEntryAt(from.get(), to.get(), child, target, depth + 1))
                return failed;
        }
        return 0;
    }
    return 0; // a FIFO or device holds no media to keep
}

// Carries the first piece of the path that is not a plain folder in the old package (the
// entry itself, or a link or file standing where a folder should be). Where that piece stands
// above the entry (a linked folder), its managed path goes to `linkedFolders`, since nothing
// new can be written below it. 0, or an errno.
int carryManagedEntry(int fromRoot, int toRoot, const QString& path, const CarryTarget& target,
                      QSet<QString>& linkedFolders)
{
    const QStringList pieces = path.split(u'/');
    FileDescriptor fromFolder;
    FileDescriptor toFolder;
    int from = fromRoot;
    int to = toRoot;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray piece = nativeName(pieces.at(i));
        const bool last = i + 1 == pieces.size();
        FileDescriptor nextFrom = last ? FileDescriptor() : openFolderAt(from, piece);
        if (!nextFrom.isValid()) {
            if (!entryExistsAt(from, piece))
                return 0; // gone since the package was opened
            if (!last)
                linkedFolders.insert(pieces.mid(0, i + 1).join(u'/'));
            // An earlier carried path already brought this entry over.
            if (entryExistsAt(to, piece))
                return 0;
            qCInfo(lcStorage) << "Carrying unread entry" << pieces.mid(0, i + 1).join(u'/') << "for"
                              << path;
            return carryEntryAt(from, to, piece, target);
        }
        int error = 0;
        FileDescriptor nextTo = makeFolderAt(to, piece, error);
        if (!nextTo.isValid())
            return error;
        fromFolder = std::move(nextFrom);
        toFolder = std::move(nextTo);
        from = fromFolder.get();
        to = toFolder.get();
    }
    return 0;
}

// The folders of one file's path after another, below a root: the folders the previous path
// shares are kept open, so files taken in sorted order open (or make) each folder once.
class FolderWalk
{
public:
    enum class Mode { open, make };

    FolderWalk(int root, Mode mode)
        : m_root(root)
        , m_mode(mode)
    {}

    // The folder holding the file the pieces name; -1 and the errno when it cannot be had.
    int folderOf(const QStringList& pieces, int& error)
    {
        const qsizetype depth = pieces.size() - 1;
        qsizetype kept = 0;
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
            FileDescriptor next = m_mode == Mode::make ? makeFolderAt(parent, name, error)
                                                       : openFolderAt(parent, name);
            if (!next.isValid()) {
                if (error == 0)
                    error = errno;
                return -1;
            }
            m_names.append(pieces.at(i));
            m_folders.push_back(std::move(next));
        }
        return depth == 0 ? m_root : m_folders.back().get();
    }

private:
    int m_root;
    Mode m_mode;
    QStringList m_names;
    std::vector<FileDescriptor> m_folders;
};

// Links the source package's file into the staging folder when it is still the stored file;
// false when the bytes must be written instead (another file system, links refused, the file
// changed). What was linked is checked to be that file, since the name may have changed hands
// between the look and the link.
bool linkStoredFile(int sourceFolder, int folder, const QByteArray& name,
                    const StoredManagedFile& stored, bool replaceCarried)
{
    struct stat info = {};
    if (sourceFolder < 0 ||
        ::fstatat(sourceFolder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !unchangedOnDisk(stored, info))
        return false;
    const auto link = [&] {
        return ::linkat(sourceFolder, name.constData(), folder, name.constData(), 0) == 0;
    };
    // A carried folder may already hold an entry of that name; the managed file wins.
    if (!link() && !(errno == EEXIST && replaceCarried &&
                     ::unlinkat(folder, name.constData(), 0) == 0 && link()))
        return false;
    struct stat linked = {};
    if (::fstatat(folder, name.constData(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameContentsOnDisk(stored, linked))
        return true;
    ::unlinkat(folder, name.constData(), 0);
    return false;
}

// A new file in the staging folder with the source package's file's blocks, where that is still
// the stored file and the file system can clone it; false when the bytes must be written instead.
// `status` receives the new file's status.
bool cloneStoredFile(int sourceFolder, int folder, const QByteArray& name,
                     const StoredManagedFile& stored, PackageFileSync& sync, struct stat* status)
{
    if (sourceFolder < 0)
        return false;
    const FileDescriptor from(::openat(sourceFolder, name.constData(), O_RDONLY | kOpenFlags));
    struct stat info = {};
    if (!from.isValid() || ::fstat(from.get(), &info) != 0 || !unchangedOnDisk(stored, info))
        return false;
    FileDescriptor to(
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644));
    if (!to.isValid())
        return false;
    // Checked again after the clone, which a writer may have raced.
    if (cloneInto(to.get(), from.get()) && ::fstat(from.get(), &info) == 0 &&
        sameContentsOnDisk(stored, info) && ::fstat(to.get(), status) == 0)
        return sync.add(std::move(to)) == 0;
    ::unlinkat(folder, name.constData(), 0);
    return false;
}

// The entry at the name is the very folder open as `package`, not a link to it or a copy.
bool isEntryOf(int parent, const QByteArray& name, const FileDescriptor& package)
{
    struct stat entry = {};
    struct stat opened = {};
    return package.isValid() &&
           ::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(package.get(), &opened) == 0 && S_ISDIR(entry.st_mode) &&
           entry.st_dev == opened.st_dev && entry.st_ino == opened.st_ino;
}

std::optional<ProjectStorageError> firstPathConflict(const QStringList& paths)
{
    // Sorted, a file that is also a folder comes right before the files below it.
    for (qsizetype i = 0; i + 1 < paths.size(); ++i) {
        if (paths.at(i + 1).startsWith(paths.at(i) + u'/')) {
            ProjectStorageError failure;
            failure.reason = Reason::conflictingManagedPaths;
            failure.path = paths.at(i);
            failure.otherPath = paths.at(i + 1);
            return failure;
        }
    }
    return std::nullopt;
}

constexpr qsizetype kSiblingSuffixLength = 12;

// Keeps the sibling's name within the usual 255-byte limit.
QByteArray siblingStem(const QByteArray& name)
{
    return '.' + name.left(200) + '.';
}

QByteArray uniqueSiblingName(const QByteArray& name, const char* purpose)
{
    const QByteArray suffix =
        QUuid::createUuid().toByteArray(QUuid::Id128).left(kSiblingSuffixLength);
    return siblingStem(name) + purpose + '-' + suffix;
}

bool isSiblingOf(const QByteArray& candidate, const QByteArray& stem, const char* purpose)
{
    const QByteArray prefix = stem + purpose + '-';
    if (!candidate.startsWith(prefix) || candidate.size() != prefix.size() + kSiblingSuffixLength)
        return false;
    const QByteArray suffix = candidate.mid(prefix.size());
    return std::all_of(suffix.cbegin(), suffix.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Staging folders of saves that were killed, and old packages set aside by them, stay behind
// beside the document; those that no live save holds locked are removed. A set-aside package
// is kept while no package stands at the name, since it may be the only copy.
void removeAbandonedSiblings(int parent, const QByteArray& name)
{
    const QByteArray stem = siblingStem(name);
    const bool packageInPlace = entryExistsAt(parent, name);
    for (const QByteArray& child : folderEntries(parent).value_or(QList<QByteArray>())) {
        const bool staging = isSiblingOf(child, stem, "saving");
        if (!staging && !(packageInPlace && isSiblingOf(child, stem, "replaced")))
            continue;
        struct stat info = {};
        if (::fstatat(parent, child.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FileDescriptor held;
        if (S_ISDIR(info.st_mode)) {
            held = openFolderAt(parent, child);
            if (!tryLock(held))
                continue; // a save in progress
        }
        qCInfo(lcStorage) << "Removing abandoned save sibling" << QString::fromLocal8Bit(child);
        removeTreeAt(parent, child);
    }
}

// Makes a locked staging folder beside the destination; the lock lasts as long as `lock`.
QByteArray makeStagingFolder(int parent, const QByteArray& name, FileDescriptor& lock, int& error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray staging = uniqueSiblingName(name, "saving");
        if (::mkdirat(parent, staging.constData(), 0755) != 0) {
            if (errno != EEXIST) {
                error = errno;
                return {};
            }
            continue;
        }
        // Another save may have taken the new folder for abandoned before it was locked.
        lock = openFolderAt(parent, staging);
        if (tryLock(lock))
            return staging;
        lock.reset();
    }
    error = EEXIST;
    return {};
}

// The new package's files as they stand once the old package is gone: removing the old names
// of linked files changed their change times. A linked file that changed otherwise meanwhile
// is left out, so no later save links it.
StoredManagedFiles stampedAsTheyStand(int parent, const QByteArray& name,
                                      StoredManagedFiles stamped, const QSet<QString>& writtenPaths)
{
    const FileDescriptor package = openFolderAt(parent, name);
    FolderWalk folders(package.get(), FolderWalk::Mode::open);
    for (auto it = stamped.begin(); it != stamped.end();) {
        if (writtenPaths.contains(it.key())) {
            ++it;
            continue;
        }
        const QStringList pieces = it.key().split(u'/');
        int error = 0;
        const int folder = folders.folderOf(pieces, error);
        struct stat info = {};
        if (folder < 0 ||
            ::fstatat(folder, nativeName(pieces.last()).constData(), &info, AT_SYMLINK_NOFOLLOW) !=
                0 ||
            !sameContentsOnDisk(it.value(), info)) {
            it = stamped.erase(it);
            continue;
        }
        // Synced now: by an earlier save, or by this one before the swap.
        it.value() = storedFile(it.value().bytes, info, true);
        ++it;
    }
    return stamped;
}

} // namespace

ProjectStorageError ProjectStorageError::corruptFile(QString path)
{
    ProjectStorageError error;
    error.reason = Reason::corruptFile;
    error.path = std::move(path);
    return error;
}

ProjectStorageError ProjectStorageError::fileNotFound(QString path)
{
    ProjectStorageError error;
    error.reason = Reason::fileNotFound;
    error.path = std::move(path);
    return error;
}

QString ProjectStorageError::description() const
{
    switch (reason) {
    case Reason::fileNotFound:
        return QStringLiteral("The file \u201c%1\u201d doesn\u2019t exist.").arg(path);
    case Reason::corruptFile:
        return QStringLiteral("The file couldn\u2019t be opened because it isn\u2019t in the "
                              "correct format.");
    case Reason::fileTooLarge:
        return QStringLiteral("The file couldn\u2019t be opened because it is too large.");
    case Reason::conflictingManagedPaths:
        return QStringLiteral("The project couldn\u2019t be saved because the media files "
                              "\u201c%1\u201d and \u201c%2\u201d would overlap.")
            .arg(path, otherPath);
    case Reason::writeFailed:
        return QStringLiteral("The project couldn\u2019t be saved: %1.")
            .arg(qt_error_string(systemError));
    case Reason::linkedMediaFolder:
        return QStringLiteral("The project couldn\u2019t be saved because its media folder "
                              "\u201c%1\u201d is a link to another place, and new media "
                              "can\u2019t be carried into it.")
            .arg(path);
    }
    return {};
}

QString ManagedFileWarning::description() const
{
    switch (reason) {
    case Reason::missing:
        return QStringLiteral("The media file \u201c%1\u201d is missing from the project.")
            .arg(path);
    case Reason::rejected:
        return QStringLiteral("The media file \u201c%1\u201d could not be used: %2")
            .arg(path, intakeError ? intakeError->description() : QString());
    case Reason::unreadable:
        return QStringLiteral("The media file \u201c%1\u201d could not be read.").arg(path);
    }
    return {};
}

ProjectPackageStorage::EntryKind ProjectPackageStorage::entryKind(const QString& path)
{
    struct stat info = {};
    if (path.isEmpty())
        return EntryKind::missing;
    if (::stat(nativeName(path).constData(), &info) != 0)
        // Something that cannot be looked at (no search permission) is not missing.
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::missing : EntryKind::other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::folder;
    return S_ISREG(info.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

Expected<QByteArray, ProjectStorageError> ProjectPackageStorage::readFlatFile(const QString& path)
{
    // The file itself may be a link the user picked; it is followed, and then checked.
    auto read = readBoundedFile(AT_FDCWD, nativeName(QFileInfo(path).absoluteFilePath()),
                                kMaxProjectFileBytes, FinalLinkPolicy::followedToRegularFile);
    if (!read.hasValue() && read.error().reason == ReadFailure::tooLarge)
        return Unexpected(ProjectStorageError{Reason::fileTooLarge, path, {}, 0});
    if (!path.isEmpty() && !read.hasValue() && read.error().reason == ReadFailure::missing)
        return Unexpected(ProjectStorageError::fileNotFound(path));
    if (path.isEmpty() || !read.hasValue())
        return Unexpected(ProjectStorageError::corruptFile(path));
    return std::move(read).value();
}

Expected<QByteArray, ProjectStorageError>
ProjectPackageStorage::readProjectJson(const QString& packagePath)
{
    const FileDescriptor package(
        ::open(nativeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!package.isValid())
        return Unexpected(ProjectStorageError::corruptFile(packagePath));
    auto read = readBoundedFile(package.get(), "project.json", kMaxProjectFileBytes,
                                FinalLinkPolicy::refused);
    if (!read.hasValue() && read.error().reason == ReadFailure::tooLarge)
        return Unexpected(ProjectStorageError{Reason::fileTooLarge, packagePath, {}, 0});
    if (!read.hasValue())
        return Unexpected(ProjectStorageError::corruptFile(packagePath));
    return std::move(read).value();
}

ManagedFilesRead ProjectPackageStorage::collectManagedFiles(const QString& packagePath,
                                                            const QSet<QString>& wantedPaths,
                                                            const MediaIntakePolicy& policy)
{
    ManagedFilesRead result;
    QStringList paths(wantedPaths.cbegin(), wantedPaths.cend());
    paths.sort();
    const FileDescriptor package(
        ::open(nativeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const qint64 readLimit = std::max(policy.maxBytes, kMaxRetainedFileBytes);
    for (const QString& path : paths) {
        const auto warn = [&](ManagedFileWarning::Reason reason) {
            result.warnings.append({reason, path, std::nullopt});
        };
        // The validator refuses such a path before it gets here; should one come anyway, it
        // is not looked for, and is reported rather than shown as silently missing.
        if (!ManagedPath::isCanonical(path)) {
            warn(ManagedFileWarning::Reason::unreadable);
            continue;
        }
        const QStringList pieces = path.split(u'/');
        FileDescriptor folder;
        int parent = package.get();
        bool reached = package.isValid();
        bool blocked = false;
        for (qsizetype i = 0; reached && i + 1 < pieces.size(); ++i) {
            const QByteArray piece = nativeName(pieces.at(i));
            FileDescriptor next = openFolderAt(parent, piece);
            if (!next.isValid()) {
                reached = false;
                blocked = entryExistsAt(parent, piece);
            }
            folder = std::move(next);
            parent = folder.get();
        }
        if (!reached) {
            warn(blocked ? ManagedFileWarning::Reason::unreadable
                         : ManagedFileWarning::Reason::missing);
            continue;
        }
        struct stat status = {};
        auto read = readBoundedFile(parent, nativeName(pieces.last()), readLimit,
                                    FinalLinkPolicy::refused, &status);
        if (!read.hasValue()) {
            warn(read.error().reason == ReadFailure::missing
                     ? ManagedFileWarning::Reason::missing
                     : ManagedFileWarning::Reason::unreadable);
            continue;
        }
        QByteArray bytes = std::move(read).value();
        if (status.st_ino != 0)
            result.stored.insert(path, storedFile(bytes, status, false));
        const auto checked = policy.validate(bytes, std::nullopt, QUrl::fromLocalFile(path));
        if (checked) {
            result.loaded.insert(path, std::move(bytes));
        } else {
            result.retained.insert(path, std::move(bytes));
            result.warnings.append({ManagedFileWarning::Reason::rejected, path, checked.error()});
        }
    }
    return result;
}

Expected<void, ProjectStorageError>
ProjectPackageStorage::writePackage(const QString& destination, const QByteArray& projectJson,
                                    const ManagedFileMap& files, const CarriedEntries& carried,
                                    const LinkableFiles& linkable, StoredManagedFiles* written)
{
    QStringList paths;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (ManagedPath::isCanonical(it.key()))
            paths.append(it.key());
    }
    paths.sort();
    if (const auto conflict = firstPathConflict(paths))
        return Unexpected(*conflict);

    const QFileInfo info(destination);
    const QByteArray name = nativeName(info.fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return Unexpected(writeError(destination, EINVAL));
    const FileDescriptor parent(
        ::open(nativeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return Unexpected(writeError(destination, errno));

    removeAbandonedSiblings(parent.get(), name);
    FileDescriptor stagingLock;
    int stagingError = 0;
    const QByteArray staging = makeStagingFolder(parent.get(), name, stagingLock, stagingError);
    if (staging.isEmpty())
        return Unexpected(writeError(destination, stagingError));

    StoredManagedFiles stamped;
    QSet<QString> writtenPaths;
    const auto removeStaging = [&] { removeTreeAt(parent.get(), staging); };
    const auto fail = [&](int error) {
        removeStaging();
        return Unexpected(writeError(destination, error));
    };

    {
        const FileDescriptor root = openFolderAt(parent.get(), staging);
        if (!root.isValid())
            return fail(errno);
        // Only what this save writes and links is synced, in batches: the rest of the file
        // system may hold much that other programs wrote and that the save need not wait for.
        PackageFileSync sync(root.get());
        int error = 0;
        // Carried first: a linked media folder is carried as the link it is, and must not be
        // replaced by a real, empty folder made for new media.
        QSet<QString> linkedFolders;
        if (!carried.paths.isEmpty()) {
            const FileDescriptor source(::open(nativeName(carried.sourcePackage).constData(),
                                               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            const CarryTarget target{isEntryOf(parent.get(), name, source), sync};
            for (const QString& path : carried.paths) {
                if (!source.isValid() || !ManagedPath::isCanonical(path))
                    continue;
                error = carryManagedEntry(source.get(), root.get(), path, target, linkedFolders);
                if (error != 0)
                    return fail(error);
            }
        }
        for (const QString& path : paths) {
            for (const QString& folder : linkedFolders) {
                if (path.startsWith(folder + u'/')) {
                    removeStaging();
                    ProjectStorageError failure;
                    failure.reason = Reason::linkedMediaFolder;
                    failure.path = folder;
                    return Unexpected(failure);
                }
            }
        }
        for (const char* folder : {"RenderCache", "Assets"}) {
            if (linkedFolders.contains(QLatin1String(folder)))
                continue;
            if (!makeFolderAt(root.get(), folder, error).isValid())
                return fail(error);
        }
        const FileDescriptor linkSource(linkable.files.isEmpty()
                                            ? -1
                                            : ::open(nativeName(linkable.sourcePackage).constData(),
                                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // Linked, a file is shared by the old package and the new one, which only replaces the
        // old: no second document ever shares it. Saved elsewhere, a file is cloned or written.
        const bool mayLink = isEntryOf(parent.get(), name, linkSource);
        FolderWalk sourceFolders(linkSource.get(), FolderWalk::Mode::open);
        FolderWalk folders(root.get(), FolderWalk::Mode::make);
        for (const QString& path : paths) {
            const QStringList pieces = path.split(u'/');
            const int at = folders.folderOf(pieces, error);
            if (at < 0)
                return fail(error);
            const QByteArray fileName = nativeName(pieces.last());
            const QByteArray& bytes = files.constFind(path).value();
            if (const auto stored = linkable.files.constFind(path);
                stored != linkable.files.cend() && sameBytes(stored->bytes, bytes)) {
                int sourceError = 0;
                const int from = sourceFolders.folderOf(pieces, sourceError);
                if (mayLink &&
                    linkStoredFile(from, at, fileName, *stored, !carried.paths.isEmpty())) {
                    // A file found in a package rather than written by a save may still wait to
                    // be written back.
                    if (!stored->synced && (error = syncLinkedFileAt(at, fileName, sync)) != 0)
                        return fail(error);
                    stamped.insert(path, *stored); // stamped again once the package stands
                    continue;
                }
                struct stat cloned = {};
                if (!mayLink && cloneStoredFile(from, at, fileName, *stored, sync, &cloned)) {
                    stamped.insert(path, storedFile(bytes, cloned, true));
                    writtenPaths.insert(path);
                    continue;
                }
            }
            struct stat status = {};
            error = writeFileAt(at, fileName, bytes, sync, &status);
            // A carried folder may already hold an entry of that name; the written file wins.
            if (error == EEXIST && !carried.paths.isEmpty() && ::unlinkat(at, fileName, 0) == 0)
                error = writeFileAt(at, fileName, bytes, sync, &status);
            if (error != 0)
                return fail(error);
            stamped.insert(path, storedFile(bytes, status, true));
            writtenPaths.insert(path);
        }
        // project.json last, so that its sync comes after every other file is written: the
        // files, then the folders that name them, all before the swap.
        FileDescriptor project;
        if ((error = createFileAt(root.get(), "project.json", projectJson, project)) != 0 ||
            (error = sync.finish(project)) != 0)
            return fail(error);
        error = syncFoldersOf(root.get());
        if (error != 0)
            return fail(error);
    }

    struct stat existing = {};
    const bool replacing =
        ::fstatat(parent.get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing) {
        if (::renameat2(parent.get(), staging.constData(), parent.get(), name.constData(),
                        RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                return fail(errno);
            if (::renameat(parent.get(), staging.constData(), parent.get(), name.constData()) != 0)
                return fail(errno);
        }
    } else if (::renameat2(parent.get(), staging.constData(), parent.get(), name.constData(),
                           RENAME_EXCHANGE) == 0) {
        // The staging name now holds the old package.
        removeTreeAt(parent.get(), staging);
    } else {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return fail(errno);
        const QByteArray aside = uniqueSiblingName(name, "replaced");
        // Locked, the old package set aside is not taken for abandoned by another save.
        const FileDescriptor oldPackage = openFolderAt(parent.get(), name);
        tryLock(oldPackage);
        if (::renameat(parent.get(), name.constData(), parent.get(), aside.constData()) != 0)
            return fail(errno);
        if (::renameat(parent.get(), staging.constData(), parent.get(), name.constData()) != 0) {
            const int error = errno;
            ::renameat(parent.get(), aside.constData(), parent.get(), name.constData());
            return fail(error);
        }
        removeTreeAt(parent.get(), aside);
    }
    ::fsync(parent.get());
    if (written)
        *written = stampedAsTheyStand(parent.get(), name, std::move(stamped), writtenPaths);
    return {};
}
