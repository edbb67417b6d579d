/*
 * Checks the state and lookup code behind the stock photo sheet, the GIPHY sheet and the GIPHY
 * library page without opening a window or sending a request. A search takes two calls:
 * beginSearch or beginFetch hands back a ticket, or nothing when the search may not start, and
 * finishSearch or finishFetch takes that ticket back with a page or an error. The tests play the
 * network's part between the two, so they can deliver a page after the filters have changed.
 * Imports pair startImport with finishImport in the same way. Cards are worked out from that state
 * and the project passed in.
 */
#include <gtest/gtest.h>

#include "BrelvoMac/Stock/GiphyLibrary.h"
#include "BrelvoMac/Stock/GiphyMediaPickerState.h"
#include "BrelvoMac/Stock/StockImagePickerState.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSlides.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The provider is Pexels, as in the metadata stockAsset writes, so a candidate and an asset with
// the same photo id stand for the same photo. Keep the two in step.
StockPhotoCandidate candidate(const QString& id, const QString& title = "Fox")
{
    StockPhotoCandidate c;
    c.provider = StockProvider::pexels;
    c.providerPhotoId = id;
    c.title = title;
    c.authorName = "Cy";
    c.thumbnailURL = QUrl("https://img.example/t" + id);
    c.downloadURL = QUrl("https://img.example/d" + id);
    return c;
}

// Ids count up from first: page(3, 5) gives 5, 6 and 7. With the default, each page starts again
// at 0, so two pages added to one state hold repeated ids.
QList<StockPhotoCandidate> page(int count, int first = 0)
{
    QList<StockPhotoCandidate> items;
    for (int i = first; i < first + count; ++i)
        items.append(candidate(QString::number(i)));
    return items;
}

// The id goes into both addresses: giphy("a") has a still ending in a_s.gif, which the preview
// test expects back. Animated addresses, display name and content type keep their defaults, and
// tests that need them set them afterwards.
GiphySearchResult giphy(const QString& id, const QString& title = "Wave")
{
    GiphySearchResult r;
    r.id = id;
    r.title = title;
    r.giphyURL = QUrl("https://giphy.example/" + id);
    r.stillImageURL = QUrl("https://media.example/" + id + "_s.gif");
    return r;
}

// A count of 0 gives the empty page that shows what Load More does when nothing arrives.
QList<GiphySearchResult> giphyPage(int count)
{
    QList<GiphySearchResult> items;
    for (int i = 0; i < count; ++i)
        items.append(giphy(QString::number(i)));
    return items;
}

// The asset id and the photo id are separate, and the photo id sits in the provider metadata. No
// source is set, which is enough for matching a card and for standing in the library as an asset
// that is not from GIPHY.
Asset stockAsset(const QString& id, const QString& photoId)
{
    Asset asset;
    asset.id = id;
    asset.providerMetadata =
        StockPhotoMetadata{StockProvider::pexels, photoId, "Cy", std::nullopt, std::nullopt, {}};
    return asset;
}

Asset giphyAsset(const QString& id, GiphyContentType type, const QString& title)
{
    GiphySearchResult result = giphy(id, title);
    // The type has to be set before makeAsset runs, since the asset is built from the result as it
    // stands then. The GIF and sticker counts of the library tests rest on it.
    result.contentType = type;
    return result.makeAsset(id);
}

} // namespace

// Each step changes the provider and checks which choices carry over. An orientation or color the
// new provider does not offer falls back to any, so the order of the setProvider calls is part of
// the test.
TEST(StockImagePickerState, FiltersFollowTheProvider)
{
    StockImagePickerState state;
    EXPECT_EQ(state.orientationOptions().size(), 4);
    EXPECT_EQ(state.orderOptions(),
              (QList<StockImageOrder>{StockImageOrder::relevant, StockImageOrder::latest}));

    // Both are chosen under the first provider, Unsplash. Square survives the move to Pexels and
    // is dropped at Pixabay, while black and white is already dropped at Pexels.
    state.setOrientation(StockImageOrientation::square);
    state.setColor(StockImageColor::blackAndWhite);
    state.setProvider(StockProvider::pexels);
    EXPECT_EQ(state.colorOptions().size(), 11);
    EXPECT_EQ(state.color(), StockImageColor::any);
    EXPECT_EQ(state.order(), StockImageOrder::popular);
    EXPECT_EQ(state.orientation(), StockImageOrientation::square);
    state.setPexelsSize(PexelsImageSize::large);

    state.setProvider(StockProvider::pixabay);
    EXPECT_EQ(state.orientation(), StockImageOrientation::any);
    EXPECT_EQ(state.orientationOptions().size(), 3);
    EXPECT_EQ(state.orderOptions(),
              (QList<StockImageOrder>{StockImageOrder::popular, StockImageOrder::latest}));

    // Pixabay's order stays for Unsplash, whose menu does not list it; the Pexels size survives.
    state.setProvider(StockProvider::unsplash);
    EXPECT_EQ(state.order(), StockImageOrder::popular);
    state.setProvider(StockProvider::pexels);
    EXPECT_EQ(state.pexelsSize(), PexelsImageSize::large);
}

