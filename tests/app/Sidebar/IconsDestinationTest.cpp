/*
 * Exercises the icon library from its string rules up to real clicks and key presses. The state
 * tests feed stored "provider:symbol" strings through plain functions and compare the results. The
 * view tests build a test window first and then a view that asks it for its editor, call refresh()
 * with a slide and a selected overlay id, act on the grid, and read back the project, the undo
 * stack and the saved preferences. Those preferences are shared by the tests that use them, so
 * such tests clear them before they start. The last test measures the pixels of rendered emoji
 * tiles.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "BrelvoMac/Sidebar/IconLibraryGridView.h"
#include "BrelvoMac/Sidebar/IconLibraryState.h"
#include "BrelvoMac/Sidebar/IconPreviewCache.h"
#include "BrelvoMac/Sidebar/IconsDestinationView.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "icons/EmojiLibraryCatalog.h"
#include "icons/IconLibraryPreferences.h"
#include "rendering/EmojiTextRuns.h"
#include "tests/app/EditorTestWindow.h"

namespace {

using P = IconOverlayProvider;

// Has to open the same store the view writes to, since storedRecents() reads back what a click on
// a card recorded. QSettings cannot be copied; returning it as a fresh value works because the
// object is built directly in the caller.
QSettings settings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// Removes just the favourites and recents keys and leaves other settings alone. A failed ASSERT
// leaves a test before its closing call, so the call at the start of each test is the one that
// guarantees empty lists.
void clearPreferences()
{
    QSettings s = settings();
    s.remove(IconLibraryPreferences::favoritesKey);
    s.remove(IconLibraryPreferences::recentsKey);
}

// Opens a new QSettings for each read. Qt keeps objects for the same names in step within one
// process, so a value the view has just written is seen here without waiting for a sync to disk.
QString storedRecents()
{
    return settings().value(IconLibraryPreferences::recentsKey).toString();
}

TEST(IconLibraryState, NormalizesStoredProviderAndScope)
{
    // A provider that is known but not offered falls back to "lucide" just as a made-up word does;
    // an offered one passes through unchanged.
    EXPECT_EQ(IconLibraryState::normalizedProviderRawValue("material-symbols"), "lucide");
    EXPECT_EQ(IconLibraryState::normalizedProviderRawValue("bogus"), "lucide");
    EXPECT_EQ(IconLibraryState::normalizedProviderRawValue("emoji"), "emoji");
    EXPECT_EQ(IconLibraryState::selectedProvider(u"material-symbols"), P::lucide);
    // Whether a scope is kept depends on the provider: "text" and "layout" turn into "all" for
    // emoji, while "objects" stays. An unknown scope also becomes "all", and "favorites" survives
    // as it is.
    const struct
    {
        const char* scope;
        P provider;
        const char* expected;
    } cases[] = {{"text", P::emoji, "all"},       {"layout", P::emoji, "all"},
                 {"people", P::lucide, "people"}, {"objects", P::emoji, "objects"},
                 {"nonsense", P::lucide, "all"},  {"favorites", P::emoji, "favorites"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(IconLibraryState::normalizedScopeRawValue(c.scope, c.provider), c.expected);
    }
    // The emoji count is worked out at run time because the offered entries vary with the
    // installed font; the Lucide count is fixed.
    EXPECT_EQ(IconLibraryState::subtitle(P::emoji),
              QStringLiteral("Emoji - %1 emoji").arg(EmojiLibraryCatalog::offeredEntries().size()));
    EXPECT_EQ(IconLibraryState::subtitle(P::lucide), "Lucide - 1711 icons");
    EXPECT_EQ(IconLibraryState::scopeEntryLabel(IconLibraryScope::favorites, 3), "Favorites (3)");
}

TEST(IconLibraryState, KeepsFavoritesSortedAndRecentsNewestFirst)
{
    QString favorites;
    // Toggling adds a key that is absent and removes one that is present. The three keys go in as
    // link, star, bell and come out ordered by their full text, so "heroicons:" leads and
    // "sf-symbols:" ends the list.
    favorites = IconLibraryState::toggledFavorites(favorites, {P::sfSymbols, "link"});
    favorites = IconLibraryState::toggledFavorites(favorites, {P::lucide, "star"});
    favorites = IconLibraryState::toggledFavorites(favorites, {P::heroicons, "outline/bell"});
    EXPECT_EQ(favorites, "heroicons:outline/bell|lucide:star|sf-symbols:link");
    // "junk" has no provider prefix, so it is dropped when the list is written back, while the
    // star, already present, is toggled off.
    favorites = IconLibraryState::toggledFavorites(favorites + "|junk", {P::lucide, "star"});
    EXPECT_EQ(favorites, "heroicons:outline/bell|sf-symbols:link");

    QString recents;
    const QList<IconLibraryItem>& lucide = IconLibraryCatalog::items(P::lucide);
    // Records 25 icons, one more than the list holds. Each goes to the front, so at the end number
    // 24 is first, number 1 is last and number 0 has dropped out.
    for (int i = 0; i < 25; ++i)
        recents = IconLibraryState::recordedRecent(recents, lucide[i].key());
    const auto keys = IconLibraryPreferences::itemKeys(recents);
    ASSERT_EQ(keys.size(), 24);
    EXPECT_EQ(keys.first(), lucide[24].key());
    EXPECT_EQ(keys.last(), lucide[1].key());
    // Recording a key that is already listed moves it to the front instead of adding a second
    // copy.
    recents = IconLibraryState::recordedRecent(recents, lucide[10].key());
    EXPECT_EQ(IconLibraryPreferences::itemKeys(recents).first(), lucide[10].key());
    EXPECT_EQ(IconLibraryPreferences::itemKeys(recents).count(lucide[10].key()), 1);

    // The tiles count the selected set's stored favourites and recents only.
    const auto metrics = IconLibraryState::metrics(
        P::lucide, IconLibraryState::favorites("lucide:gone|sf-symbols:link"),
        IconLibraryState::recents(recents + "|sf-symbols:link"));
    // One favourite, because "sf-symbols:link" belongs to another set, and 24 recents, because the
    // appended sf-symbols key is left out for the same reason.
    EXPECT_EQ(metrics, (IconLibraryState::Metrics{1711, 1, 24}));
}

TEST(IconsDestinationView, AddsAndReplacesIconsFromCards)
{
    clearPreferences();
    EditorTestWindow window;
    // The view gets a callback and asks for the editor when it needs one. The lambda refers to the
    // window, so the window has to be declared first and so outlive the view.
    IconsDestinationView view([&] { return window.editor(); });
    view.resize(900, 700);
    // Attached before the first refresh, so the later check for exactly one signal also shows that
    // refreshing, choosing a provider and searching announce no selection.
    QSignalSpy selection(&view, &IconsDestinationView::selectedIconOverlayIdChanged);

    // With no slide there is nowhere to put an icon, so adding is off; passing a slide turns it
    // on, and passing a selected overlay id as well turns replacing on.
    view.refresh(std::nullopt, std::nullopt);
    EXPECT_FALSE(view.grid()->canAdd());
    EXPECT_EQ(view.container()->subtitle(), "Lucide - 1711 icons");

    view.setProviderRawValue(QStringLiteral("sf-symbols"));
    view.setSearchText(QStringLiteral("heart"));
    view.refresh(window.project().slides[0], std::nullopt);
    // The search has to leave a single card, since the click below goes to row 0 and expects
    // "heart.fill" from it.
    ASSERT_EQ(view.grid()->items().size(), 1);
    EXPECT_TRUE(view.grid()->canAdd());
    EXPECT_FALSE(view.grid()->canReplace());

    // Click the card's Add button.
    const QRect cell = view.grid()->visualRect(view.grid()->model()->index(0, 0));
    // Asks the grid where the button lies inside the cell, so the click follows the card's layout
    // instead of fixed pixel offsets.
    const QPoint add = IconLibraryGridView::partRect(cell, IconLibraryGridView::Part::add).center();
    QTest::mouseClick(view.grid()->viewport(), Qt::LeftButton, {}, add);
    const Slide& slide = window.project().slides[0];
    ASSERT_EQ(slide.iconOverlays.size(), 1);
    EXPECT_EQ(slide.iconOverlays[0].symbolName, "heart.fill");
    EXPECT_EQ(window.undo.undoActionName(), "Add Icon");
    ASSERT_EQ(selection.size(), 1);
    const QString iconId = selection[0][0].toString();
    EXPECT_EQ(iconId, slide.iconOverlays[0].id);
    EXPECT_EQ(storedRecents(), "sf-symbols:heart.fill");
    // Closes the add as an undo step of its own. Without this boundary the replacement could join
    // it, and the two undo() calls at the end count on two steps.
    window.undo.endEvent();

    // Replace it with an emoji: the set changes, the overlay keeps its id.
    view.setProviderRawValue(QStringLiteral("emoji"));
    view.setSearchText(QStringLiteral("grinning face"));
    // Passes the new overlay's id as the selection, which is what makes replacing possible on each
    // card.
    view.refresh(window.project().slides[0], iconId);
    ASSERT_FALSE(view.grid()->items().isEmpty());
    EXPECT_TRUE(view.grid()->canReplace());
    view.grid()->trigger(0, IconLibraryGridView::Part::replace);
    ASSERT_EQ(window.project().slides[0].iconOverlays.size(), 1);
    EXPECT_EQ(window.project().slides[0].iconOverlays[0].provider, P::emoji);
    EXPECT_EQ(window.project().slides[0].iconOverlays[0].id, iconId);
    EXPECT_EQ(window.undo.undoActionName(), "Edit Icon");
    // Recents are newest first, so the emoji leads and the heart moves to the end.
    EXPECT_TRUE(storedRecents().startsWith("emoji:"));
    EXPECT_TRUE(storedRecents().endsWith("|sf-symbols:heart.fill"));

    // Undo takes the icon back; recents stay.
    window.undo.endEvent();
    // The first call turns the emoji back into the heart, the second takes the heart off the
    // slide.
    window.undo.undo();
    window.undo.undo();
    EXPECT_TRUE(window.project().slides[0].iconOverlays.isEmpty());
    EXPECT_TRUE(storedRecents().endsWith("|sf-symbols:heart.fill"));
    clearPreferences();
}

TEST(IconsDestinationView, TheKeyboardReachesTheGridMovesBetweenCardsAndAddsTheFocusedOne)
{
    clearPreferences();
    EditorTestWindow window;
    IconsDestinationView view([&] { return window.editor(); });
    view.resize(900, 700);
    view.setProviderRawValue(QStringLiteral("lucide"));
    view.setSearchText(QStringLiteral("arrow"));
    view.refresh(window.project().slides[0], std::nullopt);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    IconLibraryGridView* grid = view.grid();
    const QList<IconLibraryItem> items = grid->items();
    // Enough cards are needed for a second row, because the arrow keys below move down a row and
    // back.
    ASSERT_GT(items.size(), 12);

    QLineEdit* search = nullptr;
    for (QLineEdit* field : view.findChildren<QLineEdit*>())
        if (field->placeholderText() == u"Search icons and emojis"_qs)
            search = field;
    ASSERT_TRUE(search);
    EXPECT_EQ(search->accessibleName(), search->placeholderText());
    // Starts from the search field and presses Tab on whichever widget has focus at that moment.
    // The limit of 30 ends the loop if the grid is never reached, and the ASSERT after it then
    // fails.
    search->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 30 && !grid->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Derived from the real cell width, as the number of cards in a row depends on the style and
    // the view's size. With four columns the keys go from row index 0 to 1, then 5, then 4, the
    // first card of the second line. More than one column is needed, or Right would not stay on
    // the first line.
    const int columns = grid->viewport()->width() / grid->gridSize().width();
    ASSERT_GT(columns, 1);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1 + columns);
    QTest::keyClick(grid, Qt::Key_Left);
    const int focused = columns;
    ASSERT_EQ(grid->currentIndex().row(), focused);

    QTest::keyClick(grid, Qt::Key_Return);
    const Slide& slide = window.project().slides[0];
    ASSERT_EQ(slide.iconOverlays.size(), 1);
    EXPECT_EQ(slide.iconOverlays[0].symbolName, items[focused].symbolName);
    EXPECT_EQ(window.undo.undoActionName(), "Add Icon");
    window.undo.endEvent();
    // Space adds the focused card just as Return does, so the slide now holds the same icon twice.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(window.project().slides[0].iconOverlays.size(), 2);

    // The focused card for a screen reader: its name, its library and its actions.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
    // The interface belongs to Qt's accessibility cache, so the test must not delete it.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), items.size());
    QAccessibleInterface* card = list->child(focused);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::ListItem);
    EXPECT_EQ(card->text(QAccessible::Name), items[focused].title + u", Lucide"_qs);
    // The focused state has to follow the grid's current card, so the first card, which had it at
    // the start, must no longer report it.
    EXPECT_TRUE(card->state().focused);
    EXPECT_FALSE(list->child(0)->state().focused);
    ASSERT_TRUE(card->actionInterface());
    const QStringList actions = card->actionInterface()->actionNames();
    EXPECT_TRUE(actions.contains(u"Add to Slide"_qs));
    EXPECT_TRUE(actions.contains(u"Add Favorite"_qs));
    EXPECT_FALSE(actions.contains(u"Replace Selected Icon"_qs)); // no icon is selected
    // Takes the same path as the keys did and leaves a third overlay on the slide.
    card->actionInterface()->doAction(u"Add to Slide"_qs);
    EXPECT_EQ(window.project().slides[0].iconOverlays.size(), 3);

    // Without a slide there is nothing to add to: Return does nothing.
    view.refresh(std::nullopt, std::nullopt);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(window.project().slides[0].iconOverlays.size(), 3);
    clearPreferences();
}

// Shift+F10 opens the focused card's menu, as the Menu key does.
TEST(IconsDestinationView, ShiftF10AndTheMenuKeyOpenTheFocusedCardsMenu)
{
    clearPreferences();
    EditorTestWindow window;
    IconsDestinationView view([&] { return window.editor(); });
    view.resize(900, 700);
    view.setSearchText(QStringLiteral("arrow"));
    view.refresh(window.project().slides[0], std::nullopt);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    IconLibraryGridView* grid = view.grid();
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    for (const QKeyCombination key :
         {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_Menu)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QStringList titles;
        QRect shownAt;
        // Queued before the key press, because a menu that runs its own event loop holds up
        // keyClick() until it closes. The timer fires inside that loop, notes what is shown and
        // closes the menu so the test can go on.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    titles.append(action->text());
                shownAt = menu->geometry();
                menu->close();
            }
        });
        QTest::keyClick(grid, key.key(), key.keyboardModifiers());
        // If no menu opened the collected list stays empty, so this also shows that the key did
        // something.
        EXPECT_EQ(titles, IconLibraryGridView::menuTitles(false));
        // At the card, not the middle of the grid.
        const QRect card = grid->visualRect(grid->currentIndex());
        EXPECT_TRUE(QRect(grid->viewport()->mapToGlobal(card.topLeft()), card.size())
                        .contains(shownAt.topLeft()));
    }
    clearPreferences();
}

TEST(IconsDestinationView, CachesPreviewsAcrossRepaints)
{
    clearPreferences();
    EditorTestWindow window;
    IconsDestinationView view([&] { return window.editor(); });
    view.resize(900, 700);
    view.show();
    view.setSearchText(QStringLiteral("arrow"));
    QApplication::processEvents();
    view.grid()->grab();
    // The first grab has to render some previews; without the check against zero, an unchanged
    // count after the second grab would prove nothing.
    const qint64 first = view.previews().renderCount();
    EXPECT_GT(first, 0);
    view.grid()->grab();
    EXPECT_EQ(view.previews().renderCount(), first);

    // A stored provider that is no longer offered shows Lucide again.
    view.setProviderRawValue(QStringLiteral("material-symbols"));
    view.normalizeProviderAndScope();
    EXPECT_EQ(view.providerRawValue(), "lucide");
}

TEST(IconPreviewCache, AnEmojiTileShowsEachSequenceAsOnePicture)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    // In pieces, a sequence is shrunk to fit its parts side by side, so its picture is far
    // lower than a single emoji's.
    const auto inkOf = [](const QString& emoji) {
        // The tile is drawn in a 64 by 64 square, and the lambda returns the smallest rectangle
        // around its clearly visible pixels. Alpha of 100 or less is ignored, so faint smoothed
        // edges do not widen it. The rectangle starts out null, and uniting it with the first
        // pixel found gives that pixel; a blank tile keeps a height of 0 and fails the checks.
        const QImage tile = IconPreviewCache::render(P::emoji, emoji, Qt::black, QSize(64, 64));
        QRect ink;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if (qAlpha(tile.pixel(x, y)) > 100)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect single = inkOf(QStringLiteral("\U0001F600"));
    ASSERT_GT(single.height(), 40);
    // One keycap built with U+20E3 and two sequences joined by U+200D, both kinds that a renderer
    // may split into their parts.
    const char* sequences[] = {
        "#\uFE0F\u20E3",
        "\U0001F469\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468",
        "\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F",
    };
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        const QRect ink = inkOf(QString::fromUtf8(sequence));
        // Four pixels of slack for pictures of slightly different shape: if the single emoji is 60
        // high, a sequence has to reach 56.
        EXPECT_GE(ink.height(), single.height() - 4);
        EXPECT_TRUE(QRect(0, 0, 64, 64).contains(ink));
    }
}

} // namespace
