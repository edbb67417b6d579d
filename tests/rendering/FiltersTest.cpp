/*
 * Checks the filter library on pictures whose results can be worked out by hand or computed a
 * second way. The tests go from FilterImage's conversion between 8-bit sRGB and linear light,
 * through pointwise chains, the flip from y-up coordinates and the blend modes, to the Gaussian
 * blur. Conversions back to 8 bits are held to exact bytes, while blends and blurred values have
 * tolerances; two runs of the same blur must agree bit for bit. noiseImage() supplies repeatable
 * input, and alphaSum() measures how much of a blurred point is left.
 */
#include "rendering/Filters.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Fills a picture with valid premultiplied noise; a fixed seed gives the same pixels on each run.
// Channels are drawn from 0 to a, since a premultiplied colour cannot exceed its alpha: a = 100
// allows 0 to 100, and a = 0 forces black.
QImage noiseImage(int width, int height, bool opaque, unsigned seed = 7)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        // The format keeps a pixel as one native 32-bit word, 0xAARRGGBB, so it can be put
        // together with shifts.
        auto* words = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 a = opaque ? 255 : random() % 256;
            const quint32 r = a ? random() % (a + 1) : 0;
            const quint32 g = a ? random() % (a + 1) : 0;
            const quint32 b = a ? random() % (a + 1) : 0;
            words[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

// Sums in double, because adding millions of tiny values, as after the wide blur, would lose
// digits in a float.
double alphaSum(const FilterImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixel(x, y).a;
    return sum;
}

} // namespace

TEST(FilterImage, EightBitPixelsSurviveTheTripThroughLinearLight)
{
    // Every byte value at full alpha, and random premultiplied pixels at every alpha.
    QImage ramp(256, 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 256; ++x)
        ramp.setPixel(x, 0, qRgba(x, 255 - x, x / 2, 255));
    for (const QImage& image : {ramp, noiseImage(64, 64, false)})
        for (FilterPrecision precision : {FilterPrecision::float32, FilterPrecision::float16}) {
            // The trip must return equal images, so even half floats have to keep each linear
            // value nearer to its own byte than to the neighbouring ones.
            const QImage back = FilterImage::fromImage(image, precision).toImage();
            EXPECT_EQ(back, image);
        }
}

TEST(FilterImage, EncodesEveryLinearValueToTheNearestByte)
{
    const int width = 1000, height = 200;
    FilterImage sweep(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Runs evenly through 200,000 values from 0 to 1; the last is 199999 / 199999, exactly
            // 1.
            const float c = float(y * width + x) / (width * height - 1);
            sweep.setPixel(x, y, {c, c, c, 1});
        }
    const QImage bytes = sweep.toImage();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float c = sweep.pixel(x, y).r;
            const double exact = 255 * Filters::sRGBFromLinear(c);
            const int got = qRed(bytes.pixel(x, y));
            // Values whose fraction is within 1e-4 of one half, such as 127.50005, are passed
            // over, because float and double arithmetic may put them on different sides. 127.6 is
            // checked and must give 128.
            if (std::abs(exact - std::floor(exact) - 0.5) > 1e-4) { // not a float-rounding tie
                ASSERT_EQ(got, int(std::lround(exact))) << c;
            }
        }
}

TEST(FilterImage, ShiftedOpaquePixelsMatchDecodeAddAndEncode)
{
    // Every channel byte against shifts that land on, just below and just above every byte
    // step, tiny shifts that should leave the bytes alone, a sweep well beyond 0...1 and a NaN.
    const float* linear = FilterImage::opaqueLinearValues();
    std::vector<float> shifts;
    for (int v = 0; v < 256; v += 5)
        for (int k = 0; k < 256; ++k) {
            // This shift carries byte v to the border between bytes k and k + 1. Such shifts lie
            // between about -1 and 1.01, so aiming nextafter at -2 and 2 yields the floats just
            // below and just above.
            const float step = float(Filters::linearFromSRGB((k + 0.5) / 255.0)) - linear[v];
            shifts.insert(shifts.end(),
                          {step, std::nextafter(step, -2.0f), std::nextafter(step, 2.0f)});
        }
    for (int i = -3000; i <= 3000; ++i)
        shifts.insert(shifts.end(), {float(i) / 2000, float(i) * 1e-7f});
    shifts.push_back(std::nanf(""));
    std::vector<quint32> words;
    std::vector<float> offsets;
    for (float shift : shifts)
        for (int v = 0; v < 256; ++v) {
            // For each shift the three channels go through the 256 byte values in different
            // orders. Since 7 is odd, v * 7 % 256 reaches each value once; v = 40 gives red 40,
            // green 215 and blue 24.
            words.push_back(0xFF000000u | quint32(v) << 16 | quint32(255 - v) << 8 |
                            quint32(v * 7 % 256));
            offsets.push_back(shift);
        }
    // 51,939 shifts times 256 pixels make about 13.3 million words, well within an int.
    const int count = int(words.size());
    std::vector<float> pixels(words.size() * 4);
    FilterImage::decodePixels(words.data(), count, pixels.data());
    // The shift goes to the three colour channels; index 3, the alpha, stays opaque.
    for (size_t i = 0; i < words.size(); ++i)
        for (int c = 0; c < 3; ++c)
            pixels[4 * i + size_t(c)] += offsets[i];
    std::vector<quint32> expected(words.size());
    FilterImage::encodePixels(pixels.data(), count, expected.data());
    std::vector<quint32> shifted(words.size());
    // The direct path must give the same word as the three steps above, including whatever byte
    // the encoder makes of a NaN.
    FilterImage::shiftOpaquePixels(words.data(), offsets.data(), count, shifted.data());
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(shifted[i], expected[i]) << std::hex << words[i] << " + " << offsets[i];
}

