/*
 * Creates uniquely named files in destination folders, marks each folder with a locked file while
 * the export lives, and clears away what dead exports left. create() and replacing() both pass
 * through folderFor(), which on the first use of a folder cleans it, then makes and locks a
 * marker; m_mutex guards the folder map and the name counter. A staged file is then moved by
 * replaceDurably(), or by a rename followed by syncFolders(), before the object goes. Failures
 * travel as errno values.
 */
#include "export/ExportStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/ExportLogging.h"
#include "model/ProjectPackageFiles.h"

namespace {

const QByteArray kPrefix = QByteArrayLiteral(".brelvo-export-");
const QByteArray kMarkerSuffix = QByteArrayLiteral(".lock");
constexpr qsizetype kTokenLength = 16;
using PackageFiles::kOpenFlags; // no link followed

struct ParsedName
{
    QByteArray token;
    bool marker = false;
};

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A name of the scheme, exactly: anything else is someone else's.
std::optional<ParsedName> parsedName(const QByteArray& name)
{
    if (!name.startsWith(kPrefix))
        return std::nullopt;
    const QByteArray token = name.mid(kPrefix.size(), kTokenLength);
    if (token.size() != kTokenLength || !std::all_of(token.cbegin(), token.cend(), isLowerHex))
        return std::nullopt;
    const QByteArray rest = name.mid(kPrefix.size() + kTokenLength);
    if (rest == kMarkerSuffix)
        return ParsedName{token, true};
    if (!rest.startsWith('-'))
        return std::nullopt;
    // For "-12.mp4" the digits end at index 3, where the dot must stand, and "mp4" is left as the
    // extension. At most 20 digits pass, as many as the largest 64-bit counter has.
    qsizetype end = 1;
    while (end < rest.size() && isDigit(rest.at(end)))
        ++end;
    if (end == 1 || end > 21)
        return std::nullopt;
    if (end == rest.size())
        return ParsedName{token, false};
    const QByteArray extension = rest.mid(end + 1);
    const bool plainExtension =
        rest.at(end) == '.' && !extension.isEmpty() && extension.size() <= 8 &&
        std::all_of(extension.cbegin(), extension.cend(),
                    [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); });
    return plainExtension ? std::optional(ParsedName{token, false}) : std::nullopt;
}

QByteArray markerName(const QByteArray& token)
{
    return kPrefix + token + kMarkerSuffix;
}

// The entry at the name is the very file open as `file`.
bool isEntryOf(int folder, const QByteArray& name, const FileDescriptor& file)
{
    struct stat entry = {};
    struct stat opened = {};
    // Device and inode together identify a file, so a name that was unlinked and then taken by
    // another file does not match. With no open file the answer is false.
    return file.isValid() &&
           ::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(file.get(), &opened) == 0 && entry.st_dev == opened.st_dev &&
           entry.st_ino == opened.st_ino;
}

