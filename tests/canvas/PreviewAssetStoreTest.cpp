#include "canvas/PreviewAssetStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>

#include "ManualPreviewScheduler.h"
#include "canvas/PreviewAssetSourceFingerprint.h"
#include "model/ImageOrientation.h"

using namespace std::chrono_literals;

namespace {

Asset managedImage(const QString& id, const QString& path, qint64 width = 100, qint64 height = 80)
{
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image, {}, width, height);
}

struct StoreFixture
{
    std::shared_ptr<ManualPreviewScheduler> scheduler = std::make_shared<ManualPreviewScheduler>();
    int decodes = 0;
    int notices = 0;
    std::unique_ptr<PreviewAssetStore> store;

    explicit StoreFixture(qint64 size = 960)
    {
        store = std::make_unique<PreviewAssetStore>(
            size,
            [this](const Asset& asset, qint64, const ManagedFileMap& files) {
                ++decodes;
                if (asset.source.kind != AssetSource::Kind::managedFile)
                    return QImage();
                const QByteArray bytes = files.value(asset.source.value);
                if (bytes.isEmpty())
                    return QImage();
                QImage image(int(bytes.size()), 2, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::red);
                return image;
            },
            scheduler);
        store->addChangeObserver([this] { ++notices; });
    }
};

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return encoded(image, "png");
}

} // namespace

TEST(PreviewAssetSourceFingerprintTest, TextFormsAndKeys)
{
    const QString longURL = QStringLiteral("data:image/png;base64,") + QString(200, u'A');
    const auto embedded = PreviewAssetSourceFingerprint::of(AssetSource::embeddedDataURL(longURL));
    EXPECT_EQ(embedded.description(),
              QStringLiteral("embedded|222|") + longURL.left(96) + u'|' + longURL.right(96));
    const auto shortURL = PreviewAssetSourceFingerprint::of(AssetSource::embeddedDataURL("data:x"));
    EXPECT_EQ(shortURL.description(), "embedded|6|data:x|data:x");
    EXPECT_EQ(PreviewAssetSourceFingerprint::of(AssetSource::fileReference("/a.png")).description(),
              "file|/a.png");
    EXPECT_EQ(
        PreviewAssetSourceFingerprint::of(AssetSource::remoteURL("https://x/y")).description(),
        "remote|https://x/y");

    const Asset asset = managedImage("asset-3", "Assets/originals/a.png");
    EXPECT_EQ(PreviewAssetStore::cacheKey(asset, 960),
              "asset-3|preview|960|managed|Assets/originals/a.png");
    EXPECT_NE(PreviewAssetStore::cacheKey(asset, 180), PreviewAssetStore::cacheKey(asset, 960));
    Asset moved = asset;
    moved.source = AssetSource::managedFile("Assets/originals/b.png");
    EXPECT_NE(PreviewAssetStore::cacheKey(moved, 960), PreviewAssetStore::cacheKey(asset, 960));

    EXPECT_EQ(previewManagedFilesFingerprint({}), "");
    EXPECT_EQ(previewManagedFilesFingerprint({{"Assets/b", "123"}, {"Assets/a", "12"}}),
              "Assets/a:2|Assets/b:3");
}

TEST(PreviewAssetStoreTest, OneDecodePerKeyAndCoalescedNotices)
{
    StoreFixture f;
    f.store->updateManagedFiles({{"Assets/a.png", "abcd"}});
    f.scheduler->settle();
    f.notices = 0;
    const Asset asset = managedImage("a", "Assets/a.png");
    EXPECT_TRUE(f.store->image(asset).isNull());
    EXPECT_TRUE(f.store->image(asset).isNull());
    f.scheduler->settle();
    EXPECT_EQ(f.decodes, 1);
    EXPECT_EQ(f.notices, 1);
    EXPECT_EQ(f.store->image(asset).width(), 4);
    EXPECT_EQ(f.decodes, 1);

    // Ten results within 16 ms: one notice.
    ManagedFileMap files;
    QList<Asset> assets;
    for (int i = 0; i < 10; ++i) {
        const QString path = QStringLiteral("Assets/%1.png").arg(i);
        files.insert(path, QByteArray(i + 1, 'x'));
        assets.append(managedImage(QString::number(i), path));
    }
    f.store->updateManagedFiles(files);
    f.scheduler->settle();
    f.notices = 0;
    for (const Asset& each : assets)
        f.store->image(each);
    f.scheduler->runAllBackground();
    f.scheduler->deliverMain();
    f.scheduler->advance(15ms);
    EXPECT_EQ(f.notices, 0);
    f.scheduler->advance(1ms);
    EXPECT_EQ(f.notices, 1);
    EXPECT_EQ(f.store->images().count(), 10);
}

