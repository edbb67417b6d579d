#include "rendering/LocalImageCheck.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "MediaFixtures.h"
#include "PhotoFixtures.h"
#include "rendering/AssetImageDecoding.h"

namespace {

// A PNG signature and IHDR of any size, then an IEND: the intake reads the size from the header.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    QByteArray sides(8, 0);
    qToBigEndian(width, sides.data());
    qToBigEndian(height, sides.data() + 4);
    ihdr.append(sides).append("\x08\x06\x00\x00\x00", 5);
    png.append(QByteArray("\x00\x00\x00\x0d", 4)).append(ihdr);
    QByteArray crc(4, 0);
    qToBigEndian(PhotoFixtures::crc32(ihdr), crc.data());
    png.append(crc).append(QByteArray("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12));
    return png;
}

// Grain on smooth light, so every row costs its own bytes and a cut anywhere shows.
QImage grainyPicture(int width = 128, int height = 96)
{
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 seed = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            picture.setPixel(x, y, qRgb(x * 2 % 256, y * 2 % 256, int(seed >> 24)));
        }
    return picture;
}

QByteArray halfJpeg()
{
    const QByteArray jpeg = PhotoFixtures::encoded(grainyPicture(), "jpeg", 90);
    return jpeg.left(jpeg.size() / 2);
}

QByteArray printProfile()
{
    return PhotoFixtures::savedProfile(PhotoFixtures::tableCMYK());
}

QByteArray printJpeg(const QImage& picture)
{
    return PhotoFixtures::adobeCMYKJpeg(PhotoFixtures::tableCMYKInks(picture), picture.size(),
                                        printProfile());
}

QByteArray printTiff(const QImage& picture)
{
    return PhotoFixtures::cmykTiff(PhotoFixtures::tableCMYKInks(picture), picture.size(),
                                   printProfile());
}

// The check reads little of the picture at full size: data missing from its last rows, or a
// strip that does not decode, must still be found.
QByteArray printJpegWithoutItsLastRows()
{
    const QByteArray jpeg = printJpeg(grainyPicture(256, 192));
    return jpeg.left(jpeg.size() * 19 / 20);
}

QByteArray printTiffWithADamagedStrip()
{
    QByteArray tiff = printTiff(grainyPicture());
    // libtiff writes the first strip right after the 8-byte header.
    for (qsizetype i = 12; i < 44; ++i)
        tiff[i] = char(0xFF);
    return tiff;
}

QString written(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name;
    return path;
}

TEST(LocalImageCheck, EachRefusalSaysWhyAndWhatToDo)
{
    const char* const kDamaged =
        "The picture is damaged: its data end early or do not decode whole. Copy it again from "
        "the camera or the place it came from.";
    QTemporaryDir folder;
    const struct
    {
        const char* file;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"panorama.png", pngHeader(12000, 5000),
         "It has 60,000,000 pixels, more than the 48,000,000 an image may have: reduce it to at "
         "most 48 megapixels."},
        {"party.gif", MediaFixtures::animatedGif({10, 10}),
         "GIF images cannot be imported as a photo: export it as PNG first, or add animated GIFs "
         "from the GIF search."},
        {"notes.txt", "shopping list", "It is not a JPEG, PNG, WebP or TIFF image."},
        {"empty.jpg", "", "The file is empty."},
        {"cut.jpg", halfJpeg(), kDamaged},
        {"print-cut.jpg", printJpegWithoutItsLastRows(), kDamaged},
        {"print-damaged.tif", printTiffWithADamagedStrip(), kDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto checked = LocalImageCheck::check(written(folder, c.file, c.bytes));
        ASSERT_FALSE(checked.hasValue());
        EXPECT_EQ(checked.error().toStdString(), c.reason);
    }
    EXPECT_EQ(LocalImageCheck::check(folder.filePath("gone.jpg")).error().toStdString(),
              "The file cannot be found: it may have been moved or deleted.");
}

TEST(LocalImageCheck, AcceptsPhotosWithTheirUprightSize)
{
    QTemporaryDir folder;
    QImage stored(30, 50, QImage::Format_RGB32);
    stored.fill(Qt::darkGreen);
    const QImage wide = grainyPicture(130, 70);
    const struct
    {
        const char* file;
        QByteArray bytes;
        MediaPixelDimensions expected;
    } cases[] = {
        {"portrait-sensor.jpg",
         PhotoFixtures::withExifOrientation(PhotoFixtures::encoded(stored, "jpeg"), 6),
         {50, 30}},
        {"print.jpg", printJpeg(wide), {130, 70}},
        {"print.tif", printTiff(wide), {130, 70}},
        {"print-16-bit-untagged.tif",
         PhotoFixtures::cmykTiff(PhotoFixtures::tableCMYKInks(wide), wide.size(), {}, 16),
         {130, 70}},
        {"grain.png", PhotoFixtures::encoded(wide, "png"), {130, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto checked = LocalImageCheck::check(written(folder, c.file, c.bytes));
        ASSERT_TRUE(checked.hasValue()) << checked.error().toStdString();
        EXPECT_EQ(*checked, c.expected);
    }
}

// Every road a JPEG takes (the import check at an eighth of its size, the full decode and the
// preview) reads it whole at its upright size, or refuses it as damaged with the same reason.
void expectEveryRoad(const QTemporaryDir& folder, const QByteArray& bytes, bool damaged,
                     QSize upright)
{
    const MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
    ASSERT_TRUE(folder.isValid());
    const auto checked = LocalImageCheck::check(written(folder, "photo.jpg", bytes));
    const auto full = AssetImageDecoding::decodeStillImage(bytes, policy);
    const auto preview = AssetImageDecoding::decodeStillImageThumbnail(bytes, policy, 512);
    if (!damaged) {
        ASSERT_TRUE(checked) << checked.error().toStdString();
        EXPECT_EQ(*checked, (MediaPixelDimensions{upright.width(), upright.height()}));
        ASSERT_TRUE(full);
        EXPECT_EQ(full->size(), upright);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->size(), upright.scaled(512, 512, Qt::KeepAspectRatio));
        return;
    }
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().toStdString(),
              "The picture is damaged: its data end early or do not decode whole. Copy it "
              "again from the camera or the place it came from.");
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().reason, RenderingError::Reason::imageDamaged);
    ASSERT_FALSE(preview);
    EXPECT_EQ(preview.error().reason, RenderingError::Reason::imageDamaged);
}

