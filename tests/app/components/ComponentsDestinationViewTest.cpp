#include "BrelvoMac/Components/ComponentsDestinationView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "model/GlobalComponentLibraryStore.h"
#include "tests/app/EditorTestWindow.h"

using ComponentLibrarySurfaces::Scope;

namespace {

CanvasComponent textComponent(const QString& id, const QString& name, const QString& text)
{
    TextBlock block;
    block.id = QStringLiteral("text-1");
    block.text = text;
    return CanvasComponent{id, name, {CanvasComponentObject(block)}, std::nullopt};
}

// A window's document, a global store in a temporary folder and the page over both; alerts
// are answered from the queue (else with Escape) and recorded.
struct PageFixture
{
    QTemporaryDir dir;
    EditorTestWindow window;
    GlobalComponentLibraryStore store{dir.filePath("Default.brelvolib"),
                                      [] { return QDateTime::currentDateTimeUtc(); }};
    QList<WorkspaceAlert> alerts;
    QList<int> answers;
    QList<QList<CanvasSelection>> selections;
    ComponentsDestinationView view{[this] { return window.editor(); },
                                   [this] {
                                       ComponentTransferDialogs dialogs;
                                       dialogs.alerts = WorkspaceAlertPresenter(
                                           [this](const WorkspaceAlert& alert) {
                                               alerts.append(alert);
                                               return answers.isEmpty() ? alert.escapeButton
                                                                        : answers.takeFirst();
                                           },
                                           {});
                                       return dialogs;
                                   },
                                   [this]() -> GlobalComponentLibraryStore& { return store; }};

    PageFixture()
    {
        window.envelope.state.project.componentLibrary.components = {
            textComponent("component-1", "Logo", "logo"),
            textComponent("component-2", "Badge", "badge")};
        QObject::connect(&view, &ComponentsDestinationView::objectSelectionChanged,
                         [this](const QList<CanvasSelection>& s) { selections.append(s); });
        view.resize(900, 700);
        refresh();
    }

    void refresh()
    {
        const Project& project = window.project();
        view.refresh(project, project.slides.at(0), window.files, {});
    }

    // A command of the document window on these keys, bound as the window binds it and
    // counting its runs; the page then shows as the active window.
    struct WindowCommand
    {
        QAction action;
        int runs = 0;
    };
    std::unique_ptr<WindowCommand> showWithWindowCommand(const QList<QKeySequence>& keys)
    {
        auto command = std::make_unique<WindowCommand>();
        command->action.setShortcuts(keys);
        view.addAction(&command->action);
        QObject::connect(&command->action, &QAction::triggered,
                         [runs = &command->runs] { ++*runs; });
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        return command;
    }

    ComponentLibraryRow* projectRow(const QString& id) const
    {
        return view.projectSurface()->row(id);
    }

