/*
 * Reads a project from disk: the bytes of a flat file, a package's project.json, and the media
 * files asked for by managed path. The two project reads return either bytes or a single error.
 * collectManagedFiles has no overall failure: a path ends up loaded, retained with a warning, or
 * as a warning alone, so one bad file doesn't keep the others from opening. Every read has a size
 * limit, and media are reached folder by folder from the open package. The description functions
 * turn errors and warnings into sentences for the user.
 */
#include "model/ProjectPackageStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "model/BoundedFileRead.h"
#include "model/FileDescriptor.h"
#include "model/ManagedPath.h"
#include "model/ProjectPackageFiles.h"

using namespace PackageFiles;

namespace {

using Reason = ProjectStorageError::Reason;
using ReadFailure = BoundedFileReadFailure::Reason;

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
    // Without a default case, compilers can warn when a new reason has no text. The empty string
    // after the switch serves only values outside the enum.
    switch (reason) {
    case Reason::fileNotFound:
        return QStringLiteral("The file \u201c%1\u201d doesn\u2019t exist.").arg(path);
    case Reason::corruptFile:
        return QStringLiteral("The file couldn\u2019t be opened because it isn\u2019t in the "
                              "correct format.");
    case Reason::fileTooLarge:
        return QStringLiteral("The file couldn\u2019t be opened because it is too large.");
    case Reason::conflictingManagedPaths:
        // Both paths go into one arg call, so a "%2" inside the first path is not taken for a
        // placeholder.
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
        // Without an intake error the sentence ends after the colon.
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
    // stat follows links: a link to a folder counts as a folder, and a link whose target is gone
    // as missing.
    if (::stat(nativeName(path).constData(), &info) != 0)
        // Something that cannot be looked at (no search permission) is not missing.
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::missing : EntryKind::other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::folder;
    // Pipes, sockets and devices are other, so a caller can tell them from files it may read.
    return S_ISREG(info.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

Expected<QByteArray, ProjectStorageError> ProjectPackageStorage::readFlatFile(const QString& path)
{
    // The file itself may be a link the user picked; it is followed, and then checked.
    auto read = readBoundedFile(AT_FDCWD, nativeName(QFileInfo(path).absoluteFilePath()),
                                kMaxProjectFileBytes, FinalLinkPolicy::followedToRegularFile);
    // The named cases are tested before the general one below, which would otherwise report an
    // oversized or absent file as corrupt.
    if (!read.hasValue() && read.error().reason == ReadFailure::tooLarge)
        return Unexpected(ProjectStorageError{Reason::fileTooLarge, path, {}, 0});
    if (!path.isEmpty() && !read.hasValue() && read.error().reason == ReadFailure::missing)
        return Unexpected(ProjectStorageError::fileNotFound(path));
    // An empty path names no file, so it is reported as corrupt whatever the read gave, and not as
    // a file that doesn't exist.
    if (path.isEmpty() || !read.hasValue())
        return Unexpected(ProjectStorageError::corruptFile(path));
    return std::move(read).value();
}

Expected<QByteArray, ProjectStorageError>
ProjectPackageStorage::readProjectJson(const QString& packagePath)
{
    // Opened without O_NOFOLLOW, since the package itself may be a link the user picked. The
    // refusal of links starts with the entries inside it.
    const FileDescriptor package(
        ::open(nativeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!package.isValid())
        return Unexpected(ProjectStorageError::corruptFile(packagePath));
    auto read = readBoundedFile(package.get(), "project.json", kMaxProjectFileBytes,
                                FinalLinkPolicy::refused);
    if (!read.hasValue() && read.error().reason == ReadFailure::tooLarge)
        return Unexpected(ProjectStorageError{Reason::fileTooLarge, packagePath, {}, 0});
    // A missing project.json counts as corrupt too, unlike a missing flat file: the folder is
    // there, but it is no package. The error names the package, not the JSON file.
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
    // A QSet has no stable order; sorting gives the warnings the same order on every read.
    paths.sort();
    // If this fails, the loop still runs and reports every canonical path as missing.
    const FileDescriptor package(
        ::open(nativeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The larger limit lets a file above the policy's own size still be read and kept raw. With a
    // policy limit of 50 MiB, a file of 100 MiB is read, while one of 300 MiB ends as unreadable.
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
        // Stops before the last piece, which names the file: for Assets/a/x.png it opens Assets
        // from the package, then a from Assets.
        for (qsizetype i = 0; reached && i + 1 < pieces.size(); ++i) {
            const QByteArray piece = nativeName(pieces.at(i));
            FileDescriptor next = openFolderAt(parent, piece);
            if (!next.isValid()) {
                reached = false;
                // Tells a link, a file or a locked folder in the way from a name that isn't there.
                // This has to be asked before the move below, which gives up the descriptor that
                // parent refers to.
                blocked = entryExistsAt(parent, piece);
            }
            // The next folder is opened before the previous one is released, because the open is
            // relative to it. After a failed open, parent is no longer usable and reached ends the
            // loop.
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
        // Stamped before the policy decides, so rejected files can be linked by a later save as
        // well, and before the bytes are moved away below. QByteArray shares its buffer, so this
        // makes no second copy of the media. An inode still 0 would give a stamp that never
        // matches.
        if (status.st_ino != 0)
            result.stored.insert(path, storedFile(bytes, status, false));
        const auto checked = policy.validate(bytes, std::nullopt, QUrl::fromLocalFile(path));
        if (checked) {
            result.loaded.insert(path, std::move(bytes));
        } else {
            // Kept as well as reported: the warning tells the user, and the raw bytes let the next
            // save write the file back.
            result.retained.insert(path, std::move(bytes));
            result.warnings.append({ManagedFileWarning::Reason::rejected, path, checked.error()});
        }
    }
    return result;
}
