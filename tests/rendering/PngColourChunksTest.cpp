/*
 * Checks that a decoded PNG honours the colour chunks it carries. Each case splices chunks into
 * the same base PNG, decodes it at full size and as a thumbnail, and compares both with the source
 * picture taken to sRGB through a profile that says the same as the chunks. A case without such a
 * profile expects the source pixels unchanged. A separate grey PNG is checked against a level
 * worked out by hand.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "ProfiledPictureFixtures.h"
#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"

namespace {

using namespace PhotoFixtures;
using namespace ProfiledPictureFixtures;

const MediaIntakePolicy kPolicy = MediaIntakePolicy::projectAsset();

QImage decoded(const QByteArray& bytes)
{
    auto image = AssetImageDecoding::decodeStillImage(bytes, kPolicy);
    if (!image) {
        ADD_FAILURE() << image.error().description().toStdString();
        return {};
    }
    return *image;
}

// Returns INT_MAX for a null picture or differing sizes, so a failed decode can't slip under an
// upper bound. RGB32 has no alpha, so only colour counts here.
int worstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return INT_MAX;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb l = left.pixel(x, y), r = right.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(l) - qRed(r)), std::abs(qGreen(l) - qGreen(r)),
                              std::abs(qBlue(l) - qBlue(r))});
        }
    return worst;
}

// The fixed seed gives the same picture on every run. At 64 by 32, green reaches 252 and blue 248,
// so neither ramp wraps.
QImage noisePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 91;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(int(seed >> 24), x * 4, y * 8));
        }
    return image;
}

struct ChunkCase
{
    const char* name;
    QList<QByteArray> chunks;
    cmsHPROFILE (*expected)(); // null: drawn as stored
};

cmsHPROFILE gamma18()
{
    return rgbProfile({0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, false, cmsBuildGamma(nullptr, 1.8));
}

// The gamma chunk stores the encoding exponent times 100000, so 45455 means a decoding gamma of
// 100000 / 45455, about 2.2, just as 55556 means 1.8.
cmsHPROFILE gamma22()
{
    return rgbProfile({0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, false,
                      cmsBuildGamma(nullptr, 100000.0 / 45455));
}

cmsHPROFILE wideGamma22()
{
    return rgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060}, false,
                      cmsBuildGamma(nullptr, 100000.0 / 45455));
}

// White point first, then red, green and blue, each as x and y. The last six numbers must match
// the primaries of the profile a case expects.
const std::array<double, 8> kSRGBChromaticities{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
const std::array<double, 8> kWideChromaticities{0.3127, 0.3290, 0.680, 0.320,
                                                0.265,  0.690,  0.150, 0.060};

// Precedence goes by kind of chunk, not by position in the file: an ICC profile beats sRGB, and
// sRGB beats gamma. Unusable values are passed over one by one: primaries on a line enclose no
// triangle, yet the gamma beside them still applies.
TEST(PngColourChunks, GammaAndChromaticitiesAreHonouredInTheirOrder)
{
    const ChunkCase cases[] = {
        {"gamma 1.8", {gammaChunk(55556)}, gamma18},
        {"gamma 2.2, sRGB primaries",
         {gammaChunk(45455), chromaticitiesChunk(kSRGBChromaticities)},
         gamma22},
        {"gamma 2.2, wide primaries",
         {chromaticitiesChunk(kWideChromaticities), gammaChunk(45455)},
         wideGamma22},
        {"sRGB chunk before gamma 1.8",
         {pngChunk("sRGB", QByteArray(1, '\0')), gammaChunk(55556)},
         nullptr},
        {"sRGB chunk after gamma 1.8",
         {gammaChunk(55556), pngChunk("sRGB", QByteArray(1, '\0'))},
         nullptr},
        {"ICC profile before gamma 1.8",
         {gammaChunk(55556), iccpChunk(savedProfile(swappedRedGreen()))},
         swappedRedGreen},
        {"gamma of zero", {gammaChunk(0)}, nullptr},
        {"primaries on one line",
         {gammaChunk(55556), chromaticitiesChunk({0.3127, 0.3290, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4})},
         gamma18},
    };
    const QImage picture = noisePicture({64, 32});
    const QByteArray png = encoded(picture, "png");
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage expected = picture;
        if (c.expected) {
            cmsHPROFILE profile = c.expected();
            expected = exactlyToSRGB(picture, profile);
            cmsCloseProfile(profile);
        }
        const QByteArray tagged = withPngChunks(png, c.chunks);
        EXPECT_LE(worstDifference(decoded(tagged), expected), 3);
        // The preview reads the same chunks.
        const auto preview = AssetImageDecoding::decodeStillImageThumbnail(tagged, kPolicy, 64);
        // The limit of 64 equals the picture's width, so the preview keeps its size and can be
        // compared pixel by pixel.
        ASSERT_TRUE(preview);
        EXPECT_LE(worstDifference(*preview, expected), 3);
    }

    // A grey PNG at gamma 1.8: the middle grey is lighter in sRGB than as stored.
    const QByteArray grey =
        lowBitPng(16, 4, 8, false, std::vector<quint8>(64, 128), {}, {gammaChunk(55556)});
    const QRgb middle = decoded(grey).pixel(8, 2);
    // 128 / 255 to the power 1.8 is about 0.289 in linear light, which sRGB encodes as about
    // 0.574, or level 146. The tolerance of 2 keeps that well apart from the stored 128.
    const double light = std::pow(128 / 255.0, 1.8);
    const int expected = int(std::lround(srgbEncoded(light) * 255));
    EXPECT_NEAR(qRed(middle), expected, 2);
    EXPECT_NEAR(qBlue(middle), expected, 2);
}

} // namespace
