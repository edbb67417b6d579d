#include "BrelvoMac/DocumentMenuBar.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

#include "BrelvoMac/CommandMenuMnemonics.h"

namespace {

struct MenuWindow
{
    QMainWindow window;
    QLineEdit* field = nullptr;
    QWidget* canvas = nullptr;
    DocumentMenuBar* menuBar = nullptr;
    std::shared_ptr<WorkspaceCommandActions> record = std::make_shared<WorkspaceCommandActions>();
    QStringList calls;

    MenuWindow()
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        field = new QLineEdit;
        canvas = new QWidget;
        canvas->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(field);
        layout->addWidget(canvas);
        window.setCentralWidget(central);

        record->deselectObject = [this] { calls << "deselect"; };
        record->deleteSelectedObject = [this] { calls << "delete"; };
        record->duplicateSlide = [this] { calls << "duplicate slide"; };
        DocumentMenuContext context;
        context.focused.workspaceCommandActions = [record = record] {
            return std::optional<WorkspaceCommandActions>(*record);
        };
        menuBar = DocumentMenuBar::install(&window, context);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(DocumentMenuBar, ShortcutsReadTheRecordWhenPressedAndBareKeysYieldToTextFields)
{
    MenuWindow w;
    // Built while nothing could be deselected; the record changes without any menu opening.
    w.record->canDeselectObject = true;
    w.record->canDeleteSelectedObject = true;
    w.record->canEditSelectedSlide = true;

    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_Escape);
    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_TRUE(w.calls.isEmpty());
    QTest::keyClick(w.field, Qt::Key_D, Qt::ControlModifier); // not a bare key: the menu's
    EXPECT_EQ(w.calls, QStringList{"duplicate slide"});

    w.calls.clear();
    w.canvas->setFocus();
    QTest::keyClick(w.canvas, Qt::Key_Escape);
    QTest::keyClick(w.canvas, Qt::Key_Backspace);
    EXPECT_EQ(w.calls, (QStringList{"deselect", "delete"}));

    // A flag turned off again disables the shortcut at the next key press.
    w.calls.clear();
    w.record->canDeselectObject = false;
    QTest::keyClick(w.canvas, Qt::Key_Escape);
    EXPECT_TRUE(w.calls.isEmpty());
}

TEST(DocumentMenuBar, OpeningAMenuAppliesTitlesAndStates)
{
    MenuWindow w;
    QAction* lock = w.menuBar->action({"Object", "Lock Object"});
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->isEnabled());
    w.record->canEditSelectedObject = true;
    w.record->selectedObjectIsLocked = true;
    w.record->guideMode = GuideMode::thirds;
    w.menuBar->refresh();
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(CommandMenuMnemonics::plain(lock->text()), u"Unlock Object");
    QAction* thirds = w.menuBar->action({"View", "Guides", "Thirds"});
    ASSERT_TRUE(thirds);
    EXPECT_TRUE(thirds->isEnabled());
    // A choice carries the toolkit's check mark, not a mark in its title.
    EXPECT_TRUE(thirds->isCheckable());
    EXPECT_TRUE(thirds->isChecked());
    EXPECT_EQ(thirds->text(), u"&Thirds");
    w.record->guideMode = GuideMode::off;
    w.menuBar->refresh();
    EXPECT_FALSE(thirds->isChecked());
}