// Every road tells damage inside the data the same way, while harmless oddities pass.
TEST(LocalImageCheck, JpegDamageIsFoundOnEveryRoad)
{
    using namespace PhotoFixtures;
    const QByteArray photo = phoneStyleJpeg();
    const QImage picture = phoneStylePicture({640, 480});
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool damaged;
        QSize upright;
    } cases[] = {
        {"intact phone photo with Exif", photo, false, {768, 1024}},
        {"bytes before the end marker", withBytesBeforeTheEnd(photo), false, {768, 1024}},
        {"a few dozen bytes before the end marker",
         withBytesBeforeTheEnd(photo, 48),
         false,
         {768, 1024}},
        {"progressive", libjpegEncoded(picture, {.progressive = true}), false, {640, 480}},
        {"grey", libjpegEncoded(picture, {.grey = true}), false, {640, 480}},
        {"restart markers", libjpegEncoded(picture, {.restartRows = 1}), false, {640, 480}},
        {"arithmetic coding", libjpegEncoded(picture, {.arithmetic = true}), false, {640, 480}},
        {"arithmetic coding with a few dozen bytes before the end marker",
         withBytesBeforeTheEnd(libjpegEncoded(picture, {.arithmetic = true}), 48),
         false,
         {640, 480}},
        {"arithmetic coding with restart markers",
         libjpegEncoded(picture, {.restartRows = 2, .arithmetic = true}),
         false,
         {640, 480}},
        {"damaged a third of the way", withScanDamage(photo, 6, 0.35), true, {}},
        {"damaged half way", withScanDamage(photo, 19, 0.5), true, {}},
        {"damaged two thirds of the way", withScanDamage(photo, 17, 0.65), true, {}},
        {"damaged near the end", withScanDamage(photo, 38, 0.8), true, {}},
        {"cut short", photo.left(photo.size() * 3 / 5), true, {}},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What libjpeg says of the data read as a stream: the damage shows there as codes that
        // exist in no table, the harmless bytes as extraneous data alone.
        const std::map<int, int> stream = PhotoFixtures::streamReadWarnings(c.bytes);
        if (c.damaged && c.bytes.size() == photo.size()) {
            ASSERT_GT(stream.count(JWRN_HUFF_BAD_CODE), 0u);
        }
        if (!c.damaged) {
            ASSERT_LE(stream.size(), stream.count(JWRN_EXTRANEOUS_DATA));
        }
        expectEveryRoad(folder, c.bytes, c.damaged, c.upright);
    }
}

// Damage that libjpeg only hints at: an arithmetic decoder that loses its way may say "bad
// arithmetic code", or nothing but that it skipped the rest of the scan to reach the end marker;
// a damaged restart interval may show as nothing but bytes skipped before the next restart
// marker. Each filling of random bytes is refused, and the fillings give each of those words.
TEST(LocalImageCheck, JpegDamageInArithmeticScansAndRestartIntervalsIsFound)
{
    using namespace PhotoFixtures;
    const QImage picture = phoneStylePicture({640, 480});
    const QByteArray arithmetic = libjpegEncoded(picture, {.arithmetic = true});
    const QByteArray restarts = libjpegEncoded(picture, {.restartRows = 1}); // 30 intervals
    const auto onlySkipped = [](const std::map<int, int>& warnings) {
        return warnings.size() == 1 && warnings.count(JWRN_EXTRANEOUS_DATA) == 1;
    };
    int badArithmeticCodes = 0, skippedToTheEnd = 0, skippedToARestart = 0;
    QTemporaryDir folder;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        for (const double fraction : {0.25, 0.5, 0.9}) {
            {
                SCOPED_TRACE(testing::Message()
                             << "arithmetic, filling " << seed << " at " << fraction);
                const QByteArray damaged = withScanDamage(arithmetic, seed, fraction, 512);
                const std::map<int, int> stream = streamReadWarnings(damaged);
                badArithmeticCodes += int(stream.count(JWRN_ARITH_BAD_CODE));
                skippedToTheEnd += int(onlySkipped(stream));
                expectEveryRoad(folder, damaged, true, {});
            }
            SCOPED_TRACE(testing::Message()
                         << "restart interval, filling " << seed << " from " << fraction);
            const QByteArray damaged =
                withIntervalDamage(restarts, seed, int(seed * 7 % 28), fraction);
            skippedToARestart += int(onlySkipped(streamReadWarnings(damaged)));
            expectEveryRoad(folder, damaged, true, {});
        }
    }
    EXPECT_GT(badArithmeticCodes, 0);
    EXPECT_GT(skippedToTheEnd, 0);
    EXPECT_GT(skippedToARestart, 0);
}

} // namespace
