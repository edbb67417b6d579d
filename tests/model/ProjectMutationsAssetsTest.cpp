/*
 * These tests cover the asset side of a project: counting uses, finding and merging duplicates,
 * replacing references, deleting, upserting, attaching images and making slides from assets. Each
 * one builds an envelope in memory, lets ProjectMutations change it in place, and compares the
 * outcome or the whole envelope. Duplicate detection and upserts also take a map from asset id to
 * the hash of the bytes its file holds, kept apart from the hash the asset records. Library order
 * matters throughout, since it decides which duplicate survives.
 */
#include "model/ProjectMutationsAssets.h"

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/PublicationCreditBuilder.h"

using namespace AssetFixtures;

namespace {

// The id is fixed, so put just one of these in a library.
CanvasComponent componentWith(QList<CanvasComponentObject> objects)
{
    CanvasComponent component;
    component.id = QStringLiteral("component-1");
    component.name = QStringLiteral("Badge");
    component.objects = std::move(objects);
    return component;
}

// Keeps library order and repeated ids, so comparing the list also checks positions and leftovers.
QStringList assetIds(const Project& project)
{
    QStringList ids;
    for (const Asset& asset : project.assets)
        ids.append(asset.id);
    return ids;
}

} // namespace

TEST(ProjectMutationsAssets, UsageCountsEveryKindOfReference)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything and must make their
        // change through the envelope they are given.
        void (*reference)(ProjectEnvelope&);
        qint64 expected; // uses of "a"; 0 means absent from the dictionary
    };
    const Case cases[] = {
        {"slide image", [](ProjectEnvelope& e) { slideAt(e, 0).assetId = "a"; }, 1},
        {"asset background",
         [](ProjectEnvelope& e) { slideAt(e, 0).background = SlideBackground::asset("a"); }, 1},
        {"collage cells",
         [](ProjectEnvelope& e) {
             // Each filled cell counts, even on the same slide, while the cell without an asset
             // adds nothing, which gives 2.
             slideAt(e, 0).cells = {cellWith("a", "cell-1"), cellWith("a", "cell-2"),
                                    cellWith(nullptr, "cell-3")};
         },
         2},
        {"media overlays on two slides",
         [](ProjectEnvelope& e) {
             slideAt(e, 0).mediaOverlays = {overlayOf("a")};
             slideAt(e, 1).mediaOverlays = {overlayOf("a")};
         },
         2},
        {"image-filled shape",
         [](ProjectEnvelope& e) { slideAt(e, 0).shapeOverlays = {shapeFilledWith("a")}; }, 1},
        {"colour-filled shape naming the asset",
         [](ProjectEnvelope& e) {
             // The fill mode decides: a colour-filled shape may still name an asset, but that does
             // not count as a use.
             slideAt(e, 0).shapeOverlays = {
                 shapeFilledWith("a", "shape-1", ShapeOverlayFillMode::color)};
         },
         0},
        {"component objects",
         [](ProjectEnvelope& e) {
             // Objects in library components count as uses even though no slide shows them, here
             // one overlay and one image fill.
             e.state.project.componentLibrary.components = {
                 componentWith({CanvasComponentObject(overlayOf("a")),
                                CanvasComponentObject(shapeFilledWith("a"))})};
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = envelopeWithSlides(2);
        // Nothing refers to "b", so it must be missing from the counts instead of being listed
        // with 0.
        envelope.state.project.assets = {image("a"), image("b")};
        c.reference(envelope);
        const QHash<QString, qint64> counts =
            ProjectMutations::assetUsageCounts(envelope.state.project);
        // QHash::value returns 0 for a missing key as well as for a stored 0, so contains is
        // needed to tell them apart.
        EXPECT_EQ(counts.contains("a"), c.expected > 0);
        EXPECT_EQ(counts.value("a"), c.expected);
        EXPECT_FALSE(counts.contains("b"));
    }

    // Uses are counted from the references, not from the library, so an id with no asset behind it
    // still gets a count.
    ProjectEnvelope missing = envelopeWithSlides(1);
    slideAt(missing, 0).assetId = "gone";
    EXPECT_EQ(ProjectMutations::assetUsageCounts(missing.state.project).value("gone"), 1);
}

TEST(ProjectMutationsAssets, FingerprintsNormaliseAndPreferTheHash)
{
    struct Case
    {
        const char* name;
        Asset asset;
        std::optional<QString> expected;
    };
    // Carries GIPHY data and stock metadata at once, to show which of them wins.
    Asset both = giphy("g", " Id7 ", GiphyContentType::sticker);
    both.providerMetadata = stock("s", StockProvider::unsplash, "9").providerMetadata;
    // The order of preference is content hash, GIPHY id, stock id, then no fingerprint. Text is
    // trimmed and lower-cased first, so " ABC\n" becomes abc and a blank hash falls through to the
    // next choice. Media type and sticker state are part of the key, which keeps equal hashes of
    // different kinds apart.
    const Case cases[] = {
        {"image hash", image("a", " ABC\n"), QStringLiteral("hash:image:base:abc")},
        {"video hash", video("v", "abc"), QStringLiteral("hash:video:base:abc")},
        {"sticker hash", giphy("g", "id", GiphyContentType::sticker, "ABC"),
         QStringLiteral("hash:image:sticker:abc")},
        {"blank hash falls back to GIPHY", giphy("g", "ID", GiphyContentType::gif, "  "),
         QStringLiteral("giphy:gif:id")},
        {"GIPHY before stock", both, QStringLiteral("giphy:sticker:id7")},
        {"stock photo", stock("s", StockProvider::pexels, " 12 "),
         QStringLiteral("provider:pexels:12")},
        {"nothing to go by", image("a"), std::nullopt},
        {"blank stock id", stock("s", StockProvider::pexels, " "), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        // The asset sits alone in a project so that recordedHashes can supply its own recorded
        // hash as the one its file holds.
        project.assets = {c.asset};
        EXPECT_EQ(ProjectMutations::duplicateFingerprint(c.asset, recordedHashes(project)),
                  c.expected);
    }
}

// A recorded hash names the bytes only as far as they were compared with it: unchecked it is
// no hash, and a file holding other bytes goes by those.
TEST(ProjectMutationsAssets, FingerprintsGoByTheBytesTheFileHolds)
{
    const Asset sticker = giphy("g", "id7", GiphyContentType::sticker, "claimed");
    // With no entry in the map the claimed hash is ignored and the GIPHY id is used. With an
    // entry, the held hash goes into the key in lower case in place of the claimed one.
    EXPECT_EQ(ProjectMutations::duplicateFingerprint(sticker, {}),
              QStringLiteral("giphy:sticker:id7"));
    EXPECT_EQ(ProjectMutations::duplicateFingerprint(sticker, {{"g", "Held"}}),
              QStringLiteral("hash:image:sticker:held"));
    // This image records no hash, and the held hash alone does not give it a fingerprint.
    EXPECT_EQ(ProjectMutations::duplicateFingerprint(image("a"), {{"a", "held"}}), std::nullopt);

    ProjectEnvelope envelope = envelopeWithSlides(1);
    slideAt(envelope, 0).assetId = "liar";
    // "liar" claims the photo's hash but holds the same bytes as "copy".
    envelope.state.project.assets = {image("photo", "p"), image("liar", "p"), image("copy", "x"),
                                     image("unchecked", "p")};
    // By held bytes, "liar" and "copy" are both x and form the one group, with "liar" kept because
    // it comes first. "photo" is alone with p. "unchecked" records p as well but is missing from
    // the map, so it matches nothing and stays.
    const ProjectMutations::AssetContentHashes held{{"photo", "p"}, {"liar", "x"}, {"copy", "x"}};
    const AssetDuplicateMergeResult merge = ProjectMutations::mergeDuplicateAssets(envelope, held);
    ASSERT_EQ(merge.groups.size(), 1);
    EXPECT_EQ(merge.groups[0], (AssetDuplicateGroup{"liar", {"copy"}, "hash:image:base:x"}));
    EXPECT_EQ(assetIds(envelope.state.project), QStringList({"photo", "liar", "unchecked"}));
    // The slide already used the surviving asset, so the merge must leave its reference alone.
    EXPECT_EQ(slideAt(envelope, 0).assetId, QStringLiteral("liar"));
}

TEST(ProjectMutationsAssets, DuplicateGroupsKeepTheEarliestAndSortByCanonicalId)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    // The hashes are spread over different kinds: the GIF, sticker and video share h1 or h2 with
    // the images but must not join their groups. "H1 " normalises to h1, which pairs "y" with "z".
    envelope.state.project.assets = {
        image("z", "h1"),  image("b", "h2"),
        image("y", "H1 "), giphy("gif", "g", GiphyContentType::gif, "h2"),
        image("a", "h2"),  giphy("sticker", "g", GiphyContentType::sticker, "h2"),
        video("v", "h1"),
    };
    const QList<AssetDuplicateGroup> groups = ProjectMutations::duplicateAssetGroups(
        envelope.state.project, recordedHashes(envelope.state.project));
    ASSERT_EQ(groups.size(), 2);
    // "b" is kept over "a" because it comes earlier in the library, not because of its name.
    // Sorting then goes by the kept id, so this group precedes "z" although "z" is first in the
    // library.
    EXPECT_EQ(groups[0], (AssetDuplicateGroup{"b", {"a"}, "hash:image:base:h2"}));
    EXPECT_EQ(groups[1], (AssetDuplicateGroup{"z", {"y"}, "hash:image:base:h1"}));
}

TEST(ProjectMutationsAssets, ReplacementRewritesOnlyWhatTheTargetCanFill)
{
    struct Case
    {
        const char* name;
        Asset source;
        Asset target;
        AssetReferenceReplacementResult expected;
    };
    // An image can fill all the places set up below, while a GIF or a video can be replaced in
    // overlays alone, on slides and in components. When source and target differ in kind nothing
    // is rewritten, not even the overlays.
    const Case cases[] = {
        {"plain image", image("from"), image("to"), {1, 1, 1, 1, 1, 2}},
        {"GIF by GIF: overlays only", giphy("from", "1"), giphy("to", "2"), {0, 0, 1, 0, 0, 1}},
        {"video by video: overlays only", video("from"), video("to"), {0, 0, 1, 0, 0, 1}},
        {"image by video", image("from"), video("to"), {}},
        {"image by GIF", image("from"), giphy("to", "1"), {}},
        {"GIF by sticker", giphy("from", "1"), giphy("to", "2", GiphyContentType::sticker), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = envelopeWithSlides(2);
        envelope.state.project.assets = {c.source, c.target};
        // The setup makes seven references: slide image, cell, overlay and shape fill here, a
        // background on the second slide, and an overlay and a shape fill in a component.
        Slide& first = slideAt(envelope, 0);
        first.assetId = "from";
        first.cells = {cellWith("from")};
        first.mediaOverlays = {overlayOf("from")};
        first.shapeOverlays = {shapeFilledWith("from")};
        slideAt(envelope, 1).background = SlideBackground::asset("from");
        envelope.state.project.componentLibrary.components = {
            componentWith({CanvasComponentObject(overlayOf("from")),
                           CanvasComponentObject(shapeFilledWith("from"))})};
        const ProjectEnvelope before = envelope;

        const AssetReferenceReplacementResult result =
            ProjectMutations::replaceAssetReferences("from", "to", envelope);
        EXPECT_EQ(result, c.expected);
        const qint64 left =
            ProjectMutations::assetUsageCounts(envelope.state.project).value("from");
        // Each reference is either rewritten or still counted for "from", so the sum stays 7. GIF
        // by GIF rewrites 2 and leaves 5.
        EXPECT_EQ(left + result.total(), 7);
        if (result.total() == 0) {
            EXPECT_EQ(envelope, before);
        }
        // Replacing moves references but never touches the library, so the source asset is still
        // there afterwards.
        EXPECT_EQ(envelope.state.project.assets, before.state.project.assets);
    }

    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.assets = {image("from"), image("to")};
    slideAt(envelope, 0).shapeOverlays = {
        shapeFilledWith("from", "shape-1", ShapeOverlayFillMode::color)};
    const ProjectEnvelope before = envelope;
    // Replacing an asset by itself, or by an id the library does not have, must leave the envelope
    // unchanged.
    EXPECT_EQ(ProjectMutations::replaceAssetReferences("from", "from", envelope).total(), 0);
    EXPECT_EQ(ProjectMutations::replaceAssetReferences("from", "nowhere", envelope).total(), 0);
    EXPECT_EQ(envelope, before);
    // Here the shape is colour-filled, so assetUsageCounts would not count it, yet replacement
    // does rewrite it and reports one image fill.
    EXPECT_EQ(ProjectMutations::replaceAssetReferences("from", "to", envelope).shapeImageFills, 1);
    // The rewrite also switches the shape to image fill, so the new asset becomes visible use
    // instead of a dormant name.
    EXPECT_EQ(slideAt(envelope, 0).shapeOverlays[0].fillMode, ShapeOverlayFillMode::image);
    EXPECT_EQ(slideAt(envelope, 0).shapeOverlays[0].fillAssetId, QStringLiteral("to"));
}

TEST(ProjectMutationsAssets, DeletingUnusedAssetsKeepsUsedOnesAndRefreshesCredits)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    // A reference into the envelope, so the checks below see each mutation without fetching the
    // project again.
    Project& project = envelope.state.project;
    // Two assets share the id "twice", and one delete call has to remove both.
    project.assets = {stock("used", StockProvider::unsplash, "1"),
                      stock("twice", StockProvider::pexels, "2"), image("other"),
                      stock("twice", StockProvider::pexels, "3")};
    slideAt(envelope, 0).mediaOverlays = {overlayOf("used")};
    project.publicationCredits = PublicationCreditBuilder::creditsForProjectLibrary(project);
    // The three stock assets give one credit each and the plain image gives none, which is the
    // starting point for the refresh check.
    ASSERT_EQ(project.publicationCredits.size(), 3);

    EXPECT_FALSE(ProjectMutations::deleteUnusedAsset("used", envelope));
    EXPECT_FALSE(ProjectMutations::deleteUnusedAsset("unknown", envelope));
    EXPECT_TRUE(ProjectMutations::deleteUnusedAsset("twice", envelope));
    EXPECT_EQ(assetIds(project), QStringList({"used", "other"}));
    // Deleting rebuilds the credits as well, so both Pexels entries go along with their assets.
    ASSERT_EQ(project.publicationCredits.size(), 1);
    EXPECT_EQ(project.publicationCredits[0].id, QStringLiteral("unsplash-1"));

    // An empty list deletes nothing, whereas the overload without a list goes through the whole
    // library. Passing {} to mean "all" would therefore do nothing.
    EXPECT_TRUE(ProjectMutations::deleteUnusedAssets({}, envelope).isEmpty());
    // Used and unknown ids are skipped without an error, and the returned list names just the
    // assets that were removed.
    EXPECT_TRUE(ProjectMutations::deleteUnusedAssets({"used", "unknown"}, envelope).isEmpty());
    EXPECT_EQ(ProjectMutations::deleteUnusedAssets(envelope), QList<QString>({"other"}));
    EXPECT_EQ(assetIds(project), QStringList({"used"}));
}

TEST(ProjectMutationsAssets, UpsertMatchesContentOfTheSameMediaType)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Project& project = envelope.state.project;
    // "swapped" records the hash too, but its file holds other bytes.
    project.assets = {image("swapped", "hash"), image("library", "hash"), image("plain")};
    // The map follows the files: "swapped" holds "other" whatever it records, and "plain" has no
    // entry.
    const ProjectMutations::AssetContentHashes held{{"swapped", "other"}, {"library", "hash"}};
    const auto upsert = [&](const Asset& asset) {
        return ProjectMutations::upsertLibraryAsset(asset, envelope, held);
    };

    // "swapped" comes first and records the same hash, but its held bytes differ, so the match is
    // "library". The existing id is returned and the incoming asset is not added.
    EXPECT_EQ(upsert(image("incoming", "hash")), QStringLiteral("library"));
    EXPECT_EQ(upsert(image("incoming", "other")), QStringLiteral("swapped"));
    // Without held hashes no library asset can match by content, so the asset is appended under
    // its own id.
    EXPECT_EQ(ProjectMutations::upsertLibraryAsset(image("unchecked", "hash"), envelope, {}),
              QStringLiteral("unchecked"));
    // Takes "unchecked" off again, which leaves the library as it was before the call.
    project.assets.removeLast();
    EXPECT_EQ(assetIds(project), QStringList({"swapped", "library", "plain"}));
    project.assets.removeFirst();
    // Hashes match exactly: a differently written hash is new media.
    EXPECT_EQ(upsert(image("upper", "HASH")), QStringLiteral("upper"));
    // The same hash on a video does not match an image, so the clip is added as new media.
    EXPECT_EQ(upsert(video("clip", "hash")), QStringLiteral("clip"));
    // Reuses an id already in the library, so the upsert overwrites that asset where it stands
    // instead of appending, and the credits follow the new metadata.
    Asset replacement = stock("plain", StockProvider::pixabay, "5");
    EXPECT_EQ(upsert(replacement), QStringLiteral("plain"));
    EXPECT_EQ(assetIds(project), QStringList({"library", "plain", "upper", "clip"}));
    EXPECT_EQ(project.assets[1], replacement);
    ASSERT_EQ(project.publicationCredits.size(), 1);
    EXPECT_EQ(project.publicationCredits[0].id, QStringLiteral("pixabay-5"));
}

