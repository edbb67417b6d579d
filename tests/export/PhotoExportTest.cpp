#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestFixtures.h"
#include "Mp4Probe.h"
#include "export/ImageExporter.h"
#include "export/VideoExporter.h"
#include "tests/rendering/PhotoFixtures.h"

namespace {

using namespace ExportTestFixtures;

constexpr int kWidth = 64;
constexpr int kHeight = 80;

Asset photoAsset(const QByteArray& jpeg)
{
    return Asset::make(QStringLiteral("photo"),
                       AssetSource::embeddedDataURL(QStringLiteral("data:image/jpeg;base64,") +
                                                    QString::fromLatin1(jpeg.toBase64())),
                       MediaType::image);
}

Project photoProject(const QByteArray& jpeg)
{
    Slide slide = solidSlide(QStringLiteral("s"), QStringLiteral("#000000"));
    slide.assetId = QStringLiteral("photo");
    slide.overlay = 0;
    Project project = tinyProject({slide}, kWidth, kHeight);
    project.assets = {photoAsset(jpeg)};
    return project;
}

// A portrait picture as a phone held upright stores it: landscape pixels turned a quarter
// (orientation 6), the marker of its upright top left in the stored bottom left.
QByteArray turnedPhoneJpeg()
{
    QImage stored(kHeight, kWidth, QImage::Format_RGB32);
    stored.fill(QColor(20, 40, 220));
    QPainter painter(&stored);
    painter.fillRect(0, kWidth - 24, 24, 24, QColor(240, 10, 10));
    painter.end();
    return PhotoFixtures::withExifOrientation(PhotoFixtures::encoded(stored, "jpeg", 95), 6);
}

bool isMarker(const QColor& color)
{
    return color.red() > 180 && color.green() < 80 && color.blue() < 80;
}

QImage exportedJpeg(const Project& project, QTemporaryDir& dir)
{
    const auto result = ImageExporter().exportProject(project, dir.path());
    if (!result) {
        ADD_FAILURE() << result.error().description().toStdString();
        return {};
    }
    const QStringList files = QDir(dir.path()).entryList({"*.jpg"}, QDir::Files);
    return files.size() == 1 ? QImage(dir.filePath(files.first())) : QImage();
}

TEST(PhotoExport, TurnedPhonePhotosAreUprightInTheJpegAndTheVideo)
{
    const Project project = photoProject(turnedPhoneJpeg());
    QTemporaryDir dir;
    const QImage jpeg = exportedJpeg(project, dir);
    ASSERT_EQ(jpeg.size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(isMarker(jpeg.pixelColor(6, 6)));
    EXPECT_FALSE(isMarker(jpeg.pixelColor(kWidth - 6, 6)));
    EXPECT_FALSE(isMarker(jpeg.pixelColor(6, kHeight - 6)));

    const QString mp4 = dir.filePath("photo.mp4");
    const auto video = VideoExporter().exportProject(project, mp4);
    ASSERT_TRUE(video.hasValue()) << video.error().description().toStdString();
    const Mp4Probe probe = Mp4Probe::read(mp4, true);
    ASSERT_FALSE(probe.frames.isEmpty());
    const QImage frame = probe.frames.first();
    // The frame is the slide scaled to the video's size.
    const double sx = double(frame.width()) / kWidth;
    const double sy = double(frame.height()) / kHeight;
    EXPECT_TRUE(isMarker(frame.pixelColor(int(8 * sx), int(8 * sy))));
    EXPECT_FALSE(isMarker(frame.pixelColor(int((kWidth - 8) * sx), int(8 * sy))));
}

TEST(PhotoExport, ProfiledCMYKKeepsItsColourAndDamageIsNeverExported)
{
    QImage green(kWidth, kHeight, QImage::Format_RGB32);
    green.fill(qRgb(39, 179, 85));
    cmsHPROFILE cmyk = PhotoFixtures::tableCMYK();
    const std::vector<quint8> inks = PhotoFixtures::tableCMYKInks(green);
    QTemporaryDir dir;
    const QImage jpeg = exportedJpeg(photoProject(PhotoFixtures::adobeCMYKJpeg(
                                         inks, green.size(), PhotoFixtures::savedProfile(cmyk))),
                                     dir);
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_TRUE(near(jpeg.pixelColor(kWidth / 2, kHeight / 2), QColor(39, 179, 85), 3))
        << jpeg.pixelColor(kWidth / 2, kHeight / 2).name().toStdString();

    // Half a photo is an error, not a slide with a grey lower half.
    QTemporaryDir damagedDir;
    const QByteArray whole = turnedPhoneJpeg();
    const auto result = ImageExporter().exportProject(photoProject(whole.left(whole.size() / 2)),
                                                      damagedDir.path());
    ASSERT_FALSE(result.hasValue());
    ASSERT_TRUE(result.error().renderError);
    EXPECT_EQ(result.error().renderError->reason, RenderingError::Reason::imageDamaged);
    EXPECT_TRUE(QDir(damagedDir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