    QStringList names() const
    {
        QStringList result;
        for (const CanvasComponent& c : window.project().componentLibrary.components)
            result.append(c.name);
        return result;
    }
};

QAction* menuEntry(ComponentLibraryRow* row, const QString& title)
{
    QMenu* menu = row->buildMenu(row);
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

TEST(ComponentsDestinationView, RenameInsertAndDeleteFromARow)
{
    PageFixture page;
    EXPECT_EQ(page.view.subtitle(), "2 project components \u00B7 0 global components");
    ComponentLibraryRow* row = page.projectRow("component-1");
    ASSERT_TRUE(row);

    // Blanks are refused and the stored name comes back; a new name is one undo step.
    row->nameField()->setText("   ");
    row->commitName();
    EXPECT_EQ(row->nameField()->text(), "Logo");
    EXPECT_EQ(page.window.undo.undoActionName(), QString());
    row->nameField()->setText("  Brand Logo ");
    row->commitName();
    EXPECT_EQ(page.names(), (QStringList{"Brand Logo", "Badge"}));
    EXPECT_EQ(page.window.undo.undoActionName(), "Rename Component");
    page.refresh();
    EXPECT_EQ(page.projectRow("component-1"), row);

    // An undo puts the old name back into the field.
    page.window.undo.undo();
    page.refresh();
    EXPECT_EQ(row->nameField()->text(), "Logo");

    // Insert selects exactly the inserted objects.
    QTest::mouseClick(row->primaryButton(), Qt::LeftButton);
    ASSERT_EQ(page.selections.size(), 1);
    EXPECT_EQ(page.selections.at(0).size(), 1);
    EXPECT_EQ(page.window.project().slides.at(0).textBlocks.size(), 1);
    EXPECT_EQ(page.view.projectSurface()->selectedComponentId(), "component-1");

    // Delete asks first; Cancel keeps it, Delete removes it and its selection.
    page.refresh();
    QAction* remove = menuEntry(page.projectRow("component-2"), "Delete Component");
    ASSERT_TRUE(remove);
    remove->trigger();
    EXPECT_EQ(page.names().size(), 2);
    ASSERT_EQ(page.alerts.size(), 1);
    EXPECT_EQ(page.alerts.at(0).title, "Delete Component?");
    page.answers = {0};
    menuEntry(page.projectRow("component-2"), "Delete Component")->trigger();
    EXPECT_EQ(page.names(), QStringList{"Logo"});
    page.refresh();
    EXPECT_FALSE(page.view.projectSurface()->selectedComponentId());
    EXPECT_FALSE(page.projectRow("component-2"));
    // Let the thumbnail renders finish before the process exits.
    QTest::qWait(800);
}

TEST(ComponentsDestinationView, RowMenusAndDetails)
{
    PageFixture page;
    ComponentLibraryRow* row = page.projectRow("component-1");
    QStringList entries;
    for (QAction* action : row->buildMenu(row)->actions())
        entries.append(action->isSeparator() ? "-" : action->text());
    // The page offers export and save to global; no group is selected.
    EXPECT_EQ(entries,
              (QStringList{"Show Details", "-", "Insert at Template Position", "Insert Centered",
                           "Rename Component", "Duplicate Component", "Save to Global Library...",
                           "Export Component...", "-", "Delete Component"}));

    // Without a slide the insert button is disabled and says why.
    page.view.refresh(page.window.project(), std::nullopt, {}, {});
    EXPECT_FALSE(row->primaryButton()->isEnabled());
    EXPECT_EQ(row->primaryButton()->toolTip(), "Select a slide before inserting a component.");

    // One card at a time; toggling the open one closes it.
    QTest::mouseClick(row->detailsButton(), Qt::LeftButton);
    EXPECT_EQ(page.view.projectSurface()->inspectedComponentId(), "component-1");
    ASSERT_TRUE(page.view.projectSurface()->card());
    QTest::mouseClick(page.projectRow("component-2")->detailsButton(), Qt::LeftButton);
    EXPECT_EQ(page.view.projectSurface()->inspectedComponentId(), "component-2");
    QTest::mouseClick(page.projectRow("component-2")->detailsButton(), Qt::LeftButton);
    EXPECT_FALSE(page.view.projectSurface()->inspectedComponentId());
    EXPECT_EQ(page.view.projectSurface()->selectedComponentId(), "component-2");
}

TEST(ComponentsDestinationView, F2InARowNamesItsComponentNotTheSlide)
{
    PageFixture page;
    // The window's Rename Slide.
    const auto renameSlide = page.showWithWindowCommand({Qt::Key_F2});
    const int& slideRenames = renameSlide->runs;

    // A click on the row itself, then F2: its name opens, all of it selected.
    ComponentLibraryRow* badge = page.projectRow("component-2");
    QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(4, badge->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), badge);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(slideRenames, 0);
    EXPECT_TRUE(badge->nameField()->hasFocus());
    EXPECT_EQ(badge->nameField()->selectedText(), "Badge");
    EXPECT_EQ(page.view.projectSurface()->selectedComponentId(), "component-2");
    QTest::keyClicks(badge->nameField(), "Seal");
    QTest::keyClick(badge->nameField(), Qt::Key_Return);
    EXPECT_EQ(page.names(), (QStringList{"Logo", "Seal"}));

    // From a button of another row, the same for that row.
    page.refresh();
    ComponentLibraryRow* logo = page.projectRow("component-1");
    logo->detailsButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(logo->detailsButton(), Qt::Key_F2);
    EXPECT_EQ(slideRenames, 0);
    EXPECT_TRUE(logo->nameField()->hasFocus());
    EXPECT_EQ(page.view.projectSurface()->selectedComponentId(), "component-1");

    // Outside the rows, F2 is the window's again.
    page.view.scopeButton(Scope::project)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.view.scopeButton(Scope::project), Qt::Key_F2);
    EXPECT_EQ(slideRenames, 1);
}

