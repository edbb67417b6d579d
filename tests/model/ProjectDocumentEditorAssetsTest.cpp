/*
 * Exercises the editor's handling of media: adding, importing, merging and deleting assets, with
 * undo. Window holds the envelope, the managed files, the hash cache and the undo manager, and
 * each edit goes through a fresh editor bound to them. Ending the undo event after an edit closes
 * its step, so the next edit becomes a step of its own. Many tests let an asset's recorded hash
 * disagree with the bytes in the file map, and expect the bytes to decide.
 */
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/AssetIdentity.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"
#include "tests/model/ImageFixtures.h"
#include "tests/model/PackageDocumentFixtures.h"

using namespace AssetFixtures;

namespace {

// One window: its document (envelope and managed files), coordinator and undo manager.
struct Window
{
    // An edit replaces the whole envelope through the binding, so a reference to a slide or asset
    // taken before an edit must not be used after it.
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    // Shared by the editors of this window, so hashes worked out during one call are still there
    // for the next, and the count covers them together.
    std::shared_ptr<ManagedFileHashes> hashes = std::make_shared<ManagedFileHashes>();
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    // Editors are made anew for each call and keep no document of their own. The binding's
    // functions capture this window's address, so the window must stay in place while an editor is
    // in use.
    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(
            ProjectDocumentBinding{
                [this] { return envelope; }, [this](ProjectEnvelope e) { envelope = std::move(e); },
                [this] { return files; }, [this](ManagedFileMap f) { files = std::move(f); },
                [this] { return hashes; }},
            coordinator, &undo);
    }
};

QString writeTempFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // The path is returned even if the file could not be written, in which case the import that
    // follows is what fails.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

TEST(ProjectDocumentEditorAssets, BadgeIsAddedOnceThenOnlyPlaced)
{
    Window window;
    const BuiltInBrandAsset& badge = BuiltInBrandAssetCatalog::assets()[1];

    ASSERT_TRUE(window.editor().addBuiltInBrandAssetOverlay(badge, "slide-1"));
    // Without this the two additions could fall into one undo step, and the separate action names
    // and the two undos below would not hold.
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Add Built-In Brand Asset"));
    ASSERT_TRUE(window.editor().addBuiltInBrandAssetOverlay(badge, "slide-1"));
    window.undo.endEvent();
    // The second call finds the badge in the library, so it only adds an overlay, and the action
    // name says so.
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Add Media Overlay"));

    const Slide& slide = window.envelope.state.project.slides[0];
    ASSERT_EQ(slide.mediaOverlays.size(), 2);
    // Two overlays share one asset and one stored file.
    EXPECT_EQ(slide.mediaOverlays[0].assetId, slide.mediaOverlays[1].assetId);
    EXPECT_EQ(window.envelope.state.project.assets.size(), 1);
    EXPECT_EQ(window.files.keys(), QList<QString>({"Assets/brand/created-with-brelvo-light.png"}));

    window.undo.undo();
    window.undo.undo();
    // Undoing both steps removes the asset as well as the overlays, since the first step had added
    // them together.
    EXPECT_TRUE(window.envelope.state.project.assets.isEmpty());
    EXPECT_TRUE(window.envelope.state.project.slides[0].mediaOverlays.isEmpty());
}

TEST(ProjectDocumentEditorAssets, DeletedAssetsComeBackWithTheirBytes)
{
    Window window;
    const QByteArray png = ImageFixtures::png(3, 3);
    // Here "a" and "b" record the same hash and "used" records none. The overlays refer to "b" and
    // "used", so neither of those counts as unused.
    window.envelope.state.project.assets = {image("a", "h"), image("b", "h"), image("used")};
    slideAt(window.envelope, 0).mediaOverlays = {overlayOf("b"), overlayOf("used", "media-2")};
    for (const Asset& asset : window.envelope.state.project.assets)
        window.files.insert(asset.source.value, png);
    const ManagedFileMap files = window.files;
    const ProjectEnvelope original = window.envelope;

    // An overlay shows "used", and "unknown" is not in the project, so neither call may change
    // anything or leave a step to undo.
    window.editor().deleteAsset("used"); // in use: nothing at all
    window.editor().deleteUnusedAssets({"used", "unknown"});
    EXPECT_FALSE(window.undo.canUndo());

    // The overlay that showed "b" is not lost by the merge: it is still there for the rest of the
    // test, and the undos must bring its old reference back.
    EXPECT_EQ(window.editor().mergeDuplicateAssets().removedAssetIds, QList<QString>({"b"}));
    window.undo.endEvent();
    // Removing the overlay takes away the last use of "used", which is what allows the deletion
    // that follows.
    window.editor().deleteMediaOverlay("media-2", "slide-1");
    window.undo.endEvent();
    window.editor().deleteAsset("used");
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Delete Asset"));
    EXPECT_EQ(window.envelope.state.project.assets.size(), 1);
    // Deleting assets leaves their files in the map. Undo therefore only has to restore the
    // envelope for the assets to have their bytes again.
    EXPECT_EQ(window.files, files);

    // One undo for each of the three steps: the asset, its overlay, then the merge.
    window.undo.undo();
    window.undo.undo();
    window.undo.undo();
    EXPECT_EQ(window.envelope, original);
    for (const Asset& asset : window.envelope.state.project.assets)
        EXPECT_EQ(window.files.value(asset.source.value), png);
}