TEST(StockImagePickerState, SearchesPagesAndResets)
{
    // The arguments of beginSearch say whether this is a new search, whether a key is present, and
    // which locale to use. True starts at page 1, false asks for the page after those already
    // shown.
    StockImagePickerState state;
    state.setQuery("   ");
    // A query of blanks counts as empty, so there is no ticket even with a key.
    EXPECT_FALSE(state.beginSearch(true, true, "en_US"));
    state.setQuery(" fox ");
    EXPECT_FALSE(state.beginSearch(true, false, "en_US")) << "no request without a key";
    EXPECT_EQ(state.emptyDescription(false), "Add the Unsplash API key in Settings, then search.");
    EXPECT_EQ(state.keyHint(),
              "Add an Unsplash API key in Settings (Edit \u203A Settings...) before searching.");
    state.setProvider(StockProvider::pexels);
    EXPECT_EQ(state.keyHint(),
              "Add a Pexels API key in Settings (Edit \u203A Settings...) before searching.");
    state.setProvider(StockProvider::unsplash);

    auto first = state.beginSearch(true, true, "de_CH");
    ASSERT_TRUE(first);
    EXPECT_EQ(state.area(), StockImagePickerState::Area::searching);
    // The request is built by a static function from the ticket, so editing the field after the
    // search began does not change what is sent. The query is trimmed, and the locale de_CH goes
    // out as de-CH.
    const StockImageSearchRequest request = StockImagePickerState::request(*first);
    EXPECT_EQ(request.query, "fox");
    EXPECT_EQ(request.page, 1);
    EXPECT_EQ(request.perPage, 24);
    EXPECT_EQ(request.locale, "de-CH");
    ASSERT_TRUE(state.finishSearch(*first, page(10)));
    // Cards are laid out four to a row: ten results make rows of 4, 4 and 2.
    const auto rows = state.resultRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].size(), 2);

    // Load More pages the shown query, not the edited text, and appends.
    state.setQuery("dogs");
    auto more = state.beginSearch(false, true, "de_CH");
    ASSERT_TRUE(more);
    EXPECT_EQ(StockImagePickerState::request(*more).query, "fox");
    EXPECT_EQ(StockImagePickerState::request(*more).page, 2);
    // page(2) brings ids 0 and 1 again, yet the total is 10 + 2 = 12: a page is appended as it
    // comes, without dropping repeats.
    ASSERT_TRUE(state.finishSearch(*more, page(2)));
    EXPECT_EQ(state.results().results().size(), 12);

    // A filter change empties the grid and its error, forgets the running search, sends nothing.
    auto running = state.beginSearch(false, true, "de_CH");
    ASSERT_TRUE(running);
    state.setColor(StockImageColor::teal);
    EXPECT_EQ(state.area(), StockImagePickerState::Area::empty);
    // The filter change made this ticket stale, so finishSearch returns false and the three late
    // photos do not reach the emptied grid.
    EXPECT_FALSE(state.finishSearch(*running, page(3)));
    EXPECT_TRUE(state.results().results().isEmpty());
    EXPECT_FALSE(state.canLoadMore(true));

    // A failed first search empties and reports.
    auto failing = state.beginSearch(true, true, "en");
    StockServiceError error;
    error.kind = StockServiceError::Kind::invalidHTTPStatus;
    error.status = 500;
    ASSERT_TRUE(state.finishSearch(*failing, Unexpected(error)));
    EXPECT_EQ(state.errorMessage(), "Unsplash API returned HTTP 500.");
    // The failed page is not counted as loaded, so the next page is still the first.
    EXPECT_EQ(state.results().nextPage(), 1);
}

