#include "model/AssetImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/AssetIdentity.h"
#include "model/ManagedPath.h"
#include "model/ProjectMutationsAssets.h"
#include "tests/model/ImageFixtures.h"

using namespace AssetFixtures;

namespace {

QString writeTempFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// What an editor does with a plan: add the asset in the edit, or use the existing id.
QString apply(const AssetImportPlan& plan, ProjectEnvelope& envelope)
{
    if (plan.existingAssetId)
        return *plan.existingAssetId;
    return ProjectMutations::upsertLibraryAsset(*plan.asset, envelope,
                                                recordedHashes(envelope.state.project));
}

} // namespace

TEST(AssetImport, LocalImagesAreStoredOnceAndSizedByTheirBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = ImageFixtures::png(30, 20);
    const QString path = writeTempFile(dir, "Holiday Photo.png", png);
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    ManagedFileHashes hashes;

    const auto loaded = AssetImport::loadLocalImage(path, std::nullopt, 1, 1);
    ASSERT_TRUE(loaded);
    const QString hash = AssetIdentity::sha256Hex(png);
    EXPECT_EQ(*loaded, (LoadedLocalImage{"Holiday Photo.png", png, hash, 30, 20}));
    const QList<AssetImportPlan> first =
        AssetImport::planLocalImageImports({*loaded}, envelope.state.project, files, hashes);
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(first[0].asset);
    const Asset& asset = *first[0].asset;
    EXPECT_EQ(asset.source, AssetSource::managedFile("Assets/originals/Holiday Photo.png"));
    EXPECT_EQ(asset.id, QStringLiteral("asset-holiday-photo-") + hash.left(12));
    EXPECT_EQ(asset.filename, QStringLiteral("Holiday Photo.png"));
    EXPECT_EQ(asset.width, 30);
    EXPECT_EQ(asset.height, 20);
    EXPECT_EQ(asset.contentHash, hash);
    EXPECT_EQ(files.value("Assets/originals/Holiday Photo.png"), png);
    const QString id = apply(first[0], envelope);

    // The same bytes again, under another name: the first asset, nothing stored.
    const QString copy = writeTempFile(dir, "copy.png", png);
    const auto again =
        AssetImport::loadLocalImage(copy, QString("Other.png"), std::nullopt, std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->filename, "Other.png");
    const QList<AssetImportPlan> second =
        AssetImport::planLocalImageImports({*again}, envelope.state.project, files, hashes);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].existingAssetId, id);
    EXPECT_EQ(files.size(), 1);

    // Bytes that fail the intake, and a relative path, load nothing.
    const QString text = writeTempFile(dir, "notes.png", "plain text");
    EXPECT_FALSE(AssetImport::loadLocalImage(text, std::nullopt, 1, 1));
    EXPECT_FALSE(AssetImport::loadLocalImage("copy.png", std::nullopt, 1, 1));
}

// One list of several images: each new one gets its own path and id, and a later image with
// the bytes of an earlier one, or of the library's, takes that asset.
TEST(AssetImport, ALocalImageListFindsItsOwnAndTheLibrarysDuplicates)
{
    const QByteArray red = ImageFixtures::png(4, 4);
    const QByteArray blue = ImageFixtures::png(4, 5);
    const QByteArray held = ImageFixtures::png(3, 3);
    const auto loaded = [](const QByteArray& bytes) {
        return LoadedLocalImage{"IMG_0001.png", bytes, AssetIdentity::sha256Hex(bytes), 4, 4};
    };
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.assets = {image("held", AssetIdentity::sha256Hex(held))};
    ManagedFileMap files{{"Assets/originals/held.png", held}};
    ManagedFileHashes hashes;

    const QList<AssetImportPlan> plans =
        AssetImport::planLocalImageImports({loaded(red), loaded(held), loaded(blue), loaded(red)},
                                           envelope.state.project, files, hashes);
    ASSERT_EQ(plans.size(), 4);
    ASSERT_TRUE(plans[0].asset && plans[2].asset);
    EXPECT_EQ(plans[1].existingAssetId, "held");
    EXPECT_EQ(plans[3].existingAssetId, plans[0].asset->id);
    EXPECT_EQ(plans[0].asset->source, AssetSource::managedFile("Assets/originals/IMG_0001.png"));
    EXPECT_EQ(plans[2].asset->source, AssetSource::managedFile("Assets/originals/IMG_0001-2.png"));
    EXPECT_NE(plans[0].asset->id, plans[2].asset->id);
    EXPECT_EQ(files.size(), 3);
    // The held image's claim checked once; the stored images' hashes are known as they come in.
    EXPECT_EQ(hashes.computedCount(), 1);
    EXPECT_EQ(hashes.count(), 3);
}

