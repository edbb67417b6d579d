// Its own executable: it replaces fsync, fdatasync and rename for the whole process, to see in
// which order an export makes its files durable and moves them into place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "export/ImageExporter.h"
#include "export/VideoExporter.h"
#include "tests/export/ExportTestFixtures.h"

using namespace ExportTestFixtures;

namespace {

struct Step
{
    enum class Kind { sync, rename } kind;
    QString path; // what was synced, or renamed
    QString to;
};

std::mutex traceMutex;
std::vector<Step> trace;

// The folder's real path and the name, also for a name that is gone.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath()).canonicalPath() + u'/' + info.fileName();
}

void note(Step step)
{
    const std::lock_guard lock(traceMutex);
    trace.push_back(std::move(step));
}

void noteSync(int fd)
{
    note({Step::Kind::sync, QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)), {}});
}

} // namespace

extern "C" int fsync(int fd)
{
    noteSync(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    noteSync(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    note(
        {Step::Kind::rename, canonical(QFile::decodeName(from)), canonical(QFile::decodeName(to))});
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

std::vector<Step> takeTrace()
{
    const std::lock_guard lock(traceMutex);
    return std::exchange(trace, {});
}

qsizetype indexOf(const std::vector<Step>& steps, Step::Kind kind, const QString& path,
                  qsizetype from = 0)
{
    for (qsizetype i = from; i < qsizetype(steps.size()); ++i) {
        if (steps[size_t(i)].kind == kind && steps[size_t(i)].path == path)
            return i;
    }
    return -1;
}

// The file moved onto the destination was synced before the move, and the folder after it.
// The index of the move, or -1.
qsizetype expectDurableReplacement(const std::vector<Step>& steps, const QString& destination)
{
    const QString target = canonical(destination);
    qsizetype moved = -1;
    for (qsizetype i = 0; i < qsizetype(steps.size()); ++i) {
        if (steps[size_t(i)].kind == Step::Kind::rename && steps[size_t(i)].to == target)
            moved = i;
    }
    EXPECT_GE(moved, 0) << "nothing was moved onto " << target.toStdString();
    if (moved < 0)
        return -1;
    const qsizetype synced = indexOf(steps, Step::Kind::sync, steps[size_t(moved)].path);
    EXPECT_GE(synced, 0) << "the staged file was never synced";
    EXPECT_LT(synced, moved);
    return moved;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A power cut soon after the export leaves the old movie or the new one, never an empty file:
// the new one is on disk before it takes the name, and the name is on disk after.
TEST(ExportCommitSync, MovieIsSyncedBeforeItReplacesTheOldOneAndTheFolderAfter)
{
    for (const bool withSoundtrack : {false, true}) {
        SCOPED_TRACE(withSoundtrack ? "with a soundtrack" : "silent");
        QTemporaryDir dir;
        const QString destination = dir.filePath("Trip.mp4");
        ASSERT_TRUE(writeFile(destination, "the previous movie"));
        Project project = tinyProject({solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00")});
        if (withSoundtrack) {
            const QString mp3 = dir.filePath("loop.mp3");
            if (!writeSineMp3(mp3, 0.7))
                GTEST_SKIP() << "no MP3 encoder installed";
            project.video.audio.isEnabled = true;
            project.video.audio.filePath = mp3;
        }
        takeTrace();
        const auto result = VideoExporter().exportProject(project, destination);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        const std::vector<Step> steps = takeTrace();
        const qsizetype moved = expectDurableReplacement(steps, destination);
        EXPECT_GT(indexOf(steps, Step::Kind::sync, QDir(dir.path()).canonicalPath(), moved + 1),
                  moved);
        EXPECT_NE(QFileInfo(destination).size(), qint64(sizeof("the previous movie") - 1));
    }
}

// Each image is on disk before it replaces the file of its name, and the folder's entries once
// the last one is in place.
TEST(ExportCommitSync, SeriesImagesAreSyncedBeforeTheyReplaceOldOnesAndTheFolderAfterTheLast)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("trip-01.png"), "the previous image"));
    Project project = tinyProject(
        {solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00"), solidSlide("c", "#0000FF")});
    project.exportFormat = ImageExportFormat::png;
    takeTrace();
    const auto result = ImageExporter().exportProject(project, dir.path(), QStringLiteral("trip"));
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    ASSERT_EQ(result->fileURLs.size(), 3);
    const std::vector<Step> steps = takeTrace();
    qsizetype lastMove = -1;
    for (const QString& file : result->fileURLs) {
        SCOPED_TRACE(file.toStdString());
        lastMove = std::max(lastMove, expectDurableReplacement(steps, file));
    }
    EXPECT_GT(indexOf(steps, Step::Kind::sync, QDir(dir.path()).canonicalPath(), lastMove + 1),
              lastMove);
}
