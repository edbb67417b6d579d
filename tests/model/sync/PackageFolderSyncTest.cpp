// Its own executable: it replaces fsync, syncfs and openat for the whole process to see what a
// save syncs and opens.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdarg>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

#include "model/ProjectPackageStorage.h"

namespace {

std::mutex syncedMutex;
QStringList synced;
std::atomic<int> fileSystemSyncs = 0;
std::atomic<int> openings = 0;

} // namespace

extern "C" int syncfs(int fd)
{
    ++fileSystemSyncs;
    return static_cast<int>(::syscall(SYS_syncfs, fd));
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    ++openings;
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

namespace {

void noteSynced(int fd)
{
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const std::lock_guard lock(syncedMutex);
    synced.append(QFile::symLinkTarget(link));
}

} // namespace

extern "C" int fsync(int fd)
{
    noteSynced(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    noteSynced(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

// A file written back and waited for counts as synced: the save's last sync commits it.
extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    if ((flags & SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        noteSynced(fd);
    return static_cast<int>(::syscall(SYS_sync_file_range, fd, offset, count, flags));
}

// After a power loss the entries naming the media must exist, so every folder on their way is
// synced, not just the files and the package root.
TEST(ProjectPackageStorage, SavingSyncsEveryFolderOfThePackage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    synced.clear();
    ASSERT_TRUE(ProjectPackageStorage::writePackage(
                    path, "{}", {{"Assets/originals/a.png", "a"}, {"Assets/giphy/b.gif", "b"}})
                    .hasValue());
    QStringList below; // what was synced, by its path inside the staging folder
    for (const QString& target : synced) {
        const QString relative = QDir(dir.path()).relativeFilePath(target);
        below.append(relative.section(u'/', 1));
    }
    for (const char* expected : {"", "project.json", "Assets", "Assets/originals",
                                 "Assets/originals/a.png", "Assets/giphy", "RenderCache"})
        EXPECT_TRUE(below.contains(QLatin1String(expected))) << expected;
    // And the folder holding the package, for the rename.
    EXPECT_TRUE(synced.contains(QDir(dir.path()).canonicalPath()) || synced.contains(dir.path()));
}

// Saving a package of many media opens each file it writes once and each folder once, instead
// of each file's folders again for every file; saved again, the media it holds unchanged are
// linked, neither opened nor synced, and those found when it was opened are synced one by one,
// never by a sync of their whole file system.
TEST(ProjectPackageStorage, SavingOpensEachFolderOnceAndLinksWhatThePackageHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.brelvo");
    constexpr int kFiles = 200;
    ManagedFileMap files;
    for (int i = 0; i < kFiles; ++i)
        files.insert(QStringLiteral("Assets/originals/p%1.png").arg(i), QByteArray::number(i));
    const auto save = [&](const ManagedFileMap& media,
                          const ProjectPackageStorage::LinkableFiles& linkable,
                          StoredManagedFiles* written) {
        synced.clear();
        fileSystemSyncs = 0;
        openings = 0;
        return ProjectPackageStorage::writePackage(path, "{}", media, {}, linkable, written)
            .hasValue();
    };

    StoredManagedFiles stored;
    ASSERT_TRUE(save(files, {}, &stored));
    EXPECT_LE(openings, kFiles + 12);
    EXPECT_LE(synced.size(), kFiles + 8);
    EXPECT_EQ(stored.size(), kFiles);

    ManagedFileMap edited = files;
    edited.insert(QStringLiteral("Assets/originals/p7.png"), "changed");
    ASSERT_TRUE(save(edited, {path, stored}, &stored));
    EXPECT_LE(openings, 24);     // folders only, here and in the old package it removes, and p7
    EXPECT_LE(synced.size(), 8); // project.json, the changed file and the folders
    EXPECT_EQ(fileSystemSyncs, 0);
    EXPECT_EQ(stored.size(), kFiles);

    // As a document opened from the package finds them.
    QSet<QString> wanted;
    for (auto it = edited.cbegin(); it != edited.cend(); ++it)
        wanted.insert(it.key());
    const ManagedFilesRead read =
        ProjectPackageStorage::collectManagedFiles(path, wanted, MediaIntakePolicy::projectAsset());
    ASSERT_EQ(read.stored.size(), kFiles);
    ASSERT_TRUE(save(edited, {path, read.stored}, nullptr));
    EXPECT_EQ(fileSystemSyncs, 0);
    EXPECT_GE(synced.size(), kFiles);
    EXPECT_LE(synced.size(), kFiles + 8);
    for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
        QFile file(path + u'/' + it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value());
    }
}
