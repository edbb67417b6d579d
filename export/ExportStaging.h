#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <sys/types.h>

#include "model/Expected.h"
#include "model/FileDescriptor.h"

// The files one export writes beside their destinations before it moves them into place.
//
// In every folder it stages into, an export holds an exclusive lock on a marker of its own, and
// its staged files carry the marker's token:
//     .brelvo-export-<16 hex digits>.lock          the marker
//     .brelvo-export-<16 hex digits>-<n>[.<ext>]   a staged file
// The lock goes with the process, so the files of an export that was killed or crashed are known
// by a marker nobody holds, or by none at all; the first use of a folder removes them. Names of
// any other form, and entries of other users, are never touched. The names are short whatever
// the destination's, so every name the disk takes can be exported.
class ExportStaging
{
public:
    ExportStaging() = default;
    // Removes the markers: every staged file must be committed or removed before.
    ~ExportStaging();
    ExportStaging(const ExportStaging&) = delete;
    ExportStaging& operator=(const ExportStaging&) = delete;

    struct StagedFile
    {
        QString path;
        FileDescriptor file; // open for writing
        QString target;      // replacing(): where the file goes, the destination's links followed
    };
    // A new staged file in the folder, made exclusively with the mode (less the umask), named
    // with the extension: "" for none, or a dot and up to 8 lower-case letters and digits
    // (".mp4"), as the clean-up knows them. Safe to call from several threads. On failure, the
    // errno.
    Expected<StagedFile, int> create(const QString& folder, const QString& extension, mode_t mode);

    // A new staged file for what is to stand at `destination`, as an atomic save makes it: a
    // link there is written through, so the file is staged beside the file the links end at
    // (which need not exist yet), and it takes the permission bits of the regular file it
    // replaces; a new file gets 0666 less the umask. A loop of links is ELOOP, and nothing is
    // made.
    Expected<StagedFile, int> replacing(const QString& destination, const QString& extension);

    // Where a file written to `destination` goes: the destination itself, or the end of its
    // chain of symbolic links, followed even where it leads to nothing. ELOOP for a loop.
    static Expected<QString, int> resolvedDestination(const QString& destination);

    // Syncs every folder files were staged in, once they were moved into place, so the entries
    // naming them survive a power cut. 0, or the errno of the first failure.
    int syncFolders();

    // Removes what exports that no longer run left in the folder.
    static void removeAbandoned(const QString& folder);

    // Moves a complete file over the destination so that a power cut leaves the old file or the
    // new one: the data synced first, then the rename, then the folder naming it. `file` is open
    // on `from`, or -1 to open it here. 0, or an errno; before the rename, the destination is
    // untouched.
    static int replaceDurably(int file, const QString& from, const QString& destination);

private:
    struct Folder
    {
        FileDescriptor folder;
        FileDescriptor marker; // locked while the export runs
        QByteArray token;      // in the marker's name and its staged files' names
    };
    // The folder's entry, made (and the folder cleaned) on first use; null with `error` set.
    Folder* folderFor(const QString& folder, int& error);

    std::mutex m_mutex;
    std::map<QString, Folder> m_folders;
    quint64 m_created = 0;
};
