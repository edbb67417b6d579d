/*
 * Covers the project sidebar at three levels. Plain functions are given a sample project and
 * checked for filtering, row texts, counts and list heights. A fixture then drives a real sidebar
 * view: the view reads the project through callbacks and reports a chosen row by signal, and the
 * fixture stores that choice and refreshes the view, closing the loop a window would. The last
 * test puts the sidebar in a whole workspace window and measures how many rows fit at two sizes.
 * Changes made straight to the project show up in the rows after refresh().
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WorkspaceSplitView.h"
#include "icons/EmojiLibraryCatalog.h"
#include "icons/IconLibraryCatalog.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/EditorTestWindow.h"

namespace {

// Passes the id for both text arguments of newSlide(), then lets the callback change just what
// matters to the case, so the other fields keep their defaults.
Slide slideWith(const char* id, const std::function<void(Slide&)>& change)
{
    Slide slide = ProjectMutations::newSlide(QString::fromUtf8(id), QString::fromUtf8(id));
    change(slide);
    return slide;
}

// Each slide after the first has one trait that a filter or label looks for, so a case can name
// the slides it expects by id. The order matters too: the tests pick slides by index, such as 3
// for "paint", and expect results in project order.
Project sampleProject()
{
    Project project;
    project.slides = {
        slideWith("hook",
                  [](Slide& s) {
                      s.role = SlideRole::hook;
                      s.layout = SlideLayout::cover;
                  }),
        slideWith("grid", [](Slide& s) { s.layout = SlideLayout::collage; }),
        slideWith("split", [](Slide& s) { s.layout = SlideLayout::splitFocus; }),
        slideWith("paint",
                  [](Slide& s) {
                      s.layout = SlideLayout::singleImage;
                      s.sourceType = SlideSourceType::generated;
                  }),
        slideWith("burns", [](Slide& s) { s.timing.kenBurns = KenBurnsSettings{}; }),
        slideWith("pan", [](Slide& s) { s.timing.panDuration = 3.0; }),
    };
    return project;
}

QStringList idsOf(const QList<Slide>& slides)
{
    QStringList ids;
    for (const Slide& slide : slides)
        ids.append(slide.id);
    return ids;
}

TEST(ProjectSidebar, FiltersAndSearchesSlides)
{
    const Project project = sampleProject();
    // Blank search text counts as no search, so three spaces keep all six slides. Case is ignored.
    // "[a-z]+" finds nothing because the text is matched literally; as a pattern it would match
    // each id. "background" finds "paint" although its id lacks the word, so the slide's kind is
    // searched as well.
    const struct
    {
        SidebarSlideFilter filter;
        const char* search;
        QStringList expected;
    } cases[] = {
        {SidebarSlideFilter::all, "   ", {"hook", "grid", "split", "paint", "burns", "pan"}},
        {SidebarSlideFilter::collages, "", {"grid"}},
        {SidebarSlideFilter::splits, "", {"split"}},
        {SidebarSlideFilter::backgrounds, "", {"paint"}},
        {SidebarSlideFilter::video, "", {"pan"}}, // Ken Burns alone is not video
        {SidebarSlideFilter::all, "HOOK", {"hook"}},
        {SidebarSlideFilter::all, "collage", {"grid"}},
        {SidebarSlideFilter::all, "background", {"paint"}},
        {SidebarSlideFilter::all, "[a-z]+", {}},
        {SidebarSlideFilter::images, "nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(
            idsOf(ProjectSidebar::visibleSlides(project, c.filter, QString::fromUtf8(c.search))),
            c.expected);
    }
    // Spaces alone do not count as filtering, but a filter other than "all" does even with an
    // empty search. The sidebar uses the same distinction when it decides whether rows may be
    // dragged.
    EXPECT_FALSE(ProjectSidebar::isFiltering(SidebarSlideFilter::all, u"  "));
    EXPECT_TRUE(ProjectSidebar::isFiltering(SidebarSlideFilter::video, u""));
    EXPECT_EQ(ProjectSidebar::filterFromStorage(u"nope"), SidebarSlideFilter::all);
    EXPECT_EQ(menuTitle(SidebarSlideFilter::backgrounds), "Background");

    CarouselPanelPosition first{"hook", 0, 1, 1};
    // The layout's display name, never its stored word, on screen and to a reader.
    EXPECT_EQ(ProjectSidebar::detailText(project.slides[0], first, 8),
              "Hook \u00B7 Cover \u00B7 1/8");
    EXPECT_EQ(ProjectSidebar::spokenDetailText(project.slides[0], first, 8),
              "Hook, Cover, panel 1 of 8");
    // A slide across several panels shows a range, here 2-3 of 8, where the position above gave
    // the single number 1. The spoken text changes to the plural "panels" with it.
    CarouselPanelPosition span{"x", 1, 2, 3};
    Slide single = project.slides[0];
    // Without a role its part and separator disappear, so the text begins with the layout's name,
    // which for a single image reads "No Caption".
    single.role.reset();
    single.layout = SlideLayout::singleImage;
    EXPECT_EQ(ProjectSidebar::detailText(single, span, 8), "No Caption \u00B7 2-3/8");
    EXPECT_EQ(ProjectSidebar::spokenDetailText(single, span, 8), "No Caption, panels 2 to 3 of 8");
    EXPECT_EQ(ProjectSidebar::detailText(project.slides[1], std::nullopt, 8), "2x2 Collage");
    // The shown name finds a slide, and the stored word still does.
    for (const char16_t* search : {u"2x2 collage", u"collage"})
        EXPECT_EQ(idsOf(ProjectSidebar::visibleSlides(project, SidebarSlideFilter::all, search)),
                  QStringList{"grid"});
    // Index 3 is "paint", the generated single image, which gets the palette icon.
    EXPECT_EQ(ProjectSidebar::iconName(project.slides[3]), "paintpalette");
}

TEST(ProjectSidebar, LibraryRowsCountWhatThisBuildOffers)
{
    // The fixed table matches the catalog it stands for.
    for (const ProjectSidebar::CatalogSize& size : ProjectSidebar::catalogSizes()) {
        SCOPED_TRACE(rawValue(size.provider).toStdString());
        EXPECT_EQ(size.items, IconLibraryCatalog::itemCount(size.provider));
    }
    // 15252 with every emoji of the table; fewer when the installed font lacks some.
    const qsizetype total = 11471 + EmojiLibraryCatalog::offeredEntries().size();
    // The fixed part, 11471, leaves out emoji; with a complete font 3781 entries come on top and
    // make 15252.
    EXPECT_EQ(ProjectSidebar::iconItemTotal(), total);

    Project project;
    Asset gif =
        Asset::make("g", AssetSource::remoteURL("https://example.com/g.gif"), MediaType::image);
    // Even empty metadata is enough to mark the asset as a GIF or sticker. It then counts in the
    // last row and not in the first, so three assets give "2 items" and "1 GIF or sticker".
    gif.giphyMetadata = GiphyAssetMetadata{};
    project.assets = {Asset::make("a", AssetSource::managedFile("Assets/a.png"), MediaType::image),
                      Asset::make("b", AssetSource::managedFile("Assets/b.png"), MediaType::image),
                      gif};
    const auto rows = ProjectSidebar::libraryRows(project);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].detail, "2 items");
    EXPECT_EQ(rows[2].detail, QStringLiteral("%1 components").arg(total));
    EXPECT_EQ(rows[3].detail, "0 entries");
    EXPECT_EQ(rows[4].detail, "1 GIF or sticker");

    // One of each reads in the singular.
    project.assets.removeFirst();
    project.publicationCredits.append(PublicationCredit{});
    const auto single = ProjectSidebar::libraryRows(project);
    EXPECT_EQ(single[0].detail, "1 item");
    EXPECT_EQ(single[3].detail, "1 entry");
}

// Plays the part of the window around a sidebar view. The view's callbacks and the signal handler
// use this object, so the window is declared before the view and is destroyed after it. Each test
// starts with three slides and the second one selected.
class ProjectSidebarViewTest : public ::testing::Test
{
protected:
    EditorTestWindow window;
    std::unique_ptr<ProjectSidebarView> view;
    std::optional<WorkspaceSidebarSelection> selection;

    void SetUp() override
    {
        window.envelope = envelopeWithSlides(3);
        view = std::make_unique<ProjectSidebarView>([this] { return window.editor(); },
                                                    [this] { return window.envelope; });
        view->setInteractive(false);
        // A choice made in the view comes back through refresh(), so after a rename or a deletion
        // the tests can check the stored selection without refreshing by hand.
        QObject::connect(view.get(), &ProjectSidebarView::selectionChosen,
                         [this](const WorkspaceSidebarSelection& chosen) {
                             selection = chosen;
                             refresh();
                         });
        selection = WorkspaceSidebarSelection::slide("slide-2");
        refresh();
    }
    // Hands the view the current project and stored selection, then ends the undo event so that an
    // edit made before the call stays a separate step from the next one.
    void refresh()
    {
        view->refresh(window.project(), selection);
        window.undo.endEvent();
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (int i = 0; i < view->slideList()->count(); ++i)
            titles.append(view->slideList()->item(i)->text());
        return titles;
    }
};

TEST_F(ProjectSidebarViewTest, DraggingARowReordersAndKeepsTheSelection)
{
    EXPECT_TRUE(view->canReorder());
    EXPECT_EQ(view->slideList()->currentRow(), 1);
    // Move the first row below the third: what an internal drag does to the model.
    QAbstractItemModel* model = view->slideList()->model();
    // The target row is counted before the move, so 3 means below the third row, and the order
    // becomes 2, 3, 1. Row 2 would have put it between the other two.
    ASSERT_TRUE(model->moveRow({}, 0, {}, 3));
    // Lets work that was queued in answer to the move run before the project and the rows are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.undo.undoActionName(), "Reorder Slides");
    EXPECT_EQ(rowTitles(), (QStringList{"Slide 2", "Slide 3", "Slide 1"}));
    // The selection is held by slide id and not by row, so it still names slide 2 while the
    // highlighted row goes from 1 to 0.
    EXPECT_EQ(selection, WorkspaceSidebarSelection::slide("slide-2"));
    EXPECT_EQ(view->slideList()->currentRow(), 0);

    // Undo restores the project; the rows are compared after a refresh has passed that project to
    // the view.
    window.undo.undo();
    refresh();
    EXPECT_EQ(rowTitles(), (QStringList{"Slide 1", "Slide 2", "Slide 3"}));

    // A row's place in a filtered list is not its place in the project, so dragging is switched
    // off while a search is active.
    view->setSlideSearchText("slide 3");
    EXPECT_FALSE(view->canReorder());
    EXPECT_EQ(view->slideList()->dragDropMode(), QAbstractItemView::NoDragDrop);
    view->setSlideSearchText("zzz");
    EXPECT_EQ(view->emptySlidesLabel()->text(), "No matching slides");
    EXPECT_FALSE(view->emptySlidesLabel()->isHidden());
}

TEST_F(ProjectSidebarViewTest, RenameDuplicateAndDeleteMoveTheSelection)
{
    // An empty title is accepted and stored as it is, and renaming also selects the slide, which
    // was not the selected one.
    view->renameSlide("slide-1", "");
    EXPECT_EQ(window.project().slides[0].title, "");
    EXPECT_EQ(selection, WorkspaceSidebarSelection::slide("slide-1"));
    // Ends the event before counting, so the first rename is complete and a step added by the
    // second could not hide inside it.
    window.undo.endEvent();
    const qsizetype steps = window.undo.undoCount();
    view->renameSlide("slide-1", ""); // unchanged: no step
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoCount(), steps);

    view->duplicateSlide("slide-3");
    ASSERT_EQ(window.project().slides.size(), 4);
    // The copy goes right after its original; slide 3 was last, so the copy is at index 3 and
    // becomes the selection.
    EXPECT_EQ(selection, WorkspaceSidebarSelection::slide(window.project().slides[3].id));

    // The project state keeps a selected slide of its own, apart from the fixture's. It has to be
    // set before the deletion, because the test expects the view to choose whichever slide the
    // state names afterwards.
    window.envelope.state.selectedSlideId = "slide-2";
    view->deleteSlide("slide-1");
    EXPECT_EQ(window.project().slides.size(), 3);
    EXPECT_EQ(selection, WorkspaceSidebarSelection::slide(*window.envelope.state.selectedSlideId));
}

TEST_F(ProjectSidebarViewTest, ARefreshKeepsUnchangedRowsAndStillShowsTheSelection)
{
    // Keeps the item's address: a refresh that rebuilt the list would put a different object in
    // the row, even with the same text.
    QListWidgetItem* const second = view->slideList()->item(1);
    refresh();
    EXPECT_EQ(view->slideList()->item(1), second);

    // A row the user picked but the window did not take goes back to the stored selection.
    view->slideList()->setCurrentRow(2);
    // Puts back the old choice as if the window had refused the new one. The stored selection is
    // then the same as at the last full refresh, so the view must compare it with the list's
    // actual row and not just with its earlier value.
    selection = WorkspaceSidebarSelection::slide("slide-2");
    refresh();
    EXPECT_EQ(view->slideList()->currentRow(), 1);
    // A list widget tracks the current row and the selected rows separately, so both are checked.
    EXPECT_TRUE(view->slideList()->item(1)->isSelected());

    // Changes the title behind the view's back; the next refresh has to update that one row
    // without losing the highlight.
    window.envelope.state.project.slides[1].title = "Renamed";
    refresh();
    EXPECT_EQ(rowTitles(), (QStringList{"Slide 1", "Renamed", "Slide 3"}));
    EXPECT_EQ(view->slideList()->currentRow(), 1);
}

// Right-clicking another row opens its menu but leaves the highlight on the shown slide.
TEST_F(ProjectSidebarViewTest, ARightClickOnAnotherRowKeepsTheHighlight)
{
    view->show();
    QListWidget* list = view->slideList();
    ASSERT_EQ(list->currentRow(), 1);
    bool menuShown = false;
    // Queued before the click, since a menu with its own event loop would block the lines that
    // follow until something closes it. The flag records that a menu really appeared, as otherwise
    // an unchanged highlight would prove little.
    QTimer::singleShot(0, [&menuShown] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuShown = true;
            menu->close();
        }
    });
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, third);
    // QTest's click sends just the press and the release, so the context-menu request that a
    // desktop would add is sent by hand at the same point.
    QContextMenuEvent request(QContextMenuEvent::Mouse, third,
                              list->viewport()->mapToGlobal(third));
    QCoreApplication::sendEvent(list->viewport(), &request);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
    EXPECT_EQ(selection, WorkspaceSidebarSelection::slide("slide-2"));
}

// Shift+F10 opens the current row's menu at that row, as the Menu key does; each of its items
// has a key of its own.
TEST_F(ProjectSidebarViewTest, ShiftF10OpensTheCurrentRowsMenu)
{
    view->show();
    QListWidget* list = view->slideList();
    ASSERT_EQ(list->currentRow(), 1);
    // The row's rectangle is turned into screen coordinates up front, because the menu's geometry
    // is on the screen too and is read while the menu is open.
    const QRect row(list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).topLeft()),
                    list->visualItemRect(list->item(1)).size());
    QStringList items;
    bool atTheRow = false;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                // Separators have no text and so no key to check.
                if (!action->isSeparator())
                    items.append(action->text());
            }
            atTheRow = row.contains(menu->geometry().topLeft());
            menu->close();
        }
    });
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(items.contains("&Rename...")) << items.join(", ").toStdString();
    QSet<QKeySequence> keys;
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        // The key is taken from the letter after "&", so "&Rename..." gives Alt+R. An item without
        // "&" gives an empty sequence, and two items with the same letter give equal ones; both
        // fail.
        const QKeySequence key = QKeySequence::mnemonic(item);
        EXPECT_FALSE(key.isEmpty());
        EXPECT_FALSE(keys.contains(key));
        keys.insert(key);
    }
    EXPECT_TRUE(atTheRow);
    EXPECT_EQ(list->currentRow(), 1);
}

// A Hebrew or Arabic title reads right to left in its row, as it would inside an isolate of
// its own direction, while the row keeps its place at the left.
TEST_F(ProjectSidebarViewTest, ARightToLeftTitleIsDrawnInItsOwnDirection)
{
    view->resize(320, 600);
    view->show();
    // Draws each title in the same first row and grabs just that row, so two pictures can differ
    // only through the title.
    const auto rowWithTitle = [&](const QString& title) {
        window.envelope.state.project.slides[0].title = title;
        refresh();
        QListWidget* list = view->slideList();
        return list->viewport()->grab(list->visualItemRect(list->item(0))).toImage();
    };
    // Both titles mix right-to-left words with digits and Latin text, whose order on the line
    // depends on the direction of the whole title.
    for (const QString title : {QStringLiteral("עד 31.12 Brelvo Pro מבצע 50% על"),
                                QStringLiteral("خصم 50% على Brelvo Pro")}) {
        SCOPED_TRACE(title.toStdString());
        const QImage drawn = rowWithTitle(title);
        // U+2067 opens a right-to-left isolate, U+2066 a left-to-right one and U+2069 closes
        // either. The plain title must match the first pixel for pixel. The second comparison
        // shows that direction really changes the picture, so the match is not there by chance.
        EXPECT_EQ(drawn, rowWithTitle(QChar(0x2067) + title + QChar(0x2069)));
        EXPECT_NE(drawn, rowWithTitle(QChar(0x2066) + title + QChar(0x2069)));
    }
}

// Rows of 40 with a frame of 2: the Library's five rows take 202.
TEST(ProjectSidebar, TheLibraryGivesWayToTheSlidesOnAShortSidebar)
{
    // Room is the height both lists share. The expected heights are the slides' first, then the
    // Library's.
    struct Case
    {
        const char* name;
        int room;
        qsizetype slides;
        ProjectSidebar::ListHeights expected;
    };
    // Four slide rows take 4 x 40 + 2 = 162, so both lists fit from 162 + 202 = 364. One pixel
    // less comes off the Library, giving 201, and at 300 it gets 300 - 162 = 138. Two slides want
    // just 82, so the Library keeps 202 and the slides take the other 98. The Library stops
    // shrinking at two rows, 82. At 100 the minimum heights win: 42 + 82 = 124, more than the
    // room.
    const Case cases[] = {
        {"tall: the Library keeps its rows", 600, 12, {398, 202}},
        {"just room for four slide rows", 364, 12, {162, 202}},
        {"one short: the Library scrolls", 363, 12, {162, 201}},
        {"short: four slide rows first", 300, 12, {162, 138}},
        {"two slides want only two rows", 300, 2, {98, 202}},
        {"very short: the Library keeps two rows", 200, 12, {118, 82}},
        {"too short for anything: one slide row", 100, 12, {42, 82}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectSidebar::listHeights(c.room, 40, 2, c.slides, 5), c.expected);
    }
}

// At 1024x600 with the sidebar shown, the Slides list shows several rows and the Library
// scrolls; at the default size the Library shows all its rows, as it always has. The font is
// that of a common desktop, whose rows are taller than the test fonts' own.
TEST(ProjectSidebarWindow, TheSlidesListKeepsSeveralRowsInASmallWindow)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(8);
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    QFont desktop = window.font();
    desktop.setPixelSize(15);
    window.setFont(desktop);
    window.show();
    ProjectSidebarView* sidebar = window.sidebarView();
    // Gives a fraction, so a half-visible row counts as half and a limit such as 3.5 makes sense.
    // The cast avoids integer division, and the first row's height stands for the rest, so the
    // list must not be empty.
    const auto shownRows = [](const QListWidget* list) {
        return double(list->viewport()->height()) / list->sizeHintForRow(0);
    };

    window.resize(NativeWorkspaceView::kDefaultWidth, NativeWorkspaceView::kDefaultHeight);
    window.splitView()->setSidebarShown(true);
    // The layout settles as events are processed, so heights are read after this call; the same
    // goes for each resize below.
    QApplication::processEvents();
    ASSERT_TRUE(sidebar->isVisible());
    EXPECT_GE(shownRows(sidebar->libraryList()), 5.0);
    EXPECT_GE(shownRows(sidebar->slideList()), 5.0);

    QListWidget* slides = sidebar->slideList();
    // The seventh of eight slides lies low enough that a list of about four rows has to scroll to
    // show it.
    slides->setCurrentRow(6);
    QApplication::processEvents();
    ASSERT_TRUE(slides->item(6)->isSelected());

    window.resize(1024, 600);
    QApplication::processEvents();
    // Asked for again after the resize, so the measurements do not depend on whether the narrower
    // window keeps the sidebar open by itself.
    window.splitView()->setSidebarShown(true);
    QApplication::processEvents();
    // The shown slide's row stays in view as the list gets shorter.
    EXPECT_TRUE(slides->viewport()->rect().contains(slides->visualItemRect(slides->item(6))));
    ASSERT_TRUE(sidebar->isVisible());
    EXPECT_GE(shownRows(sidebar->slideList()), 3.5);
    EXPECT_GE(shownRows(sidebar->libraryList()), 2.0);
    // At least two rows but fewer than five: the Library gives up height to the slides and
    // scrolls, yet does not vanish.
    EXPECT_LT(shownRows(sidebar->libraryList()), 5.0);
    // Nothing is pushed out of the column.
    const QRect library = sidebar->libraryList()->geometry();
    EXPECT_LE(library.bottom(), sidebar->contentsRect().bottom());

    // Back to the default size, the Library has all its rows again.
    window.resize(NativeWorkspaceView::kDefaultWidth, NativeWorkspaceView::kDefaultHeight);
    QApplication::processEvents();
    EXPECT_GE(shownRows(sidebar->libraryList()), 5.0);
}

} // namespace