namespace {

// The warnings of the storage category while it lives.
struct StorageWarnings
{
    static inline QStringList* collected = nullptr;
    QStringList messages;
    QtMessageHandler previous;

    StorageWarnings()
    {
        collected = &messages;
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (QByteArrayView(context.category) == "com.brelvo.Brelvo.Storage")
                    collected->append(message);
            });
    }
    ~StorageWarnings()
    {
        qInstallMessageHandler(previous);
        collected = nullptr;
    }
};

} // namespace

// A recorded hash counts only once its file is known to hold those bytes; it is checked when it
// matches, and a file that holds other bytes is compared by them instead, reported once. An
// image that records none is found by its bytes; every stored buffer is hashed once.
TEST(AssetImport, ExistingImagesAreFoundOnlyByBytesTheirFilesHold)
{
    const QByteArray png = ImageFixtures::png(5, 5);
    const QByteArray other = ImageFixtures::png(6, 6);
    const QString hash = AssetIdentity::sha256Hex(png);
    const QString otherHash = AssetIdentity::sha256Hex(other);
    ProjectEnvelope envelope = envelopeWithSlides(1);
    // "swapped" claims `other` but holds `png`; "lost" claims `other` without a loaded file.
    envelope.state.project.assets = {video("clip", hash), image("lost", otherHash),
                                     image("swapped", otherHash), image("old"),
                                     image("hashed", hash)};
    const Project& project = envelope.state.project;
    ManagedFileMap files{{"Assets/originals/clip.png", png},
                         {"Assets/originals/swapped.png", png},
                         {"Assets/originals/old.png", png},
                         {"Assets/originals/hashed.png", png}};
    ManagedFileHashes hashes;
    const StorageWarnings warnings;

    // Ahead of the comparison: the unhashed image, and the images claiming an incoming hash.
    EXPECT_EQ(AssetImport::unhashedImagePaths(project, files, hashes),
              QList<QString>{"Assets/originals/old.png"});
    EXPECT_EQ(AssetImport::unhashedImagePaths(project, files, hashes, {otherHash}),
              (QList<QString>{"Assets/originals/swapped.png", "Assets/originals/old.png"}));
    EXPECT_TRUE(AssetImport::holdsUnhashedImages(project, files, hashes));

    EXPECT_FALSE(AssetImport::existingAssetId(otherHash, project, files, hashes));
    EXPECT_FALSE(AssetImport::existingAssetId(otherHash, project, files, hashes));
    ASSERT_EQ(warnings.messages.size(), 1);
    EXPECT_TRUE(warnings.messages[0].contains("swapped")) << warnings.messages[0].toStdString();
    EXPECT_EQ(hashes.computedCount(), 2);

    // A claim its file bears out comes first; without it, the first image holding the bytes.
    EXPECT_EQ(AssetImport::existingAssetId(hash, project, files, hashes), "hashed");
    envelope.state.project.assets.removeLast();
    EXPECT_EQ(AssetImport::existingAssetId(hash, project, files, hashes), "swapped");
    envelope.state.project.assets.remove(2);
    EXPECT_EQ(AssetImport::existingAssetId(hash, project, files, hashes), "old");
    EXPECT_EQ(hashes.computedCount(), 3);
    EXPECT_FALSE(AssetImport::holdsUnhashedImages(project, files, hashes));
    EXPECT_FALSE(AssetImport::existingAssetId(hash, project, {}, hashes));
    EXPECT_EQ(warnings.messages.size(), 1);

    // New bytes at the path are hashed afresh; the old entry goes with its buffer.
    files.insert("Assets/originals/old.png", other);
    EXPECT_FALSE(AssetImport::existingAssetId(hash, project, files, hashes));
    EXPECT_EQ(AssetImport::existingAssetId(otherHash, project, files, hashes), "old");
    files.remove("Assets/originals/old.png");
    hashes.keepOnly(files);
    EXPECT_EQ(hashes.count(), 2);
}

