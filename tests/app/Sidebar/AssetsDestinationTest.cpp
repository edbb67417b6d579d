/*
 * Checks the asset library from its plain rules up to the page that edits a project. The first
 * tests feed hand-built lists to the selection and filter functions. The others share a fixture in
 * which a test window holds the document, the file bytes, the undo stack and the file hashes, and
 * the page reaches them through the editor it is given. A command changes the window's document,
 * so the tests call refresh() before they read the result back from the page.
 */
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BrelvoMac/Sidebar/AssetLibraryCard.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/BuiltInBrandAssetsSection.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "BrelvoMac/Stock/LocalImageImportProgress.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "model/ProjectPackageDocument.h"
#include "tests/app/EditorTestWindow.h"

namespace {

// The path and the file name both come from the id: "red" gives "Assets/originals/red.png" and
// "red.png". Different ids therefore never share a path, which matters because the fixture files
// the bytes under it.
Asset managed(const char* id, MediaType type = MediaType::image)
{
    return Asset::make(QString::fromUtf8(id),
                       AssetSource::managedFile(QStringLiteral("Assets/originals/") +
                                                QString::fromUtf8(id) + QStringLiteral(".png")),
                       type, QString::fromUtf8(id) + QStringLiteral(".png"));
}

QStringList idsOf(const QList<Asset>& assets)
{
    QStringList ids;
    for (const Asset& asset : assets)
        ids.append(asset.id);
    return ids;
}

// A QSet has no dependable order, so the ids are sorted before they are compared with a list.
QStringList sorted(const QSet<QString>& ids)
{
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

// The same colour gives the same bytes, and so the same hash, while different colours give
// different ones. The tests make their duplicates this way.
QByteArray pngBytes(const QColor& color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(AssetLibrarySelection, ShiftRangesFollowTheFilteredOrder)
{
    const QList<Asset> all{managed("a"), managed("b"), managed("c"), managed("d"), managed("e")};
    const QList<Asset> filtered{all[0], all[2], all[3], all[4]}; // b is hidden
    struct Step
    {
        const char* id;
        bool shift;
    };
    // A plain click toggles its id and becomes the anchor even when it deselects: a, c, a leaves
    // only c selected, with the anchor on a. Shift adds the stretch between anchor and click in
    // the given order: e, then shift on a, selects a, c, d, e and skips the hidden b. The anchor
    // stays on e, so a further shift click would measure from there. If the anchor is not in the
    // order, as with b, shift acts as a plain click and moves the anchor.
    const struct
    {
        const char* name;
        QList<Step> steps;
        QList<Asset> order;
        QStringList selected;
        const char* anchor;
    } cases[] = {
        {"plain clicks toggle", {{"a", false}, {"c", false}, {"a", false}}, filtered, {"c"}, "a"},
        {"shift without anchor toggles", {{"d", true}}, filtered, {"d"}, "d"},
        {"shift range keeps the anchor",
         {{"e", false}, {"a", true}},
         filtered,
         {"a", "c", "d", "e"},
         "e"},
        {"range never deselects",
         {{"c", false}, {"a", false}, {"d", true}},
         filtered,
         {"a", "c", "d"},
         "a"},
        {"hidden anchor toggles only", {{"b", false}, {"d", true}}, filtered, {"b", "d"}, "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetLibrarySelection selection;
        for (const Step& step : c.steps)
            selection.toggle(QString::fromUtf8(step.id), step.shift, c.order);
        EXPECT_EQ(sorted(selection.ids), c.selected);
        EXPECT_EQ(selection.anchor, QString::fromUtf8(c.anchor));
    }
    AssetLibrarySelection selection;
    // Selecting all of an empty list must leave the anchor unset, since there is no last asset to
    // take it from. With the filtered list the anchor lands on its last entry, e.
    selection.selectAll({});
    EXPECT_FALSE(selection.anchor);
    selection.selectAll(filtered);
    EXPECT_EQ(selection.anchor, "e");
    EXPECT_EQ(selection.ids.size(), 4);
}

TEST(AssetLibrary, FiltersSearchAndTexts)
{
    Asset remote = managed("remote");
    remote.source = AssetSource::remoteURL(QStringLiteral("https://example.com/r.png"));
    Asset embeddedStock = managed("embedded");
    embeddedStock.source = AssetSource::embeddedDataURL(QStringLiteral("data:image/png;base64,"));
    embeddedStock.providerMetadata =
        StockPhotoMetadata{StockProvider::pexels, "p", "Ann", {}, {}, {}};
    // The Giphy metadata keeps this asset out of the library list altogether, so it appears under
    // none of the filters below.
    Asset gif = managed("gif");
    gif.giphyMetadata = GiphyAssetMetadata{};
    const Asset video = managed("clip", MediaType::video);
    Project project;
    project.assets = {managed("photo"), remote, embeddedStock, gif, video};
    const QList<Asset> library = AssetLibrary::libraryAssets(project);
    EXPECT_EQ(idsOf(library), (QStringList{"photo", "remote", "embedded", "clip"}));

    // An id that is missing from the hash counts as unused, so everything but "photo" passes the
    // unused filter.
    const QHash<QString, qint64> usage{{"photo", 2}};
    // Filter and query must both hold: "photo" matches by name but is used twice, so the unused
    // filter returns nothing for it. A remote source counts as stock even without provider
    // metadata, and so does an embedded one that has it. " PEXELS " is trimmed and found through
    // the provider, as no id or file name contains it, and "*" is plain text.
    const struct
    {
        AssetLibraryFilter filter;
        const char* query;
        QStringList expected;
    } cases[] = {
        {AssetLibraryFilter::local, "", {"photo", "clip"}},
        {AssetLibraryFilter::stock, "", {"remote", "embedded"}},
        {AssetLibraryFilter::images, "", {"photo", "remote", "embedded"}},
        {AssetLibraryFilter::unused, "", {"remote", "embedded", "clip"}},
        {AssetLibraryFilter::unused, "photo", {}},
        {AssetLibraryFilter::all, " PEXELS ", {"embedded"}},
        {AssetLibraryFilter::all, "*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(idsOf(AssetLibrary::filteredAssets(library, usage, c.filter,
                                                     QString::fromUtf8(c.query))),
                  c.expected);
    }
    EXPECT_EQ(AssetLibrary::filterFromStorage(u"bogus"), AssetLibraryFilter::all);
    EXPECT_EQ(AssetLibrary::subtitle(0), "0 project items \u00B7 3 built-in brand assets");
    EXPECT_EQ(AssetLibrary::subtitle(1), "1 project item \u00B7 3 built-in brand assets");
    EXPECT_EQ(AssetLibrary::duplicateGroupsText(1), "1 duplicate group can be merged");
    EXPECT_EQ(AssetLibrary::duplicateGroupsText(3), "3 duplicate groups can be merged");
    EXPECT_EQ(AssetLibrary::thumbnailBadge(remote), "REMOTE");
    EXPECT_EQ(AssetLibrary::thumbnailBadge(embeddedStock), "PEXELS");
    EXPECT_FALSE(AssetLibrary::thumbnailBadge(project.assets[0]));
    EXPECT_EQ(AssetLibrary::placeholderSymbol(video), "film");

    AssetLibrarySelection selection;
    // One suitable asset in a mixed selection is enough to enable a command: the clip allows
    // deletion although the photo is in use, and the photo allows slides although the clip is a
    // video.
    selection.ids = {"photo", "clip"};
    const auto controls = AssetLibrary::controls(project, {}, library, library, usage, selection);
    EXPECT_TRUE(controls.canDeleteSelected); // the clip is unused
    EXPECT_TRUE(controls.canCreateSlides);   // the photo is an image
    EXPECT_TRUE(controls.canSelectAll);
    // With the video alone there is no image left to make a slide from.
    selection.ids = {"clip"};
    EXPECT_FALSE(
        AssetLibrary::controls(project, {}, library, library, usage, selection).canCreateSlides);
}

// Gives each test a fresh window with four assets and a page on top of it. The window is declared
// first, so it is destroyed last: the page's editor callback reaches it through this fixture and
// must not outlive it.
class AssetsDestinationTest : public ::testing::Test
{
protected:
    EditorTestWindow window;
    std::unique_ptr<AssetsDestinationView> view;

    void SetUp() override
    {
        // Two identical images (one unused duplicate), one used image, one unused image.
        const QByteArray red = pngBytes(Qt::red);
        const QByteArray blue = pngBytes(Qt::blue);
        const struct
        {
            const char* id;
            QByteArray bytes;
        } files[] = {
            {"red", red}, {"red-copy", red}, {"blue", blue}, {"spare", pngBytes(Qt::green)}};
        for (const auto& f : files) {
            Asset asset = managed(f.id);
            // The recorded hash is the real SHA-256 of the bytes, so "red" and "red-copy" form one
            // duplicate group without any hashing by the page. Tests that need a missing or false
            // hash overwrite it afterwards.
            asset.contentHash = QString::fromLatin1(
                QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex());
            window.envelope.state.project.assets.append(asset);
            // The bytes are stored under the asset's source path, not its id, so the two have to
            // agree for the page to find them.
            window.files.insert(asset.source.value, f.bytes);
        }
        // The first slide uses "blue", which leaves "red", "red-copy" and "spare" unused.
        window.envelope.state.project.slides[0].assetId = QStringLiteral("blue");
        view = std::make_unique<AssetsDestinationView>([this] { return window.editor(); });
        view->setInteractive(false);
        refresh();
    }

    // Hands the page the window's present project, first slide and files, then ends the open undo
    // event so that the next command becomes an undo step of its own. Without that, one undo could
    // take back several commands.
    void refresh()
    {
        view->refresh(window.project(), std::optional<Slide>(window.project().slides[0]),
                      window.files, std::nullopt, std::nullopt);
        window.undo.endEvent();
    }
};

TEST_F(AssetsDestinationTest, DeletedAndMergedAssetsComeBackWithTheirBytesAfterSaving)
{
    const Project original = window.project();
    EXPECT_EQ(view->controls().duplicateGroupCount, 1);
    EXPECT_TRUE(view->stockImagesButton()->toolTip().contains("not available"));
    EXPECT_FALSE(view->stockImagesButton()->isEnabled());

    // Both ids are selected, but deletion takes only the unused "spare". "blue" is on the slide,
    // so it survives and stays selected.
    view->toggleAssetSelection("spare", false);
    view->toggleAssetSelection("blue", false);
    view->deleteSelectedAssets();
    refresh();
    EXPECT_EQ(sorted(view->selection().ids), QStringList{"blue"}); // in use: kept and selected
    // Going on from three assets, the merge drops "red-copy" and the clean-up then removes the
    // unused "red", which leaves "blue" alone.
    view->mergeDuplicates();
    refresh();
    view->deleteUnusedLibraryAssets();
    refresh();
    EXPECT_EQ(idsOf(window.project().assets), QStringList{"blue"});

    // Undoes every step, so the deletions and the merge must each restore their assets, in the
    // original order too, since whole lists are compared.
    while (window.undo.canUndo())
        window.undo.undo();
    EXPECT_EQ(window.project().assets, original.assets);

    QTemporaryDir folder;
    ProjectDocumentContents document;
    document.envelope = window.envelope;
    document.managedFiles = window.files;
    const QString path = folder.filePath("Reopened.brelvo");
    // Writing and reading a real package shows that the bytes came back as well. An asset entry
    // restored without its file would pass the comparison in memory above.
    ASSERT_TRUE(ProjectPackageDocument::writePackage(document, path).hasValue());
    const auto reopened = ProjectPackageDocument::read(path);
    ASSERT_TRUE(reopened.hasValue());
    const Project& project = reopened.value().envelope.state.project;
    ASSERT_EQ(project.assets.size(), 4);
    for (const Asset& asset : project.assets) {
        SCOPED_TRACE(asset.id.toStdString());
        // The expected bytes are looked up by id in the original project and then by that asset's
        // path, so the check does not depend on the reopened package using the same paths.
        EXPECT_EQ(reopened.value().managedFiles.value(asset.source.value),
                  window.files.value(
                      original.assets[idsOf(original.assets).indexOf(asset.id)].source.value));
    }
}

TEST_F(AssetsDestinationTest, UsesAssetsOnTheSelectedSlideAndInsertsBadges)
{
    QSignalSpy cells(view.get(), &AssetsDestinationView::selectedCellIdChanged);
    QSignalSpy overlays(view.get(), &AssetsDestinationView::selectedMediaOverlayIdChanged);
    // This is a copy, so it stays valid while the commands below change the project's asset list.
    const Asset spare = window.project().assets[3];
    view->useAsSlideImage(spare);
    EXPECT_EQ(window.project().slides[0].assetId, "spare");
    // Changing the slide's image emits both selection signals once, even though the slide had no
    // overlay to deselect.
    EXPECT_EQ(cells.size(), 1);
    EXPECT_EQ(overlays.size(), 1);
    refresh();

    view->addAsOverlay(spare);
    ASSERT_EQ(window.project().slides[0].mediaOverlays.size(), 1);
    // The last signal has to carry the id of the overlay just added, so that the new overlay ends
    // up selected.
    EXPECT_EQ(overlays.last()[0].toString(), window.project().slides[0].mediaOverlays[0].id);
    refresh();

    const BuiltInBrandAsset& badge = BuiltInBrandAssetCatalog::assets()[0];
    ASSERT_EQ(view->badges()->cards().size(), 3);
    EXPECT_TRUE(view->badges()->cards()[0]->addButton()->isEnabled());
    view->addBuiltInBadge(badge);
    EXPECT_EQ(window.project().slides[0].mediaOverlays.size(), 2);
    EXPECT_EQ(window.undo.undoActionName(), "Add Built-In Brand Asset");
    refresh();
    // A single undo must take the badge off again completely: four assets and one overlay remain,
    // the overlay being the one added from "spare" before.
    window.undo.undo();
    EXPECT_EQ(window.project().assets.size(), 4);
    EXPECT_EQ(window.project().slides[0].mediaOverlays.size(), 1);

    // Nothing works on no slide.
    view->refresh(window.project(), std::nullopt, window.files, std::nullopt, std::nullopt);
    const ProjectEnvelope before = window.envelope;
    // The two counts are added up so that one comparison after the three commands catches a signal
    // from either spy.
    const qsizetype emitted = cells.size() + overlays.size();
    view->addBuiltInBadge(badge);
    view->useAsSlideImage(spare);
    view->addAsOverlay(spare);
    EXPECT_EQ(window.envelope, before);
    EXPECT_EQ(cells.size() + overlays.size(), emitted);
    EXPECT_FALSE(view->badges()->cards()[0]->addButton()->isEnabled());
}

TEST_F(AssetsDestinationTest, CardsFollowTheFilterAndTheSelection)
{
    EXPECT_EQ(view->container()->subtitle(), "4 project items \u00B7 3 built-in brand assets");
    ASSERT_EQ(view->cards().size(), 4);
    view->setFilterRawValue("unused");
    EXPECT_EQ(idsOf(view->filteredAssets()), (QStringList{"red", "red-copy", "spare"}));
    ASSERT_EQ(view->cards().size(), 3);
    view->selectAllFilteredAssets();
    EXPECT_TRUE(view->cards()[0]->flags().isSelected);
    // All three unused assets are selected already, so there is nothing left for the command to
    // add.
    EXPECT_FALSE(view->controls().canSelectAll);
    // Three images are selected, and creating slides from them brings the project to four. It also
    // clears the selection, so repeating the command can't add the same slides again by accident.
    view->createSlidesFromSelection();
    refresh();
    EXPECT_EQ(window.project().slides.size(), 4);
    EXPECT_TRUE(view->selection().ids.isEmpty());
}

} // namespace

// In a narrow pane the toolbar wraps instead of running past the edge, so every command stays
// reachable, and the search row fits beside it.
TEST_F(AssetsDestinationTest, TheToolbarStaysReachableInANarrowPane)
{
    view->resize(420, 700);
    view->show();
    // Lets the pending show and layout events run. Before that the buttons have no settled
    // positions to measure.
    QCoreApplication::processEvents();
    QPushButton* stock = view->stockImagesButton();
    ASSERT_NE(stock, nullptr);
    QWidget* body = stock->parentWidget();
    ASSERT_NE(body, nullptr);
    int rows = 0;
    int lastTop = -1;
    for (QPushButton* button : body->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isHidden() || button->text().isEmpty())
            continue;
        // Button positions are relative to their parent, so they are mapped to the page before the
        // right edge is compared. QRect::right() is left + width - 1: a button at 300 that is 120
        // wide ends at 419 and fits in 420.
        const QRect shown(button->mapTo(view.get(), QPoint(0, 0)), button->size());
        EXPECT_LE(shown.right(), view->width()) << button->text().toStdString();
        // A row is counted whenever the top differs from that of the button before: tops of 10, 10
        // and 40 give two rows. Hidden buttons and those without text are left out, as they would
        // distort the count.
        if (shown.top() != lastTop) {
            ++rows;
            lastTop = shown.top();
        }
    }
    EXPECT_GT(rows, 1);
}

