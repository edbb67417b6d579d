#include "rendering/AlphaImageBlur.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

QImage noiseImage(int width, int height, bool black = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = random() % 4 == 0 ? 0 : int(random() % 256);
            if (black)
                image.setPixel(x, y, qRgba(0, 0, 0, a));
            else
                image.setPixel(x, y,
                               qRgba(a ? random() % (a + 1) : 0, a ? random() % (a + 1) : 0,
                                     a ? random() % (a + 1) : 0, a));
        }
    return image;
}

// The blur written out plainly: each pass averages 2r + 1 samples per channel, zeros beyond
// the edge, rounded to the nearest byte; rows first, then columns, for each of three boxes.
QImage referenceBlur(QImage image, double sigma)
{
    const double ideal = std::sqrt(4 * sigma * sigma + 1);
    int lower = std::max(
        int(std::floor(ideal)) % 2 ? int(std::floor(ideal)) : int(std::floor(ideal)) - 1, 1);
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) /
                                (-4.0 * lower - 4));
    const auto channel = [](QRgb p, int k) { return int((p >> (24 - 8 * k)) & 0xFF); };
    for (int pass = 0; pass < 3; ++pass) {
        const int radius = ((pass < m ? lower : lower + 2) - 1) / 2;
        if (radius < 1)
            continue;
        for (bool rows : {true, false}) {
            const QImage source = image.copy();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    quint32 out = 0;
                    for (int k = 0; k < 4; ++k) {
                        qint64 sum = 0;
                        for (int d = -radius; d <= radius; ++d) {
                            const int sx = rows ? x + d : x, sy = rows ? y : y + d;
                            if (sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height())
                                sum += channel(source.pixel(sx, sy), k);
                        }
                        out |= quint32((sum + radius) / (2 * radius + 1)) << (24 - 8 * k);
                    }
                    image.setPixel(x, y, out);
                }
        }
    }
    return image;
}

} // namespace

TEST(AlphaImageBlur, MatchesThePlainBoxPasses)
{
    // Wide and narrow windows, a picture narrower than the window, black pictures (only
    // alpha to blur) and one large enough to be split over threads.
    const struct
    {
        QSize size;
        double sigma;
        bool black;
    } cases[] = {{{150, 90}, 3, false}, {{150, 90}, 10.8, false}, {{7, 60}, 20, false},
                 {{70, 3}, 1.2, false}, {{300, 40}, 6, true},     {{700, 620}, 2.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " sigma " << c.sigma);
        const QImage image = noiseImage(c.size.width(), c.size.height(), c.black);
        EXPECT_EQ(AlphaImageBlur::gaussianBlurred(image, c.sigma), referenceBlur(image, c.sigma));
    }
}
