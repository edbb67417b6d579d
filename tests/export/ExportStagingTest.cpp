#include "export/ExportStaging.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "export/ImageExporter.h"
#include "export/VideoExporter.h"
#include "tests/export/ExportTestFixtures.h"

using namespace ExportTestFixtures;

namespace {

QSet<QString> entriesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System);
    return QSet<QString>(names.cbegin(), names.cend());
}

QSet<QString> stagingEntriesIn(const QString& folder)
{
    QSet<QString> staged;
    for (const QString& name : entriesIn(folder)) {
        if (name.startsWith(".brelvo-export-"))
            staged.insert(name);
    }
    return staged;
}

std::string names(const QSet<QString>& entries)
{
    QStringList sorted = entries.values();
    sorted.sort();
    return sorted.join(u' ').toStdString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Exports into the folder over and over in a process of its own, with a home of its own.
class ExportingChild
{
public:
    ExportingChild(const QString& kind, const QString& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(variable, m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(BRELVO_EXPORT_CHILD, {kind, folder});
        m_process.waitForStarted();
    }
    ~ExportingChild() { kill(); }

    pid_t pid() const { return pid_t(m_process.processId()); }
    // Stops it where it stands; the signal lands a moment after it is sent.
    bool stop()
    {
        if (::kill(pid(), SIGSTOP) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            if (line.mid(line.lastIndexOf(')') + 2, 1) == "T")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid(), SIGKILL);
        m_process.waitForFinished(10'000);
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

bool exportInto(const QString& kind, const QString& folder)
{
    Project project = tinyProject({solidSlide("a", "#FF0000"), solidSlide("b", "#00FF00")});
    if (kind == QLatin1String("png"))
        return ImageExporter()
            .exportProject(project, folder, QStringLiteral("mine"), ImageExportFormat::png)
            .hasValue();
    return VideoExporter().exportProject(project, folder + "/mine.mp4").hasValue();
}

} // namespace

class KilledExport : public testing::TestWithParam<const char*>
{
};

// An export killed halfway leaves its staged files; the next export into the folder removes
// them, and only them: not those of an export still running (here one stopped halfway, and one
// of this process), nor a user's hidden files, nor files an earlier version staged, whose names
// cannot be told from a user's.
TEST_P(KilledExport, NextExportIntoTheFolderRemovesItsStagedFilesAndNothingElse)
{
    const QString kind = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path();
    ExportingChild child(kind, folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto hasStagedFile = [&] {
        for (const QString& name : stagingEntriesIn(folder)) {
            if (!name.endsWith(".lock"))
                return true;
        }
        return false;
    };
    while (!hasStagedFile() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(child.stop());
    const QSet<QString> childStaged = stagingEntriesIn(folder);
    ASSERT_TRUE(hasStagedFile()) << "the child never staged a file";

    const QStringList kept = {
        ".notes",
        ".saving-3f9a0b2c1d4e5",
        ".carousel.mp4.6f1c2b3a-4d5e-4f60-8a7b-9c0d1e2f3a4b.mp4",
        ".brelvo-export-0123456789abcdef-1.png.bak",
        ".brelvo-export-0123456789ABCDEF-1",
        ".brelvo-export-0123456789abcdef-x.png",
    };
    for (const QString& name : kept)
        ASSERT_TRUE(writeFile(folder + u'/' + name, "a user's file"));
    // Named as staged files without a marker, but a folder and a link are no staged file.
    ASSERT_TRUE(QDir(folder).mkdir(".brelvo-export-00000000000000bb-2"));
    ASSERT_TRUE(writeFile(folder + "/target.png", "linked"));
    ASSERT_TRUE(QFile::link(folder + "/target.png", folder + "/.brelvo-export-00000000000000bb-3"));
    // Nor is another user's file.
    if (::geteuid() == 0) {
        const QString foreign = folder + "/.brelvo-export-00000000000000cc-1.mp4";
        ASSERT_TRUE(writeFile(foreign, "theirs"));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    QSet<QString> placed = entriesIn(folder);
    ExportStaging live;
    const auto liveFile = live.create(folder, ".mp4", 0644);
    ASSERT_TRUE(liveFile.hasValue());
    EXPECT_EQ(names(placed - entriesIn(folder)), "");
    placed = entriesIn(folder);

    // The stopped child still holds its files, and nothing placed here is taken for abandoned.
    ASSERT_TRUE(exportInto(kind, folder));
    EXPECT_EQ(names(placed - entriesIn(folder)), "");

    child.kill();
    const QSet<QString> before = entriesIn(folder);
    ASSERT_TRUE(exportInto(kind, folder));
    EXPECT_EQ(names(entriesIn(folder)), names(before - childStaged));
    EXPECT_TRUE(QFile::exists(liveFile->path));
    QFile target(folder + "/target.png");
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "linked");
    ::unlink(QFile::encodeName(liveFile->path).constData());
}

INSTANTIATE_TEST_SUITE_P(Exports, KilledExport, testing::Values("png", "mp4"),
                         [](const auto& info) { return std::string(info.param); });