TEST(PreviewAssetStoreTest, ManagedFileUpdatesEmptyOnlyOnChangedFingerprint)
{
    StoreFixture f;
    // A fresh store given an empty map does nothing.
    f.store->updateManagedFiles({});
    f.scheduler->settle();
    EXPECT_EQ(f.notices, 0);

    const Asset asset = managedImage("a", "Assets/a.png");
    f.store->updateManagedFiles({{"Assets/a.png", "abcd"}});
    f.store->preheat({asset});
    f.scheduler->settle();
    ASSERT_EQ(f.store->images().count(), 1);
    const QString preheatKey = *f.store->preheatedProjectKey();
    EXPECT_TRUE(preheatKey.endsWith("managed|Assets/a.png|bytes:4")) << preheatKey.toStdString();
    f.notices = 0;

    // Same paths and counts, other bytes: nothing.
    f.store->updateManagedFiles({{"Assets/a.png", "wxyz"}});
    f.scheduler->settle();
    EXPECT_EQ(f.store->images().count(), 1);
    EXPECT_EQ(f.notices, 0);

    // One count changed: emptied, preheat key forgotten, one notice; the cache key stays.
    const QString cacheKey = f.store->cacheKey(asset);
    f.store->updateManagedFiles({{"Assets/a.png", "abcde"}});
    EXPECT_EQ(f.store->images().count(), 0);
    EXPECT_FALSE(f.store->preheatedProjectKey());
    f.scheduler->settle();
    EXPECT_EQ(f.notices, 1);
    f.store->preheat({asset});
    EXPECT_NE(*f.store->preheatedProjectKey(), preheatKey);
    EXPECT_EQ(f.store->cacheKey(asset), cacheKey);
}

TEST(PreviewAssetStoreTest, PreheatRecordsSetsAndEmptiesOnChange)
{
    StoreFixture f;
    f.store->updateManagedFiles({{"Assets/a.png", "ab"}, {"Assets/b.png", "abc"}});
    f.scheduler->settle();
    const Asset video =
        Asset::make("v", AssetSource::managedFile("Assets/v.mp4"), MediaType::video);
    f.store->preheat({});
    f.store->preheat({video});
    EXPECT_FALSE(f.store->preheatedProjectKey());
    EXPECT_EQ(f.decodes, 0);

    // A first preheat keeps what is cached.
    const Asset a = managedImage("a", "Assets/a.png");
    f.store->image(a);
    f.scheduler->settle();
    ASSERT_EQ(f.store->images().count(), 1);
    f.store->preheat({a, video});
    EXPECT_EQ(f.store->images().count(), 1);
    EXPECT_EQ(*f.store->preheatedProjectKey(), "a|100x80|managed|Assets/a.png|bytes:2");
    EXPECT_EQ(f.decodes, 1);
    f.store->preheat({a});
    EXPECT_EQ(f.decodes, 1);

    // Another set empties first, then loads every image.
    const Asset b = Asset::make("b", AssetSource::managedFile("Assets/b.png"), MediaType::image);
    f.store->preheat({a, b});
    EXPECT_EQ(f.store->images().count(), 0);
    EXPECT_EQ(*f.store->preheatedProjectKey(),
              "a|100x80|managed|Assets/a.png|bytes:2||b|0x0|managed|Assets/b.png|bytes:3");
    f.scheduler->settle();
    EXPECT_EQ(f.decodes, 3);
    EXPECT_EQ(f.store->images().count(), 2);
}