// What folds by content checks only the claims that could fold, each file hashed once: those a
// second asset or an incoming item shares, then those naming the bytes a false claim's file
// holds. A file that does not hold its claim goes by its bytes, reported once.
TEST(AssetImport, FoldsGoOnlyByRecordedHashesTheirFilesHold)
{
    const QByteArray beach = ImageFixtures::jpeg(64, 48);
    const QByteArray forest = ImageFixtures::jpeg(40, 30);
    const QByteArray logo = ImageFixtures::png(6, 6);
    const QString beachHash = AssetIdentity::sha256Hex(beach);
    const QString forestHash = AssetIdentity::sha256Hex(forest);
    const QString logoHash = AssetIdentity::sha256Hex(logo);
    ProjectEnvelope envelope = envelopeWithSlides(1);
    // "swapped" claims the beach but holds the forest; "lost" has no loaded file.
    envelope.state.project.assets = {image("beach", beachHash),
                                     image("copy", beachHash.toUpper()),
                                     image("swapped", beachHash),
                                     image("forest", forestHash),
                                     image("logo", logoHash),
                                     image("lost", beachHash),
                                     image("old")};
    const Project& project = envelope.state.project;
    const ManagedFileMap files{
        {"Assets/originals/beach.png", beach},    {"Assets/originals/copy.png", beach},
        {"Assets/originals/swapped.png", forest}, {"Assets/originals/forest.png", forest},
        {"Assets/originals/logo.png", logo},      {"Assets/originals/old.png", beach}};
    ManagedFileHashes hashes;
    const StorageWarnings warnings;

    // Nothing checked yet: every claim stands for a view, none counts for a fold.
    ProjectMutations::AssetContentHashes presumed = recordedHashes(project);
    presumed.remove("lost");
    presumed.remove("old");
    presumed["copy"] = beachHash;
    EXPECT_EQ(AssetImport::presumedContentHashes(project, files, hashes), presumed);
    EXPECT_TRUE(AssetImport::holdsUncheckedContentHashes(project, files, hashes));

    const ProjectMutations::AssetContentHashes checked{
        {"beach", beachHash}, {"copy", beachHash}, {"swapped", forestHash}, {"forest", forestHash}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(AssetImport::checkedContentHashes(project, files, hashes), checked);
        EXPECT_EQ(hashes.computedCount(), 4);
        ASSERT_EQ(warnings.messages.size(), 1);
        EXPECT_TRUE(warnings.messages[0].contains("swapped")) << warnings.messages[0].toStdString();
    }
    EXPECT_FALSE(AssetImport::holdsUncheckedContentHashes(project, files, hashes));
    presumed["swapped"] = forestHash;
    EXPECT_EQ(AssetImport::presumedContentHashes(project, files, hashes), presumed);

    // An incoming item's hash checks the claims naming it, however few.
    EXPECT_TRUE(AssetImport::holdsUncheckedContentHashes(project, files, hashes, {logoHash}));
    EXPECT_EQ(AssetImport::checkedContentHashes(project, files, hashes, {logoHash}).value("logo"),
              logoHash);

    // Asked to stop, it checks nothing more and counts nothing unchecked.
    ManagedFileHashes fresh;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(
        AssetImport::checkedContentHashes(project, files, fresh, {}, stop.get_token()).isEmpty());
    EXPECT_EQ(fresh.computedCount(), 0);
}

TEST(AssetImport, StoredNamesAreOneSafeComponentOfTheNamespace)
{
    struct Case
    {
        const char* suggested;
        const char* ns;
        const char* path;
    };
    const Case cases[] = {
        {"photo.jpg", "Assets/giphy", "Assets/giphy/photo.jpg"},
        {"photo.jpg", "Assets/giphy", "Assets/giphy/photo-2.jpg"},
        {"../../etc/passwd", "Assets/giphy", "Assets/giphy/..-..-etc-passwd"},
        {"a/b:c.gif", "Assets/stock/pexels", "Assets/stock/pexels/a-b-c.gif"},
        {"x.gif", "../outside", "Assets/originals/x.gif"},
        {"y.gif", "/Assets/abs", "Assets/originals/y.gif"},
    };
    ManagedFileMap files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggested);
        const QString path = AssetImport::storeManagedAssetData(
            "bytes", QString::fromUtf8(c.suggested), QString::fromUtf8(c.ns), files);
        EXPECT_EQ(path, QString::fromUtf8(c.path));
        EXPECT_TRUE(ManagedPath::isCanonical(path));
        EXPECT_TRUE(files.contains(path));
    }

    // A path an asset names stays its own even when its bytes are not loaded.
    const QString taken = AssetImport::storeManagedAssetData(
        "new", u"lost.png", ManagedPath::kOriginalsNamespace, files, {"Assets/originals/lost.png"});
    EXPECT_EQ(taken, QStringLiteral("Assets/originals/lost-2.png"));
}

