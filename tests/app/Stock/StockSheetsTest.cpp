/*
 * Runs the stock photo sheet, the GIPHY sheet and the GIPHY page inside a document window, with a
 * local fake server answering for the media services. The tests press buttons or call the methods
 * behind them, wait for the network, and then look at the sheet, the project in the window's
 * document and the requests the server received. The fixture installs the services before it
 * builds the window and replaces them after the window is gone. Waiting runs the event loop, so
 * replies arrive during waitIdle or QTest::qWaitFor and not between two ordinary lines.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Stock/GiphyDestinationView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/Stock/MediaImageViews.h"
#include "BrelvoMac/Stock/MediaResultCard.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "model/ProjectMutationsOverlays.h"
#include "tests/app/AppTestSupport.h"
#include "tests/stock/FakeMediaServer.h"

namespace {

// A document window whose stock services talk to the fake server with these keys.
struct StockSheetsTest : ::testing::Test
{
    FakeMediaServer fake;
    // The installed services point to this manager, so it has to outlive the window and stay alive
    // until TearDown has replaced them.
    QNetworkAccessManager session;
    // Pexels and Pixabay have no key here. A test can use that gap to check the missing key hint,
    // or insert a key when it needs one.
    QHash<APIKeyProvider, QString> keys{{APIKeyProvider::unsplash, "u-key"},
                                        {APIKeyProvider::giphy, "g-key"}};
    std::unique_ptr<NativeWorkspaceView> window;

    void SetUp() override
    {
        StockMediaServices services;
        services.session = &session;
        // The four services share the fake's address, so searches stay on this server and the
        // request paths tell them apart.
        services.unsplashBaseURL = services.pexelsBaseURL = services.pixabayBaseURL =
            services.giphyBaseURL = fake.base();
        services.downloader = std::make_shared<LoopbackMediaDownloader>(session);
        // The map is read on each call, so a test can change the keys while a sheet exists and see
        // the effect after refresh(). The lambda captures the fixture, so it must not stay
        // installed once the fixture is gone.
        services.keySource = [this](APIKeyProvider provider) -> std::optional<QString> {
            if (!keys.contains(provider))
                return std::nullopt;
            return keys.value(provider);
        };
        // This comes before the window is built, so that the window and its sheets find the fake
        // services when they look them up.
        StockMediaServices::install(std::move(services));

        ProjectDocumentContents contents;
        contents.envelope = envelopeWithSlides(2);
        window = std::make_unique<NativeWorkspaceView>(
            std::make_unique<CarouselProjectDocument>(contents, QString(), false));
        window->setInteractive(false);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, with its sheets, while the services it used are still in place. A
        // test may have reset it already, and a second reset does nothing.
        window.reset();
        StockMediaServices idle;
        // This source reports no key for any provider and captures nothing, so it can stay
        // installed after the fixture is destroyed.
        idle.keySource = [](APIKeyProvider) { return std::optional<QString>(); };
        StockMediaServices::install(std::move(idle));
    }

    // Both helpers read through the window on each call, so after an edit or an undo they show the
    // current project. They need a live window, and a test that resets it cannot call them
    // afterwards.
    const Project& project() const { return window->document().envelope().state.project; }
    const Slide& slide(int index) const { return project().slides[index]; }
    // Compares the path without its query string, so two pages of the same search count together.
    int requestsFor(const QString& path) const
    {
        int count = 0;
        for (const auto& request : fake.server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // The window is the parent, so Qt deletes the sheet with it. The sheet gets a function that
    // returns the editor, not an editor made in advance. No cell is selected, so Use fills the
    // slide itself.
    StockImagePickerView* stockSheet(std::function<void(const QString&)> onImported = {})
    {
        return new StockImagePickerView(StockImagePickerRequest{project(), slide(0), std::nullopt,
                                                                [this] { return window->editor(); },
                                                                std::move(onImported)},
                                        window.get());
    }
    // This request takes the slide's id where the stock one takes the slide. The callback also
    // differs: it receives the id of the new overlay, while the stock sheet reports the id of the
    // asset.
    GiphyMediaPickerView* giphySheet(std::function<void(const QString&)> onInserted = {})
    {
        return new GiphyMediaPickerView(GiphyMediaPickerRequest{project(), slide(0).id,
                                                                [this] { return window->editor(); },
                                                                std::move(onInserted)},
                                        window.get());
    }
};

// Long enough for a loaded machine: each wait ends as soon as its state is reached.
constexpr int kGenerousWaitMs = 60000;

// Idle means that no search, further page or import is running. Thumbnails are not covered, so a
// test that needs one waits for it separately. The sheet must have marked its work as running
// before this is called, or the wait ends at once. It returns false on timeout, so callers assert
// on it.
template <class Sheet> bool waitIdle(Sheet* sheet)
{
    return QTest::qWaitFor(
        [sheet] {
            return !sheet->state().results().isSearching() &&
                   !sheet->state().results().isLoadingMore() &&
                   sheet->state().importingIds().isEmpty();
        },
        kGenerousWaitMs);
}

} // namespace

TEST_F(StockSheetsTest, StockSearchThenAddAndUseLeavesTwoUndoSteps)
{
    QStringList imported;
    StockImagePickerView* sheet = stockSheet([&](const QString& id) { imported.append(id); });
    EXPECT_EQ(sheet->emptyState()->message(),
              "Enter a query and choose Search. Results load only on demand.");
    // An Unsplash key is present, so the button is off because the query is empty.
    EXPECT_FALSE(sheet->searchButton()->isEnabled());
    EXPECT_TRUE(fake.server.requests().isEmpty()) << "nothing is fetched on opening";

    sheet->setQuery("mountain lake");
    sheet->search();
    ASSERT_TRUE(waitIdle(sheet));
    ASSERT_EQ(sheet->cards().size(), 24);
    EXPECT_EQ(fake.server.requests().constLast().queryValue("query"), "mountain lake");
    EXPECT_EQ(sheet->cards()[0]->model().title, "Mountain lake at dawn");

    // Use on a new photo runs an import and then a placement. The click returns while the download
    // is still running, so the covered card can be checked before the wait.
    sheet->cards()[0]->useButton()->click();
    EXPECT_EQ(sheet->cards()[0]->model().addTitle, "Adding...");
    EXPECT_TRUE(sheet->cards()[0]->isCovered());
    ASSERT_TRUE(waitIdle(sheet));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(slide(0).assetId, imported[0]);
    EXPECT_EQ(sheet->cards()[0]->model().statusText, "Already in Library");
    // Import and placement are separate undo steps with the placement on top. One undo takes the
    // image off the slide and leaves the asset in the library, which the next part relies on.
    EXPECT_EQ(window->undoManager().undoActionName(), "Use Library Asset");
    window->undo();
    EXPECT_EQ(window->undoManager().undoActionName(), "Import Stock Image");

    // "Use" on a photo the project holds places it again without downloading.
    const int downloads = requestsFor("/media/photo-0.jpg");
    // The undo went through the window, so the sheet is asked to read the project again before its
    // button is checked.
    sheet->refresh();
    EXPECT_EQ(sheet->cards()[0]->useButton()->text(), "Use");
    sheet->cards()[0]->useButton()->click();
    ASSERT_TRUE(waitIdle(sheet));
    EXPECT_EQ(requestsFor("/media/photo-0.jpg"), downloads);
    // The same asset id as before shows that the held asset was placed again and no second one was
    // made.
    EXPECT_EQ(slide(0).assetId, imported[0]);

    sheet->loadMoreButton()->click();
    ASSERT_TRUE(waitIdle(sheet));
    // The 24 cards of page 2 are added to the 24 already shown, so loading more keeps the first
    // page.
    EXPECT_EQ(sheet->cards().size(), 48);
    EXPECT_EQ(fake.server.requests().constLast().queryValue("page"), "2");
}

TEST_F(StockSheetsTest, StockSheetWithoutKeyOrWithAFailingImportSaysWhy)
{
    StockImagePickerView* sheet = stockSheet();
    sheet->setProvider(StockProvider::pixabay);
    sheet->setQuery("sea");
    // isHidden() is used because the sheet has been built but not opened: its children would
    // report isVisible() as false whether or not the hint is meant to appear.
    EXPECT_FALSE(sheet->keyHint()->isHidden());
    EXPECT_EQ(sheet->keyHint()->text(),
              "Add a Pixabay API key in Settings (Edit \u203A Settings...) before searching.");
    // Its button leads to Settings.
    int settingsOpened = 0;
    RemoteMediaSheet::setSettingsOpener([&] { ++settingsOpened; });
    ASSERT_FALSE(sheet->openSettingsButton()->isHidden());
    sheet->openSettingsButton()->click();
    // The opener is set for the class and refers to a local counter, so it is cleared straight
    // after the click.
    RemoteMediaSheet::setSettingsOpener({});
    EXPECT_EQ(settingsOpened, 1);
    // Calls the method directly, past the disabled button, to show that search() itself sends
    // nothing without a key.
    sheet->search();
    EXPECT_TRUE(fake.server.requests().isEmpty());

    // A key holding a control character counts as missing.
    keys.insert(APIKeyProvider::pixabay, "bad\x01key");
    sheet->refresh();
    EXPECT_FALSE(sheet->searchButton()->isEnabled());
    keys.insert(APIKeyProvider::pixabay, "p-key");
    // refresh() looks the key up again, so a key added later takes effect in a sheet that already
    // exists.
    sheet->refresh();
    EXPECT_TRUE(sheet->keyHint()->isHidden());
    EXPECT_TRUE(sheet->openSettingsButton()->isHidden());
    EXPECT_TRUE(sheet->searchButton()->isEnabled());

    // The thumbnail address exists and the download address does not, so the import fails at the
    // download. startImport takes the candidate directly, with no search before it.
    StockPhotoCandidate missing;
    missing.provider = StockProvider::pixabay;
    missing.providerPhotoId = "404";
    missing.thumbnailURL = fake.server.url("/media/photo-1.jpg");
    missing.downloadURL = fake.server.url("/media/none.jpg");
    sheet->startImport(missing, StockImportAction::libraryOnly);
    ASSERT_TRUE(waitIdle(sheet));
    EXPECT_EQ(sheet->errorLine()->text(), "The media download failed with HTTP 404.");
    EXPECT_TRUE(project().assets.isEmpty());

    // A photo whose bytes end early under a length that says so passes the transfer; it does
    // not decode whole, so it is refused as a picked file would be, and nothing is stored.
    const QByteArray photo = FakeMediaServer::photo(3, QSize(640, 427), "JPEG");
    // The handler runs later, inside the wait, so it captures its own copy of the photo.
    fake.server.route("/media/cut.jpg", [photo](QTcpSocket* s) {
        s->write(LoopbackHttpServer::response(200, photo.left(photo.size() * 28 / 100),
                                              "Content-Type: image/jpeg\r\n"));
        s->disconnectFromHost();
    });
    StockPhotoCandidate cut = missing;
    cut.providerPhotoId = "cut";
    cut.downloadURL = fake.server.url("/media/cut.jpg");
    // This asks for placement too, so the checks below show that a refused photo changes neither
    // the library nor the slide and leaves no bytes among the managed files.
    sheet->startImport(cut, StockImportAction::useSelection);
    ASSERT_TRUE(waitIdle(sheet));
    EXPECT_EQ(sheet->errorLine()->text(),
              "The media could not be downloaded. Check your connection and try again.");
    EXPECT_TRUE(project().assets.isEmpty());
    EXPECT_TRUE(window->document().managedFiles().isEmpty());
    EXPECT_FALSE(slide(0).assetId.has_value());
}

TEST_F(StockSheetsTest, ClosingTheWindowMidDownloadNeitherCrashesNorEdits)
{
    bool called = false;
    StockImagePickerView* stock = stockSheet([&](const QString&) { called = true; });
    StockPhotoCandidate stalled;
    stalled.providerPhotoId = "slow";
    stalled.thumbnailURL = fake.server.url("/media/stall");
    stalled.downloadURL = fake.server.url("/media/stall");
    stock->startImport(stalled, StockImportAction::useSelection);
    GiphyMediaPickerView* giphy = giphySheet([&](const QString&) { called = true; });
    GiphySearchResult item;
    item.id = "slow";
    item.stillImageURL = fake.server.url("/media/stall");
    giphy->startImport(item, GiphyImportAction::useSelection);
    // Waits until the server has seen at least two stalled requests. Closing earlier could come
    // before a download had started, and the test would pass without showing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor("/media/stall") >= 2; }, kGenerousWaitMs));

    // The sheet closing alone does not end the import; the window closing does: both stalled
    // downloads are dropped, and neither answers.
    stock->close();
    // The sheets are deleted with the window, so stock and giphy must not be used from here on.
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Seen from the server, a dropped download is a socket that is no longer connected.
            // Sockets already deleted are not in the list, and all_of is true for an empty list,
            // so that counts as done as well.
            const auto sockets = fake.server.findChildren<QTcpSocket*>();
            return std::all_of(sockets.cbegin(), sockets.cend(), [](const QTcpSocket* socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            });
        },
        kGenerousWaitMs));
    // Handles events that are still queued, so that a late callback would set the flag before it
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(StockSheetsTest, GiphySheetFetchesPagesAndPlacesItems)
{
    QStringList inserted;
    GiphyMediaPickerView* sheet = giphySheet([&](const QString& id) { inserted.append(id); });
    EXPECT_EQ(sheet->ratingMenu()->currentText(), "PG-13");
    // The sheet starts with the query "sticker", so a new fetch has something to search for
    // without typing.
    sheet->fetch(true);
    ASSERT_TRUE(waitIdle(sheet));
    // The first fetch sends two requests in a fixed order: one for a random id, then the search
    // that carries it. The id is kept for later pages, which the count of one further down
    // confirms.
    ASSERT_GE(fake.server.requests().size(), 2);
    EXPECT_EQ(fake.server.requests()[0].path, "/v1/randomid");
    const LoopbackHttpServer::Request search = fake.server.requests()[1];
    EXPECT_EQ(search.path, "/v1/stickers/search");
    EXPECT_EQ(search.queryValue("q"), "sticker");
    EXPECT_EQ(search.queryValue("random_id"), "fake-random");
    ASSERT_EQ(sheet->cards().size(), 30);

    // Use adds an overlay to the slide, and its kind follows the type that was searched for, here
    // sticker. The Load More check has to come before the wait, while the import is still running.
    sheet->cards()[0]->useButton()->click();
    EXPECT_FALSE(sheet->loadMoreButton()->isEnabled()) << "no Load More while importing";
    ASSERT_TRUE(waitIdle(sheet));
    ASSERT_EQ(inserted.size(), 1);
    ASSERT_EQ(slide(0).mediaOverlays.size(), 1);
    EXPECT_EQ(slide(0).mediaOverlays[0].id, inserted[0]);
    EXPECT_EQ(slide(0).mediaOverlays[0].kind, MediaOverlayKind::sticker);
    EXPECT_TRUE(window->document().managedFiles().contains(project().assets[0].source.value))
        << "the GIF's bytes are stored with the document";
    EXPECT_EQ(sheet->cards()[0]->model().useTitle, "Use");

    // Animated once the shared preview cache has the rendition.
    auto* thumbnail = static_cast<GiphyAnimatedThumbnailView*>(sheet->cards()[1]->thumbnail());
    // This card was not imported, so its animation comes from the preview loaded for the grid.
    // That can finish after waitIdle has returned and needs its own wait.
    EXPECT_TRUE(QTest::qWaitFor([thumbnail] { return thumbnail->isAnimated(); }, kGenerousWaitMs));

    // False asks for the next page. With 30 results shown the offset sent is 30, and the grid
    // grows to 60.
    sheet->fetch(false);
    ASSERT_TRUE(waitIdle(sheet));
    EXPECT_EQ(sheet->cards().size(), 60);
    EXPECT_EQ(fake.server.requests().constLast().queryValue("offset"), "30");
    EXPECT_EQ(requestsFor("/v1/randomid"), 1);

    // Changing the type empties the grid without fetching.
    const qsizetype sent = fake.server.requests().size();
    sheet->setContentType(GiphyContentType::gif);
    EXPECT_TRUE(sheet->cards().isEmpty());
    EXPECT_EQ(fake.server.requests().size(), sent);
}

TEST_F(StockSheetsTest, GiphyPageCountsPlacesAndDeletes)
{
    ProjectDocumentEditor editor = window->editor();
    // The three items cover the cases the page tells apart: g0 is a GIF stored in the document, g1
    // a GIF with a remote still, and g2 a sticker.
    for (int i = 0; i < 3; ++i) {
        GiphySearchResult result;
        result.id = QStringLiteral("g%1").arg(i);
        result.title = i == 0 ? "Cat nap" : "Wave";
        result.giphyURL = QUrl("https://giphy.example/" + result.id);
        result.stillImageURL = fake.server.url(QStringLiteral("/media/still-%1.png").arg(i));
        result.contentType = i == 2 ? GiphyContentType::sticker : GiphyContentType::gif;
        Asset asset = result.makeAsset("asset-" + result.id);
        // The bytes are stored first, because the asset's source needs the path that storing
        // returns. With them in the document, g0 can play without a download, while g1 has to wait
        // for its still.
        if (i == 0)
            asset.source = AssetSource::managedFile(editor.storeManagedAssetData(
                FakeMediaServer::animation(), "cat.gif", "Assets/giphy"));
        editor.importGiphyAsset(asset);
    }
    // Choosing GIPHY in the sidebar brings the page up, so this comes before the page is asked
    // for.
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::giphy());
    GiphyDestinationView* page = window->contentView()->giphyPage();
    QStringList selected;
    QObject::connect(page, &GiphyDestinationView::selectedMediaOverlayIdChanged,
                     [&](const QString& id) { selected.append(id); });
    ASSERT_EQ(page->cards().size(), 3);
    // Three items, two GIFs, one sticker and none used yet; the last number becomes 1 once the
    // sticker is placed.
    EXPECT_EQ(page->metrics(), (GiphyLibrary::Metrics{3, 2, 1, 0}));
    EXPECT_TRUE(page->cards()[0]->preview()->isAnimated());
    EXPECT_EQ(page->cards()[2]->preview()->kindBadge(), "STICKER");
    EXPECT_TRUE(QTest::qWaitFor(
        [page] {
            return page->cards()[1]->preview()->still()->phase() == RemoteImageView::Phase::loaded;
        },
        kGenerousWaitMs));

    // Placing an item puts an overlay on the first slide and reports it through the signal. The
    // test asks for cards() again after each change and keeps no card, so it does not depend on
    // cards surviving an update.
    page->useOnSlide(page->cards()[2]->asset());
    ASSERT_EQ(selected.size(), 1);
    ASSERT_EQ(slide(0).mediaOverlays.size(), 1);
    EXPECT_EQ(slide(0).mediaOverlays[0].kind, MediaOverlayKind::sticker);
    EXPECT_EQ(page->metrics().used, 1);
    EXPECT_EQ(page->cards()[2]->usageText(), "Used once");

    // The menu is built without a parent, so the test owns it and has to delete it.
    std::unique_ptr<QMenu> menu(page->cards()[2]->buildMenu(nullptr));
    // Delete is the last entry and is off because g2 has just been placed. The unused g1 can be
    // deleted, which leaves two cards.
    QAction* remove = menu->actions().constLast();
    EXPECT_EQ(remove->text(), "Delete Asset");
    EXPECT_FALSE(remove->isEnabled());
    page->deleteAsset(page->cards()[1]->asset().id);
    EXPECT_EQ(page->cards().size(), 2);

    // Outer blanks and case are ignored, so "  CAT " finds "Cat nap" and leaves out the sticker
    // titled "Wave".
    page->setSearchText("  CAT ");
    ASSERT_EQ(page->cards().size(), 1);
    page->setSearchText("nothing like it");
    EXPECT_EQ(page->emptyState()->title(), "No matching GIPHY assets");
    // The counts stay visible when a search finds nothing, because the library itself is not
    // empty.
    EXPECT_FALSE(page->metricsView()->isHidden());
}

TEST_F(StockSheetsTest, TheAssetsPageOpensTheStockSheet)
{
    // The picker is set for the class and not for one page, so it is cleared at the end and does
    // not carry over into other tests.
    AssetsDestinationView::setStockImagePicker(&StockImagePickerView::present);
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
    window->contentView()->assetsPage()->stockImagesButton()->click();
    // The click does not hand the sheet back, so the test finds it among the window's children.
    auto* sheet = window->findChild<StockImagePickerView*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
    AssetsDestinationView::setStockImagePicker({});
}

TEST_F(StockSheetsTest, SheetsOpenWithTheCaretInTheSearchField)
{
    // The sheet's focus child is what takes the keys once the sheet is active.
    StockImagePickerView* stock = stockSheet();
    // open() returns without waiting for the sheet to close, so the test can go on and look at the
    // focus.
    stock->open();
    EXPECT_EQ(stock->focusWidget(), static_cast<QWidget*>(stock->queryField()));
    // Alt+D is its Done.
    auto* done = stock->findChild<QPushButton*>(QStringLiteral("doneButton"));
    ASSERT_TRUE(done);
    // The shortcut comes from the button's text, so a new label that loses the marked D would fail
    // here.
    EXPECT_EQ(QKeySequence::mnemonic(done->text()), QKeySequence(Qt::ALT | Qt::Key_D));
    stock->close();
    // The first sheet is deleted before the second one opens, so each focus check deals with one
    // sheet.
    delete stock;

    GiphyMediaPickerView* giphy = giphySheet();
    giphy->open();
    EXPECT_EQ(giphy->focusWidget(), static_cast<QWidget*>(giphy->queryField()));
    giphy->close();
    delete giphy;
}