TEST(PreviewAssetStoreTest, FilesOnlyAddedKeepTheImagesAndDecodeTheNewOnes)
{
    // A package's first slide is shown before its other media are read.
    StoreFixture f;
    const Asset a = managedImage("a", "Assets/a.png");
    const Asset b = managedImage("b", "Assets/b.png");
    const Asset c = managedImage("c", "Assets/c.png");
    f.store->updateManagedFiles({{"Assets/a.png", "ab"}});
    f.store->preheat({a, b, c});
    f.scheduler->settle();
    ASSERT_EQ(f.store->images().count(), 1); // b and c have no bytes yet
    const quint64 revision = f.store->revision();

    f.store->updateManagedFiles(
        {{"Assets/a.png", "ab"}, {"Assets/b.png", "abc"}, {"Assets/c.png", "abcd"}});
    EXPECT_EQ(f.store->images().count(), 1);
    EXPECT_EQ(f.store->revision(), revision);
    f.store->preheat({a, b, c});
    f.scheduler->settle();
    EXPECT_EQ(f.store->image(a).width(), 2);
    EXPECT_EQ(f.store->image(b).width(), 3);
    EXPECT_EQ(f.store->image(c).width(), 4);
    EXPECT_EQ(f.decodes, 5); // a once, b and c before and after their files came

    // A file gone is a change like any other.
    f.store->updateManagedFiles({{"Assets/a.png", "ab"}});
    EXPECT_EQ(f.store->images().count(), 0);
}

// A library larger than the cache: preheating decodes one picture at a time, previews while
// they fit and then a glimpse of each of the others, so a slide shown meanwhile has its photo
// decoded next, and one whose preview was let go shows its glimpse until the preview is back.
TEST(PreviewAssetStoreTest, PreheatingALargeLibraryKeepsGlimpsesAndServesShownSlidesFirst)
{
    auto scheduler = std::make_shared<ManualPreviewScheduler>();
    QList<std::pair<QString, qint64>> decodes; // asset id and the size asked for
    PreviewAssetStore store(
        960,
        [&decodes](const Asset& asset, qint64 size, const ManagedFileMap&) {
            decodes.append({asset.id, size});
            QImage image(int(size), int(size * 3 / 4), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::green);
            return image;
        },
        scheduler);
    ManagedFileMap files;
    QList<Asset> library;
    for (int i = 0; i < 60; ++i) {
        const QString path = QStringLiteral("Assets/p%1.jpg").arg(i);
        files.insert(path, "jpeg");
        library.append(managedImage(QStringLiteral("p%1").arg(i), path, 4000, 3000));
    }
    store.updateManagedFiles(files);
    scheduler->settle();
    store.preheat(library);
    EXPECT_EQ(scheduler->background.size(), 1u); // one at a time

    // Shown before preheating reaches it: decoded right after the one under way.
    const Asset& shown = library.at(50);
    EXPECT_TRUE(store.image(shown).isNull());
    scheduler->runNextBackground();
    scheduler->runNextBackground();
    scheduler->deliverMain();
    ASSERT_EQ(decodes.size(), 2);
    EXPECT_EQ(decodes.at(0), std::pair(QStringLiteral("p0"), qint64(960)));
    EXPECT_EQ(decodes.at(1), std::pair(QStringLiteral("p50"), qint64(960)));
    EXPECT_EQ(store.image(shown).width(), 960);

    scheduler->settle();
    qsizetype previews = 0;
    for (const auto& [id, size] : decodes)
        previews += size == 960 ? 1 : 0;
    // 0.72 megapixels each, within three quarters of the cache, and the one shown; a glimpse of
    // every other one.
    EXPECT_EQ(previews, 1 + 18'000'000 / (960 * 720));
    EXPECT_EQ(decodes.size(), 60);
    for (const Asset& asset : library)
        EXPECT_FALSE(store.glimpse(asset).isNull()) << asset.id.toStdString();
    EXPECT_LE(std::max(store.glimpse(library.at(0)).width(), store.glimpse(library.at(0)).height()),
              PreviewAssetStore::kGlimpsePixelSize);

    // A photo let go by the cache shows its glimpse at once while its preview decodes.
    const Asset& late = library.at(59);
    const QImage quick = store.image(late);
    EXPECT_EQ(quick.width(), PreviewAssetStore::kGlimpsePixelSize);
    EXPECT_TRUE(store.isLoading(store.cacheKey(late)));
    scheduler->settle();
    EXPECT_EQ(store.image(late).width(), 960);

    // A slide deleted with its photo's file: the previews go, the other photos' glimpses stay.
    files.remove(library.at(0).source.value);
    store.updateManagedFiles(files);
    EXPECT_EQ(store.images().count(), 0);
    EXPECT_EQ(store.image(late).width(), PreviewAssetStore::kGlimpsePixelSize);
    EXPECT_TRUE(store.glimpse(library.at(0)).isNull());
    // A file of the same path with other bytes is another picture.
    files.insert(library.at(1).source.value, "other bytes");
    store.updateManagedFiles(files);
    EXPECT_TRUE(store.glimpse(library.at(1)).isNull());
}

