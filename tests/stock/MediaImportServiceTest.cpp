/*
 * Drives MediaImportService and MediaPreviewDownloadCache with a fake downloader that answers by
 * URL and keeps the requests it was given. Window holds a document's state, and the editors it
 * hands out read and write that state through callbacks. A test registers answers, starts an
 * import, waits for its result or spins the event loop, then compares the requests with the
 * assets, files and overlays now in the document. Several tests also steer timing, to see what
 * happens when the owning window disappears midway or when work runs on another thread.
 */
#include "stock/MediaImportService.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <gtest/gtest.h>

#include "model/AssetIdentity.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/UndoManager.h"
#include "stock/MediaPreviewDownloadCache.h"
#include "tests/model/AssetFixtures.h"
#include "tests/model/EditingFixtures.h"
#include "tests/model/ImageFixtures.h"
#include "tests/stock/AsyncWait.h"
#include "tests/stock/FakeMediaDownloader.h"

namespace {

const QByteArray kJpeg = ImageFixtures::jpeg(64, 48);
const QByteArray kPng = ImageFixtures::png(20, 10);

// The editors capture this object's address, so a Window must stay in place and outlive any import
// started with its editor. downloader is declared before service, which is built from it.
struct Window
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    std::shared_ptr<ManagedFileHashes> hashes = std::make_shared<ManagedFileHashes>();
    std::function<void()> onEdit;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    std::shared_ptr<FakeMediaDownloader> downloader = std::make_shared<FakeMediaDownloader>();
    MediaImportService service{downloader};

    // Builds a new editor on each call, all over the same state. The envelope and files are handed
    // out by value and come back through the setters, while hashes is a shared pointer, so
    // computed hashes are seen by every editor.
    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(
            ProjectDocumentBinding{[this] { return envelope; },
                                   [this](ProjectEnvelope e) {
                                       // Runs before the assignment, so a hook still sees the
                                       // document as it was before the edit.
                                       if (onEdit)
                                           onEdit();
                                       envelope = std::move(e);
                                   },
                                   [this] { return files; },
                                   [this](ManagedFileMap f) { files = std::move(f); },
                                   [this] { return hashes; }},
            coordinator, &undo);
    }
    // The pointer leads into the current envelope and is good only until the next edit replaces
    // that envelope. Look the asset up again after another import. An unknown id gives nullptr.
    const Asset* asset(const QString& id) const
    {
        for (const Asset& a : envelope.state.project.assets) {
            if (a.id == id)
                return &a;
        }
        return nullptr;
    }
};

// Leaves the highest quality link unset, so a request for the highest quality has to fall back to
// downloadURL.
StockPhotoCandidate candidate()
{
    StockPhotoCandidate c;
    c.provider = StockProvider::unsplash;
    c.providerPhotoId = "abc";
    c.title = "Red fox";
    c.authorName = "Ann";
    c.sourceURL = QUrl("https://unsplash.example/p/abc");
    c.thumbnailURL = QUrl("https://img.example/t");
    c.downloadURL = QUrl("https://img.example/regular");
    c.licenseName = "Unsplash";
    return c;
}

// Has both a still and an animated link; a test resets the animated one to force the still. The
// 480 by 270 size differs from the sizes of the fake media, which shows where an asset's width
// came from.
GiphySearchResult giphyResult(GiphyContentType type = GiphyContentType::gif)
{
    GiphySearchResult r;
    r.id = "g1";
    r.title = "Wave";
    r.giphyURL = QUrl("https://giphy.example/g1");
    r.stillImageURL = QUrl("https://media.example/still.png");
    r.animatedImageURL = QUrl("https://media.example/g1.gif");
    r.width = 480;
    r.height = 270;
    r.contentType = type;
    return r;
}

// Waits for the import to answer, so whatever the import needs must be arranged before the call.
MediaImportResult run(const std::function<void(MediaImportDone)>& start)
{
    return *awaitAnswer<MediaImportResult>(start);
}

} // namespace

