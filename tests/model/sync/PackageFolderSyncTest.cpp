// Its own executable: it replaces fsync for the whole process to see what a save syncs.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

#include "model/ProjectPackageStorage.h"

namespace {

std::mutex syncedMutex;
QStringList synced;

} // namespace

extern "C" int fsync(int fd)
{
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
    {
        const std::lock_guard lock(syncedMutex);
        synced.append(QFile::symLinkTarget(link));
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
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