// A badge is compared with media stored without a hash only once they were hashed, off the
// window's thread and once for the document.
TEST_F(AssetsDestinationTest, ABadgeWaitsForUnhashedMediaToBeHashedOnce)
{
    // Index 3 is "spare". It loses its hash while the other three keep theirs, so exactly one file
    // needs hashing.
    window.envelope.state.project.assets[3].contentHash.reset();
    refresh();
    int steps = 0;
    LocalImageImportProgress::setLibraryPreparation([&](const AssetLibraryContents& library,
                                                        const QSet<QString>& incoming,
                                                        std::stop_token stop) {
        ++steps;
        // The hook replaces the normal preparation step, so it has to do the hashing itself
        // besides counting.
        AssetImport::hashUnhashedImages(library, incoming, stop);
    });
    const BuiltInBrandAsset& badge = BuiltInBrandAssetCatalog::assets()[0];
    view->addBuiltInBadge(badge);
    refresh();
    view->addBuiltInBadge(badge);
    // The hook captures the local counter by reference and is not tied to the page, so it has to
    // be removed before the counter goes out of scope.
    LocalImageImportProgress::setLibraryPreparation({});
    // Two badges were added but the preparation ran once: by the second call the hash of "spare"
    // is known, and only that one file was ever read for it.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(window.project().slides[0].mediaOverlays.size(), 2);
    EXPECT_EQ(window.fileHashes->computedCount(), 1);
}