// Delete in a row asks to delete its component, as the objects panel's rows do, and never
// reaches the window's Delete of the canvas selection; in the name field it edits the name.
TEST(ComponentsDestinationView, DeleteInARowAsksToDeleteItsComponentNotTheCanvasObjects)
{
    PageFixture page;
    ASSERT_TRUE(page.store
                    .saveComponent(textComponent("x", "Star", "star"),
                                   CanvasComponentImportConflictPolicy::skip)
                    .hasValue());
    // The window's Delete Selected Object.
    const auto deleteObjects = page.showWithWindowCommand({Qt::Key_Delete, Qt::Key_Backspace});

    ComponentLibraryRow* badge = page.projectRow("component-2");
    QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(4, badge->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), badge);
    QTest::keyClick(badge, Qt::Key_Delete); // answered with Cancel
    ASSERT_EQ(page.alerts.size(), 1);
    EXPECT_EQ(page.alerts.at(0).title, "Delete Component?");
    EXPECT_EQ(page.names().size(), 2);
    // From a button of the row, Backspace does the same; "Delete" removes it.
    page.answers = {0};
    badge->detailsButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(badge->detailsButton(), Qt::Key_Backspace);
    EXPECT_EQ(page.names(), QStringList{"Logo"});
    EXPECT_EQ(page.window.undo.undoActionName(), "Remove Component");

    // Typing in a name, the keys edit the text.
    page.refresh();
    ComponentLibraryRow* logo = page.projectRow("component-1");
    logo->nameField()->setFocus(Qt::TabFocusReason);
    logo->nameField()->setCursorPosition(0);
    QTest::keyClick(logo->nameField(), Qt::Key_Delete);
    EXPECT_EQ(logo->nameField()->text(), "ogo");
    EXPECT_EQ(page.alerts.size(), 2);

    // A global row asks its own question.
    QTest::mouseClick(page.view.scopeButton(Scope::global), Qt::LeftButton);
    ComponentLibraryRow* star = page.view.globalSurface()->row("global-component-1");
    ASSERT_TRUE(star);
    QTest::mouseClick(star, Qt::LeftButton, {}, QPoint(4, star->height() / 2));
    page.answers = {0};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(page.alerts.last().title, "Delete Global Component?");
    EXPECT_TRUE(page.store.document().components.isEmpty());
    EXPECT_EQ(deleteObjects->runs, 0);
}