// A card depends on the candidate, the project and whether a slide is selected, and the state adds
// the imports that are running or done. The test takes a new photo and one the project already
// holds through these cases.
TEST(StockImagePickerState, CardsFollowTheLiveProjectAndTheImports)
{
    StockImagePickerState state;
    Project project;
    const StockPhotoCandidate fresh = candidate("1", "");
    const StockPhotoCandidate held = candidate("2");
    project.assets.append(stockAsset("asset-2", "2"));

    // Without a selected slide Use is off and its help text says why. Add stays on, because adding
    // to the library needs no slide.
    const MediaResultCardModel newCard = state.card(fresh, project, false);
    EXPECT_EQ(newCard.title, "1") << "an empty title shows the photo id";
    EXPECT_EQ(newCard.sourceLine, "Pexels · Cy");
    EXPECT_EQ(newCard.statusText, "Not imported yet");
    EXPECT_EQ(newCard.addTitle, "Add");
    EXPECT_TRUE(newCard.addEnabled);
    EXPECT_FALSE(newCard.useEnabled);
    EXPECT_EQ(newCard.useHelp, "Select a slide before using this image.");

    // The asset is called asset-2 and the photo 2, so the match comes from the provider metadata.
    // Add has nothing left to do, while Use can still place the image.
    const MediaResultCardModel heldCard = state.card(held, project, true);
    EXPECT_TRUE(heldCard.inLibrary);
    EXPECT_EQ(heldCard.addTitle, "In Library");
    EXPECT_FALSE(heldCard.addEnabled);
    EXPECT_EQ(heldCard.useTitle, "Use");
    EXPECT_TRUE(heldCard.useEnabled);
    // Undo removes the asset: the card follows the document.
    EXPECT_FALSE(state.card(held, Project(), true).inLibrary);

    // startImport claims the photo and returns false while the claim is held, which keeps a double
    // click from importing twice.
    ASSERT_TRUE(state.startImport(fresh));
    EXPECT_FALSE(state.startImport(fresh)) << "a second press imports nothing";
    const MediaResultCardModel importing = state.card(fresh, project, true);
    EXPECT_EQ(importing.addTitle, "Adding...");
    EXPECT_EQ(importing.useTitle, "Adding...");
    EXPECT_FALSE(importing.addEnabled || importing.useEnabled);

    // A failure gives up the claim and leaves its message in the error line. The photo does not
    // count as imported, so startImport accepts it again.
    state.finishImport(fresh, QString("The media download failed with HTTP 404."));
    EXPECT_EQ(state.errorMessage(), "The media download failed with HTTP 404.");
    EXPECT_FALSE(state.card(fresh, project, true).inLibrary);
    ASSERT_TRUE(state.startImport(fresh));
    EXPECT_FALSE(state.errorMessage()) << "a new press clears the error line";
    state.finishImport(fresh, std::nullopt);
    // The project passed here is empty, so the library mark comes from the import the state has
    // just recorded. The held photo above was not imported through this state and follows the
    // project alone.
    EXPECT_TRUE(state.card(fresh, Project(), true).inLibrary);
}

TEST(StockImagePickerState, PlacementAndQuality)
{
    Slide slide = ProjectMutations::newSlide("s1", "One");
    slide.cells.append(CollageCell{});
    slide.cells.last().id = "cell-a";
    // Each row gives the action, the selected slide, the selected cell and the expected placement.
    // No placement means that no slide is changed, either because the image is for the library or
    // because no slide is selected.
    const struct
    {
        StockImportAction action;
        std::optional<Slide> slide;
        std::optional<QString> cell;
        std::optional<StockImagePlacement> expected;
    } cases[] = {
        {StockImportAction::libraryOnly, slide, "cell-a", std::nullopt},
        {StockImportAction::useSelection, std::nullopt, std::nullopt, std::nullopt},
        {StockImportAction::useSelection, slide, "cell-a", StockImagePlacement{"s1", "cell-a"}},
        {StockImportAction::useSelection, slide, "elsewhere", StockImagePlacement{"s1", {}}},
        {StockImportAction::useSelection, slide, std::nullopt, StockImagePlacement{"s1", {}}},
    };
    // A cell id the slide does not contain is treated like no cell: "elsewhere" gives a placement
    // on s1 with an empty cell id, so an outdated cell selection still lands on the slide.
    for (const auto& c : cases)
        EXPECT_EQ(StockImagePickerState::placement(c.action, c.slide, c.cell), c.expected);

    EXPECT_EQ(StockImagePickerState::downloadQuality("highestAvailable"),
              StockImageDownloadQuality::highestAvailable);
    // The match is exact, including case. Unknown text and an empty setting give the optimized
    // quality instead of an error.
    for (const char* other : {"optimized", "HighestAvailable", "", "full"})
        EXPECT_EQ(StockImagePickerState::downloadQuality(other),
                  StockImageDownloadQuality::optimized);
}

