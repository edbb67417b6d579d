#include "BrelvoMac/BrelvoMacApp.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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