// A downloaded item with the bytes of a library image takes that image's id, but only where the
// image's file is known to hold the hash it records.
TEST(ProjectDocumentEditorAssets, GiphyImportNamesTheAssetInTheLibrary)
{
    const QByteArray gif = ImageFixtures::gif(8, 8, 8, 8);
    const QString hash = AssetIdentity::sha256Hex(gif);
    // The library image always records the GIF's hash, and the item always claims it. In the
    // second case the library file holds other bytes, in the third the item does, and either
    // mismatch must prevent reuse.
    const struct
    {
        const char* name;
        QByteArray stillBytes;
        QByteArray itemBytes;
        bool reused;
    } cases[] = {{"same bytes", gif, gif, true},
                 {"library file swapped", ImageFixtures::png(8, 8), gif, false},
                 {"item's hash untrue", gif, ImageFixtures::png(8, 8), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.envelope.state.project.assets = {image("still", hash)};
        window.files.insert("Assets/originals/still.png", c.stillBytes);
        const QString path =
            window.editor().storeManagedAssetData(c.itemBytes, "cat:dog.gif", "Assets/giphy");
        // The colon is replaced by a hyphen in the stored name, as it is not valid in file names
        // on every platform.
        EXPECT_EQ(path, QStringLiteral("Assets/giphy/cat-dog.gif"));

        Asset incoming = giphy("incoming", "g1", GiphyContentType::gif, hash);
        incoming.source = AssetSource::managedFile(path);
        const QString id = window.editor().importGiphyAsset(incoming);
        EXPECT_EQ(id, c.reused ? QStringLiteral("still") : QStringLiteral("incoming"));
        // Reusing an asset leaves nothing to undo, which also shows that storing the bytes
        // beforehand made no step of its own.
        EXPECT_EQ(window.undo.canUndo(), !c.reused);
        EXPECT_EQ(window.envelope.state.project.assets.size(), c.reused ? 1 : 2);
        // A new asset keeps the hash only if its bytes have it. In the second case the item is the
        // GIF and the hash stays; in the third it is a PNG and the false hash is dropped.
        if (!c.reused)
            EXPECT_EQ(window.envelope.state.project.assets[1].contentHash.has_value(),
                      c.itemBytes == gif);
        // The id returned must be usable at once, whether it names the old asset or the new one.
        EXPECT_TRUE(window.editor().appendMediaOverlay(id, MediaOverlayKind::gif, "slide-1"));
    }
}

// Media stored before hashes were recorded are hashed once for the document, whatever number of
// imports follow, and their assets stay as they are: looking is no edit.
TEST(ProjectDocumentEditorAssets, UnhashedMediaAreHashedOnceAndLeftUnchanged)
{
    Window window;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The old pictures are 2 by 2, 2 by 3 and 2 by 4, so their bytes differ, and they are given no
    // hash.
    for (int i = 0; i < 3; ++i) {
        const Asset legacy = image(QByteArray("old-" + QByteArray::number(i)).constData());
        window.envelope.state.project.assets.append(legacy);
        window.files.insert(legacy.source.value, ImageFixtures::png(2, 2 + i));
    }
    const QList<Asset> legacyAssets = window.envelope.state.project.assets;

    for (int i = 0; i < 3; ++i) {
        // The new pictures are 9 wide and match none of the old ones, so each import has to
        // compare against the whole library and then adds an asset.
        const QString path =
            writeTempFile(dir, QStringLiteral("new-%1.png").arg(i), ImageFixtures::png(9, 1 + i));
        ASSERT_TRUE(window.editor().importLocalImageAsset(path, std::nullopt, {}, {}));
    }
    // The same picture as old-1, which is 2 by 3. It can only be recognised through a hash worked
    // out from the old file.
    const QString copy = writeTempFile(dir, "copy.png", ImageFixtures::png(2, 3));
    EXPECT_EQ(window.editor().importLocalImageAsset(copy, std::nullopt, {}, {}), "old-1");
    // Four imports over three old files give 3 computed hashes. Hashing the old files afresh each
    // time would give 12.
    EXPECT_EQ(window.hashes->computedCount(), 3);
    // The hashes found stay in the window's cache and are not written into the old assets, so the
    // project is not changed by the search.
    EXPECT_EQ(window.envelope.state.project.assets.mid(0, 3), legacyAssets);
    // Three old assets and three new ones; the copy added none.
    EXPECT_EQ(window.envelope.state.project.assets.size(), 6);
}

// Several images come in as one edit: one step, undone at once, and a repeat takes the asset
// an earlier image of the list made.
TEST(ProjectDocumentEditorAssets, LocalImagesComeInAsOneEdit)
{
    Window window;
    // Builds an image as if it had been loaded already, with the true hash of its bytes, so the
    // import needs no files on disk.
    const auto loaded = [](const QByteArray& bytes, const char* name) {
        return LoadedLocalImage{QString::fromUtf8(name), bytes, AssetIdentity::sha256Hex(bytes), 2,
                                2};
    };
    const QByteArray a = ImageFixtures::png(2, 2);
    const QByteArray b = ImageFixtures::png(2, 3);
    const ProjectEnvelope before = window.envelope;
    // The third image has the bytes of the first under another name, so the match must go by
    // content. The answers line up with the list, one for each image given.
    const QList<std::optional<QString>> ids = window.editor().importLocalImages(
        {loaded(a, "a.png"), loaded(b, "b.png"), loaded(a, "again.png")});
    ASSERT_EQ(ids.size(), 3);
    ASSERT_TRUE(ids[0] && ids[1]);
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_EQ(window.envelope.state.project.assets.size(), 2);
    EXPECT_EQ(window.files.size(), 2);
    window.undo.endEvent();
    // Counted after the event is closed: two new assets and a repeat still make a single step.
    EXPECT_EQ(window.undo.undoCount(), 1);
    EXPECT_EQ(window.undo.undoActionName(), "Import Asset");
    window.undo.undo();
    EXPECT_EQ(window.envelope, before);
}

// A package whose photo records another photo's hash (a file swapped in a file manager, or a
// template made that way): importing that other photo stores it as a new asset instead of
// showing the swapped file, and the swapped file is found by the bytes it holds.
TEST(ProjectDocumentEditorAssets, APackageHashThatItsFileDoesNotHoldIsNotReused)
{
    const QByteArray beach = ImageFixtures::jpeg(64, 48);
    const QByteArray forest = ImageFixtures::png(40, 30);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString package = dir.filePath("Trip.brelvo");
    // Writing the package by hand allows what the test needs: photo-3 records the hash of the
    // forest picture while its file holds the beach.
    PackageDocumentFixtures::writePackageByHand(
        package,
        PackageDocumentFixtures::envelopeWith(
            {image("photo-3", AssetIdentity::sha256Hex(forest), "Assets/originals/photo-3.jpg")}),
        {{"Assets/originals/photo-3.jpg", beach}});
    auto read = ProjectPackageDocument::read(package);
    ASSERT_TRUE(read.hasValue()) << read.error().description().toStdString();
    Window window;
    window.envelope = read->envelope;
    window.files = read->managedFiles;

    // The imported bytes have exactly the hash that photo-3 records, so trusting the record would
    // return photo-3 and show the beach.
    const QString forestFile = writeTempFile(dir, "forest.png", forest);
    const std::optional<QString> id =
        window.editor().importLocalImageAsset(forestFile, std::nullopt, {}, {});
    ASSERT_TRUE(id);
    EXPECT_NE(*id, "photo-3");
    const QList<Asset>& assets = window.envelope.state.project.assets;
    ASSERT_EQ(assets.size(), 2);
    EXPECT_EQ(assets[1].id, *id);
    // The new asset records the hash of its own bytes, and its file holds the forest, while
    // photo-3's file is left as it was.
    EXPECT_EQ(assets[1].contentHash, AssetIdentity::sha256Hex(forest));
    EXPECT_EQ(window.files.value(assets[1].source.value), forest);
    EXPECT_EQ(window.files.value("Assets/originals/photo-3.jpg"), beach);

    // The other direction: the beach matches photo-3 by the bytes in its file, although its
    // recorded hash says otherwise, and no third asset is made.
    const QString beachFile = writeTempFile(dir, "beach.jpg", beach);
    EXPECT_EQ(window.editor().importLocalImageAsset(beachFile, std::nullopt, {}, {}), "photo-3");
    EXPECT_EQ(window.envelope.state.project.assets.size(), 2);
}

// A package whose photo-3 was swapped in a file manager still records the hash of the photo it
// was a copy of. The merge folds true duplicates, never photo-3 with the photo it claims to be,
// and finds photo-3 by the bytes it holds; every reference shows the picture it showed before.
TEST(ProjectDocumentEditorAssets, MergingDuplicatesGoesByTheBytesThePackageHolds)
{
    const QByteArray beach = ImageFixtures::jpeg(64, 48);
    const QByteArray forest = ImageFixtures::jpeg(40, 30);
    const QString beachHash = AssetIdentity::sha256Hex(beach);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString package = dir.filePath("Trip.brelvo");
    // By recorded hash, photos 1, 2 and 3 are alike. By the bytes written below, 1 and 2 are the
    // beach and 3 and 4 the forest.
    ProjectEnvelope envelope = PackageDocumentFixtures::envelopeWith(
        {image("photo-1", beachHash, "Assets/originals/photo-1.jpg"),
         image("photo-2", beachHash, "Assets/originals/photo-2.jpg"),
         image("photo-3", beachHash, "Assets/originals/photo-3.jpg"),
         image("photo-4", AssetIdentity::sha256Hex(forest), "Assets/originals/photo-4.jpg")});
    ASSERT_FALSE(envelope.state.project.slides.isEmpty());
    // The slide uses the swapped photo-3 as its own picture, and the two overlays use the photos
    // that the merge is to remove, so each kind of reference is covered.
    slideAt(envelope, 0).assetId = "photo-3";
    slideAt(envelope, 0).mediaOverlays = {overlayOf("photo-2"), overlayOf("photo-4", "media-2")};
    PackageDocumentFixtures::writePackageByHand(package, envelope,
                                                {{"Assets/originals/photo-1.jpg", beach},
                                                 {"Assets/originals/photo-2.jpg", beach},
                                                 {"Assets/originals/photo-3.jpg", forest},
                                                 {"Assets/originals/photo-4.jpg", forest}});
    auto read = ProjectPackageDocument::read(package);
    ASSERT_TRUE(read.hasValue()) << read.error().description().toStdString();
    Window window;
    window.envelope = read->envelope;
    window.files = read->managedFiles;
    // Gives the bytes behind the slide's picture and its two overlays, looked up afresh on each
    // call so that it can be compared before and after the merge. An id without an asset gives
    // empty bytes, which then fails the comparison.
    const auto shown = [&] {
        const Project& project = window.envelope.state.project;
        const Slide& slide = project.slides[0];
        QList<QByteArray> bytes;
        for (const QString& id :
             {*slide.assetId, slide.mediaOverlays[0].assetId, slide.mediaOverlays[1].assetId}) {
            const auto asset = std::find_if(project.assets.cbegin(), project.assets.cend(),
                                            [&](const Asset& a) { return a.id == id; });
            bytes.append(asset == project.assets.cend() ? QByteArray()
                                                        : window.files.value(asset->source.value));
        }
        return bytes;
    };
    EXPECT_EQ(shown(), (QList<QByteArray>{forest, beach, forest}));

    const AssetDuplicateMergeResult merge = window.editor().mergeDuplicateAssets();
    // In each pair the earlier asset stays: photo-2 folds into photo-1 and photo-4 into photo-3.
    EXPECT_EQ(merge.removedAssetIds, (QList<QString>{"photo-2", "photo-4"}));
    // Taken only after the merge, since the edit puts a new envelope in the window.
    const Slide& slide = window.envelope.state.project.slides[0];
    EXPECT_EQ(slide.assetId, QStringLiteral("photo-3"));
    EXPECT_EQ(slide.mediaOverlays[0].assetId, QStringLiteral("photo-1"));
    EXPECT_EQ(slide.mediaOverlays[1].assetId, QStringLiteral("photo-3"));
    // The second overlay now names photo-3 instead of photo-4, but the pictures shown are the same
    // as before.
    EXPECT_EQ(shown(), (QList<QByteArray>{forest, beach, forest}));
    EXPECT_EQ(window.files.value("Assets/originals/photo-3.jpg"), forest);
    // Each of the four files is hashed once, as a recorded hash alone proves nothing about the
    // file.
    EXPECT_EQ(window.hashes->computedCount(), 4);
}
