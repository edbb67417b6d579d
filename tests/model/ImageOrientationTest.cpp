/*
 * Builds small JPEG, PNG, WebP and TIFF byte streams that carry an orientation tag, then checks
 * that the reader finds the tag and that sizes come out upright. One helper writes the TIFF
 * directory and three others wrap it in their container. The second test follows a swapped size
 * from the policy into stored assets.
 */
#include "model/ImageOrientation.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "model/AssetImport.h"
#include "model/MediaIntakePolicy.h"

namespace {

using namespace ImageFixtures;

// The block is 38 bytes: an 8-byte header pointing at offset 8, a 2-byte entry count, two 12-byte
// entries and a zero link that ends the directory chain.
QByteArray exifBlock(int orientation, bool bigEndian)
{
    QByteArray tiff =
        bigEndian ? QByteArray("MM\0\x2a\0\0\0\x08", 8) : QByteArray("II\x2a\0\x08\0\0\0", 8);
    const auto put = [&](quint32 value, int count) {
        bigEndian ? appendBigEndian(tiff, value, count) : appendLittleEndian(tiff, value, count);
    };
    put(2, 2);
    put(0x010F, 2), put(2, 2), put(4, 4), tiff.append("Cam\0", 4); // Make, before it
    // A two-byte value fills the front of its four-byte field in either byte order, so two zero
    // bytes must follow it.
    put(0x0112, 2), put(3, 2), put(1, 4), put(quint32(orientation), 2), put(0, 2);
    put(0, 4);
    return tiff;
}

QByteArray taggedJpeg(quint16 width, quint16 height, int orientation)
{
    QByteArray out = jpeg(width, height);
    QByteArray segment;
    appendJpegSegment(segment, 0xE1, QByteArray("Exif\0\0", 6) + exifBlock(orientation, true));
    // Offset 2 lies just past the start-of-image marker.
    out.insert(2, segment);
    return out;
}

QByteArray taggedPng(quint32 width, quint32 height, int orientation)
{
    QByteArray out = png(width, height);
    QByteArray chunk;
    const QByteArray body = exifBlock(orientation, false);
    appendBigEndian(chunk, quint32(body.size()), 4);
    chunk.append("eXIf").append(body).append(QByteArray(4, '\0'));
    // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk.
    out.insert(33, chunk);
    return out;
}

QByteArray taggedWebp(quint32 width, quint32 height, int orientation)
{
    QByteArray out = webpExtended(width, height);
    const QByteArray body = QByteArray("Exif\0\0", 6) + exifBlock(orientation, false);
    out.append("EXIF");
    appendLittleEndian(out, quint32(body.size()), 4);
    out.append(body);
    return out;
}

TEST(ImageOrientation, ReadsTheTagWherePhonesAndCamerasWriteIt)
{
    // Keeping 30 bytes of the JPEG leaves 12 bytes of markers and Exif prefix and 18 of TIFF data,
    // which end inside the first entry, before the orientation.
    const struct
    {
        const char* name;
        QByteArray data;
        int expected;
    } cases[] = {
        {"JPEG APP1", taggedJpeg(40, 30, 6), 6},
        {"JPEG without Exif", jpeg(40, 30), 1},
        {"PNG eXIf", taggedPng(40, 30, 8), 8},
        {"WebP EXIF", taggedWebp(40, 30, 5), 5},
        {"TIFF directory", exifBlock(3, false), 3},
        {"out of range", taggedJpeg(40, 30, 9), 1},
        {"cut inside the Exif block", taggedJpeg(40, 30, 6).left(30), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageOrientation::read(c.data), c.expected);
    }
}

TEST(ImageOrientation, StoredSizesAreUpright)
{
    // Orientation 6 is a quarter turn and swaps the sides; 3 is a half turn and keeps them.
    EXPECT_EQ(MediaIntakePolicy::pixelDimensions(taggedJpeg(2400, 1350, 6)),
              (MediaPixelDimensions{1350, 2400}));
    EXPECT_EQ(MediaIntakePolicy::pixelDimensions(taggedJpeg(2400, 1350, 3)),
              (MediaPixelDimensions{2400, 1350}));

    // A project from before stored the size as written in the file; reading it again leaves
    // the upright size alone.
    const ManagedFileMap files{{"Assets/originals/phone.jpg", taggedJpeg(2400, 1350, 6)},
                               {"Assets/originals/plain.jpg", jpeg(2400, 1350)}};
    QList<Asset> assets{
        Asset::make("phone", AssetSource::managedFile("Assets/originals/phone.jpg"),
                    MediaType::image, "phone.jpg", 2400, 1350),
        Asset::make("plain", AssetSource::managedFile("Assets/originals/plain.jpg"),
                    MediaType::image, "plain.jpg", 2400, 1350),
    };
    EXPECT_TRUE(AssetImport::uprightLegacyImageSizes(assets, files));
    EXPECT_EQ(assets[0].width, 1350);
    EXPECT_EQ(assets[0].height, 2400);
    EXPECT_EQ(assets[1].width, 2400);
    // False means nothing changed, so a second pass must not swap 1350 by 2400 back.
    EXPECT_FALSE(AssetImport::uprightLegacyImageSizes(assets, files));
    EXPECT_EQ(assets[0].width, 1350);
}

} // namespace
