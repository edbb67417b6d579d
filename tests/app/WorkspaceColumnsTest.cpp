#include "BrelvoMac/WorkspaceColumns.h"

#include <QAccessible>
#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WorkspaceSplitView.h"
#include "BrelvoMac/WorkspaceToolbar.h"
#include "tests/app/AppTestSupport.h"

using namespace WorkspaceColumns;

namespace {

constexpr int kHandle = 4;

} // namespace

TEST(WorkspaceColumns, TheSidebarGivesWayBelowTheWidthOfAllThreeUnlessAskedFor)
{
    const int full = fullWidth(kHandle);
    EXPECT_EQ(full, 240 + 520 + 280 + 2 * kHandle);
    EXPECT_EQ(minimumWidth(kHandle), 520 + 280 + kHandle);
    struct Case
    {
        const char* name;
        Choice choice;
        int width;
        Shown expected;
    };
    const Case cases[] = {
        {"room for all three", {}, full, {true, true}},
        {"one point short", {}, full - 1, {false, true}},
        {"at the window's narrowest", {}, minimumWidth(kHandle), {false, true}},
        {"asked for where it does not fit", {false, true}, full - 1, {true, false}},
        {"asked for, with room again", {false, true}, full + 200, {true, true}},
        {"hidden by the user, with room", {true, false}, full + 200, {false, true}},
        {"inspector hidden, with room", {false, false, true}, full + 200, {true, false}},
        {"inspector hidden where both do not fit", {false, false, true}, full - 1, {true, false}},
        {"both hidden", {true, false, true}, full, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.choice, c.width, kHandle), c.expected);
    }
}

TEST(WorkspaceColumns, ColumnsStartAtTheirIdealWidthsAndShrinkToTheirMinimums)
{
    struct Case
    {
        Shown shown;
        int width;
        QList<int> expected;
    };
    const Case cases[] = {
        // The content column takes what the ideal side columns leave.
        {{true, true}, 1440, {280, 1440 - 280 - 320 - 2 * kHandle, 320}},
        // Short of room, the side columns give up the same share towards their minimums.
        {{true, true}, 1100, {266, 520, 306}},
        {{true, true}, fullWidth(kHandle), {240, 520, 280}},
        {{false, true}, minimumWidth(kHandle), {0, 520, 280}},
        {{true, false}, minimumWidth(kHandle), {280, 520, 0}},
        {{false, true}, 1004, {0, 680, 320}},
        {{false, false}, 1004, {0, 1004, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const QList<int> got = widths(c.shown, c.width, kHandle);
        EXPECT_EQ(got, c.expected);
        const int handles = (int(c.shown.sidebar) + int(c.shown.inspector)) * kHandle;
        EXPECT_EQ(got[0] + got[1] + got[2] + handles, c.width);
        EXPECT_GE(got[1], kContent.minimum);
    }
}

// The window itself: narrowed below the three columns it keeps content and inspector, the
// sidebar command and the toolbar button bring the sidebar in the inspector's place, and the
// menu names what the command will do.
TEST(WorkspaceColumns, TheWindowCollapsesItsSidebarAndTheCommandBringsItBack)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 800);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.sidebarView()->isVisible());
    EXPECT_TRUE(window.inspectorView()->isVisible());
    EXPECT_LT(window.minimumSizeHint().width(), fullWidth(window.splitView()->handleWidth()));

    window.resize(window.minimumSizeHint().width(), 700);
    QApplication::processEvents();
    EXPECT_FALSE(window.sidebarView()->isVisible());
    EXPECT_TRUE(window.inspectorView()->isVisible());
    QAction* button = window.workspaceToolbar()->toggleSidebarAction();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->text(), "Show Sidebar");
    auto* menus = window.findChild<DocumentMenuBar*>();
    ASSERT_TRUE(menus);
    menus->refresh();
    QAction* item = menus->action({"View", "Show Sidebar"});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F9));

    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.sidebarView()->isVisible());
    menus->refresh();
    EXPECT_EQ(menus->action({"View", "Hide Sidebar"}), item);
    EXPECT_TRUE(button->isChecked());
    // The offscreen screen has no room to widen the window, so the inspector gave way.
    if (window.splitView()->width() < fullWidth(window.splitView()->handleWidth()))
        EXPECT_FALSE(window.inspectorView()->isVisible());

    button->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window.sidebarView()->isVisible());
    EXPECT_TRUE(window.inspectorView()->isVisible());
    // Hidden by the user, it stays hidden when the window widens again.
    window.resize(1440, 800);
    QApplication::processEvents();
    EXPECT_FALSE(window.sidebarView()->isVisible());
    button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.sidebarView()->isVisible());
    EXPECT_TRUE(window.inspectorView()->isVisible());
}

