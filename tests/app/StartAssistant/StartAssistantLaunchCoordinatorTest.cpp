/*
 * Runs the start assistant's coordinator against a real document controller and real settings,
 * from launch to the window a choice opens. Launch either leaves existing windows alone, shows the
 * assistant or opens a new document; the assistant then collects a size and a starting point, and
 * a chosen action closes it and opens a document window. Settings are shared by the whole process,
 * so each test first builds a Launch, which clears them, and only then stores its own values. Some
 * effects arrive through the event loop, which is why events are processed before those results
 * are read.
 */
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/StartAssistant/StartAssistantPresetSelector.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"
#include "BrelvoMac/StartAssistantPending.h"

namespace {

// Each call makes a new QSettings on the same store; within a process, instances for the same
// organisation and application see each other's changes at once.
QSettings defaults()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// A controller and coordinator on clean settings, closing their windows without prompts.
struct Launch
{
    DocumentController controller;
    // Declared after the controller it refers to, so it is built later and destroyed earlier.
    StartAssistantLaunchCoordinator coordinator{controller};
    int quits = 0;

    Launch()
    {
        QSettings settings = defaults();
        settings.clear();
        // Counts quit requests instead of ending the test process; the tests read the count after
        // closing windows.
        coordinator.setQuit([this] { ++quits; });
        coordinator.setOpenSettings([] {});
    }
    ~Launch()
    {
        for (NativeWorkspaceView* window : controller.windows()) {
            window->setInteractive(false);
            window->close();
        }
        // Members are destroyed after this body, so events queued by the closing windows still
        // find the controller and coordinator alive.
        QApplication::processEvents();
    }
    // Asks the coordinator each time, because the view changes when the assistant is closed by an
    // action and shown again.
    StartAssistantView* view() const { return coordinator.assistantView(); }
};

// Answers the next modal alert with its default button and keeps its text.
std::shared_ptr<QString> answerNextAlert()
{
    // Shared with the timer's callback, which fills the text after this function has returned.
    auto text = std::make_shared<QString>();
    // Must be armed before the action that raises the alert: that action blocks in the alert's own
    // event loop, and the timer fires there. If no message box is active by then, the text stays
    // empty.
    QTimer::singleShot(0, [text] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = alert->text();
            alert->accept();
        }
    });
    return text;
}

} // namespace

// Each case sits in a scope of its own, so its windows are closed and the settings are cleared
// again before the next one starts.
TEST(StartAssistantLaunchCoordinator, LaunchDecision)
{
    {
        Launch launch;
        NativeWorkspaceView* restored = launch.controller.newDocument(false);
        launch.coordinator.handleLaunch();
        EXPECT_EQ(launch.coordinator.assistantWindow(), nullptr);
        EXPECT_EQ(launch.controller.windows(), QList<NativeWorkspaceView*>{restored});
    }
    {
        Launch launch; // no preference stored counts as on
        launch.coordinator.handleLaunch();
        ASSERT_NE(launch.coordinator.assistantWindow(), nullptr);
        EXPECT_TRUE(launch.coordinator.assistantWindow()->isVisible());
        EXPECT_EQ(launch.coordinator.assistantWindow()->windowTitle(),
                  QStringLiteral("Welcome to Brelvo"));
        EXPECT_EQ(launch.view()->size(), QSize(720, 560));
        EXPECT_TRUE(launch.controller.windows().isEmpty());
    }
    {
        Launch launch;
        defaults().setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey),
                            false);
        launch.coordinator.handleLaunch();
        EXPECT_EQ(launch.coordinator.assistantWindow(), nullptr);
        ASSERT_EQ(launch.controller.windows().size(), 1);
        EXPECT_TRUE(launch.controller.windows().constFirst()->document().isUntitled());
        QSettings settings = defaults();
        // Launching without the assistant must leave no keys behind besides the one stored above.
        EXPECT_EQ(settings.allKeys(),
                  QStringList{QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey)});
    }
}

