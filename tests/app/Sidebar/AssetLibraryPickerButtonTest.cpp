#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Sidebar/AssetLibraryPickerPopover.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"

namespace {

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

TEST(AssetLibraryPickerButton, FiltersPicksAndKeepsItsSearch)
{
    Asset gif = asset("gif", "wave.gif");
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

    button.setSearchText("sunset");
    button.setPresented(true);
    EXPECT_TRUE(button.isPresented());
    EXPECT_EQ(idsOf(button.popover()->assets()), QStringList{"a"});
    button.pick(button.popover()->assets()[0]);
    EXPECT_EQ(picked, QList<QString>{"a"});
    EXPECT_FALSE(button.isPresented());
    button.setPresented(true);
    EXPECT_EQ(button.popover()->searchField()->text(), "sunset");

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
    EXPECT_EQ(button.field()->text(), "Before && After.png");
    EXPECT_TRUE(QKeySequence::mnemonic(button.field()->text()).isEmpty());
}

TEST(AssetLibraryPickerButton, ARefreshKeepsTheFieldUntilItsAssetChanges)
{
    AssetLibraryPickerButton button("Library Image", "Choose Image", "photo", [](const Asset&) {});
    const QList<Asset> assets{asset("a", "Sunset.png"), asset("b", "Harbour.png")};
    button.setAssets(assets, QStringLiteral("a"), {});
    const qint64 shown = button.field()->icon().cacheKey();
    button.setAssets(assets, QStringLiteral("a"), {});
    EXPECT_EQ(button.field()->icon().cacheKey(), shown);

    // Another selection, or the same id for a renamed asset, draws the field again.
    button.setAssets(assets, QStringLiteral("b"), {});
    EXPECT_NE(button.field()->icon().cacheKey(), shown);
    EXPECT_TRUE(button.field()->toolTip().startsWith("Harbour"));
    Asset renamed = asset("b", "Pier.png");
    renamed.mediaType = MediaType::video;
    const qint64 harbour = button.field()->icon().cacheKey();
    button.setAssets({assets[0], renamed}, QStringLiteral("b"), {});
    EXPECT_NE(button.field()->icon().cacheKey(), harbour);
    EXPECT_TRUE(button.field()->toolTip().startsWith("Pier"));
    button.setAssets({}, std::nullopt, {});
    EXPECT_EQ(button.field()->toolTip(), "Choose Image");
}

} // namespace
