/*
 * Checks the texts a library shows and searches for an asset: title, detail line, provider label,
 * search text and usage count. Small builders create stock and GIPHY assets, and the table rows
 * then blank or remove single fields to reach each fallback. The recurring distinction is between
 * an absent field, which lets the next source step in, and a present but empty one, which may stop
 * the search there. The search tests first fix the joined text and then match normalized queries
 * against it.
 */
#include "model/AssetLibraryTexts.h"

#include <functional>
#include <gtest/gtest.h>

#include "AssetFixtures.h"

namespace {

// The author is set only in the provider metadata, so a detail line with "Ann Lee" shows that the
// metadata was consulted.
Asset unsplash800x600()
{
    Asset asset = AssetFixtures::stock("a-1", StockProvider::unsplash, "p1");
    asset.width = 800;
    asset.height = 600;
    // Replaces the fixture's author; the dereference is valid because stock() has just set the
    // metadata.
    asset.providerMetadata->authorName = QStringLiteral("Ann Lee");
    return asset;
}

// The title is set in every case, possibly to an empty string, while the two names can also be
// absent.
Asset giphyWithNames(const char* title, std::optional<QString> display, std::optional<QString> user)
{
    Asset asset = AssetFixtures::giphy("g-1", "G1");
    asset.giphyMetadata->title = QString::fromUtf8(title);
    asset.giphyMetadata->displayName = std::move(display);
    asset.giphyMetadata->username = std::move(user);
    return asset;
}

// The asset comes from a function so that a row can adjust a fresh one without affecting the
// others. An empty label means that no provider is shown, as for a plain managed file.
struct TextCase
{
    const char* name;
    std::function<Asset()> make;
    QString title;
    QString detail;
    std::optional<QString> label;
};

TEST(AssetLibraryTexts, TitleDetailAndLabelFollowTheFallbacks)
{
    // Separates the parts of the detail line; a part with no text is left out together with its
    // separator.
    const QString dot = QStringLiteral(" \u00B7 ");
    const TextCase cases[] = {
        {"bare managed file", [] { return AssetFixtures::image("m-1"); }, "m-1", "m-1",
         std::nullopt},
        {"width without height",
         [] {
             Asset a = unsplash800x600();
             // One missing dimension drops the whole size, so the width of 800 does not appear
             // alone.
             a.height.reset();
             return a;
         },
         "a-1", "UNSPLASH" + dot + "Ann Lee", "UNSPLASH"},
        {"unsplash with size", unsplash800x600, "a-1",
         "800x600" + dot + "UNSPLASH" + dot + "Ann Lee", "UNSPLASH"},
        {"empty author hides the stock name",
         [] {
             Asset a = unsplash800x600();
             // A present but empty author still wins over the metadata's "Ann Lee", and the empty
             // part is then dropped from the line.
             a.author = QString();
             return a;
         },
         "a-1", "800x600" + dot + "UNSPLASH", "UNSPLASH"},
        {"giphy display name", [] { return giphyWithNames("Wave", "Display", "user"); }, "Wave",
         "GIPHY" + dot + "Display", "GIPHY"},
        {"giphy user name", [] { return giphyWithNames("Wave", QString(), "user"); }, "Wave",
         "GIPHY" + dot + "user", "GIPHY"},
        {"giphy without names, empty title",
         [] { return giphyWithNames("", std::nullopt, std::nullopt); }, "g-1",
         "GIPHY" + dot + "GIPHY", "GIPHY"},
        {"empty file name does not take the giphy title",
         [] {
             Asset a = giphyWithNames("Wave", std::nullopt, std::nullopt);
             // The empty file name blocks the GIPHY title "Wave", and the title falls through to
             // the id.
             a.filename = QString();
             return a;
         },
         "g-1", "GIPHY" + dot + "GIPHY", "GIPHY"},
        {"remote url",
         [] {
             Asset a = AssetFixtures::image("r-1");
             // The source alone makes this asset REMOTE, as it has no provider metadata.
             a.source = AssetSource::remoteURL(QStringLiteral("https://example.com/a.png"));
             a.filename = QStringLiteral("a.png");
             return a;
         },
         "a.png", "REMOTE", "REMOTE"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Asset asset = c.make();
        EXPECT_EQ(AssetLibraryTexts::displayTitle(asset), c.title);
        EXPECT_EQ(AssetLibraryTexts::libraryDetailText(asset), c.detail);
        EXPECT_EQ(AssetLibraryTexts::providerLabel(asset), c.label);
    }
}

TEST(AssetLibraryTexts, SearchTextJoinsTheLowerCasedFieldsInOrder)
{
    Asset managed = AssetFixtures::image("M-1");
    // Without a file name the text is the id alone, with no trailing space.
    EXPECT_EQ(AssetLibraryTexts::searchText(managed), "m-1");
    managed.filename = QStringLiteral("Photo.PNG");
    EXPECT_EQ(AssetLibraryTexts::searchText(managed), "m-1 photo.png");

    Asset stock = unsplash800x600();
    stock.copyright = QStringLiteral("(C) Studio");
    EXPECT_EQ(AssetLibraryTexts::searchText(stock), "a-1 unsplash ann lee (c) studio");

    const Asset gif = giphyWithNames("Wave", QStringLiteral("Dee"), std::nullopt);
    // The title and display name are searched, but the word "giphy" is not part of the text.
    EXPECT_EQ(AssetLibraryTexts::searchText(gif), "g-1 wave dee");
}

TEST(AssetLibraryTexts, SearchIsATrimmedCaseInsensitiveSubstringTest)
{
    Asset asset = AssetFixtures::image("m-1");
    asset.filename = QStringLiteral("My-photo (1).jpg");
    // The query must pass through normalizedQuery first: "  PHOTO \n" becomes "photo", which is
    // found in the lower-cased "my-photo (1).jpg".
    const auto matches = [&](const char* query) {
        return AssetLibraryTexts::matchesSearch(
            asset, AssetLibraryTexts::normalizedQuery(QString::fromUtf8(query)));
    };
    // A blank query trims to nothing and matches, so an empty search box hides no assets.
    EXPECT_TRUE(matches("   "));
    EXPECT_TRUE(matches("  PHOTO \n"));
    EXPECT_TRUE(matches("(1)"));
    // Queries are plain text, not patterns, which is also why "(1)" above needs no escaping.
    EXPECT_FALSE(matches(".*"));
    EXPECT_FALSE(matches("photos"));
    EXPECT_FALSE(matches("1080")); // the pixel size is not searched
}

TEST(AssetLibraryUsage, LabelsCounts)
{
    // Zero and one have wordings of their own; the number appears from two on.
    EXPECT_EQ(AssetLibraryUsage{0}.label(), "Unused");
    EXPECT_EQ(AssetLibraryUsage{1}.label(), "Used once");
    EXPECT_EQ(AssetLibraryUsage{2}.label(), "Used 2x");
    EXPECT_EQ(AssetLibraryUsage{12}.label(), "Used 12x");
}

} // namespace