TEST(ComponentsDestinationView, AddFromGlobalSwitchesToTheProjectScope)
{
    PageFixture page;
    ASSERT_TRUE(page.store
                    .saveComponent(textComponent("x", "Star", "star"),
                                   CanvasComponentImportConflictPolicy::skip)
                    .hasValue());
    ASSERT_TRUE(page.store
                    .saveComponent(textComponent("y", "Logo", "logo"),
                                   CanvasComponentImportConflictPolicy::skip)
                    .hasValue());
    QTest::mouseClick(page.view.scopeButton(Scope::global), Qt::LeftButton);
    EXPECT_EQ(page.view.scope(), Scope::global);
    EXPECT_EQ(page.view.subtitle(), "2 project components \u00B7 2 global components");

    // A match the user skips imports nothing: the page stays on Global.
    ComponentLibraryRow* logo = page.view.globalSurface()->row("global-component-2");
    ASSERT_TRUE(logo);
    page.answers = {0, 0, 0};
    QTest::mouseClick(logo->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(page.view.scope(), Scope::global);
    EXPECT_EQ(page.names().size(), 2);

    page.alerts.clear();
    QTest::mouseClick(page.view.globalSurface()->row("global-component-1")->primaryButton(),
                      Qt::LeftButton);
    EXPECT_EQ(page.view.scope(), Scope::project);
    EXPECT_EQ(page.names(), (QStringList{"Logo", "Badge", "Star"}));
    ASSERT_EQ(page.alerts.size(), 1);
    EXPECT_EQ(page.alerts.at(0).informativeText,
              "Imported 1 component from the global library into the current project library.");
    page.refresh();
    const QString added = page.window.project().componentLibrary.components.at(2).id;
    EXPECT_EQ(page.view.projectSurface()->selectedComponentId(), added);
    EXPECT_TRUE(page.projectRow(added)->inputs().isHighlighted);

    // Deleting a global component asks, then removes it from the store.
    page.view.setScope(Scope::global);
    page.answers = {0};
    menuEntry(page.view.globalSurface()->row("global-component-1"), "Delete Global Component")
        ->trigger();
    EXPECT_EQ(page.store.document().components.size(), 1);
    EXPECT_FALSE(page.view.globalSurface()->row("global-component-1"));
    EXPECT_EQ(page.alerts.last().title, "Delete Global Component?");
}

// A library file that does not load is named in the Global mode, and read again each time the
// mode is shown: once the user removed it, the mode offers an empty library again.
TEST(ComponentsDestinationView, GlobalModeSaysTheLibraryDidNotLoadUntilItIsFixed)
{
    PageFixture page;
    QFile broken(page.store.filePath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not a library");
    broken.close();

    QTest::mouseClick(page.view.scopeButton(Scope::global), Qt::LeftButton);
    GlobalComponentsControlSurface* surface = page.view.globalSurface();
    const auto shown = surface->shownLoadFailure();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Global Library Not Loaded");
    EXPECT_EQ(shown->message, "The global component library could not be loaded from \u201C" +
                                  page.store.filePath() +
                                  "\u201D: The file is damaged or is not a global component "
                                  "library. Fix or remove that file to use global components "
                                  "again.");
    EXPECT_FALSE(surface->loadFailureNotice()->isHidden());

    ASSERT_TRUE(QFile::remove(page.store.filePath()));
    QTest::mouseClick(page.view.scopeButton(Scope::project), Qt::LeftButton);
    QTest::mouseClick(page.view.scopeButton(Scope::global), Qt::LeftButton);
    EXPECT_FALSE(surface->shownLoadFailure());
    EXPECT_TRUE(surface->loadFailureNotice()->isHidden());
}

// Tab goes from the page's own buttons into the rows, each row then its controls; on a row
// the keys and the menu act on its component.
TEST(ComponentsDestinationView, TabReachesEachRowWhoseKeysAndMenuActOnIt)
{
    PageFixture page;
    const auto renameSlide = page.showWithWindowCommand({Qt::Key_F2});
    ComponentLibraryRow* logo = page.projectRow("component-1");
    ComponentLibraryRow* badge = page.projectRow("component-2");
    QToolButton* exportButton = page.view.projectSurface()->exportButton();
    ASSERT_TRUE(exportButton);

    QList<QWidget*> chain;
    for (QWidget* next = exportButton->nextInFocusChain(); chain.size() < 12;
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&page.view))
            chain.append(next);
    }
    ASSERT_EQ(chain.first(), logo);
    const QList<QWidget*> logoControls = {logo->nameField(), logo->detailsButton(),
                                          logo->primaryButton()};
    for (QWidget* control : logoControls) {
        const auto at = chain.indexOf(control);
        EXPECT_GT(at, 0);
        EXPECT_LT(at, chain.indexOf(badge));
    }
    EXPECT_TRUE(chain.contains(badge));

    // The row a Tab reaches: a reader hears its component.
    exportButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(exportButton, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), logo);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(logo);
    EXPECT_EQ(node->text(QAccessible::Name), "Logo");
    EXPECT_TRUE(node->state().focused);

    // Its Menu key opens the row's menu, whose Rename opens the name.
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
        logo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(logo, key.key(), key.keyboardModifiers());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* rename = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Rename Component")
                rename = action;
        ASSERT_TRUE(rename);
        menu->close();
        rename->trigger();
        EXPECT_TRUE(logo->nameField()->hasFocus());
        EXPECT_EQ(logo->nameField()->selectedText(), "Logo");
    }

    // F2 on the row names it, not the slide.
    logo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(logo, Qt::Key_F2);
    EXPECT_TRUE(logo->nameField()->hasFocus());
    EXPECT_EQ(renameSlide->runs, 0);
}