// "spare" records the red image's hash but holds green: the page counts the claim until the
// merge, which hashes the claims off the window's thread, folds only the true copy and then
// shows no group left.
TEST_F(AssetsDestinationTest, MergingFoldsOnlyWhatTheFilesHold)
{
    window.envelope.state.project.assets[3].contentHash =
        window.envelope.state.project.assets[0].contentHash;
    refresh();
    // "red", "red-copy" and "spare" now record the same hash, so they count as one group of three.
    EXPECT_EQ(view->controls().duplicateGroupCount, 1);

    view->mergeDuplicates();
    refresh();
    EXPECT_EQ(idsOf(window.project().assets), (QStringList{"red", "blue", "spare"}));
    // "spare" moved from index 3 to 2 when "red-copy" was folded into "red". Its green bytes must
    // be untouched, since a merge that believed the recorded hash would have lost them.
    EXPECT_EQ(window.files.value(window.project().assets[2].source.value), pngBytes(Qt::green));
    EXPECT_EQ(view->controls().duplicateGroupCount, 0);
    EXPECT_FALSE(view->controls().canMergeDuplicates);
    // The three assets that claim the same hash are checked. "blue" shares its hash with none, so
    // its file is not read.
    EXPECT_EQ(window.fileHashes->computedCount(), 3);
}
