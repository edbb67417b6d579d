/*
 * Drives the asset picker button and its popover with the calls and key presses that choosing a
 * library image takes, and checks what comes out. Assets go in through setAssets together with the
 * selected id, a search text narrows the popover's list, and a pick, by call or by key, reaches
 * the callback given to the constructor and closes the popover. The tests collect the ids from
 * that callback in a local list, so what was picked is read there and not from the button.
 */
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerPopover.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"

namespace {

// The assets built here share one managed path, so tests tell them apart by id and file name
// alone.
Asset asset(const char* id, const char* filename)
{
    return Asset::make(QString::fromUtf8(id),
                       AssetSource::managedFile(QStringLiteral("Assets/originals/x.png")),
                       MediaType::image, QString::fromUtf8(filename));
}

QStringList idsOf(const QList<Asset>& assets)
{
    QStringList ids;
    for (const Asset& a : assets)
        ids.append(a.id);
    return ids;
}

TEST(AssetLibraryPickerButton, FiltersPicksAndOpensWithAnEmptySearch)
{
    Asset gif = asset("gif", "wave.gif");
    // Empty metadata is enough to mark the asset: neither "gif" nor "wave.gif" contains "giphy",
    // yet the query "giphy" below has to find it.
    gif.giphyMetadata = GiphyAssetMetadata{};
    Asset stockGiphy = asset("stock-giphy", "s.png");
    stockGiphy.providerMetadata = StockPhotoMetadata{StockProvider::giphy, "p", "Ann", {}, {}, {}};
    Asset owned = asset("owned", "plain.png");
    owned.copyright = QStringLiteral("Studio Nord");
    const QList<Asset> assets{asset("a", "Sunset.png"), gif, stockGiphy, owned, asset("empty", "")};

    QList<QString> picked;
    AssetLibraryPickerButton button("Library Image", "Choose Image", "photo",
                                    [&](const Asset& chosen) { picked.append(chosen.id); });
    button.setAssets({}, std::nullopt, {});
    EXPECT_FALSE(button.field()->isEnabled());

    button.setAssets(assets, QStringLiteral("empty"), {});
    EXPECT_TRUE(button.field()->isEnabled());
    EXPECT_TRUE(button.field()->text().startsWith("empty")); // an empty file name shows the id

    // Queries are trimmed and compared without regard to case, so "  SUNSET " finds "Sunset.png".
    // "*.png" is taken literally: as a wildcard it would match three of the file names, but the
    // expected list is empty.
    const struct
    {
        const char* query;
        QStringList expected;
    } cases[] = {{"  SUNSET ", {"a"}},
                 {"giphy", {"gif", "stock-giphy"}},
                 {"nord", {"owned"}},
                 {"*.png", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        button.setSearchText(QString::fromUtf8(c.query));
        EXPECT_EQ(idsOf(button.filteredAssets()), c.expected);
    }

    // The loop leaves "*.png" as the search text, which matches nothing. Opening has to drop it,
    // or the popover would show no assets instead of all five.
    button.setPresented(true);
    EXPECT_TRUE(button.isPresented());
    EXPECT_TRUE(button.popover()->searchField()->text().isEmpty());
    EXPECT_EQ(button.popover()->assets().size(), assets.size());
    QTest::keyClicks(button.popover()->searchField(), "sunset");
    EXPECT_EQ(idsOf(button.popover()->assets()), QStringList{"a"});
    button.pick(button.popover()->assets()[0]);
    EXPECT_EQ(picked, QList<QString>{"a"});
    EXPECT_FALSE(button.isPresented());
    // It opens empty again, so a name typed now is not added to the last one.
    button.setPresented(true);
    EXPECT_TRUE(button.popover()->searchField()->text().isEmpty());
    // The letter "p" occurs in each ".png" name, so several assets stay listed. The ignored Return
    // leaves the text alone, and "lain" then completes it to "plain", which leaves "plain.png" as
    // the single match.
    QTest::keyClicks(button.popover()->searchField(), "p");
    ASSERT_GT(button.popover()->assets().size(), 1);
    QTest::keyClick(button.popover()->searchField(), Qt::Key_Return); // more than one: nothing
    EXPECT_EQ(picked, QList<QString>{"a"});
    QTest::keyClicks(button.popover()->searchField(), "lain");
    EXPECT_EQ(idsOf(button.popover()->assets()), QStringList{"owned"});
    // Return with one match picks it.
    QTest::keyClick(button.popover()->searchField(), Qt::Key_Return);
    EXPECT_EQ(picked, (QList<QString>{"a", "owned"}));
    EXPECT_FALSE(button.isPresented());

    button.setPresented(true);
    button.setSearchText("nothing at all");
    EXPECT_FALSE(button.popover()->emptyState()->isHidden());
    button.setPresented(false);
}

TEST(AssetLibraryPickerButton, AnAssetNameWithAnAmpersandShowsAsTyped)
{
    AssetLibraryPickerButton button("Library Image", "Choose Image", "photo", [](const Asset&) {});
    button.resize(420, 80);
    button.show();
    button.setAssets({asset("amp", "Before & After.png")}, QStringLiteral("amp"), {});
    // A push button reads a single "&" as the mark of a shortcut letter and hides it. Doubling it
    // draws one ampersand, and the sequence read back from the text stays empty.
    EXPECT_EQ(button.field()->text(), "Before && After.png");
    EXPECT_TRUE(QKeySequence::mnemonic(button.field()->text()).isEmpty());
}

TEST(AssetLibraryPickerButton, ReturnAndSpaceChooseTheCurrentTileWhichShowsARing)
{
    QList<QString> picked;
    AssetLibraryPickerButton button("Library Image", "Choose Image", "photo",
                                    [&](const Asset& chosen) { picked.append(chosen.id); });
    button.resize(420, 80);
    button.show();
    button.setAssets({asset("a", "Sunset.png"), asset("b", "Harbour.png")}, QStringLiteral("b"),
                     {});
    // A pick closes the popover, so each round opens it again. The selected id stays "b" because
    // nothing calls setAssets in between, which puts the current tile back on row 1 before Left
    // moves it to row 0.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        button.setPresented(true);
        ASSERT_TRUE(button.isPresented());
        QListView* grid = button.popover()->grid();
        EXPECT_EQ(grid->currentIndex().row(), 1) << "the keys start on the chosen tile";
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Left);
        ASSERT_EQ(grid->currentIndex().row(), 0);
        QTest::keyClick(grid, key);
        ASSERT_FALSE(picked.isEmpty());
        // Taking the id out empties the list, so the check for a pick in the next round can't pass
        // on the result of an earlier key.
        EXPECT_EQ(picked.takeLast(), QStringLiteral("a"));
        EXPECT_FALSE(button.isPresented());
    }