TEST(GiphyMediaPickerState, FetchRulesAndTexts)
{
    // A fresh state already holds a query, a type and a rating, so with a key present it can fetch
    // before anything is typed.
    GiphyMediaPickerState state;
    EXPECT_EQ(state.query(), "sticker");
    EXPECT_EQ(state.contentType(), GiphyContentType::sticker);
    EXPECT_EQ(state.rating(), "pg-13");

    // Without a key neither mode may fetch, and the text asks for the key in both. With a key,
    // search needs a query that is more than blanks or line breaks, while trending ignores the
    // query.
    const struct
    {
        GiphyBrowseMode mode;
        QString query;
        bool key;
        bool canFetch;
        QString empty;
    } cases[] = {
        {GiphyBrowseMode::search, "cats", false, false,
         "Add a GIPHY API key in Settings, then search."},
        {GiphyBrowseMode::trending, "", false, false,
         "Add a GIPHY API key in Settings, then load trending GIFs or Stickers."},
        {GiphyBrowseMode::search, " \n", true, false,
         "Enter a query, choose GIFs or Stickers, then search."},
        {GiphyBrowseMode::trending, " ", true, true, "Load trending GIFs or Stickers from GIPHY."},
    };
    for (const auto& c : cases) {
        state.setBrowseMode(c.mode);
        state.setQuery(c.query);
        EXPECT_EQ(state.canFetch(c.key), c.canFetch) << c.query.toStdString();
        EXPECT_EQ(state.emptyDescription(c.key), c.empty);
    }
    // The last row of the table left the mode on trending, and the button title follows it. Adding
    // a search row at the end would change what this line sees.
    EXPECT_EQ(state.fetchButtonTitle(), "Load Trending");
    // The region is cut off, so de_CH becomes de. The C locale names no language and falls back to
    // en.
    EXPECT_EQ(GiphyMediaPickerState::requestLanguage("de_CH"), "de");
    EXPECT_EQ(GiphyMediaPickerState::requestLanguage("C"), "en");
}