// The inspector has its own command beside the sidebar's. Where the window cannot hold both,
// the item that would show one says it hides the other; the sidebar's toolbar toggle keeps one
// name while its checked state and description follow it.
TEST(WorkspaceColumns, TheInspectorCommandAndTheSidebarToggleSayWhatTheyDo)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1440, 800);
    window.show();
    QApplication::processEvents();
    auto* menus = window.findChild<DocumentMenuBar*>();
    ASSERT_TRUE(menus);
    QAccessibleInterface* toggle =
        QAccessible::queryAccessibleInterface(window.workspaceToolbar()->toggleSidebarButton());
    ASSERT_TRUE(toggle);
    const auto expectToggle = [&](bool shown) {
        EXPECT_EQ(toggle->text(QAccessible::Name), "Sidebar");
        EXPECT_EQ(bool(toggle->state().checked), shown);
        const QString does = shown ? "Hide Sidebar (F9)" : "Show Sidebar (F9)";
        EXPECT_EQ(toggle->text(QAccessible::Description), does);
        EXPECT_EQ(window.workspaceToolbar()->toggleSidebarButton()->toolTip(), does);
    };
    expectToggle(true);

    // With room, the inspector hides and comes back alone.
    menus->refresh();
    QAction* inspector = menus->action({"View", "Hide Inspector"});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    EXPECT_FALSE(inspector->toolTip().contains("hides"));
    inspector->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window.inspectorView()->isVisible());
    EXPECT_TRUE(window.sidebarView()->isVisible());
    menus->refresh();
    ASSERT_EQ(menus->action({"View", "Show Inspector"}), inspector);
    inspector->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.inspectorView()->isVisible());
    EXPECT_TRUE(window.sidebarView()->isVisible());

    // Too narrow for both, on a screen with no room to widen: the sidebar gave way, and its
    // item says that showing it hides the inspector.
    window.resize(window.minimumSizeHint().width(), 600);
    QApplication::processEvents();
    if (window.sideColumnsFitTogether())
        GTEST_SKIP() << "the screen leaves room for both columns";
    ASSERT_FALSE(window.sidebarView()->isVisible());
    expectToggle(false);
    menus->refresh();
    QAction* sidebar = menus->action({"View", "Show Sidebar"});
    ASSERT_TRUE(sidebar);
    EXPECT_TRUE(sidebar->toolTip().contains("showing the sidebar hides the inspector"))
        << sidebar->toolTip().toStdString();
    sidebar->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.sidebarView()->isVisible());
    EXPECT_FALSE(window.inspectorView()->isVisible());
    expectToggle(true);
    menus->refresh();
    EXPECT_TRUE(menus->action({"View", "Show Inspector"})
                    ->toolTip()
                    .contains("showing the inspector hides the sidebar"));
    EXPECT_FALSE(menus->action({"View", "Hide Sidebar"})->toolTip().contains("hides"));
    // The inspector asked for takes the sidebar's place.
    menus->action({"View", "Show Inspector"})->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.inspectorView()->isVisible());
    EXPECT_FALSE(window.sidebarView()->isVisible());
    expectToggle(false);
}