TEST(MediaImportService, ImportsAStockPhotoOnceWithItsCredit)
{
    Window w;
    StockPhotoCandidate photo = candidate();
    // The size is given with the media here, and the width of 64 checked below matches it.
    w.downloader->answers.insert(
        photo.downloadURL, FakeMediaDownloader::media(kJpeg, "image/jpeg", "jpg", {{64, 48}}));
    const auto id = run([&](auto done) {
        w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::highestAvailable,
                                   nullptr, done);
    });
    ASSERT_TRUE(id.hasValue()) << id.error().description().toStdString();
    // Without a highest link the optimized one is fetched, under the still policy.
    ASSERT_EQ(w.downloader->requests.size(), 1);
    EXPECT_EQ(w.downloader->requests[0].url, photo.downloadURL);
    EXPECT_EQ(w.downloader->requests[0].policy, MediaIntakePolicy::stillImage());
    EXPECT_EQ(w.downloader->requests[0].timeout, 25);
    EXPECT_EQ(w.undo.undoActionName(), "Import Stock Image");
    const Asset* asset = w.asset(*id);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->providerMetadata, photo.providerMetadata());
    EXPECT_EQ(asset->width, 64);

    // A second import of the same photo reuses the asset without a download.
    const auto again = run([&](auto done) {
        w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized, nullptr,
                                   done);
    });
    ASSERT_TRUE(again.hasValue());
    EXPECT_EQ(*again, *id);
    EXPECT_EQ(w.downloader->requests.size(), 1);

    // The same photo id at another provider is another photo; its failure reaches the caller.
    photo.provider = StockProvider::pexels;
    // No answer is registered for this address, and the fake then fails with HTTP 404. The request
    // count of 2 shows that the Unsplash asset with the same photo id was not reused.
    photo.downloadURL = QUrl("https://img.example/pexels");
    const auto failed = run([&](auto done) {
        w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized, nullptr,
                                   done);
    });
    EXPECT_EQ(w.downloader->requests.size(), 2);
    ASSERT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().description(), "The media download failed with HTTP 404.");
    EXPECT_EQ(w.envelope.state.project.assets.size(), 1);
}

TEST(MediaImportService, ImportsAndPlacesGiphyMedia)
{
    Window w;
    // An unrelated asset already holds the natural id, and one item is known only by credit.
    Asset squatter = AssetFixtures::image("asset-giphy-g1");
    Asset credited = AssetFixtures::stock("credited", StockProvider::giphy, "g2");
    w.envelope.state.project.assets = {squatter, credited};

    GiphySearchResult still = giphyResult(GiphyContentType::sticker);
    // Without an animated link the still image is fetched, yet still under the animated policy, as
    // the checks below show.
    still.animatedImageURL.reset();
    w.downloader->answers.insert(still.stillImageURL,
                                 FakeMediaDownloader::media(kPng, "image/png", "png"));
    const auto overlay = run([&](auto done) {
        w.service.insertGiphyMedia(still, "slide-1", w.editor(), nullptr, done);
    });
    ASSERT_TRUE(overlay.hasValue()) << overlay.error().description().toStdString();
    EXPECT_EQ(w.downloader->requests[0].url, still.stillImageURL);
    EXPECT_EQ(w.downloader->requests[0].policy, MediaIntakePolicy::animatedImage());
    EXPECT_EQ(w.undo.undoActionName(), "Add Media Overlay");
    EXPECT_EQ(*w.asset("asset-giphy-g1"), squatter);
    // The natural id asset-giphy-g1 belongs to the squatter, so the import takes the suffix -2 and
    // leaves the squatter unchanged.
    const Asset* imported = w.asset("asset-giphy-g1-2");
    ASSERT_TRUE(imported);
    // The display name ends in .gif although a PNG was downloaded; the stored path below takes its
    // ending from the media.
    EXPECT_EQ(imported->filename, "giphy-g1.gif");
    EXPECT_EQ(imported->source.kind, AssetSource::Kind::managedFile);
    EXPECT_TRUE(imported->source.value.startsWith("Assets/giphy/giphy-g1"));
    EXPECT_TRUE(imported->source.value.endsWith(".png"));
    EXPECT_EQ(imported->width, 480); // no size read: the result's is kept
    // This reference leads into the envelope, so it is read before the next import changes the
    // document.
    const MediaOverlay& placed = w.envelope.state.project.slides[0].mediaOverlays.last();
    EXPECT_EQ(placed.id, *overlay);
    EXPECT_EQ(placed.kind, MediaOverlayKind::sticker);

    // Known by credit only: reused, not downloaded; a gif places a gif overlay.
    GiphySearchResult known = giphyResult();
    known.id = "g2";
    const auto second = run([&](auto done) {
        w.service.insertGiphyMedia(known, "slide-1", w.editor(), nullptr, done);
    });
    ASSERT_TRUE(second.hasValue());
    // Still the single request from the sticker import, so nothing was fetched for g2.
    EXPECT_EQ(w.downloader->requests.size(), 1);
    EXPECT_EQ(w.envelope.state.project.slides[0].mediaOverlays.last().assetId, "credited");
    EXPECT_EQ(w.envelope.state.project.slides[0].mediaOverlays.last().kind, MediaOverlayKind::gif);

    // An unknown slide keeps the imported asset and fails.
    GiphySearchResult fresh = giphyResult();
    fresh.id = "g3";
    fresh.animatedImageURL = QUrl("https://media.example/g3.gif");
    w.downloader->answers.insert(*fresh.animatedImageURL,
                                 FakeMediaDownloader::media(kPng, "image/png", "png", {{8, 4}}));
    const auto lost = run([&](auto done) {
        w.service.insertGiphyMedia(fresh, "no-such-slide", w.editor(), nullptr, done);
    });
    ASSERT_FALSE(lost.hasValue());
    EXPECT_EQ(lost.error().description(), "The selected media could not be imported.");
    ASSERT_TRUE(w.asset("asset-giphy-g3"));
    // The size that came with the media, 8, wins over the 480 of the search result.
    EXPECT_EQ(w.asset("asset-giphy-g3")->width, 8);
}