// The next offset follows the results received, not the pages requested: it is 30 after the first
// full page and still 30 after an empty one. Counting pages times the limit would give 60 there
// and skip items.
TEST(GiphyMediaPickerState, OffsetsCountWhatArrived)
{
    GiphyMediaPickerState state;
    state.setQuery("  cats ");
    auto first = state.beginFetch(true, true);
    ASSERT_TRUE(first);
    const GiphySearchRequest request = state.searchRequest(*first, "en");
    EXPECT_EQ(request.query, "cats");
    EXPECT_EQ(request.limit, 30);
    EXPECT_EQ(request.offset, 0);
    EXPECT_EQ(request.rating, "pg-13");
    ASSERT_TRUE(state.finishFetch(*first, giphyPage(30)));

    auto more = state.beginFetch(false, true);
    EXPECT_EQ(state.searchRequest(*more, "en").offset, 30);
    ASSERT_TRUE(state.finishFetch(*more, giphyPage(0)));
    // An empty page leaves the offset and keeps Load More.
    auto again = state.beginFetch(false, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(state.searchRequest(*again, "en").offset, 30);
    ASSERT_TRUE(state.finishFetch(*again, giphyPage(29)));
    // 30 + 0 + 29 gives 59 results, which at four to a row is 14 full rows and a last one of 3.
    EXPECT_EQ(state.resultRows().size(), 15);
    EXPECT_EQ(state.resultRows().last().size(), 3);

    // An import running holds Load More back, not the search.
    ASSERT_TRUE(state.startImport(giphy("0")));
    EXPECT_FALSE(state.canLoadMore(true));
    EXPECT_TRUE(state.canFetch(true));
    state.finishImport(giphy("0"), std::nullopt);

    // A type change empties at once without fetching; a late page is dropped.
    auto late = state.beginFetch(false, true);
    state.setContentType(GiphyContentType::gif);
    EXPECT_TRUE(state.results().results().isEmpty());
    // The ticket was taken before the type changed, so its 30 results answer the old type and
    // would put the wrong items into the emptied grid.
    EXPECT_FALSE(state.finishFetch(*late, giphyPage(30)));
    EXPECT_TRUE(state.results().results().isEmpty());
}

TEST(GiphyMediaPickerState, TrendingEndsAtItsLastOffset)
{
    // The loop runs until beginFetch refuses. Each page brings 30, so the seventeenth asks for
    // offset 480 and the next would need 510, past the limit of 499 checked here. giphyPage does
    // not run dry, so without that limit the loop would not end.
    GiphyMediaPickerState state;
    state.setBrowseMode(GiphyBrowseMode::trending);
    auto fetch = state.beginFetch(true, true);
    int pages = 0;
    while (fetch) {
        EXPECT_LE(state.trendingRequest(*fetch).offset, 499);
        ASSERT_TRUE(state.finishFetch(*fetch, giphyPage(30)));
        ++pages;
        fetch = state.beginFetch(false, true);
    }
    EXPECT_EQ(pages, 17); // offsets 0 ... 480
    EXPECT_FALSE(state.canLoadMore(true));
}

TEST(GiphyMediaPickerState, CardsNameAndStateTheItem)
{
    GiphyMediaPickerState state;
    // Two blanks count as no title. The card then tries the display name and, when that is missing
    // too, shows the plain word GIPHY, so the heading is not left blank.
    GiphySearchResult untitled = giphy("g1", "  ");
    Project project;
    MediaResultCardModel card = state.card(untitled, project);
    EXPECT_EQ(card.title, "GIPHY");
    EXPECT_EQ(card.sourceLine, "GIPHY · GIPHY");
    untitled.displayName = "Ann";
    EXPECT_EQ(state.card(untitled, project).title, "Ann");

    // The asset is made from an item with the same GIPHY id but another title, so the library
    // match does not depend on the title.
    project.assets.append(giphy("g1").makeAsset(QString("asset-giphy-g1")));
    card = state.card(untitled, project);
    EXPECT_TRUE(card.inLibrary);
    EXPECT_FALSE(card.addEnabled);
    EXPECT_TRUE(card.useEnabled) << "placing again is allowed";
    EXPECT_EQ(card.useTitle, "Use");

    // animatedURL takes the preview when there is one and the full animation otherwise. With
    // neither there is no address, and the still is not offered as an animation.
    GiphySearchResult full = giphy("g2");
    full.animatedImageURL = QUrl("https://media.example/full.gif");
    EXPECT_EQ(GiphyMediaPickerState::animatedURL(full), full.animatedImageURL);
    full.animatedPreviewURL = QUrl("https://media.example/preview.gif");
    EXPECT_EQ(GiphyMediaPickerState::animatedURL(full), full.animatedPreviewURL);
    EXPECT_EQ(GiphyMediaPickerState::animatedURL(giphy("g3")), std::nullopt);
}

TEST(GiphyLibrary, CountsFiltersAndSearches)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Project& project = envelope.state.project;
    project.assets = {giphyAsset("cat", GiphyContentType::gif, "Cat nap"),
                      giphyAsset("dog", GiphyContentType::sticker, "Dog"),
                      giphyAsset("owl", GiphyContentType::sticker, "Owl")};
    // The stock photo is here to be left out: giphyAssets has to return three of the four assets.
    project.assets.append(stockAsset("photo", "9"));
    Slide& slide = project.slides[0];
    // Two overlays and, further down, one cell use the same asset. Both kinds of use go into one
    // count: 2 + 1 = 3.
    for (int i = 0; i < 2; ++i)
        ProjectMutations::appendMediaOverlay("cat", MediaOverlayKind::gif, slide.id, envelope);
    slide.cells.append(CollageCell{});
    slide.cells.last().id = "c1";
    slide.cells.last().assetId = "cat";

    const QList<Asset> items = GiphyLibrary::giphyAssets(project);
    ASSERT_EQ(items.size(), 3);
    const QHash<QString, qint64> usage = ProjectMutations::assetUsageCounts(project);
    EXPECT_EQ(usage.value("cat"), 3);
    // The numbers are all items, GIFs, stickers and used items. The last counts assets and not
    // uses: cat is used three times and adds one.
    EXPECT_EQ(GiphyLibrary::metrics(items, usage), (GiphyLibrary::Metrics{3, 1, 2, 1}));

    // Returns the ids that pass both the filter and the query, in the order of the items, so the
    // checks can compare plain lists. The query is trimmed and ignores case, and a blank one lets
    // everything through.
    const auto ids = [&](GiphyLibraryFilter filter, const QString& query) {
        QStringList kept;
        for (const Asset& asset : GiphyLibrary::filtered(items, usage, filter, query))
            kept.append(asset.id);
        return kept;
    };
    EXPECT_EQ(ids(GiphyLibraryFilter::unused, ""), (QStringList{"dog", "owl"}));
    EXPECT_EQ(ids(GiphyLibraryFilter::gifs, ""), (QStringList{"cat"}));
    EXPECT_EQ(ids(GiphyLibraryFilter::stickers, ""), (QStringList{"dog", "owl"}));
    EXPECT_EQ(ids(GiphyLibraryFilter::all, "  CAT "), (QStringList{"cat"}));
    EXPECT_EQ(ids(GiphyLibraryFilter::all, "   "), (QStringList{"cat", "dog", "owl"}));
    EXPECT_TRUE(ids(GiphyLibraryFilter::stickers, "cat").isEmpty());
    EXPECT_EQ(GiphyLibrary::filterFromStorage(u"gifs"), GiphyLibraryFilter::gifs);
    // Stored names are matched including case. An unknown one falls back to all, so nothing is
    // hidden by a setting that cannot be read.
    EXPECT_EQ(GiphyLibrary::filterFromStorage(u"GIFs"), GiphyLibraryFilter::all);
    EXPECT_EQ(GiphyLibrary::subtitle(1), "1 GIF or sticker");
    EXPECT_EQ(GiphyLibrary::subtitle(2), "2 GIFs & stickers");
}

