// Its own executable: it replaces fsync, syncfs and openat for the whole process to see what a
// save syncs and opens.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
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
QStringList writtenBackOnly; // of those, the files not synced on their own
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

void noteSynced(int fd, bool writtenBack = false)
{
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const std::lock_guard lock(syncedMutex);
    synced.append(QFile::symLinkTarget(link));
    if (writtenBack)
        writtenBackOnly.append(synced.last());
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
        noteSynced(fd, true);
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

namespace {

// A file system made in an image file and mounted on a loop device while the object lives.
// Where that cannot be done here (no tool, not root, no loop devices), `skipReason` says why.
class LoopMount
{
public:
    LoopMount(const char* mkfs, const QStringList& options, qint64 megabytes)
    {
        if (::geteuid() != 0) {
            skipReason = "mounting a loop image needs root";
            return;
        }
        if (QStandardPaths::findExecutable(mkfs, {"/usr/sbin", "/sbin", "/usr/bin"}).isEmpty()) {
            skipReason = QStringLiteral("%1 is not installed").arg(mkfs);
            return;
        }
        const QString image = m_dir.filePath("image");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(megabytes << 20)) {
            skipReason = "no room for the image";
            return;
        }
        file.close();
        QString output;
        if (!run(mkfs, options + QStringList{image}, output)) {
            skipReason = QStringLiteral("%1 failed: %2").arg(mkfs, output);
            return;
        }
        QDir().mkpath(path());
        if (!run("mount", {"-o", "loop", image, path()}, output)) {
            skipReason = QStringLiteral("the image could not be mounted: %1").arg(output);
            return;
        }
        m_mounted = true;
    }
    ~LoopMount()
    {
        QString output;
        if (m_mounted && !run("umount", {path()}, output))
            run("umount", {"-l", path()}, output);
    }
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    QString path() const { return m_dir.filePath("mounted"); }
    QString skipReason;

private:
    bool run(const QString& program, const QStringList& arguments, QString& output) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.path());
        environment.insert("XDG_CONFIG_HOME", m_dir.path());
        environment.insert("XDG_DATA_HOME", m_dir.path());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool done = process.waitForFinished(60'000);
        output = QString::fromLocal8Bit(process.readAll()).trimmed();
        if (!done)
            output = process.errorString();
        return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

struct LoopFileSystem
{
    const char* name;
    const char* mkfs;
    QStringList options;
    qint64 megabytes;
    bool eachFileSynced; // else only written back, and committed by the last sync
};

const LoopFileSystem kLoopFileSystems[] = {
    {"ext2", "mkfs.ext2", {"-q", "-F"}, 64, true},
    {"ext4WithoutJournal", "mkfs.ext4", {"-q", "-F", "-O", "^has_journal"}, 64, true},
    {"ext4", "mkfs.ext4", {"-q", "-F"}, 64, false},
    {"xfs", "mkfs.xfs", {"-q", "-f"}, 320, false},
    {"btrfs", "mkfs.btrfs", {"-q", "-f"}, 128, true},
};

class LoopMountedSave : public testing::TestWithParam<LoopFileSystem>
{
};

// Incompressible bytes of a phone photo's order of size, well past the 48 KB a write-back alone
// left of each.
QByteArray photo(int seed)
{
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    quint32 state = 2463534242u + quint32(seed);
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = char(state);
    }
    bytes.replace(0, 4, "\xFF\xD8\xFF\xE1");
    return bytes;
}

} // namespace

// Without a journal known to commit in order, only a sync of each file keeps its data through a
// power cut; with one, the files are written back and the last sync commits them all.
TEST_P(LoopMountedSave, SyncsEachPhotoUnlessAJournalCommitsThemInOrder)
{
    const LoopFileSystem& fileSystem = GetParam();
    const LoopMount mount(fileSystem.mkfs, fileSystem.options, fileSystem.megabytes);
    if (!mount.skipReason.isEmpty())
        GTEST_SKIP() << mount.skipReason.toStdString();
    const QString path = mount.path() + "/Trip.brelvo";
    ManagedFileMap files;
    for (int i = 0; i < 30; ++i)
        files.insert(QStringLiteral("Assets/originals/IMG_%1.jpg").arg(4100 + i), photo(i));

    const auto expectRoad = [&](const QStringList& written) {
        for (const QString& name : written) {
            SCOPED_TRACE(name.toStdString());
            const auto endsWith = [&](const QString& target) { return target.endsWith(name); };
            EXPECT_TRUE(std::any_of(synced.cbegin(), synced.cend(), endsWith));
            EXPECT_EQ(std::any_of(writtenBackOnly.cbegin(), writtenBackOnly.cend(), endsWith),
                      !fileSystem.eachFileSynced);
        }
    };
    const auto expectWhole = [&](const ManagedFileMap& expected) {
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QFile file(path + u'/' + it.key());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.key().toStdString();
            EXPECT_TRUE(file.readAll() == it.value()) << it.key().toStdString();
        }
    };

    synced.clear();
    writtenBackOnly.clear();
    StoredManagedFiles stored;
    ASSERT_TRUE(ProjectPackageStorage::writePackage(path, "{}", files, {}, {}, &stored).hasValue());
    expectWhole(files);
    expectRoad(files.keys());

    // Saved in place: one photo edited, one added, the rest linked from the package it replaces.
    ManagedFileMap edited = files;
    edited.insert("Assets/originals/IMG_4100.jpg", photo(100));
    edited.insert("Assets/originals/IMG_4200.jpg", photo(200));
    synced.clear();
    writtenBackOnly.clear();
    ASSERT_TRUE(ProjectPackageStorage::writePackage(path, "{}", edited, {}, {path, stored}, &stored)
                    .hasValue());
    expectWhole(edited);
    expectRoad({"Assets/originals/IMG_4100.jpg", "Assets/originals/IMG_4200.jpg"});
    QStringList beside =
        QDir(mount.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    beside.removeAll("lost+found");
    EXPECT_EQ(beside, QStringList({"Trip.brelvo"}));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LoopMountedSave, testing::ValuesIn(kLoopFileSystems),
                         [](const auto& info) { return std::string(info.param.name); });