// A first stock import into a library stored without hashes: the library and the download are
// hashed off the GUI thread, which turns its event loop before the edit and then hashes nothing.
// A photo whose recorded hash its file does not hold is not taken for the download.
TEST(MediaImportService, ComparesWithTheLibraryOffTheGuiThread)
{
    Window w;
    // This asset records the hash of kJpeg, but the file stored for it below is a 3 by 3 PNG.
    // Trusting the record alone would wrongly match it to the download.
    Asset claims = AssetFixtures::image("claims", AssetIdentity::sha256Hex(kJpeg));
    w.envelope.state.project.assets = {AssetFixtures::image("legacy"), claims};
    w.files.insert("Assets/originals/legacy.png", kPng);
    w.files.insert(claims.source.value, ImageFixtures::png(3, 3));
    const StockPhotoCandidate photo = candidate();
    w.downloader->answers.insert(photo.downloadURL,
                                 FakeMediaDownloader::media(kJpeg, "image/jpeg", "jpg"));
    bool turned = false;
    // A zero timer fires only when control returns to the event loop. If the edit followed the
    // answer in one go, turned would still be false when onEdit reads it.
    w.downloader->beforeAnswer = [&] { QTimer::singleShot(0, [&] { turned = true; }); };
    // Starts empty, and the count below at -1, so a missing edit fails the checks instead of
    // passing for an edit made too early.
    std::optional<bool> turnedAtEdit;
    qint64 hashedAtEdit = -1;
    w.onEdit = [&] {
        turnedAtEdit = turned;
        hashedAtEdit = w.hashes->computedCount();
    };

    const auto id = run([&](auto done) {
        w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized, nullptr,
                                   done);
    });
    ASSERT_TRUE(id.hasValue()) << id.error().description().toStdString();
    EXPECT_NE(*id, "claims");
    EXPECT_EQ(turnedAtEdit, true);
    EXPECT_EQ(hashedAtEdit, 2);
    // The count after the import equals the count taken at the edit, so the edit itself computed
    // no hash.
    EXPECT_EQ(w.hashes->computedCount(), 2);
    // The legacy asset, the claiming one and the new one: the photo was added, not matched to
    // either.
    ASSERT_EQ(w.envelope.state.project.assets.size(), 3);
    EXPECT_EQ(w.files.value(w.asset(*id)->source.value), kJpeg);
}

TEST(MediaImportService, EditsNothingOnceTheWindowIsGone)
{
    Window w;
    const StockPhotoCandidate photo = candidate();
    w.downloader->answers.insert(photo.downloadURL,
                                 FakeMediaDownloader::media(kJpeg, "image/jpeg", "jpg"));
    bool called = false;
    {
        QObject window;
        // The window dies at the end of this block, before the test spins the event loop.
        w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized, &window,
                                   [&](MediaImportResult) { called = true; });
    }
    // Or gone while the download is compared with the library.
    auto window = std::make_unique<QObject>();
    // The window is destroyed from a timer rather than in the hook itself, so it is still there
    // when the answer is being given and goes away on a later turn of the loop.
    w.downloader->beforeAnswer = [&] { QTimer::singleShot(0, [&] { window.reset(); }); };
    w.service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized,
                               window.get(), [&](MediaImportResult) { called = true; });
    spinEvents(50);
    // Shows that the timer really fired; without this, the silence checked next could merely mean
    // that the window was never destroyed.
    EXPECT_FALSE(window);
    EXPECT_FALSE(called);
    EXPECT_TRUE(w.envelope.state.project.assets.isEmpty());
}