    // The tile with the keyboard's focus draws a ring where the others have a faint line.
    button.setPresented(true);
    QListView* grid = button.popover()->grid();
    const QModelIndex current = grid->currentIndex();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    // The tile starts at (4, 4) and the image is 8 pixels larger than it both ways, which leaves a
    // margin of 4 pixels on every side.
    option.rect = QRect(QPoint(4, 4), grid->gridSize());
    const auto drawn = [&](bool focused) {
        QImage image(option.rect.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
        image.fill(grid->palette().color(QPalette::Base));
        QStyleOptionViewItem tile = option;
        // The focus flag is the one difference between the two drawings, so a pixel that changes
        // does so because of the ring.
        tile.state.setFlag(QStyle::State_HasFocus, focused);
        QPainter painter(&image);
        grid->itemDelegate()->paint(&painter, tile, current);
        return image;
    };
    const QImage focused = drawn(true);
    const QImage plain = drawn(false);
    // Samples x = 4 + 5 = 9, just inside the tile's left side, at half its height, which keeps
    // clear of the corners.
    const QPoint edge(option.rect.left() + 5, option.rect.center().y());
    EXPECT_GE(InterfaceContrast::ratio(focused.pixelColor(edge), plain.pixelColor(edge)), 3.0);
    button.setPresented(false);

    // A reader finds the popup by its title and the grid by its name.
    EXPECT_EQ(button.popover()->accessibleName(), "Choose from Library");
    EXPECT_EQ(grid->accessibleName(), "Library Assets");
}

TEST(AssetLibraryPickerButton, ARefreshKeepsTheFieldUntilItsAssetChanges)
{
    AssetLibraryPickerButton button("Library Image", "Choose Image", "photo", [](const Asset&) {});
    const QList<Asset> assets{asset("a", "Sunset.png"), asset("b", "Harbour.png")};
    button.setAssets(assets, QStringLiteral("a"), {});
    // An icon's cache key changes when the icon is replaced, so an equal key after the second
    // setAssets shows that the field kept its icon and did not build it again.
    const qint64 shown = button.field()->icon().cacheKey();
    button.setAssets(assets, QStringLiteral("a"), {});
    EXPECT_EQ(button.field()->icon().cacheKey(), shown);

    // Another selection, or the same id for a renamed asset, draws the field again.
    button.setAssets(assets, QStringLiteral("b"), {});
    EXPECT_NE(button.field()->icon().cacheKey(), shown);
    EXPECT_TRUE(button.field()->toolTip().startsWith("Harbour"));
    // The id stays "b" while the name and media type change, so comparing ids alone would leave
    // the old picture and tooltip in place.
    Asset renamed = asset("b", "Pier.png");
    renamed.mediaType = MediaType::video;
    const qint64 harbour = button.field()->icon().cacheKey();
    button.setAssets({assets[0], renamed}, QStringLiteral("b"), {});
    EXPECT_NE(button.field()->icon().cacheKey(), harbour);
    EXPECT_TRUE(button.field()->toolTip().startsWith("Pier"));
    // With no assets and no selection the tooltip falls back to the prompt passed as the
    // constructor's second argument.
    button.setAssets({}, std::nullopt, {});
    EXPECT_EQ(button.field()->toolTip(), "Choose Image");
}

} // namespace