TEST(AssetImport, StockPhotosAreMatchedByPhotoThenByBytes)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.assets = {stock("known", StockProvider::pexels, "42")};
    ManagedFileMap files;
    ManagedFileHashes hashes;
    StockImageImport photo;
    photo.metadata = envelope.state.project.assets[0].providerMetadata.value();
    photo.safeFilename = QStringLiteral("pexels-42-sunset.jpg");
    photo.width = 800;
    photo.height = 600;

    const QByteArray bytes = ImageFixtures::png(8, 6);
    EXPECT_EQ(AssetImport::prepareStockImageImport(photo, bytes, std::nullopt,
                                                   envelope.state.project, files, hashes)
                  .existingAssetId,
              QStringLiteral("known"));
    EXPECT_TRUE(files.isEmpty());

    photo.metadata.providerPhotoId = QStringLiteral("43");
    photo.metadata.licenseName = QStringLiteral("Pexels License");
    const AssetImportPlan plan = AssetImport::prepareStockImageImport(
        photo, bytes, MediaPixelDimensions{8, 6}, envelope.state.project, files, hashes);
    ASSERT_TRUE(plan.asset);
    EXPECT_EQ(plan.asset->source,
              AssetSource::managedFile("Assets/stock/pexels/pexels-42-sunset.jpg"));
    EXPECT_EQ(plan.asset->width, 8);
    EXPECT_EQ(plan.asset->author, QStringLiteral("Ann"));
    EXPECT_EQ(plan.asset->copyright, QStringLiteral("Pexels License"));
    EXPECT_EQ(plan.asset->providerMetadata, photo.metadata);
    apply(plan, envelope);

    photo.metadata.providerPhotoId = QStringLiteral("44");
    EXPECT_EQ(AssetImport::prepareStockImageImport(photo, bytes, std::nullopt,
                                                   envelope.state.project, files, hashes)
                  .existingAssetId,
              plan.asset->id);
}

TEST(AssetImport, GiphyImportReturnsTheIdTheLibraryHolds)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Asset legacy = stock("legacy", StockProvider::giphy, "old-gif");
    envelope.state.project.assets = {giphy("known", "g1"), legacy, image("still", "samehash")};
    const ProjectMutations::AssetContentHashes held = recordedHashes(envelope.state.project);

    EXPECT_EQ(AssetImport::importGiphyAsset(giphy("again", "g1"), envelope, held),
              QStringLiteral("known"));
    Asset viaStock = giphy("stock-again", "g9");
    viaStock.providerMetadata = legacy.providerMetadata;
    EXPECT_EQ(AssetImport::importGiphyAsset(viaStock, envelope, held), QStringLiteral("legacy"));

    // Same bytes as a library image: the library's id, never the incoming one.
    const ProjectEnvelope before = envelope;
    EXPECT_EQ(AssetImport::importGiphyAsset(
                  giphy("incoming", "g2", GiphyContentType::gif, "samehash"), envelope, held),
              QStringLiteral("still"));
    EXPECT_EQ(envelope, before);

    EXPECT_EQ(AssetImport::importGiphyAsset(giphy("fresh", "g3"), envelope, held),
              QStringLiteral("fresh"));
    EXPECT_EQ(envelope.state.project.assets.last().id, QStringLiteral("fresh"));
    EXPECT_EQ(envelope.state.project.publicationCredits.last().id, QStringLiteral("giphy-g3"));
}

TEST(AssetImport, BuiltInBadgeIsStoredOnceThenReused)
{
    const BuiltInBrandAsset& badge = BuiltInBrandAssetCatalog::assets()[0];
    const std::optional<BuiltInBrandAssetPayload> payload =
        BuiltInBrandAssetCatalog::payload(badge.id);
    ASSERT_TRUE(payload);
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ManagedFileMap files;
    ManagedFileHashes hashes;

    EXPECT_FALSE(AssetImport::prepareBuiltInBrandAsset(badge, std::nullopt, envelope.state.project,
                                                       files, hashes));
    const auto first = AssetImport::prepareBuiltInBrandAsset(badge, payload, envelope.state.project,
                                                             files, hashes);
    ASSERT_TRUE(first && first->asset);
    const Asset& asset = *first->asset;
    EXPECT_EQ(asset.source, AssetSource::managedFile("Assets/brand/created-with-brelvo.png"));
    EXPECT_EQ(asset.filename, QStringLiteral("Created with Brelvo"));
    EXPECT_EQ(asset.author, QStringLiteral("Brelvo"));
    EXPECT_EQ(asset.copyright, QStringLiteral("Brelvo"));
    EXPECT_EQ(asset.width, payload->width);
    EXPECT_EQ(files.value("Assets/brand/created-with-brelvo.png"), payload->data);

    const std::optional<QString> overlay =
        AssetImport::addBuiltInBrandAsset(asset, "slide-1", envelope);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(slideAt(envelope, 0).mediaOverlays[0].assetId, asset.id);
    EXPECT_FALSE(AssetImport::addBuiltInBrandAsset(asset, "slide-9", envelope));

    const auto second = AssetImport::prepareBuiltInBrandAsset(
        badge, payload, envelope.state.project, files, hashes);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->existingAssetId, asset.id);
    EXPECT_EQ(files.size(), 1);
    EXPECT_EQ(envelope.state.project.assets.size(), 1);
}