TEST(GiphyLibrary, OpensOnlyHttpsPagesAndPicksThePreviewSource)
{
    Asset asset = giphyAsset("a", GiphyContentType::gif, "A");
    EXPECT_EQ(GiphyLibrary::sourcePage(asset), QUrl("https://giphy.example/a"));
    // The page address is kept as text in the asset's metadata, so it is checked when it is asked
    // for. Plain http, other schemes and text that is no address all give nothing to open.
    for (const char* page :
         {"http://giphy.example/a", "javascript:alert(1)", "file:///etc/passwd", "not a url"}) {
        asset.giphyMetadata->giphyURL = page;
        EXPECT_EQ(GiphyLibrary::sourcePage(asset), std::nullopt) << page;
    }

    // For a managed file the source carries the path in the document, and the still address from
    // the metadata comes along with it.
    asset.source = AssetSource::managedFile("Assets/giphy/a.gif");
    GiphyLibrary::PreviewSource source = GiphyLibrary::previewSource(asset);
    EXPECT_EQ(source.kind, GiphyLibrary::PreviewSource::Kind::managedFile);
    EXPECT_EQ(source.path, "Assets/giphy/a.gif");
    EXPECT_EQ(source.stillURL, QUrl("https://media.example/a_s.gif"));

    // The remote source is the still image's own address, so the kind is none and there is no
    // animation to play. The still is read from the metadata: when that text cannot be parsed, the
    // source address does not take its place.
    asset.source = AssetSource::remoteURL("https://media.example/a_s.gif");
    asset.giphyMetadata->stillImageURL = "::";
    source = GiphyLibrary::previewSource(asset);
    EXPECT_EQ(source.kind, GiphyLibrary::PreviewSource::Kind::none);
    EXPECT_EQ(source.stillURL, std::nullopt) << "an unparsable still shows the placeholder";
}
