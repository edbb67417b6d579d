#include "rendering/LocalImageCheck.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "PhotoFixtures.h"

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

QByteArray heic()
{
    return QByteArray("\x00\x00\x00\x18"
                      "ftypheic\x00\x00\x00\x00mif1heic",
                      24) +
           QByteArray(64, 0);
}

QByteArray halfJpeg()
{
    QImage picture(128, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 255));
    const QByteArray jpeg = PhotoFixtures::encoded(picture, "jpeg", 90);
    return jpeg.left(jpeg.size() / 2);
}

TEST(LocalImageCheck, EachRefusalSaysWhyAndWhatToDo)
{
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
        {"IMG_0001.HEIC", heic(),
         "HEIC and AVIF photos are not supported: export them as JPEG or PNG first."},
        {"party.gif", MediaFixtures::animatedGif({10, 10}),
         "GIF images cannot be imported as a photo: export it as PNG first, or add animated GIFs "
         "from the GIF search."},
        {"notes.txt", "shopping list", "It is not a JPEG, PNG, WebP or TIFF image."},
        {"empty.jpg", "", "The file is empty."},
        {"cut.jpg", halfJpeg(),
         "The picture is damaged: its data end early or do not decode whole. Copy it again from "
         "the camera or the place it came from."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.filePath(QString::fromUtf8(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const auto checked = LocalImageCheck::check(path);
        ASSERT_FALSE(checked.hasValue());
        EXPECT_EQ(checked.error().toStdString(), c.reason);
    }
    EXPECT_EQ(LocalImageCheck::check(folder.filePath("gone.jpg")).error().toStdString(),
              "The file cannot be found: it may have been moved or deleted.");
}

TEST(LocalImageCheck, AcceptsAPhotoWithItsUprightSize)
{
    QTemporaryDir folder;
    QImage stored(30, 50, QImage::Format_RGB32);
    stored.fill(Qt::darkGreen);
    const QString path = folder.filePath("portrait-sensor.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PhotoFixtures::withExifOrientation(PhotoFixtures::encoded(stored, "jpeg"), 6));
    file.close();
    const auto checked = LocalImageCheck::check(path);
    ASSERT_TRUE(checked.hasValue());
    EXPECT_EQ(*checked, (MediaPixelDimensions{50, 30}));
}

} // namespace
