#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/Expected.h"
#include "model/MediaIntakePolicy.h"
#include "model/ProjectPackage.h"

// Why a project file or package could not be read or written.
struct ProjectStorageError
{
    enum class Reason {
        corruptFile,             // not a package or project file we can read
        fileNotFound,            // nothing at the path
        fileTooLarge,            // project.json or a flat project file over the read limit
        conflictingManagedPaths, // one path is a file and a folder at once
        writeFailed,
        linkedMediaFolder, // new media would go into a media folder that is a link
    };
    Reason reason = Reason::corruptFile;
    QString path;        // the file or folder concerned; the linked folder's managed path
    QString otherPath;   // conflictingManagedPaths
    int systemError = 0; // errno of writeFailed

    static ProjectStorageError corruptFile(QString path = {});
    static ProjectStorageError fileNotFound(QString path);
    QString description() const; // shown to the user
    bool operator==(const ProjectStorageError&) const = default;
};

// A referenced media file of a package that did not open as usable media.
struct ManagedFileWarning
{
    enum class Reason {
        missing,    // no such file in the package
        rejected,   // read, but refused by the intake policy; kept as it is
        unreadable, // a link, a folder, too large to keep, or a read error
    };
    Reason reason = Reason::missing;
    QString path;
    std::optional<MediaIntakeError> intakeError; // rejected

    QString description() const;
    bool operator==(const ManagedFileWarning&) const = default;
};

// A managed file as it stands in a package: the bytes read from it or written to it, and the
// file's identity and times then. While the bytes a save would write and the file on disk both
// still match, the save links the file into the new package instead of writing it again. No
// writer of ours ever writes into an existing file, so a linked file stays what it was.
struct StoredManagedFile
{
    QByteArray bytes; // shares the document's copy
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedNanoseconds = 0;
    // Written and synced by a save: durable as it stands. A file found in a package may still
    // be waiting for the system to write it back, so a save that links it syncs first.
    bool synced = false;

    bool operator==(const StoredManagedFile&) const = default;
};
using StoredManagedFiles = QMap<QString, StoredManagedFile>; // by canonical managed path

struct ManagedFilesRead
{
    ManagedFileMap loaded;   // accepted by the intake policy
    ManagedFileMap retained; // rejected, raw bytes to be written back unchanged
    QList<ManagedFileWarning> warnings;
    StoredManagedFiles stored; // the files loaded or retained, as found
};

// The on-disk side of a project: a folder with project.json, Assets/ and RenderCache/, or a
// flat JSON file. Inside a package no symbolic link is followed and only regular files are
// read, each after its size is checked.
namespace ProjectPackageStorage {

inline constexpr qint64 kMaxProjectFileBytes = qint64(1) << 30;
// Rejected media above this size are not held in memory to be carried through a save.
inline constexpr qint64 kMaxRetainedFileBytes = qint64(256) << 20;

enum class EntryKind { missing, folder, regularFile, other };
// Follows a symbolic link at the path itself: that is what the user chose to open.
EntryKind entryKind(const QString& path);

// The bytes of a flat project file.
Expected<QByteArray, ProjectStorageError> readFlatFile(const QString& path);

// The bytes of project.json inside a package folder.
Expected<QByteArray, ProjectStorageError> readProjectJson(const QString& packagePath);

// Reads each wanted canonical path below the package's Assets folder; other files are never
// opened. Files the policy accepts are loaded; rejected ones are retained raw.
ManagedFilesRead collectManagedFiles(const QString& packagePath, const QSet<QString>& wantedPaths,
                                     const MediaIntakePolicy& policy);

// Entries of an earlier package that could not be read (links, folders, huge files, read
// errors) but are still referenced: they move to the new package as they are, never decoded
// and never followed, so a save does not delete media it never loaded.
struct CarriedEntries
{
    QString sourcePackage;
    QStringList paths; // canonical managed paths
};

// Files of an earlier package that a save replacing it may link instead of writing them again.
struct LinkableFiles
{
    QString sourcePackage;
    StoredManagedFiles files;
};

// Writes a whole package into a new sibling folder and swaps it in for the destination;
// whatever was at the destination is removed only after the new package is complete, and a
// failure leaves it untouched. Only canonical managed paths are written. Carried entries come
// first, so a linked media folder stays a link; new media that would have to go into it fail
// the save with linkedMediaFolder. The files the save writes, links or carries and every folder
// of the package are synced before the swap, and nothing else of the file system.
// The staging folder is locked while the save runs; staging and replaced siblings of earlier
// saves that no live save holds are removed first, without following links.
// A file whose bytes and file on disk both still match its linkable entry is hard linked from
// the source package where the save replaces that very package (same file system only; a failed
// link falls back to writing the bytes). Saved anywhere else, such a file is cloned where the
// file system offers copy-on-write, else written, so that no two packages share a file; carried
// entries alike.
// `written`, when given, receives every managed file of the new package as it now stands.
Expected<void, ProjectStorageError>
writePackage(const QString& destination, const QByteArray& projectJson, const ManagedFileMap& files,
             const CarriedEntries& carried = {}, const LinkableFiles& linkable = {},
             StoredManagedFiles* written = nullptr);

} // namespace ProjectPackageStorage