// Whether the export of the token no longer runs: its marker is gone, or nobody holds its lock.
// `held` then keeps the lock, so the marker goes last. A marker of someone else, or one whose
// lock cannot be tried, keeps its files.
bool isAbandoned(int folder, const QByteArray& token, FileDescriptor& held)
{
    const QByteArray marker = markerName(token);
    struct stat entry = {};
    if (::fstatat(folder, marker.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
        return false;
    // O_NONBLOCK keeps the open from hanging should a pipe take the name after the check above.
    held = FileDescriptor(::openat(folder, marker.constData(), O_RDONLY | O_NONBLOCK | kOpenFlags));
    if (!held.isValid())
        return errno == ENOENT;
    // The lock belongs to the open file, not to the process, so a marker held by another export in
    // this same process is refused as well.
    return isEntryOf(folder, marker, held) && ::flock(held.get(), LOCK_EX | LOCK_NB) == 0;
}

void removeOwnFile(int folder, const QByteArray& name)
{
    struct stat entry = {};
    if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
        return;
    if (::unlinkat(folder, name.constData(), 0) == 0)
        qCInfo(lcExport) << "Removed a file left by an export that no longer runs:"
                         << QString::fromLocal8Bit(name);
}

void removeAbandonedIn(int folder)
{
    // Listed through a descriptor of its own: a listing starts where the last one ended.
    const FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.isValid())
        return;
    QHash<QByteArray, QList<QByteArray>> stagedByToken;
    for (const QByteArray& name :
         PackageFiles::folderEntries(listing.get()).value_or(QList<QByteArray>())) {
        if (const auto parsed = parsedName(name)) {
            // The entry is made for a marker too, so one with no staged files is still visited
            // below and removed.
            QList<QByteArray>& staged = stagedByToken[parsed->token];
            if (!parsed->marker)
                staged.append(name);
        }
    }
    for (auto it = stagedByToken.cbegin(); it != stagedByToken.cend(); ++it) {
        // Declared inside the loop: the lock is kept until this token's files and marker are gone,
        // and released as the turn ends.
        FileDescriptor held;
        if (!isAbandoned(folder, it.key(), held))
            continue;
        for (const QByteArray& name : it.value())
            removeOwnFile(folder, name);
        if (isEntryOf(folder, markerName(it.key()), held))
            ::unlinkat(folder, markerName(it.key()).constData(), 0);
    }
}

QByteArray newToken()
{
    // Padded because small numbers print shorter: 255 gives "ff" and needs fourteen zeros in
    // front, or parsedName() would not know the name again.
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        .rightJustified(kTokenLength, '0');
}

// 0, or the errno; a folder that cannot be synced at all is no failure.
int syncFolder(int folder)
{
    return ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
}

FileDescriptor openFolder(const QString& path)
{
    return FileDescriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

ExportStaging::~ExportStaging()
{
    // Unlinked while still locked: the descriptors close only when the map is destroyed after this
    // body. A marker name that now leads to another file is left alone.
    for (auto& [path, entry] : m_folders) {
        const QByteArray marker = markerName(entry.token);
        if (isEntryOf(entry.folder.get(), marker, entry.marker))
            ::unlinkat(entry.folder.get(), marker.constData(), 0);
    }
}

// Called with m_mutex held. The returned pointer stays valid as further folders are added, since a
// std::map does not move its elements.
ExportStaging::Folder* ExportStaging::folderFor(const QString& path, int& error)
{
    if (const auto found = m_folders.find(path); found != m_folders.end())
        return &found->second;
    Folder entry;
    entry.folder = openFolder(path);
    if (!entry.folder.isValid()) {
        error = errno;
        return nullptr;
    }
    const int folder = entry.folder.get();
    removeAbandonedIn(folder);
    for (int attempt = 0; attempt < 16; ++attempt) {
        entry.token = newToken();
        const QByteArray marker = markerName(entry.token);
        entry.marker = FileDescriptor(
            ::openat(folder, marker.constData(), O_RDONLY | O_CREAT | O_EXCL | kOpenFlags, 0600));
        if (!entry.marker.isValid()) {
            if (errno != EEXIST) {
                error = errno;
                return nullptr;
            }
            continue;
        }
        // Another export's clean-up may take the new marker for abandoned before it is locked;
        // it then removes it. Where no lock can be had at all, no clean-up removes these files.
        if (::flock(entry.marker.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        // A marker unlinked before it was locked would guard nothing, as clean-ups look it up by
        // name; the next turn starts over with a new token.
        if (isEntryOf(folder, marker, entry.marker))
            return &m_folders.emplace(path, std::move(entry)).first->second;
    }
    error = EEXIST;
    return nullptr;
}

Expected<ExportStaging::StagedFile, int>
ExportStaging::create(const QString& folder, const QString& extension, mode_t mode)
{
    const std::lock_guard lock(m_mutex);
    int error = 0;
    Folder* entry = folderFor(folder, error);
    if (!entry)
        return Unexpected(error);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The counter runs across all folders of this object and also advances on a taken name, so
        // the next attempt tries another one.
        const QByteArray name = kPrefix + entry->token + '-' + QByteArray::number(++m_created) +
                                QFile::encodeName(extension);
        FileDescriptor file(::openat(entry->folder.get(), name.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, mode));
        if (file.isValid())
            return StagedFile{QDir(folder).filePath(QFile::decodeName(name)), std::move(file)};
        if (errno != EEXIST)
            return Unexpected(errno);
    }
    return Unexpected(EEXIST);
}

Expected<ExportStaging::StagedFile, int> ExportStaging::replacing(const QString& destination,
                                                                  const QString& extension)
{
    auto target = resolvedDestination(destination);
    if (!target)
        return Unexpected(target.error());
    mode_t mode = 0666; // less the umask, as for any new file
    struct stat existing = {};
    const bool replaces =
        ::stat(QFile::encodeName(*target).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    // Drops the file type and keeps the permission bits: 0100664 becomes 0664. Under a umask of
    // 022 the file is created as 0644, and the fchmod() below restores 0664.
    if (replaces)
        mode = existing.st_mode & 07777;
    // Staged beside the resolved target rather than beside the link: the two may lie on different
    // file systems, which a rename cannot cross.
    auto created = create(QFileInfo(*target).absolutePath(), extension, mode);
    if (!created)
        return created;
    // The umask may have narrowed the mode at creation; the replaced file's bits stand as they
    // were.
    if (replaces && ::fchmod(created->file.get(), mode) != 0) {
        // Saved first, since unlink() may overwrite errno.
        const int error = errno;
        ::unlink(QFile::encodeName(created->path).constData());
        return Unexpected(error);
    }
    created->target = *target;
    return created;
}

Expected<QString, int> ExportStaging::resolvedDestination(const QString& destination)
{
    // As many links as the system follows in one path.
    constexpr int kMaxLinks = 40;
    // Made absolute so that a relative target has a folder to be read from: /a/link leading to
    // ../b.mp4 becomes /a/../b.mp4, the dots left to the system.
    QByteArray path = QFile::encodeName(QFileInfo(destination).absoluteFilePath());
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat entry = {};
        // A path that does not exist ends the walk as well, so a dangling link yields the place
        // where its file would be created.
        if (::lstat(path.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return QFile::decodeName(path);
        // Some file systems report a link's size as 0, so at least 256 bytes are offered.
        // readlink() cuts silently, and the spare byte shows it: a result that fills the buffer
        // may be incomplete.
        QByteArray target(qMax<qsizetype>(entry.st_size, 255) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return Unexpected(errno);
        if (length >= target.size())
            return Unexpected(ENAMETOOLONG);
        target.truncate(length);
        // A relative target is read from the link's own folder.
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    return Unexpected(ELOOP);
}

int ExportStaging::syncFolders()
{
    const std::lock_guard lock(m_mutex);
    for (const auto& [path, entry] : m_folders) {
        if (const int error = syncFolder(entry.folder.get()))
            return error;
    }
    return 0;
}

void ExportStaging::removeAbandoned(const QString& folder)
{
    if (const FileDescriptor opened = openFolder(folder); opened.isValid())
        removeAbandonedIn(opened.get());
}

int ExportStaging::replaceDurably(int file, const QString& from, const QString& destination)
{
    const QByteArray source = QFile::encodeName(from);
    FileDescriptor opened;
    if (file < 0) {
        opened = FileDescriptor(::open(source.constData(), O_RDONLY | kOpenFlags));
        if (!opened.isValid())
            return errno;
        file = opened.get();
    }
    // The data must reach the disk before the name changes, or a power cut could leave the
    // destination's name on a partial file. EINVAL means the file cannot be synced at all and is
    // let pass.
    if (::fsync(file) != 0 && errno != EINVAL)
        return errno;
    if (std::rename(source.constData(), QFile::encodeName(destination).constData()) != 0)
        return errno;
    // An error from here on no longer means the old file still stands: the rename has happened,
    // and only its survival of a power cut is unsure.
    const FileDescriptor folder = openFolder(QFileInfo(destination).absolutePath());
    return folder.isValid() ? syncFolder(folder.get()) : errno;
}
