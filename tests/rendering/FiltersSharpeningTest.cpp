#include <QImage>

#include <gtest/gtest.h>
#include <random>

#include "rendering/Filters.h"

namespace {

// Random opaque pixels with a transparent stripe and a half-transparent corner, so that the
// alpha weighting and the picture's edges are both exercised.
QImage mixedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y) {
        auto* words = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 a = 255;
            if (x >= width / 3 && x < width / 3 + 4)
                a = 0;
            else if (x < 20 && y < 20)
                a = random() % 256;
            const quint32 r = a ? random() % (a + 1) : 0;
            const quint32 g = a ? random() % (a + 1) : 0;
            const quint32 b = a ? random() % (a + 1) : 0;
            words[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

QImage throughFloatBuffer(const QImage& image, double sharpness, double radius)
{
    FilterImage pixels = FilterImage::fromImage(image);
    Filters::sharpenLuminance(pixels, sharpness, radius);
    return pixels.toImage();
}

} // namespace

TEST(FiltersSharpening, StreamedBandsGiveTheBytesOfTheFloatBuffer)
{
    // Heights below, across and well beyond one band of rows; radii on both kernel paths.
    const QImage rgb32 = mixedImage(40, 30).convertToFormat(QImage::Format_RGB32);
    // Opaque bands (their alpha summed once) between bands with translucent pixels.
    QImage banded = mixedImage(45, 330)
                        .convertToFormat(QImage::Format_RGB32)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 150; y < 160; ++y)
        for (int x = 5; x < 9; ++x)
            banded.setPixel(x, y, qRgba(40, 20, 10, 90));
    for (const QImage& image : {mixedImage(37, 5), mixedImage(61, 113), rgb32, banded})
        for (double radius : {0.6, 1.69, 3.0})
            for (double sharpness : {0.24, 0.85, -0.5}) {
                SCOPED_TRACE(testing::Message() << image.height() << " rows, radius " << radius
                                                << ", sharpness " << sharpness);
                const QImage expected = throughFloatBuffer(image, sharpness, radius);
                EXPECT_EQ(Filters::sharpenedLuminance(image, sharpness, radius), expected);
                // Called from filter work, every band runs in turn on one thread's scratch.
                QImage oneThread;
                Filters::parallelFor(2, [&](int begin, int) {
                    if (begin == 0)
                        oneThread = Filters::sharpenedLuminance(image, sharpness, radius);
                });
                EXPECT_EQ(oneThread, expected);
            }
}

TEST(FiltersSharpening, NothingToDoKeepsTheImage)
{
    const QImage image = mixedImage(8, 8);
    EXPECT_EQ(Filters::sharpenedLuminance(image, 0).cacheKey(), image.cacheKey());
    EXPECT_EQ(Filters::sharpenedLuminance(image, 0.5, 0).cacheKey(), image.cacheKey());
    EXPECT_TRUE(Filters::sharpenedLuminance(QImage(), 0.5).isNull());
}