TEST(ProjectMutationsAssets, AttachingAndSettingLibraryImages)
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Project& project = envelope.state.project;
    // Gives the second slide a cell to attach to and a crop far from the default, so that a reset
    // can be seen.
    slideAt(envelope, 1).cells = {cellWith(nullptr, "cell-1")};
    slideAt(envelope, 1).crop = CropSettings{0.1, 0.2, 3};

    // The asset id is derived from the slide, so both whole-slide attachments use asset-slide-2
    // and the managed image replaces the local one.
    ProjectMutations::attachLocalImage("/tmp/a.png", QString("a.png"), 10, 20, "slide-2", envelope);
    ProjectMutations::attachManagedImage("Assets/originals/b.png", std::nullopt, std::nullopt,
                                         std::nullopt, "slide-2", envelope);
    // For a cell the id also includes the cell's own id, so it does not collide with the slide's
    // asset.
    ProjectMutations::attachManagedImage("Assets/originals/c.png", std::nullopt, 1, 1, "cell-1",
                                         "slide-2", envelope);
    // The slide has no cell-9, so this call must not leave a stray asset in the library.
    ProjectMutations::attachLocalImage("/tmp/d.png", std::nullopt, 1, 1, "cell-9", "slide-2",
                                       envelope);
    EXPECT_EQ(assetIds(project), QStringList({"asset-slide-2", "asset-slide-2-cell-1"}));
    EXPECT_EQ(project.assets[0].source, AssetSource::managedFile("Assets/originals/b.png"));
    EXPECT_EQ(slideAt(envelope, 1).assetId, QStringLiteral("asset-slide-2"));
    // Attaching a new image returns the crop to the centre at scale 1, since the old framing
    // belonged to another picture.
    EXPECT_EQ(slideAt(envelope, 1).crop, (CropSettings{0.5, 0.5, 1}));
    EXPECT_EQ(slideAt(envelope, 1).cells[0].assetId, QStringLiteral("asset-slide-2-cell-1"));
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-2"));

    Asset remote = image("remote");
    remote.source = AssetSource::remoteURL("https://example.com/r.jpg");
    project.assets.append(QList<Asset>{remote, giphy("gif", "1"), video("clip")});
    ProjectEnvelope before = envelope;
    // A GIF or a video cannot become a slide or cell image, and an unknown slide is ignored.
    // Comparing whole envelopes also shows that a refused call does not move the selection.
    ProjectMutations::setSlideAsset("gif", "slide-1", envelope);
    ProjectMutations::setSlideAsset("clip", "slide-1", envelope);
    ProjectMutations::setCollageCellAsset("gif", "cell-1", "slide-2", envelope);
    ProjectMutations::setSlideAsset("remote", "slide-9", envelope);
    EXPECT_EQ(envelope, before);

    ProjectMutations::setSlideAsset("remote", "slide-1", envelope);
    EXPECT_EQ(slideAt(envelope, 0).assetId, QStringLiteral("remote"));
    EXPECT_EQ(slideAt(envelope, 0).sourceType, SlideSourceType::stock);
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-1"));

    // Set to a non-zero value so that the reset done by clearing shows up.
    slideAt(envelope, 0).overlay = 0.4;
    ProjectMutations::clearSlideAsset("slide-1", envelope);
    EXPECT_FALSE(slideAt(envelope, 0).assetId);
    EXPECT_EQ(slideAt(envelope, 0).overlay, 0);
    // Clearing drops the asset and the overlay but keeps the source type.
    EXPECT_EQ(slideAt(envelope, 0).sourceType, SlideSourceType::stock);
}