namespace {

QByteArray jpegBytes(const QImage& image)
{
    return encoded(image, "jpeg");
}

void appendBigEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A photo as phones write it: an Exif block with the orientation in its first directory and, in
// the second, the offset and length of a small JPEG of the stored picture. `lengthSlack` makes
// the stated length run past the block.
QByteArray phoneJpeg(QSize stored, int orientation, const QByteArray& thumbnail,
                     quint32 lengthSlack = 0)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    appendBigEndian(tiff, 1, 2);
    appendBigEndian(tiff, 0x0112, 2), appendBigEndian(tiff, 3, 2), appendBigEndian(tiff, 1, 4);
    appendBigEndian(tiff, quint32(orientation), 2), appendBigEndian(tiff, 0, 2);
    appendBigEndian(tiff, 26, 4); // the second directory
    appendBigEndian(tiff, 2, 2);
    appendBigEndian(tiff, 0x0201, 2), appendBigEndian(tiff, 4, 2), appendBigEndian(tiff, 1, 4);
    appendBigEndian(tiff, 56, 4);
    appendBigEndian(tiff, 0x0202, 2), appendBigEndian(tiff, 4, 2), appendBigEndian(tiff, 1, 4);
    appendBigEndian(tiff, quint32(thumbnail.size()) + lengthSlack, 4);
    appendBigEndian(tiff, 0, 4);
    tiff += thumbnail;
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QImage photo(stored, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray segment("\xFF\xE1", 2);
    appendBigEndian(segment, quint32(exif.size() + 2), 2);
    return jpegBytes(photo).insert(2, segment + exif);
}

} // namespace

// Nothing of a phone's photo decoded yet (the project just opened, preheating is elsewhere):
// the picture stored in its Exif block shows at once, upright, until the decode's own.
TEST(PreviewAssetStoreTest, PhonePhotoShowsItsExifPictureBeforeAnyDecode)
{
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QByteArray thumbnail = jpegBytes(small);
    QImage huge(2000, 1500, QImage::Format_RGB32);
    huge.fill(Qt::green);
    const struct
    {
        const char* name;
        QByteArray file;
        QSize asset; // the upright size the import recorded
        QSize shown; // empty: nothing shows before the decode
    } cases[] = {
        {"held upright", phoneJpeg({400, 300}, 6, thumbnail), {300, 400}, {120, 160}},
        {"held level", phoneJpeg({400, 300}, 1, thumbnail), {400, 300}, {160, 120}},
        {"letterboxed into another shape", phoneJpeg({400, 300}, 1, thumbnail), {400, 225}, {}},
        {"length past the block", phoneJpeg({400, 300}, 1, thumbnail, 4000), {400, 300}, {}},
        {"larger than a thumbnail", phoneJpeg({400, 300}, 1, jpegBytes(huge)), {400, 300}, {}},
        {"no Exif picture", jpegBytes(huge), {2000, 1500}, {}},
        {"damaged picture", phoneJpeg({400, 300}, 1, thumbnail.left(40)), {400, 300}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scheduler = std::make_shared<ManualPreviewScheduler>();
        PreviewAssetStore store(960, scheduler, {});
        store.updateManagedFiles({{"Assets/IMG_1.jpg", c.file}});
        scheduler->settle();
        const Asset asset =
            managedImage("photo", "Assets/IMG_1.jpg", c.asset.width(), c.asset.height());
        const QImage shown = store.image(asset);
        EXPECT_EQ(shown.isNull() ? QSize() : shown.size(), c.shown);
        if (!shown.isNull()) {
            EXPECT_GT(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)).green(), 200);
        }
        // The decode still runs, and its result replaces the Exif picture.
        EXPECT_TRUE(store.isLoading(store.cacheKey(asset)));
        scheduler->settle();
        EXPECT_GT(store.image(asset).width(), c.shown.width());
    }
    // Cut anywhere, the file gives a picture or none, and nothing is read outside it.
    const QByteArray whole = phoneJpeg({400, 300}, 6, thumbnail);
    for (qsizetype size = 0; size < 120 + thumbnail.size(); ++size)
        ImageOrientation::exifThumbnail(QByteArrayView(whole).first(size));
}