TEST(FilterImage, ConvertsToLinearLightAndClampsOnlyAtTheEnd)
{
    QImage grey(1, 1, QImage::Format_ARGB32_Premultiplied);
    grey.fill(qRgba(128, 128, 128, 255));
    FilterImage image = FilterImage::fromImage(grey);
    // 128 / 255 is 0.50196, and the sRGB curve ((0.50196 + 0.055) / 1.055) ^ 2.4 gives 0.21586.
    EXPECT_NEAR(image.pixel(0, 0).r, 0.2158605, 1e-6);

    // Out-of-range values pass between stages and are clamped when written.
    Filters::exposure(image, 3);
    // The pixel has to grow more than 4.6 times to pass 1. A clamp at this point would lose the
    // excess, and the opposite exposure could not bring back 128.
    EXPECT_GT(image.pixel(0, 0).r, 1.0f);
    Filters::exposure(image, -3);
    EXPECT_EQ(image.toImage(), grey);
}

TEST(Filters, BandedPointwiseChainMatchesTheWholePicture)
{
    const QImage source = noiseImage(67, 45, false);
    // Both stages depend on a pixel's place in the picture, so a band that measured from its own
    // top would differ. Neither reads neighbouring pixels, which is what allows the picture to be
    // split; a blur could not be used here.
    const auto chain = [](FilterImage& image) {
        Filters::vignette(image, 1.2, 40);
        Filters::composite(image,
                           FilterLayer::radialGradient({20, 30}, 0, 50,
                                                       Filters::colorFromSRGB(1, 0.5, 0, 0.6), {}),
                           BlendMode::softLight);
    };
    FilterImage whole = FilterImage::fromImage(source);
    chain(whole);
    EXPECT_EQ(Filters::applyPointwise(source, chain), whole.toImage());
}

// A decoded photo is RGB32; it is read in place, and a stray byte where alpha would be (as in
// wrapped foreign buffers) must still read as opaque, exactly as Qt's own conversion does.
TEST(Filters, Rgb32PicturesReadAsTheirPremultipliedConversion)
{
    QImage photo = noiseImage(67, 45, true).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* words = reinterpret_cast<quint32*>(photo.scanLine(y));
        // Replaces the unused top byte with varying values. At (0, 0) it is 0, which would make
        // the pixel transparent if it were taken for alpha.
        for (int x = 0; x < photo.width(); ++x)
            words[x] = (words[x] & 0x00ffffffu) | quint32((x * 37 + y) % 256) << 24;
    }
    // Converted after the stray bytes are in place, so this reference shows how Qt itself treats
    // them.
    const QImage premultiplied = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(
        FilterImage::fromImage(photo, FilterPrecision::float32, QRect(3, 5, 40, 20)).toImage(),
        FilterImage::fromImage(premultiplied, FilterPrecision::float32, QRect(3, 5, 40, 20))
            .toImage());
    const auto chain = [](FilterImage& image) { Filters::vignette(image, 1.2, 40); };
    EXPECT_EQ(Filters::applyPointwise(photo, chain), Filters::applyPointwise(premultiplied, chain));
}

TEST(Filters, ImageSpaceIsFlippedIntoPictureCoordinates)
{
    const QSize extent(100, 50);
    EXPECT_EQ(Filters::fromImageSpace(QPointF(10, 0), extent), QPointF(10, 50));
    // A quarter turn counter-clockwise about the y-up origin (bottom-left corner).
    QTransform turn;
    turn.rotate(90);
    const QTransform mapped = Filters::fromImageSpace(turn, extent);
    // Traced: picture (10, 50) is (10, 0) in y-up space, the turn takes it to (0, 10), and
    // flipping back gives y = 50 - 10 = 40.
    EXPECT_NEAR(mapped.map(QPointF(10, 50)).x(), 0, 1e-9);
    EXPECT_NEAR(mapped.map(QPointF(10, 50)).y(), 40, 1e-9);
}

// One foreground and background pixel with the result worked out by hand. The colours are
// premultiplied and in linear light.
struct BlendCase
{
    const char* name;
    BlendMode mode;
    LinearColor foreground;
    LinearColor background;
    LinearColor expected;
};

