/*
 * Holds the fast filter paths against slower references that work pixel by pixel. Layers and row
 * kernels run once through the production code and once through FilterOracle, while fused,
 * decoding and writing steps are compared with the separate FilterImage and Filters calls they
 * must agree with. Several cases start from background(), a band that does not begin at the top of
 * its picture, so positions have to be taken in the picture and not in the buffer. kLayers pairs a
 * layer with its reference formula, and kModes supplies the blend modes it is run through. Float
 * results must be equal or within a small tolerance; colour bytes may differ by one step.
 */
#include "rendering/FiltersExtra.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "rendering/CreativeImage.h"
#include "rendering/FilterPixels.h"
#include "tests/rendering/FilterOracle.h"

namespace {

// A half-transparent band in the middle of a larger picture, with colours over the whole range.
FilterImage background()
{
    // The buffer covers rows 6 to 17 of a 40 by 30 picture, so buffer row 0 is picture row 6. A
    // layer evaluated at buffer positions would come out six rows off.
    FilterImage image(QSize(40, 30), QRect(0, 6, 40, 12));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Colours are premultiplied, so each channel is scaled by a. Columns 0 to 3 are clear;
            // after them, columns divisible by three have half alpha and the rest are opaque. At x
            // = 6, a is 0.5 and red is 0.5 * 6 / 40 = 0.075.
            const float a = x < 4 ? 0.0f : (x % 3 == 0 ? 0.5f : 1.0f);
            image.setPixel(x, y, {a * x / 40.0f, a * y / 12.0f, a * 0.3f, a});
        }
    return image;
}

// Takes the largest absolute gap over the four channels, so one bad channel in one pixel is enough
// to fail a test. Both images are read by buffer position over a's size, so b must be at least as
// large; their origins are not compared.
double largestDifference(const FilterImage& a, const FilterImage& b)
{
    double largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const LinearColor p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, double(std::abs(p.r - q.r)), double(std::abs(p.g - q.g)),
                                double(std::abs(p.b - q.b)), double(std::abs(p.a - q.a))});
        }
    return largest;
}

// Composites `layer` over a copy of `image` with the oracle's per-pixel blend, taking the layer's
// pixels from `pointColor` at each pixel centre.
template <class PointColor>
FilterImage oracleComposite(const FilterImage& image, PointColor pointColor, BlendMode mode)
{
    FilterImage result = image.copy();
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            // origin() turns the buffer position into a picture position, and the added half moves
            // it to the pixel centre: buffer (3, 0) of background() is sampled at (3.5, 6.5).
            const QPoint p = result.origin() + QPoint(x, y);
            const LinearColor f = pointColor(QPointF(p.x() + 0.5, p.y() + 0.5));
            const LinearColor b = result.pixel(x, y);
            const float fg[4] = {f.r, f.g, f.b, f.a};
            // The blend takes bg as the backdrop and leaves its result there.
            float bg[4] = {b.r, b.g, b.b, b.a};
            FilterOracle::blend(mode, fg, bg);
            result.setPixel(x, y, {bg[0], bg[1], bg[2], bg[3]});
        }
    return result;
}

// One layer with the formula it must follow. layer is a factory, so a test gets a newly built
// layer at each call; reference gives the premultiplied colour at a point in picture coordinates.
struct LayerCase
{
    const char* name;
    std::function<FilterLayer()> layer;
    std::function<LinearColor(QPointF)> reference;
};

// Premultiplied, so no channel exceeds its alpha. Alphas below one let the backdrop show through.
const LinearColor kWarm{0.6f, 0.3f, 0.1f, 0.7f};
const LinearColor kBright{0.9f, 0.9f, 0.9f, 0.9f};
const LinearColor kClear{};
const QTransform kTilt = QTransform().rotateRadians(0.4);

