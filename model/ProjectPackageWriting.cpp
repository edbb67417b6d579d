#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileDescriptor.h"
#include "model/ManagedPath.h"
#include "model/ProjectPackageFiles.h"
#include "model/ProjectPackageStaging.h"
#include "model/ProjectPackageStorage.h"
#include "model/ProjectPackageSync.h"
#include "model/StorageLogging.h"

using namespace PackageFiles;

namespace {

using Reason = ProjectStorageError::Reason;

ProjectStorageError writeError(const QString& path, int error)
{
    ProjectStorageError failure;
    failure.reason = Reason::writeFailed;
    failure.path = path;
    failure.systemError = error;
    return failure;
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

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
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

FileDescriptor openPackage(const QString& path)
{
    return FileDescriptor(::open(nativeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Where a save stands while it stages the new package.
struct Staging
{
    int parent = -1; // the destination's folder
    QByteArray name; // the destination's name there
    int root = -1;   // the staging folder
    PackageFileSync& sync;
};

// What a save put in the new package: every managed file stamped, and which of them it wrote
// (or cloned) rather than linked.
struct StagedFiles
{
    StoredManagedFiles stamped;
    QSet<QString> writtenPaths;
};

// Carried first: a linked media folder is carried as the link it is, and must not be replaced
// by a real, empty folder made for new media. `linkedFolders` receives such folders. 0, or an
// errno.
int carryEntries(const ProjectPackageStorage::CarriedEntries& carried, const Staging& staging,
                 QSet<QString>& linkedFolders)
{
    if (carried.paths.isEmpty())
        return 0;
    const FileDescriptor source = openPackage(carried.sourcePackage);
    const CarryTarget target{isEntryOf(staging.parent, staging.name, source), staging.sync};
    for (const QString& path : carried.paths) {
        if (!source.isValid() || !ManagedPath::isCanonical(path))
            continue;
        if (const int error =
                carryManagedEntry(source.get(), staging.root, path, target, linkedFolders))
            return error;
    }
    return 0;
}

// The carried linked folder a path would have to be written into, if any.
std::optional<QString> linkedFolderAbove(const QStringList& paths,
                                         const QSet<QString>& linkedFolders)
{
    for (const QString& path : paths) {
        for (const QString& folder : linkedFolders) {
            if (path.startsWith(folder + u'/'))
                return folder;
        }
    }
    return std::nullopt;
}

// Puts every managed file in the staging folder: linked from the package the save replaces
// while it is still the file the document holds, cloned from it when saved elsewhere, else
// written. 0, or an errno.
int placeManagedFiles(const QStringList& paths, const ManagedFileMap& files,
                      const ProjectPackageStorage::LinkableFiles& linkable, bool replaceCarried,
                      const Staging& staging, StagedFiles& staged)
{
    const FileDescriptor linkSource =
        linkable.files.isEmpty() ? FileDescriptor() : openPackage(linkable.sourcePackage);
    // Linked, a file is shared by the old package and the new one, which only replaces the old:
    // no second document ever shares it. Saved elsewhere, a file is cloned or written.
    const bool mayLink = isEntryOf(staging.parent, staging.name, linkSource);
    FolderWalk sourceFolders(linkSource.get(), FolderWalk::Mode::open);
    FolderWalk folders(staging.root, FolderWalk::Mode::make);
    int error = 0;
    for (const QString& path : paths) {
        const QStringList pieces = path.split(u'/');
        const int at = folders.folderOf(pieces, error);
        if (at < 0)
            return error;
        const QByteArray fileName = nativeName(pieces.last());
        const QByteArray& bytes = files.constFind(path).value();
        if (const auto stored = linkable.files.constFind(path);
            stored != linkable.files.cend() && sameBytes(stored->bytes, bytes)) {
            int sourceError = 0;
            const int from = sourceFolders.folderOf(pieces, sourceError);
            if (mayLink && linkStoredFile(from, at, fileName, *stored, replaceCarried)) {
                // A file found in a package rather than written by a save may still wait to be
                // written back.
                if (!stored->synced && (error = syncLinkedFileAt(at, fileName, staging.sync)) != 0)
                    return error;
                staged.stamped.insert(path, *stored); // stamped again once the package stands
                continue;
            }
            struct stat cloned = {};
            if (!mayLink && cloneStoredFile(from, at, fileName, *stored, staging.sync, &cloned)) {
                staged.stamped.insert(path, storedFile(bytes, cloned, true));
                staged.writtenPaths.insert(path);
                continue;
            }
        }
        struct stat status = {};
        error = writeFileAt(at, fileName, bytes, staging.sync, &status);
        // A carried folder may already hold an entry of that name; the written file wins.
        if (error == EEXIST && replaceCarried && ::unlinkat(at, fileName, 0) == 0)
            error = writeFileAt(at, fileName, bytes, staging.sync, &status);
        if (error != 0)
            return error;
        staged.stamped.insert(path, storedFile(bytes, status, true));
        staged.writtenPaths.insert(path);
    }
    return 0;
}

// The whole new package in the staging folder, synced: files, then folders.
Expected<StagedFiles, ProjectStorageError>
stagePackage(const QString& destination, int parent, const QByteArray& name,
             const QByteArray& stagingName, const QByteArray& projectJson, const QStringList& paths,
             const ManagedFileMap& files, const ProjectPackageStorage::CarriedEntries& carried,
             const ProjectPackageStorage::LinkableFiles& linkable)
{
    const FileDescriptor root = openFolderAt(parent, stagingName);
    if (!root.isValid())
        return Unexpected(writeError(destination, errno));
    // Only what this save writes and links is synced, in batches: the rest of the file system
    // may hold much that other programs wrote and that the save need not wait for.
    PackageFileSync sync(root.get());
    const Staging staging{parent, name, root.get(), sync};
    QSet<QString> linkedFolders;
    if (const int error = carryEntries(carried, staging, linkedFolders))
        return Unexpected(writeError(destination, error));
    if (const auto folder = linkedFolderAbove(paths, linkedFolders)) {
        ProjectStorageError failure;
        failure.reason = Reason::linkedMediaFolder;
        failure.path = *folder;
        return Unexpected(failure);
    }
    int error = 0;
    for (const char* folder : {"RenderCache", "Assets"}) {
        if (!linkedFolders.contains(QLatin1String(folder)) &&
            !makeFolderAt(root.get(), folder, error).isValid())
            return Unexpected(writeError(destination, error));
    }
    StagedFiles staged;
    if ((error = placeManagedFiles(paths, files, linkable, !carried.paths.isEmpty(), staging,
                                   staged)) != 0)
        return Unexpected(writeError(destination, error));
    // project.json last, so that its sync comes after every other file is written: the files,
    // then the folders that name them, all before the swap.
    FileDescriptor project;
    if ((error = createFileAt(root.get(), "project.json", projectJson, project)) != 0 ||
        (error = sync.finish(project)) != 0 || (error = syncFoldersOf(root.get())) != 0)
        return Unexpected(writeError(destination, error));
    return staged;
}

} // namespace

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
    const FileDescriptor parent = openPackage(info.absolutePath());
    if (!parent.isValid())
        return Unexpected(writeError(destination, errno));

    PackageStaging::removeAbandonedSiblings(parent.get(), name);
    FileDescriptor stagingLock;
    int error = 0;
    const QByteArray staging =
        PackageStaging::makeStagingFolder(parent.get(), name, stagingLock, error);
    if (staging.isEmpty())
        return Unexpected(writeError(destination, error));

    auto staged = stagePackage(destination, parent.get(), name, staging, projectJson, paths, files,
                               carried, linkable);
    if (staged && (error = PackageStaging::swapIn(parent.get(), staging, name)) != 0)
        staged = Unexpected(writeError(destination, error));
    if (!staged) {
        removeTreeAt(parent.get(), staging);
        return Unexpected(staged.error());
    }
    ::fsync(parent.get());
    if (written)
        *written = stampedAsTheyStand(parent.get(), name, std::move(staged->stamped),
                                      staged->writtenPaths);
    return {};
}