// Two of them traced: source over leaves blue 1 * (1 - 0.5) = 0.5 under the half-transparent red.
// Source atop scales the foreground by the background's alpha, so red becomes 1 * 0.5 and alpha
// stays 0.5. Soft light with white takes the square root, turning 0.25 into 0.5.
const BlendCase kBlendCases[] = {
    {"source over half",
     BlendMode::sourceOver,
     {0.5f, 0, 0, 0.5f},
     {0, 0, 1, 1},
     {0.5f, 0, 0.5f, 1}},
    {"source atop keeps background alpha",
     BlendMode::sourceAtop,
     {1, 0, 0, 1},
     {0, 0, 0.5f, 0.5f},
     {0.5f, 0, 0, 0.5f}},
    {"source atop on transparent", BlendMode::sourceAtop, {1, 1, 1, 1}, {}, {}},
    {"multiply by white",
     BlendMode::multiply,
     {1, 1, 1, 1},
     {0.2f, 0.4f, 0.6f, 1},
     {0.2f, 0.4f, 0.6f, 1}},
    {"multiply over transparent",
     BlendMode::multiply,
     {0.3f, 0.3f, 0.3f, 1},
     {},
     {0.3f, 0.3f, 0.3f, 1}},
    {"screen with white", BlendMode::screen, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1}},
    {"screen with black",
     BlendMode::screen,
     {0, 0, 0, 1},
     {0.2f, 0.4f, 0.6f, 1},
     {0.2f, 0.4f, 0.6f, 1}},
    {"soft light with mid grey",
     BlendMode::softLight,
     {0.5f, 0.5f, 0.5f, 1},
     {0.2f, 0.4f, 0.6f, 1},
     {0.2f, 0.4f, 0.6f, 1}},
    {"soft light with white",
     BlendMode::softLight,
     {1, 1, 1, 1},
     {0.25f, 0.25f, 0.25f, 1},
     {0.5f, 0.5f, 0.5f, 1}},
};

TEST(Filters, BlendModes)
{
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.name);
        FilterImage image(1, 1);
        image.fill(c.background);
        Filters::composite(image, FilterLayer::constant(c.foreground), c.mode);
        const LinearColor got = image.pixel(0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6);
    }
}

TEST(GaussianBlur, GivesTheSameBytesOnEveryRun)
{
    const QImage source = noiseImage(301, 173, false);
    for (double sigma : {0.8, 1.69, 7.3, 60.0}) {
        SCOPED_TRACE(sigma);
        FilterImage first = FilterImage::fromImage(source);
        FilterImage second = FilterImage::fromImage(source);
        Filters::gaussianBlur(first, sigma);
        Filters::gaussianBlur(second, sigma);
        // 16 bytes a pixel are four 32-bit floats. Comparing memory is stricter than comparing
        // values, as it also tells 0 from -0.
        for (int y = 0; y < first.height(); ++y)
            ASSERT_EQ(std::memcmp(first.rowData(y), second.rowData(y), size_t(first.width()) * 16),
                      0);
    }
}

TEST(GaussianBlur, TreatsEverythingBeyondTheEdgesAsTransparent)
{
    for (FilterPrecision precision : {FilterPrecision::float32, FilterPrecision::float16}) {
        FilterImage image(200, 120, precision);
        image.fill({1, 1, 1, 1});
        Filters::gaussianBlur(image, 10);
        // A corner keeps about a quarter of the mass, an edge half, the middle all of it.
        EXPECT_NEAR(image.pixel(0, 0).a, 0.27, 0.02);
        EXPECT_NEAR(image.pixel(100, 0).a, 0.52, 0.02);
        EXPECT_NEAR(image.pixel(100, 60).a, 1.0, 1e-3);
    }
}

TEST(GaussianBlur, WideBlurOfAPointStaysNormalised)
{
    // sigma 300 on a picture wide enough to hold +-4 sigma: the whole mass stays inside and
    // the spread matches sigma.
    const int size = 2500;
    // The point sits at 1250, so 4 sigma, or 1200 pixels, fits on both sides.
    FilterImage image(size, size);
    image.setPixel(size / 2, size / 2, {1, 1, 1, 1});
    Filters::gaussianBlur(image, 300);
    EXPECT_NEAR(alphaSum(image), 1.0, 1e-3);
    double variance = 0;
    for (int x = 0; x < size; ++x) {
        const double d = x - size / 2;
        double column = 0;
        for (int y = 0; y < size; y += 1)
            column += image.pixel(x, y).a;
        // Adding up a column first leaves the spread in x alone. The total mass is 1, so the
        // weighted squares are already the variance and need no division.
        variance += column * d * d;
    }
    EXPECT_NEAR(std::sqrt(variance), 300, 6);

    // A small sigma takes the exact kernel, also normalised.
    FilterImage small(41, 41);
    small.setPixel(20, 20, {1, 1, 1, 1});
    Filters::gaussianBlur(small, 1.2);
    EXPECT_NEAR(alphaSum(small), 1.0, 1e-5);
}