// The gradient and stripe entries repeat their arguments in both lambdas, so a change to one side
// must be made on the other too.
const LayerCase kLayers[] = {
    {"constant", [] { return FilterLayer::constant(kWarm); }, [](QPointF) { return kWarm; }},
    {"glow fading out",
     [] {
         return FilterLayer::radialGradient({10, 8}, 0, 9, kBright, kClear);
     },
     [](QPointF p) {
         return FilterOracle::radialAt(p, {10, 8}, 0, 9, kBright, kClear);
     }},
    {"edge shade",
     [] {
         return FilterLayer::radialGradient({20, 15}, 6, 14, kClear, kWarm);
     },
     [](QPointF p) {
         return FilterOracle::radialAt(p, {20, 15}, 6, 14, kClear, kWarm);
     }},
    {"reversed radii",
     [] {
         // Same centre and colours as the edge shade with the radii exchanged, which covers a ramp
         // whose first radius is the larger.
         return FilterLayer::radialGradient({20, 15}, 14, 6, kClear, kWarm);
     },
     [](QPointF p) {
         return FilterOracle::radialAt(p, {20, 15}, 14, 6, kClear, kWarm);
     }},
    {"linear",
     [] {
         return FilterLayer::linearGradient({0, 30}, {40, 0}, kWarm, kClear);
     },
     [](QPointF p) {
         return FilterOracle::linearAt(p, {0, 30}, {40, 0}, kWarm, kClear);
     }},
    {"upright stripes",
     [] {
         return FilterLayer::stripes({20.3, 15}, kWarm, kClear, 3.1, 0.5);
     },
     [](QPointF p) {
         return FilterOracle::stripesAt(p, {20.3, 15}, kWarm, kClear, 3.1, 0.5, QTransform());
     }},
    {"tilted stripes",
     [] {
         return FilterLayer::stripes({20, 15}, kWarm, kBright, 2.7, 0.3, kTilt);
     },
     [](QPointF p) {
         return FilterOracle::stripesAt(p, {20, 15}, kWarm, kBright, 2.7, 0.3, kTilt);
     }},
    {"stripes in perspective",
     [] {
         // With these entries Qt's perspective divisor is 1 + 0.002x + 0.001y. It changes along a
         // row, reaching 1.11 at (40, 30), so a fixed step from pixel to pixel cannot reproduce
         // the pattern.
         return FilterLayer::stripes({20, 15}, kWarm, kBright, 2.7, 0.3,
                                     QTransform(1, 0, 0.002, 0.1, 1, 0.001, 0, 0, 1));
     },
     [](QPointF p) {
         return FilterOracle::stripesAt(p, {20, 15}, kWarm, kBright, 2.7, 0.3,
                                        QTransform(1, 0, 0.002, 0.1, 1, 0.001, 0, 0, 1));
     }},
    {"run function",
     [] {
         // A run fills count pixels of four floats each, starting at picture position (x, y). One
         // value goes into colour and alpha alike, which keeps the pixel premultiplied. At x + i =
         // 3 in picture row 6, 9 % 7 is 2 and the value is 2/7.
         return FilterLayer([](int x, int y, int count, float* pixels) {
             for (int i = 0; i < count; ++i) {
                 const float v = float((x + i + y) % 7) / 7;
                 std::fill_n(pixels + 4 * i, 4, v);
             }
         });
     },
     [](QPointF p) {
         // The cast drops the half of the pixel centre: 10.5 becomes 10, the x that the run
         // function sees.
         const float v = float((int(p.x()) + int(p.y())) % 7) / 7;
         return LinearColor{v, v, v, v};
     }},
};

const BlendMode kModes[] = {BlendMode::sourceOver, BlendMode::sourceAtop, BlendMode::multiply,
                            BlendMode::screen, BlendMode::softLight};

TEST(FilterLayer, CompositesAsThePerPixelBlendInEveryMode)
{
    for (const LayerCase& c : kLayers) {
        for (BlendMode mode : kModes) {
            SCOPED_TRACE(c.name + std::string(" mode ") + std::to_string(int(mode)));
            // composite changes its image in place, so each pair of layer and mode needs a new
            // background.
            FilterImage image = background();
            Filters::composite(image, c.layer(), mode);
            EXPECT_LT(largestDifference(image, oracleComposite(background(), c.reference, mode)),
                      2e-6);
        }
    }
}

TEST(FilterLayer, RowKernelsMatchThePerPixelBlend)
{
    // Transparent, faint, half and opaque pixels, and colour beyond the alpha as stages leave it.
    const LinearColor kPixels[] = {{0, 0, 0, 0},
                                   {0.001f, 0, 0.002f, 0.003f},
                                   {0.2f, 0.1f, 0.4f, 0.5f},
                                   {0.5f, 0.5f, 0.5f, 0.5f},
                                   {0.9f, 0.05f, 0.3f, 1},
                                   {1, 1, 1, 1},
                                   {0.1f, 0.2f, 0.26f, 1},
                                   {1.3f, 0.6f, -0.1f, 1}};
    constexpr int n = int(std::size(kPixels));
    std::vector<float> foreground, backgroundRow;
    // The foreground is the outer loop, so pair i joins foreground i / 8 with background i % 8:
    // pair 19 is foreground 2 over background 3. The slices taken further down rely on this order.
    for (const LinearColor& f : kPixels)
        for (const LinearColor& b : kPixels) {
            foreground.insert(foreground.end(), {f.r, f.g, f.b, f.a});
            backgroundRow.insert(backgroundRow.end(), {b.r, b.g, b.b, b.a});
        }
    for (BlendMode mode : kModes) {
        SCOPED_TRACE(int(mode));
        // blendRow overwrites its second row, so it gets a copy and backgroundRow stays intact for
        // the oracle and the later modes.
        std::vector<float> rows = backgroundRow;
        FiltersExtra::blendRow(mode, foreground.data(), rows.data(), n * n);
        for (int i = 0; i < n * n; ++i) {
            float expected[4];
            std::copy_n(backgroundRow.data() + 4 * i, 4, expected);
            FilterOracle::blend(mode, foreground.data() + 4 * i, expected);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(rows[size_t(4 * i + k)], expected[k], 2e-6) << "pair " << i;
        }
        // The eight pairs of one foreground lie side by side, so floats 32f to 32f + 31 of rows
        // are what blendConstant must give for that colour. This comparison has no tolerance: the
        // constant kernel must produce the same float values as the row kernel.
        for (int f = 0; f < n; ++f) {
            std::vector<float> constant(backgroundRow.begin() + 4 * n * f,
                                        backgroundRow.begin() + 4 * n * (f + 1));
            FiltersExtra::blendConstant(mode, kPixels[f], constant.data(), n);
            for (int i = 0; i < 4 * n; ++i)
                EXPECT_EQ(constant[size_t(i)], rows[size_t(4 * n * f + i)]) << "pair " << f;
        }
    }
}

