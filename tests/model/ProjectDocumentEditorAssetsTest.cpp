#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"
#include "tests/model/ImageFixtures.h"

using namespace AssetFixtures;

namespace {

// One window: its document (envelope and managed files), coordinator and undo manager.
struct Window
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;

    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(
            ProjectDocumentBinding{
                [this] { return envelope; }, [this](ProjectEnvelope e) { envelope = std::move(e); },
                [this] { return files; }, [this](ManagedFileMap f) { files = std::move(f); }},
            coordinator, &undo);
    }
};

} // namespace

TEST(ProjectDocumentEditorAssets, BadgeIsAddedOnceThenOnlyPlaced)
{
    Window window;
    const BuiltInBrandAsset& badge = BuiltInBrandAssetCatalog::assets()[1];

    ASSERT_TRUE(window.editor().addBuiltInBrandAssetOverlay(badge, "slide-1"));
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Add Built-In Brand Asset"));
    ASSERT_TRUE(window.editor().addBuiltInBrandAssetOverlay(badge, "slide-1"));
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Add Media Overlay"));

    const Slide& slide = window.envelope.state.project.slides[0];
    ASSERT_EQ(slide.mediaOverlays.size(), 2);
    EXPECT_EQ(slide.mediaOverlays[0].assetId, slide.mediaOverlays[1].assetId);
    EXPECT_EQ(window.envelope.state.project.assets.size(), 1);
    EXPECT_EQ(window.files.keys(), QList<QString>({"Assets/brand/created-with-brelvo-light.png"}));

    window.undo.undo();
    window.undo.undo();
    EXPECT_TRUE(window.envelope.state.project.assets.isEmpty());
    EXPECT_TRUE(window.envelope.state.project.slides[0].mediaOverlays.isEmpty());
}

TEST(ProjectDocumentEditorAssets, DeletedAssetsComeBackWithTheirBytes)
{
    Window window;
    const QByteArray png = ImageFixtures::png(3, 3);
    window.envelope.state.project.assets = {image("a", "h"), image("b", "h"), image("used")};
    slideAt(window.envelope, 0).mediaOverlays = {overlayOf("b"), overlayOf("used", "media-2")};
    for (const Asset& asset : window.envelope.state.project.assets)
        window.files.insert(asset.source.value, png);
    const ManagedFileMap files = window.files;
    const ProjectEnvelope original = window.envelope;

    window.editor().deleteAsset("used"); // in use: nothing at all
    window.editor().deleteUnusedAssets({"used", "unknown"});
    EXPECT_FALSE(window.undo.canUndo());

    EXPECT_EQ(window.editor().mergeDuplicateAssets().removedAssetIds, QList<QString>({"b"}));
    window.undo.endEvent();
    window.editor().deleteMediaOverlay("media-2", "slide-1");
    window.undo.endEvent();
    window.editor().deleteAsset("used");
    window.undo.endEvent();
    EXPECT_EQ(window.undo.undoActionName(), QStringLiteral("Delete Asset"));
    EXPECT_EQ(window.envelope.state.project.assets.size(), 1);
    EXPECT_EQ(window.files, files);

    window.undo.undo();
    window.undo.undo();
    window.undo.undo();
    EXPECT_EQ(window.envelope, original);
    for (const Asset& asset : window.envelope.state.project.assets)
        EXPECT_EQ(window.files.value(asset.source.value), png);
}

TEST(ProjectDocumentEditorAssets, GiphyImportNamesTheAssetInTheLibrary)
{
    Window window;
    window.envelope.state.project.assets = {image("still", "same")};
    const QString path =
        window.editor().storeManagedAssetData("gif", "cat:dog.gif", "Assets/giphy");
    EXPECT_EQ(path, QStringLiteral("Assets/giphy/cat-dog.gif"));

    Asset incoming = giphy("incoming", "g1", GiphyContentType::gif, "same");
    incoming.source = AssetSource::managedFile(path);
    const QString id = window.editor().importGiphyAsset(incoming);
    EXPECT_EQ(id, QStringLiteral("still"));
    EXPECT_FALSE(window.undo.canUndo());
    EXPECT_TRUE(window.editor().appendMediaOverlay(id, MediaOverlayKind::gif, "slide-1"));
}