TEST(StartAssistantLaunchCoordinator, StaleChoicesAreDroppedAtLaunch)
{
    Launch launch;
    QSettings settings = defaults();
    settings.setValue(QLatin1String(StartAssistantPendingActions::kActionKey), "framework");
    settings.setValue(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey), "tiktok");
    settings.setValue(QLatin1String(StartAssistantPendingProjectSettings::kFormatKey), "9:16");
    // With the assistant off, launch goes straight to a new document, the window that would take
    // up leftover choices if they survived.
    settings.setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), false);
    launch.coordinator.handleLaunch();
    settings.sync();
    EXPECT_FALSE(settings.contains(QLatin1String(StartAssistantPendingActions::kActionKey)));
    EXPECT_FALSE(
        settings.contains(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey)));
    EXPECT_FALSE(
        settings.contains(QLatin1String(StartAssistantPendingProjectSettings::kFormatKey)));
    ASSERT_EQ(launch.controller.windows().size(), 1);
    NativeWorkspaceView* window = launch.controller.windows().constFirst();
    // The framework sheet opens a turn of the event loop later, so without this its absence would
    // prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(window->document().project().preset, ProjectPreset::instagramPortrait);
    EXPECT_FALSE(window->isShowingFrameworkPicker());
}

TEST(StartAssistantLaunchCoordinator, OneWindowReusedUntilAnActionIsChosen)
{
    Launch launch;
    // Keeps a document window open so that closing the assistant does not count as closing the
    // last window.
    launch.controller.newDocument(false);
    launch.coordinator.showStartAssistant();
    QWidget* window = launch.coordinator.assistantWindow();
    launch.view()->presetSelector()->setSelectedPreset(ProjectPreset::square);
    launch.coordinator.showStartAssistant();
    EXPECT_EQ(launch.coordinator.assistantWindow(), window);

    // Its close button keeps the window, and the chosen size, for the next showing.
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(launch.quits, 0); // a document window is open
    launch.coordinator.showStartAssistant();
    EXPECT_EQ(launch.coordinator.assistantWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(launch.view()->selectedPreset(), ProjectPreset::square);
}

TEST(StartAssistantLaunchCoordinator, ClosingTheOnlyWindowQuits)
{
    Launch launch;
    launch.coordinator.showStartAssistant();
    launch.coordinator.assistantWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(launch.quits, 1);
}

TEST(StartAssistantLaunchCoordinator, FrameworkStartGoesToItsOwnNewWindow)
{
    Launch launch;
    // A project opened while the assistant is on screen.
    NativeWorkspaceView* earlier = launch.controller.newDocument();
    earlier->setInteractive(false);
    launch.coordinator.showStartAssistant();
    StartAssistantView* view = launch.view();
    StartAssistantPresetSelector* selector = view->presetSelector();

    QTest::mouseClick(selector, Qt::LeftButton);
    ASSERT_TRUE(selector->isShowingPicker());
    const QList<StartAssistantPresetTile*> tiles = selector->popover()->tiles();
    ASSERT_EQ(tiles.size(), 9);
    EXPECT_TRUE(tiles.constFirst()->isSelectedPreset());
    StartAssistantPresetTile* tiktok = tiles.at(3);
    ASSERT_EQ(tiktok->preset(), ProjectPreset::tiktok);
    QTest::mouseClick(tiktok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(selector->isShowingPicker());
    EXPECT_EQ(view->selectedPreset(), ProjectPreset::tiktok);
    EXPECT_EQ(view->blankProjectRow()->subtitle(),
              QStringLiteral("Start from a clean TikTok project."));

    QTest::mouseClick(view->frameworkRow(), Qt::LeftButton);
    EXPECT_EQ(launch.coordinator.assistantWindow(), nullptr);
    ASSERT_EQ(launch.controller.windows().size(), 2);
    NativeWorkspaceView* created = launch.controller.windows().constLast();
    ASSERT_NE(created, earlier);
    created->setInteractive(false); // the sheet opens on the next turn
    QApplication::processEvents();
    EXPECT_EQ(created->document().project().preset, ProjectPreset::tiktok);
    EXPECT_EQ(created->document().project().resolution, exportResolution(ProjectPreset::tiktok));
    // The preset is part of how the new project starts, not an edit that undo could take back.
    EXPECT_FALSE(created->undoManager().canUndo());
    EXPECT_TRUE(created->isShowingFrameworkPicker());
    EXPECT_EQ(earlier->document().project().preset, ProjectPreset::instagramPortrait);
    EXPECT_FALSE(earlier->isShowingFrameworkPicker());
    EXPECT_EQ(launch.quits, 0);
    // Nothing is left in the settings for another window to pick up.
    QSettings settings = defaults();
    EXPECT_FALSE(settings.contains(QLatin1String(StartAssistantPendingActions::kActionKey)));
    EXPECT_FALSE(
        settings.contains(QLatin1String(StartAssistantPendingProjectSettings::kPresetKey)));

    // The next showing is a new window at the first preset.
    launch.coordinator.showStartAssistant();
    EXPECT_EQ(launch.view()->selectedPreset(), ProjectPreset::instagramPortrait);
}

TEST(StartAssistantLaunchCoordinator, RecentProjectsOpenThroughTheOpenCommandsChecks)
{
    Launch launch;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString package = QDir(root.path()).filePath("Kept.brelvo");
    // Only this package is written to disk; the other paths are mere strings, yet they still count
    // among the recent projects.
    ASSERT_TRUE(CarouselProjectDocument().saveTo(package).hasValue());
    // The assistant shows two rows, so the two entries under test come first; with the five
    // fillers the list has seven and is cut to five.
    QStringList recent{QDir(root.path()).filePath("notes.txt"), package + "/project.json"};
    for (int i = 0; i < 5; ++i)
        recent << QDir(root.path()).filePath(QStringLiteral("Other %1.brelvo").arg(i));
    defaults().setValue(DocumentController::kRecentDocumentsKey, recent);

    launch.coordinator.showStartAssistant();
    StartAssistantView* view = launch.view();
    EXPECT_EQ(view->recentProjectURLs(), recent.mid(0, 5));
    ASSERT_EQ(view->recentProjectRows().size(), 2);
    EXPECT_EQ(view->recentProjectRows().at(1)->toolTip(), package + "/project.json");

    // Not a project: the open command's alert, and the assistant stays.
    const auto alert = answerNextAlert();
    // The click returns only after the timer has closed the alert, so the text can be read
    // straight away.
    QTest::mouseClick(view->recentProjectRows().at(0), Qt::LeftButton);
    EXPECT_EQ(*alert, QStringLiteral("Unsupported project selection"));
    EXPECT_TRUE(launch.controller.windows().isEmpty());
    ASSERT_NE(launch.coordinator.assistantWindow(), nullptr);

    // The project.json inside a package opens the package.
    QTest::mouseClick(view->recentProjectRows().at(1), Qt::LeftButton);
    ASSERT_EQ(launch.controller.windows().size(), 1);
    EXPECT_EQ(launch.controller.windows().constFirst()->document().filePath(), package);
    EXPECT_EQ(launch.coordinator.assistantWindow(), nullptr);
}

TEST(StartAssistantLaunchCoordinator, FooterWritesTheLaunchSettingAndOpensSettings)
{
    Launch launch;
    int settingsShown = 0;
    launch.coordinator.setOpenSettings([&settingsShown] { ++settingsShown; });
    launch.coordinator.showStartAssistant();
    StartAssistantView* view = launch.view();
    EXPECT_TRUE(view->showAtLaunchCheckBox()->isChecked());
    view->showAtLaunchCheckBox()->click();
    // Read back through a fresh settings object, so the value must have been stored and not just
    // shown by the check box.
    EXPECT_FALSE(StartAssistantPreferences::showAtLaunch(defaults()));
    QTest::mouseClick(view->settingsLink(), Qt::LeftButton);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_NE(launch.coordinator.assistantWindow(), nullptr);
}

TEST(StartAssistantLaunchCoordinator, ReturnChoosesTheFocusedTileAndRow)
{
    Launch launch;
    launch.coordinator.showStartAssistant();
    StartAssistantView* view = launch.view();
    StartAssistantPresetSelector* selector = view->presetSelector();
    selector->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selector, Qt::Key_Return);
    ASSERT_TRUE(selector->isShowingPicker());
    StartAssistantPresetTile* tiktok = selector->popover()->tiles().at(3);
    ASSERT_EQ(tiktok->preset(), ProjectPreset::tiktok);
    tiktok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tiktok, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(selector->isShowingPicker());
    EXPECT_EQ(view->selectedPreset(), ProjectPreset::tiktok);

    // The size chosen by keyboard has to carry over to this row, which creates the project with
    // it.
    view->blankProjectRow()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->blankProjectRow(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(launch.coordinator.assistantWindow(), nullptr);
    ASSERT_EQ(launch.controller.windows().size(), 1);
    EXPECT_EQ(launch.controller.windows().constFirst()->document().project().preset,
              ProjectPreset::tiktok);
}

// The size popover opens on the chosen tile, which says it is checked; arrows move by row and
// by column of its two-column grid.
TEST(StartAssistantLaunchCoordinator, TheSizePopoverStartsOnTheChosenTileAndMovesByRowAndColumn)
{
    Launch launch;
    launch.coordinator.showStartAssistant();
    StartAssistantPresetSelector* selector = launch.view()->presetSelector();
    selector->setSelectedPreset(ProjectPreset::tiktok);
    selector->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selector, Qt::Key_Return);
    ASSERT_TRUE(selector->isShowingPicker());
    QApplication::processEvents();
    const QList<StartAssistantPresetTile*> tiles = selector->popover()->tiles();
    ASSERT_EQ(tiles.size(), 9);
    for (StartAssistantPresetTile* tile : tiles) {
        const bool chosen = tile->preset() == ProjectPreset::tiktok;
        EXPECT_EQ(tile->isChecked(), chosen);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().checkable);
        // The accessibility state keeps its flags as integer bit fields, so the cast makes this a
        // comparison between bools.
        EXPECT_EQ(bool(accessible->state().checked), chosen);
    }
    // Gives the focused tile's place in the list, or -1 when the focus has left the tiles.
    const auto focused = [&] { return tiles.indexOf(QApplication::focusWidget()); };
    EXPECT_EQ(focused(), 3);

    struct Step
    {
        Qt::Key key;
        int tile;
    };
    // Nine tiles in two columns put index i at row i / 2 and column i % 2. From 3, Down goes to 5
    // and Left to 4; Left again stays, as it does not wrap to the previous row. The last row holds
    // only tile 8, so Down from there stays too.
    for (const Step& step : {Step{Qt::Key_Down, 5}, Step{Qt::Key_Left, 4}, Step{Qt::Key_Left, 4},
                             Step{Qt::Key_Up, 2}, Step{Qt::Key_Right, 3}, Step{Qt::Key_Right, 3},
                             Step{Qt::Key_End, 8}, Step{Qt::Key_Down, 8}, Step{Qt::Key_Home, 0},
                             Step{Qt::Key_Up, 0}, Step{Qt::Key_Down, 2}}) {
        // Each key goes to the tile the previous step reached, so the steps depend on their order.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focused(), step.tile);
    }
    // Noted before Return closes the popover. The focus ended on tile 2, away from the tile 3
    // chosen at the start, so the last check cannot pass on the old selection.
    const ProjectPreset landed = tiles.at(2)->preset();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(selector->isShowingPicker());
    EXPECT_EQ(selector->selectedPreset(), landed);
}