TEST(FilterLayer, ChainsOfLayersMatchInAnyOrder)
{
    // Constants keep a filled row between calls; other layers and other colours must not
    // find a stale one.
    const LinearColor kCool{0.1f, 0.2f, 0.5f, 0.6f};
    const LayerCase cool{"cool", [=] { return FilterLayer::constant(kCool); },
                         [=](QPointF) { return kCool; }};
    // The order covers two constants of different colour in succession, a gradient in between, a
    // return to an earlier colour and the same constant twice running.
    const LayerCase* chain[] = {&kLayers[0], &cool, &kLayers[1], &kLayers[0], &kLayers[0]};
    FilterImage image = background();
    FilterImage reference = background();
    for (const LayerCase* c : chain) {
        Filters::composite(image, c->layer(), BlendMode::softLight);
        reference = oracleComposite(reference, c->reference, BlendMode::softLight);
    }
    // Rounding adds up over the five layers, and this bound leaves 2e-6 for each.
    EXPECT_LT(largestDifference(image, reference), 1e-5);
}

TEST(CreativeImage, ColourControlsJoinThePrecedingColourOperation)
{
    using CreativeEffectRenderer::ColourOperation;
    // curve has a polynomial and controls, grade has controls alone. Grade's controls follow
    // directly on curve's, so the two sets can be folded into one operation.
    ColourOperation curve;
    curve.polynomial.red = {0.02f, 0.97f, 0.015f, 0.004f};
    curve.saturation = 1.1;
    curve.brightness = 0.01;
    curve.contrast = 0.92;
    ColourOperation grade;
    grade.saturation = 0.8;
    grade.brightness = -0.03;
    grade.contrast = 1.2;
    const CreativeEffectRenderer::CreativeImage source(QSize(40, 12));
    const auto chain = source.applying(curve).applying(grade);
    EXPECT_EQ(chain.operationCount(), 1);

    const FilterImage input = background();
    // Copies the band into a buffer that starts at the top left, giving an image of the 40 by 12
    // size the chain was made for.
    FilterImage picture(40, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, input.pixel(x, y));
    const QImage bytes = picture.toImage();
    // Decodes the bytes again instead of using picture, so that both sides start from the same
    // 8-bit rounding.
    FilterImage reference = FilterImage::fromImage(bytes);
    Filters::colorPolynomial(reference, curve.polynomial);
    Filters::colorControls(reference, 1.1, 0.01, 0.92);
    Filters::colorControls(reference, 0.8, -0.03, 1.2);
    const QImage rendered = chain.render(bytes);
    const QImage expected = reference.toImage();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb a = rendered.pixel(x, y), b = expected.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)), 1);
            EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 1);
            EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 1);
        }
    // A polynomial never joins: it would have to run after the controls.
    EXPECT_EQ(chain.applying(curve).operationCount(), 2);
}

TEST(Filters, ColorMatrixMatchesThePerPixelMatrix)
{
    ColorMatrix matrix;
    matrix.red = {0.3f, 0.56f, 0.14f, 0};
    matrix.green = {0.1f, 0.8f, 0.1f, 0.05f};
    matrix.blue = {0, 0, 1, 0};
    // Alpha takes in some blue and a bias, so it changes as well: blue 0.3 at alpha 1 gives 0.1 *
    // 0.3 + 0.8 * 1 + 0.05 = 0.88.
    matrix.alpha = {0, 0, 0.1f, 0.8f};
    matrix.bias = {0.01f, 0, -0.02f, 0.05f};
    FilterImage image = background();
    FilterImage reference = background();
    Filters::colorMatrix(image, matrix);
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const LinearColor c = reference.pixel(x, y);
            float p[4] = {c.r, c.g, c.b, c.a};
            // The callback receives alpha by reference because the matrix rewrites it along with
            // the colour.
            FilterPixels::unpremultiplied(
                p, [&](float* colour, float& a) { FilterPixels::colorMatrix(matrix, colour, a); });
            reference.setPixel(x, y, {p[0], p[1], p[2], p[3]});
        }
    EXPECT_LT(largestDifference(image, reference), 2e-6);
}