TEST(ProjectMutationsAssets, AppendsOneSlidePerPlainImage)
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Asset named = stock("photo", StockProvider::unsplash, "77");
    named.filename = QStringLiteral(" beach.final.jpg");
    envelope.state.project.assets = {named, image("plain"), giphy("gif", "1"), video("clip")};

    // When no id can become a slide, the result is empty and even the selection stays put.
    ProjectEnvelope before = envelope;
    EXPECT_TRUE(
        ProjectMutations::appendSlides({"gif", "clip", "unknown"}, "slide-1", envelope).isEmpty());
    EXPECT_EQ(envelope, before);

    // The GIF is skipped and the repeated photo gets a slide of its own, so four ids give three
    // slides. They take the next free numbers after slide-2 and go in right behind slide-1, in the
    // order asked for.
    const QList<QString> ids =
        ProjectMutations::appendSlides({"photo", "gif", "plain", "photo"}, "slide-1", envelope);
    EXPECT_EQ(ids, QList<QString>({"slide-3", "slide-4", "slide-5"}));
    QStringList order;
    for (const Slide& slide : envelope.state.project.slides)
        order.append(slide.id);
    EXPECT_EQ(order, QStringList({"slide-1", "slide-3", "slide-4", "slide-5", "slide-2"}));
    // Refers into the slide list, so it has to be read before the next append changes that list.
    const Slide& first = slideAt(envelope, 1);
    // The filename is trimmed and loses just its last extension: " beach.final.jpg" becomes
    // "beach.final".
    EXPECT_EQ(first.title, QStringLiteral("beach.final"));
    EXPECT_EQ(first.assetId, QStringLiteral("photo"));
    EXPECT_EQ(first.sourceType, SlideSourceType::stock);
    EXPECT_EQ(slideAt(envelope, 2).title, QStringLiteral("plain"));
    // The last slide added becomes the selected one.
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("slide-5"));

    // If the slide to insert after does not exist, the new slide goes to the end instead of being
    // refused.
    EXPECT_EQ(ProjectMutations::appendSlides({"plain"}, "slide-99", envelope),
              QList<QString>({"slide-6"}));
    EXPECT_EQ(envelope.state.project.slides.last().id, QStringLiteral("slide-6"));
}

TEST(ProjectMutationsAssets, MergingWithoutDuplicatesChangesNothing)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.assets = {image("a", "1"), image("b", "2")};
    const ProjectEnvelope before = envelope;
    // With distinct hashes the merge returns an empty result and must leave the envelope exactly
    // as it was.
    EXPECT_EQ(
        ProjectMutations::mergeDuplicateAssets(envelope, recordedHashes(envelope.state.project)),
        AssetDuplicateMergeResult{});
    EXPECT_EQ(envelope, before);
}
