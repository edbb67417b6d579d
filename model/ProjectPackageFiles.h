#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "model/FileDescriptor.h"
#include "model/ProjectPackageStorage.h"

// The descriptor-relative steps that reading and writing a package share: nothing here follows a
// symbolic link, and every folder is reached from an open parent.
namespace PackageFiles {

inline constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

QByteArray nativeName(const QString& text);
FileDescriptor openFolderAt(int parent, const QByteArray& name);
// Also true for a link or anything else that is there but not what we want.
bool entryExistsAt(int parent, const QByteArray& name);
// Made where missing, then opened; `error` receives 0 or the errno.
FileDescriptor makeFolderAt(int parent, const QByteArray& name, int& error);
// The names in an open folder, without "." and ".."; nullopt when it cannot be listed. With
// foldersOnly, the entries the listing itself shows not to be folders are left out.
std::optional<QList<QByteArray>> folderEntries(int folder, bool foldersOnly = false);
// Removes a tree without following links out of it.
void removeTreeAt(int parent, const QByteArray& name);
bool writeAll(int fd, const QByteArray& bytes);

// A stored file stamped with the file's identity and times.
StoredManagedFile storedFile(const QByteArray& bytes, const struct stat& info, bool synced);
// The same file, not written since: linking it or removing another of its names changes only
// its change time.
bool sameContentsOnDisk(const StoredManagedFile& stored, const struct stat& info);
// Untouched since it was stamped: not even linked or unlinked elsewhere, which an in-place
// writer that restores the modification time could not hide either.
bool unchangedOnDisk(const StoredManagedFile& stored, const struct stat& info);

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
    int folderOf(const QStringList& pieces, int& error);

private:
    int m_root;
    Mode m_mode;
    QStringList m_names;
    std::vector<FileDescriptor> m_folders;
};

} // namespace PackageFiles