TEST(FiltersExtra, DecodesAsTheBufferWould)
{
    QImage image(64, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y,
                                QColor(x * 4, 255 - x * 3, y * 30, y == 0 ? 0 : 255 - y * 20));
    // Buffer row 0 is image row 3. The four rows compared have alphas 195, 175, 155 and 135, so
    // the pixels are translucent.
    const QRect region(0, 3, 64, 4);
    const FilterImage expected = FilterImage::fromImage(image, FilterPrecision::float32, region);
    FilterImage decoded(image.size(), region);
    // Decoded bytes cannot reach 9, so a pixel that decodeInto left unwritten would show up.
    decoded.fill({9, 9, 9, 9});
    FiltersExtra::decodeInto(image, decoded);
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST(FiltersExtra, WritesBytesAsTheBufferWould)
{
    FilterImage image(256, 4);
    for (int x = 0; x < 256; ++x) {
        // The power roughly undoes the sRGB encoding, so the columns spread over the byte values
        // instead of crowding at the bright end.
        const float v = std::pow(x / 255.0f, 2.2f);
        image.setPixel(x, 0, {v, v * 0.5f, 1.2f, 1});    // opaque, one channel out of range
        image.setPixel(x, 1, {v * 0.4f, 0, 0.2f, 0.4f}); // translucent
        image.setPixel(x, 2, {-0.1f, v, v, 1});          // negative colour
        // 0.9999999f is stored just below one, so it is not equal to 1 although its alpha still
        // rounds to byte 255. Clear pixels alternate with it, mixing both kinds within one row.
        image.setPixel(x, 3,
                       x % 2 ? LinearColor{v * 0.9999999f, 0.5f, 0, 0.9999999f}
                             : LinearColor{0, 0, 0, 0});
    }
    QImage written(256, 4, QImage::Format_ARGB32_Premultiplied);
    written.fill(Qt::red);
    FiltersExtra::writeInto(image, written.bits(), written.bytesPerLine(), written.size());
    const QImage expected = image.toImage();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = written.pixel(x, y), b = expected.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)), 1) << x << "," << y;
            EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 1) << x << "," << y;
            EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 1) << x << "," << y;
            // Colour may round to a neighbouring byte, but alpha must match exactly.
            EXPECT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
        }
}

TEST(FilterLayer, CropLeavesTheOutsideAlone)
{
    FilterImage image = background();
    const FilterImage before = image.copy();
    Filters::composite(image, FilterLayer::constant(kWarm).croppedTo(QRectF(10, 8, 5, 4)),
                       BlendMode::sourceOver);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The crop is in picture coordinates and the buffer begins at row 6, hence y + 6:
            // picture rows 8 to 11 are buffer rows 2 to 5.
            const bool inside = x >= 10 && x < 15 && y + 6 >= 8 && y + 6 < 12;
            // Pixels inside must have changed, too. Source over at alpha 0.7 takes an opaque
            // pixel's blue from 0.3 to 0.1 + 0.3 * 0.3 = 0.19, and a half-transparent one's from
            // 0.15 to 0.145.
            EXPECT_EQ(image.pixel(x, y) == before.pixel(x, y), !inside) << x << "," << y;
        }
}

TEST(FiltersExtra, CurveAndControlsMatchTheTwoFilters)
{
    ColorPolynomial polynomial;
    polynomial.red = {0.02f, 0.97f, 0.015f, 0.004f};
    // These coefficients add up to 1.126 for an input of 1, so the curve can leave 0...1. The
    // fused pass has to hand such values on to the controls just as the two separate filters do.
    polynomial.green = {-0.01f, 1.1f, 0.05f, -0.014f};
    polynomial.blue = {0.03f, 0.9f, 0.0f, 0.01f};
    FilterImage fused = background();
    FilterImage reference = background();
    FiltersExtra::curveAndControls(fused, polynomial, true, 0.8, 0.02, 1.1);
    Filters::colorPolynomial(reference, polynomial);
    Filters::colorControls(reference, 0.8, 0.02, 1.1);
    EXPECT_LT(largestDifference(fused, reference), 2e-6);
}

} // namespace
