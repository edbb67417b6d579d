#include "BrelvoMac/BrelvoMacApp.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/SupportDiagnostics.h"
#include "tests/app/AppTestSupport.h"

namespace {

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
    QTest::qWait(250);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({".notes"}));
    closeWithoutPrompts(app.documentController());
}
