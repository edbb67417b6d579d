#include "BrelvoMac/BrelvoMacApp.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/SupportDiagnostics.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Set in the child process a case runs as, to the case's name.
const char* const kChildVariable = "BRELVO_APP_CHILD";

int launchLines()
{
    return int(readFile(SupportDiagnostics::logFilePath()).count("] Application launched.\n"));
}

void closeWithoutPrompts(DocumentController& controller)
{
    for (NativeWorkspaceView* window : controller.windows()) {
        window->setInteractive(false);
        window->close();
    }
}

} // namespace

TEST(BrelvoMacApp, LaunchOpensCommandLineProjectsBeforeTheStartDecision)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    settings.clear();
    settings.setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), false);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString package = QDir(root.path()).filePath("Opened.brelvo");
    ASSERT_TRUE(CarouselProjectDocument().saveTo(package).hasValue());
    const int linesBefore = launchLines();

    {
        BrelvoMacApp app;
        app.launch({package + "/project.json"});
        EXPECT_EQ(launchLines(), linesBefore + 1);
        QTest::qWait(250);
        // The opened project counts as a document: no untitled one joins it.
        ASSERT_EQ(app.documentController().windows().size(), 1);
        EXPECT_EQ(app.documentController().windows().constFirst()->document().filePath(), package);
        closeWithoutPrompts(app.documentController());
    }
    {
        BrelvoMacApp app;
        app.launch({});
        EXPECT_TRUE(app.documentController().windows().isEmpty());
        QTest::qWait(250);
        ASSERT_EQ(app.documentController().windows().size(), 1);
        EXPECT_TRUE(app.documentController().windows().constFirst()->document().isUntitled());

        // About and Help exist once each however often they are asked for.
        app.showAboutWindow();
        QWidget* about = app.aboutWindow();
        app.showAboutWindow();
        EXPECT_EQ(app.aboutWindow(), about);
        EXPECT_EQ(about->width(), 460);
        app.showHelpWindow();
        QWidget* help = app.helpWindow();
        app.showHelpWindow();
        EXPECT_EQ(app.helpWindow(), help);
        closeWithoutPrompts(app.documentController());
    }
    EXPECT_EQ(launchLines(), linesBefore + 2);
}

TEST(BrelvoMacApp, AppearanceModeIsReadExactly)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const struct
    {
        const char* stored;
        AppAppearanceMode mode;
    } cases[] = {{"dark", AppAppearanceMode::dark},
                 {"Dark", AppAppearanceMode::automatic},
                 {"light", AppAppearanceMode::light},
                 {"sepia", AppAppearanceMode::automatic}};
    for (const auto& c : cases) {
        settings.setValue(QLatin1String(AppAppearance::kSettingsKey), c.stored);
        settings.sync();
        EXPECT_EQ(AppAppearance::storedMode(), c.mode) << c.stored;
    }
    settings.remove(QLatin1String(AppAppearance::kSettingsKey));
    EXPECT_EQ(AppAppearance::storedMode(), AppAppearanceMode::automatic);
}

// What an export killed in the last session left where exports go is removed at start-up, even
// if the next export goes elsewhere; a user's own hidden file beside it stays.
TEST(BrelvoMacApp, LaunchRemovesWhatAKilledExportLeftInTheExportFolder)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    settings.clear();
    settings.setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), false);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    settings.setValue(QStringLiteral("fileDialogFolder.export"), folder.path());
    settings.sync();
    // A marker nobody holds locked, and the file staged under it.
    writeFile(folder.path(), ".brelvo-export-3c5e0a9d41b2f768.lock", {});
    writeFile(folder.path(), ".brelvo-export-3c5e0a9d41b2f768-4.png", "half an image");
    writeFile(folder.path(), ".notes", "mine");

    BrelvoMacApp app;
    app.launch({});
    const auto left = [&] {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return left().size() == 1; }, 10000));
    EXPECT_EQ(left(), QStringList({".notes"}));
    closeWithoutPrompts(app.documentController());
}

// A remembered export folder on a share that stopped answering: the start's clean-up hangs in
// its listing, and Quit still ends the process at once. Run as a child, whose end is timed.
TEST(BrelvoMacAppChild, QuitsWhileTheExportFolderStalls)
{
    if (qgetenv(kChildVariable) != "stalled-export-folder")
        GTEST_SKIP() << "runs as a child process";
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    settings.setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), false);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    settings.setValue(QStringLiteral("fileDialogFolder.export"), folder.path());
    settings.sync();

    BrelvoMacApp app;
    std::atomic<bool> listing = false;
    app.setExportFolderRemoval([&listing](const QString&) {
        listing = true;
        std::this_thread::sleep_for(std::chrono::minutes(10));
    });
    app.launch({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return listing.load(); }, 10000));
    QTimer::singleShot(0, &app, [&app] {
        std::fputs("quitting\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    QApplication::exec();
}

TEST(BrelvoMacApp, QuitEndsTheProcessWhileTheExportFolderStalls)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("stalled-export-folder"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=BrelvoMacAppChild.QuitsWhileTheExportFolderStalls")});
    QByteArray output;
    for (QDeadlineTimer deadline(60000);
         !output.contains("quitting\n") && !deadline.hasExpired();) {
        if (child.waitForReadyRead(100) || child.bytesAvailable() > 0)
            output += child.readAllStandardOutput();
        if (child.state() == QProcess::NotRunning)
            break;
    }
    ASSERT_TRUE(output.contains("quitting\n")) << output.toStdString();
    QElapsedTimer quitting;
    quitting.start();
    const bool ended = child.waitForFinished(5000);
    const qint64 elapsed = quitting.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the process waited for the stalled clean-up";
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << (output + child.readAllStandardOutput()).toStdString();
}
