#include "rendering/HeifPhotoConversion.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "rendering/LocalImageCheck.h"
#include "tests/rendering/HeifFixtures.h"

using HeifFixtures::Codec;
using HeifFixtures::HeifPicture;

namespace {

// The sampling factors of a JPEG's first component, 0x11 for 4:4:4 and 0x22 for 4:2:0.
int lumaSampling(const QByteArray& jpeg)
{
    for (qsizetype i = 2; i + 11 < jpeg.size(); ++i) {
        if (quint8(jpeg[i]) == 0xFF && (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2))
            return quint8(jpeg[i + 11]);
    }
    return -1;
}

void expectNear(const QImage& seen, const QImage& expected, int tolerance)
{
    ASSERT_EQ(seen.size(), expected.size());
    // The middle of each quadrant, away from the edges lossy coding smears.
    for (const QPoint at : {QPoint(16, 12), QPoint(48, 12), QPoint(16, 36), QPoint(48, 36)}) {
        const QColor a = seen.pixelColor(at);
        const QColor b = expected.pixelColor(at);
        EXPECT_NEAR(a.red(), b.red(), tolerance) << at.x() << "," << at.y();
        EXPECT_NEAR(a.green(), b.green(), tolerance) << at.x() << "," << at.y();
        EXPECT_NEAR(a.blue(), b.blue(), tolerance) << at.x() << "," << at.y();
        EXPECT_NEAR(a.alpha(), b.alpha(), tolerance) << at.x() << "," << at.y();
    }
}

} // namespace

// Photos as phones write them, turned by their orientation and tagged Display P3, come out as
// an upright JPEG in the same profile, its colours within 3 levels, its chroma kept full where
// the photo's was.
TEST(HeifPhotoConversion, PhonePhotosBecomeUprightJpegsInTheirProfile)
{
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(p3.isEmpty());
    const QImage upright = HeifFixtures::quadrants();
    struct Case
    {
        const char* name;
        Codec codec;
        bool fullChroma;
    };
    for (const Case& c :
         {Case{"HEIC 4:2:0", Codec::heic, false}, Case{"HEIC 4:4:4", Codec::heic, true},
          Case{"AVIF 4:4:4", Codec::avif, true}, Case{"AVIF 4:2:0", Codec::avif, false}}) {
        SCOPED_TRACE(c.name);
        const QByteArray photo = HeifFixtures::written(c.codec, {upright, 6, p3, c.fullChroma});
        ASSERT_FALSE(photo.isEmpty()) << "no encoder";
        EXPECT_TRUE(HeifPhotoConversion::isHeifOrAvif(photo));

        const auto converted = HeifPhotoConversion::convert(photo, MediaIntakePolicy::stillImage());
        ASSERT_TRUE(converted.hasValue()) << converted.error().toStdString();
        EXPECT_EQ(converted->extension, u"jpg");
        EXPECT_EQ(converted->width, 64);
        EXPECT_EQ(converted->height, 48);
        EXPECT_EQ(lumaSampling(converted->data), c.fullChroma ? 0x11 : 0x22);
        const QImage jpeg = QImage::fromData(converted->data, "JPEG");
        EXPECT_EQ(jpeg.colorSpace().iccProfile(), p3);
        expectNear(jpeg.convertToFormat(QImage::Format_RGB888), upright, 3);
    }
}

TEST(HeifPhotoConversion, AlphaGivesAPngAndABurstItsPrimaryPicture)
{
    const QImage clear = HeifFixtures::quadrants(64, 48, true);
    const auto png = HeifPhotoConversion::convert(
        HeifFixtures::written(Codec::avif, {clear, 1, {}, true}), MediaIntakePolicy::stillImage());
    ASSERT_TRUE(png.hasValue()) << png.error().toStdString();
    EXPECT_EQ(png->extension, u"png");
    EXPECT_EQ(HeifPhotoConversion::convertedFilename("IMG_0001.HEIC", *png), u"IMG_0001.png");
    const QImage decoded = QImage::fromData(png->data, "PNG");
    EXPECT_TRUE(decoded.hasAlphaChannel());
    expectNear(decoded.convertToFormat(QImage::Format_RGBA8888), clear, 3);

    // The frame the phone shows for the burst is the second one it took.
    QImage first(64, 48, QImage::Format_RGB888);
    first.fill(QColor(10, 10, 10));
    const QImage chosen = HeifFixtures::quadrants();
    const QByteArray burst = HeifFixtures::written(
        Codec::heic, QList<HeifPicture>{{first, 1, {}, false}, {chosen, 8, {}, false}}, 1);
    const auto primary = HeifPhotoConversion::convert(burst, MediaIntakePolicy::stillImage());
    ASSERT_TRUE(primary.hasValue()) << primary.error().toStdString();
    expectNear(QImage::fromData(primary->data, "JPEG").convertToFormat(QImage::Format_RGB888),
               chosen, 3);
}

TEST(HeifPhotoConversion, RefusesDamagedAndOversizedPhotosWithTheirReason)
{
    const QByteArray photo =
        HeifFixtures::written(Codec::heic, {HeifFixtures::quadrants(), 6, {}, false});
    ASSERT_FALSE(photo.isEmpty());
    MediaIntakePolicy fewPixels = MediaIntakePolicy::stillImage();
    fewPixels.maxPixels = 64 * 48 - 1;
    MediaIntakePolicy fewBytes = MediaIntakePolicy::stillImage();
    fewBytes.maxBytes = photo.size() - 1;
    QByteArray noPicture = photo;
    // The coded picture's bytes come last: without them the boxes still parse.
    noPicture.truncate(photo.size() - 40);
    const struct
    {
        const char* name;
        QByteArray bytes;
        MediaIntakePolicy policy;
        const char* reasonStart;
    } cases[] = {
        {"header only", photo.left(40), MediaIntakePolicy::stillImage(), "The photo is damaged"},
        {"cut short", noPicture, MediaIntakePolicy::stillImage(), "The photo is damaged"},
        {"too many pixels", photo, fewPixels, "It has 3,072 pixels, more than the 3,071"},
        {"too many bytes", photo, fewBytes, "The file is 0.0 MB, more than the 0.0 MB"},
        {"empty", {}, MediaIntakePolicy::stillImage(), "The file is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto converted = HeifPhotoConversion::convert(c.bytes, c.policy);
        ASSERT_FALSE(converted.hasValue());
        EXPECT_TRUE(converted.error().startsWith(QString::fromUtf8(c.reasonStart)))
            << converted.error().toStdString();
    }
}

// The import's check converts a photo file once and hands the picture on with its upright size.
TEST(HeifPhotoConversion, TheImportCheckConvertsPhotoFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("IMG_0042.HEIC");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(HeifFixtures::written(Codec::heic, {HeifFixtures::quadrants(), 6, {}, false}));
    file.close();
    const auto checked = LocalImageCheck::checkFile(path);
    ASSERT_TRUE(checked.hasValue()) << checked.error().toStdString();
    EXPECT_EQ(checked->size.width, 64);
    EXPECT_EQ(checked->size.height, 48);
    ASSERT_TRUE(checked->converted.has_value());
    EXPECT_EQ(QImage::fromData(checked->converted->data, "JPEG").size(), QSize(64, 48));
    EXPECT_EQ(MediaIntakePolicy::stillImage().validate(checked->converted->data)->mimeType,
              u"image/jpeg");
}