// The photo is checked on a worker before anything is stored: one that does not decode whole is
// a download that broke off, and one whose window went away during the check edits nothing.
TEST(MediaImportService, StoresOnlyAPhotoThatDecodesWhole)
{
    Window w;
    const StockPhotoCandidate photo = candidate();
    w.downloader->answers.insert(photo.downloadURL,
                                 FakeMediaDownloader::media(kJpeg, "image/jpeg", "jpg"));
    // The check below runs on a worker while the test thread sets and reads these values, hence
    // the atomics.
    std::atomic<bool> whole = false;
    std::atomic<int> checks = 0;
    std::atomic<bool> offTheWindowsThread = true;
    // Holds a check until the test grants it a permit. One permit lets one check finish, so each
    // of the three imports needs its own release().
    QSemaphore released;
    const Qt::HANDLE windowThread = QThread::currentThreadId();
    const MediaImportService service(w.downloader, [&](const QByteArray& bytes) {
        if (QThread::currentThreadId() == windowThread || bytes != kJpeg)
            offTheWindowsThread = false;
        // Counted before the wait, so the test can tell that a check has begun while it is still
        // being held.
        ++checks;
        released.acquire();
        // Read after the permit is taken, so the verdict is the one in force when the check is let
        // go.
        return whole.load();
    });
    const auto import = [&](QObject* context, MediaImportDone done) {
        service.importStockImage(photo, w.editor(), StockImageDownloadQuality::optimized, context,
                                 std::move(done));
    };

    // The permit is given beforehand because run() keeps this thread waiting for the answer and
    // could not release it later.
    released.release();
    const MediaImportResult refused = run([&](auto done) { import(nullptr, done); });
    ASSERT_FALSE(refused.hasValue());
    // A photo that fails the check gets the general download message, and neither an asset nor a
    // file is left behind.
    EXPECT_EQ(refused.error().description(),
              "The media could not be downloaded. Check your connection and try again.");
    EXPECT_TRUE(w.envelope.state.project.assets.isEmpty());
    EXPECT_TRUE(w.files.isEmpty());

    whole = true;
    bool called = false;
    {
        QObject window;
        import(&window, [&](MediaImportResult) { called = true;
    });
    // Spins until the second check is being held, the first having belonged to the refused import.
    // The deadline of 10000 ms keeps a check that never starts from hanging the test.
    for (QDeadlineTimer deadline(10000); checks < 2 && !deadline.hasExpired();)
        spinEvents(10);
    ASSERT_EQ(checks, 2);
}
// The window is gone by now and whole is true, so the missing window is the one thing that can
// keep this photo out.
released.release();
// Lets the worker finish before the events are spun, so a result it posted would be delivered
// before called is checked.
QThreadPool::globalInstance()->waitForDone();
spinEvents(50);
EXPECT_FALSE(called);
EXPECT_TRUE(w.envelope.state.project.assets.isEmpty());

released.release();
// The same photo and verdict with no context to lose: now it is stored, so the earlier silence was
// due to the window.
const MediaImportResult stored = run([&](auto done) { import(nullptr, done); });
ASSERT_TRUE(stored.hasValue()) << stored.error().description().toStdString();
EXPECT_NE(w.asset(*stored), nullptr);
// Looked at last so that it covers all three checks, both for the thread they ran on and for the
// bytes they were given.
EXPECT_TRUE(offTheWindowsThread);
}

TEST(MediaPreviewDownloadCache, KeepsCheckedPreviewsWithinItsBytes)
{
    auto downloader = std::make_shared<FakeMediaDownloader>();
    const QUrl a("https://media.example/a.gif"), b("https://media.example/b.gif"),
        c("https://media.example/c.gif"), missing("https://media.example/missing.gif");
    for (const QUrl& url : {a, b, c})
        downloader->answers.insert(
            url, FakeMediaDownloader::media(QByteArray(40, 'x'), "image/gif", "gif"));
    // The last two arguments are the download timeout of 15 and the limit of 100 bytes. At 40
    // bytes a preview, two fit and a third does not.
    MediaPreviewDownloadCache cache(downloader, MediaIntakePolicy::animatedPreview(), 15, 100);
    const auto fetch = [&](const QUrl& url) {
        return *awaitAnswer<MediaPreviewResult>(
            [&](auto done) { cache.payload(url, nullptr, done); });
    };
    ASSERT_TRUE(fetch(a).hasValue());
    ASSERT_TRUE(fetch(b).hasValue());
    EXPECT_EQ(downloader->requests.size(), 2);
    EXPECT_EQ(downloader->requests[0].timeout, 15);
    ASSERT_TRUE(fetch(a).hasValue()); // a hit, and a becomes the most recent
    EXPECT_EQ(downloader->requests.size(), 2);
    ASSERT_TRUE(fetch(c).hasValue()); // pushes b out
    // With c the total would be 120, over the limit of 100. Dropping b, the least recently used,
    // brings it back to 80.
    EXPECT_EQ(cache.totalBytes(), 80);
    fetch(a);
    // The third request was the one for c, so a was still held and needed no download.
    EXPECT_EQ(downloader->requests.size(), 3);
    fetch(b);
    // b had been dropped and is fetched again, which makes four.
    EXPECT_EQ(downloader->requests.size(), 4);

    // Failures are not remembered.
    EXPECT_FALSE(fetch(missing).hasValue());
    EXPECT_FALSE(fetch(missing).hasValue());
    // Both attempts reached the downloader, so four becomes six.
    EXPECT_EQ(downloader->requests.size(), 6);
}
