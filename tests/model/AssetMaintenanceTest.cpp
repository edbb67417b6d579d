// Merging and deleting assets inside undoable edits, then saving: no reference is left dangling,
// and no bytes that undo can bring back are lost.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/AssetImport.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectPackageDocument.h"
#include "model/ProjectValidator.h"
#include "model/PublicationCreditBuilder.h"
#include "model/UndoManager.h"
#include "tests/model/ImageFixtures.h"

using namespace AssetFixtures;

namespace {

// Library order: photo, photo-copy (same bytes, hash written differently), clip (a video of
// stock photo 9, unused), still (an image of the same stock photo, on a slide), shared-a and
// shared-b (one file, only shared-b used), backdrop (only a slide background) and badge (only in
// a saved component).
ProjectDocumentContents fixtureDocument()
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Project& project = envelope.state.project;
    Asset clip = stock("clip", StockProvider::unsplash, "9");
    clip.mediaType = MediaType::video;
    project.assets = {image("photo", "abc"),
                      image("photo-copy", " ABC "),
                      clip,
                      stock("still", StockProvider::unsplash, "9"),
                      image("shared-a", std::nullopt, "Assets/originals/shared.png"),
                      image("shared-b", std::nullopt, "Assets/originals/shared.png"),
                      image("backdrop"),
                      image("badge")};

    Slide& first = slideAt(envelope, 0);
    first.assetId = "photo-copy";
    first.mediaOverlays = {overlayOf("photo-copy")};
    first.shapeOverlays = {shapeFilledWith("photo-copy")};
    first.background = SlideBackground::asset("backdrop");
    Slide& second = slideAt(envelope, 1);
    second.assetId = "still";
    second.background = SlideBackground::asset("photo-copy");
    second.cells = {cellWith("photo-copy", "cell-1"), cellWith("shared-b", "cell-2")};
    CanvasComponent component;
    component.id = "component-1";
    component.name = "Framed photo";
    component.objects = {CanvasComponentObject(overlayOf("photo-copy", "media-9")),
                         CanvasComponentObject(shapeFilledWith("photo-copy", "shape-9")),
                         CanvasComponentObject(overlayOf("badge", "media-8"))};
    project.componentLibrary.components = {component};
    project.publicationCredits = PublicationCreditBuilder::creditsForProjectLibrary(project);

    ProjectDocumentContents document;
    document.envelope = envelope;
    for (const Asset& asset : project.assets)
        document.managedFiles.insert(asset.source.value,
                                     ImageFixtures::png(4 + document.managedFiles.size(), 4));
    return document;
}

Expected<ProjectDocumentContents, ProjectDocumentError>
saveAndReopen(const ProjectDocumentContents& document, const QString& path)
{
    const Expected<void, ProjectDocumentError> written =
        ProjectPackageDocument::writePackage(document, path);
    if (!written.hasValue())
        return Unexpected(written.error());
    return ProjectPackageDocument::read(path);
}

} // namespace

TEST(AssetMaintenance, MergeAndDeleteStayValidAndUndoBringsEveryFileBack)
{
    ProjectDocumentContents document = fixtureDocument();
    const ProjectDocumentContents original = document;
    const auto valid = ProjectValidator().validate(document.envelope);
    ASSERT_TRUE(valid.hasValue()) << valid.error().description().toStdString();

    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    coordinator.bind([&] { return document.envelope; },
                     [&](ProjectEnvelope envelope) { document.envelope = std::move(envelope); });

    AssetDuplicateMergeResult merge;
    coordinator.apply("Merge Duplicate Assets", &undo, [&](ProjectEnvelope& envelope) {
        merge = ProjectMutations::mergeDuplicateAssets(envelope,
                                                       recordedHashes(envelope.state.project));
    });
    undo.endEvent();
    ASSERT_EQ(merge.groups.size(), 2);
    EXPECT_EQ(merge.groups[0].canonicalAssetId, QStringLiteral("clip"));
    EXPECT_EQ(merge.groups[1].canonicalAssetId, QStringLiteral("photo"));
    // The still image cannot be shown by the video in its slot, so it stays.
    EXPECT_EQ(merge.removedAssetIds, QList<QString>({"photo-copy"}));
    EXPECT_EQ(merge.replacements, (AssetReferenceReplacementResult{1, 1, 1, 1, 1, 2}));
    EXPECT_TRUE(ProjectValidator().validate(document.envelope).hasValue());
    EXPECT_FALSE(
        ProjectMutations::assetUsageCounts(document.envelope.state.project).contains("photo-copy"));

    QList<QString> deleted;
    coordinator.apply("Delete Unused Assets", &undo, [&](ProjectEnvelope& envelope) {
        deleted = ProjectMutations::deleteUnusedAssets(envelope);
    });
    undo.endEvent();
    EXPECT_EQ(deleted, QList<QString>({"clip", "shared-a"}));
    EXPECT_TRUE(ProjectValidator().validate(document.envelope).hasValue());
    // The edits never drop bytes; the file shared-b still names is also not releasable.
    EXPECT_EQ(document.managedFiles, original.managedFiles);
    const QSet<QString> releasable = AssetImport::unreferencedManagedPaths(
        document.envelope.state.project, document.managedFiles);
    EXPECT_EQ(releasable,
              QSet<QString>({"Assets/originals/photo-copy.png", "Assets/originals/clip.png"}));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto afterEdits = saveAndReopen(document, folder.filePath("edited.brelvo"));
    ASSERT_TRUE(afterEdits.hasValue()) << afterEdits.error().description().toStdString();
    EXPECT_EQ(afterEdits.value().envelope.state.project.assets.size(), 5);
    EXPECT_EQ(afterEdits.value().managedFiles.keys(),
              QList<QString>({"Assets/originals/backdrop.png", "Assets/originals/badge.png",
                              "Assets/originals/photo.png", "Assets/originals/shared.png",
                              "Assets/originals/still.png"}));

    undo.undo();
    undo.undo();
    EXPECT_EQ(document.envelope, original.envelope);
    const auto afterUndo = saveAndReopen(document, folder.filePath("restored.brelvo"));
    ASSERT_TRUE(afterUndo.hasValue()) << afterUndo.error().description().toStdString();
    EXPECT_EQ(afterUndo.value().managedFiles, original.managedFiles);
    EXPECT_TRUE(afterUndo.value().warnings.isEmpty());
}