TEST(PreviewAssetStoreTest, DecodeFromBeforeAFileChangeIsDropped)
{
    StoreFixture f;
    f.store->updateManagedFiles({{"Assets/a.png", "ab"}});
    f.scheduler->settle();
    const Asset asset = managedImage("a", "Assets/a.png");
    f.store->image(asset);
    f.scheduler->runAllBackground(); // decoded the two-byte file, result not yet delivered
    f.store->updateManagedFiles({{"Assets/a.png", "abcdef"}});
    // The key is free again: the new bytes decode at once.
    f.store->image(asset);
    EXPECT_TRUE(f.store->isLoading(f.store->cacheKey(asset)));
    f.scheduler->deliverMain(); // the stale result arrives first
    EXPECT_FALSE(f.store->images().value(f.store->cacheKey(asset)));
    EXPECT_TRUE(f.store->isLoading(f.store->cacheKey(asset)));
    f.scheduler->settle();
    EXPECT_EQ(f.store->image(asset).width(), 6);
    EXPECT_EQ(f.decodes, 2);
}

TEST(PreviewAssetStoreTest, FailedDecodesLeaveNothingAndAreRetried)
{
    StoreFixture f;
    const Asset remote =
        Asset::make("r", AssetSource::remoteURL("https://e.x/a.png"), MediaType::image);
    f.store->image(remote);
    f.scheduler->settle();
    EXPECT_EQ(f.notices, 0);
    EXPECT_EQ(f.store->loadingCount(), 0);
    f.store->image(remote);
    EXPECT_EQ(f.store->loadingCount(), 1);
}

TEST(PreviewAssetStoreTest, RealDecoderRefusesWhatItMustAndBoundsTheSize)
{
    const QByteArray png = pngBytes(2000, 500);
    const ManagedFileMap files{{"Assets/p.png", png}};
    const QImage image =
        PreviewAssetStore::decodeImage(managedImage("p", "Assets/p.png"), 960, files);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(960, 240));
    EXPECT_EQ(PreviewAssetStore::decodeImage(managedImage("p", "Assets/p.png"), 4000, files).size(),
              QSize(2000, 500));

    const QString base64 = QString::fromLatin1(pngBytes(4, 4).toBase64());
    struct Case
    {
        const char* name;
        Asset asset;
        bool decodes;
    };
    const Case cases[] = {
        {"data URL",
         Asset::make("d", AssetSource::embeddedDataURL("data:image/png;base64," + base64),
                     MediaType::image),
         true},
        {"data URL without base64",
         Asset::make("d", AssetSource::embeddedDataURL("data:image/png," + base64),
                     MediaType::image),
         false},
        {"data URL without comma",
         Asset::make("d", AssetSource::embeddedDataURL("data:image/png;base64"), MediaType::image),
         false},
        {"remote", Asset::make("r", AssetSource::remoteURL("https://e.x/a.png"), MediaType::image),
         false},
        {"video", Asset::make("v", AssetSource::managedFile("Assets/p.png"), MediaType::video),
         false},
        {"missing managed file", managedImage("m", "Assets/missing.png"), false},
        {"relative file reference",
         Asset::make("f", AssetSource::fileReference("p.png"), MediaType::image), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!PreviewAssetStore::decodeImage(c.asset, 960, files).isNull(), c.decodes)
            << c.name;
}

// Final and the export read photos up to the package's 64 megapixels; the preview must show
// them too, decoded small.
TEST(PreviewAssetStoreTest, RealDecoderShowsWhatThePackageHolds)
{
    QImage large(8200, 6100, QImage::Format_Grayscale8); // 50 megapixels
    large.fill(90);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(40);
    ASSERT_TRUE(writer.write(large));
    const ManagedFileMap files{{"Assets/pano.jpg", jpeg}};
    const QImage preview =
        PreviewAssetStore::decodeImage(managedImage("pano", "Assets/pano.jpg"), 960, files);
    EXPECT_EQ(preview.size(), QSize(960, 714));
}

TEST(PreviewAssetStoreTest, QtSchedulerDeliversOnTheMainThread)
{
    PreviewAssetStore store(64);
    int notices = 0;
    store.addChangeObserver([&] { ++notices; });
    const Asset asset = managedImage("p", "Assets/p.png");
    store.updateManagedFiles({{"Assets/p.png", pngBytes(200, 100)}});
    store.image(asset);
    for (int i = 0; i < 200 && store.images().count() == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10), QThread::msleep(2);
    ASSERT_EQ(store.images().count(), 1);
    EXPECT_EQ(store.image(asset).size(), QSize(64, 32));
}
