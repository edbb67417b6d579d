#include <cmath>

#include "rendering/Filters.h"

namespace {

constexpr float kLumaRed = 0.2126f;
constexpr float kLumaGreen = 0.7152f;
constexpr float kLumaBlue = 0.0722f;

// Calls op(colour, alpha) on the unpremultiplied colour of every pixel and stores the result
// premultiplied again; a transparent pixel enters as black.
template <class Op> void mapUnpremultiplied(FilterImage& image, Op op)
{
    Filters::forEachRow(image, [&](int, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            float* p = pixels + 4 * i;
            float a = p[3];
            float c[3] = {0, 0, 0};
            if (a > 0) {
                const float inverse = 1.0f / a;
                c[0] = p[0] * inverse;
                c[1] = p[1] * inverse;
                c[2] = p[2] * inverse;
            }
            op(c, a);
            p[0] = c[0] * a;
            p[1] = c[1] * a;
            p[2] = c[2] * a;
            p[3] = a;
        }
    });
}

float cubic(const std::array<float, 4>& k, float x)
{
    return k[0] + x * (k[1] + x * (k[2] + x * k[3]));
}

float dot(const std::array<float, 4>& row, const float* c, float a)
{
    return row[0] * c[0] + row[1] * c[1] + row[2] * c[2] + row[3] * a;
}

} // namespace

namespace Filters {

void colorMatrix(FilterImage& image, const ColorMatrix& m)
{
    mapUnpremultiplied(image, [&](float* c, float& a) {
        const float r = dot(m.red, c, a) + m.bias[0];
        const float g = dot(m.green, c, a) + m.bias[1];
        const float b = dot(m.blue, c, a) + m.bias[2];
        a = dot(m.alpha, c, a) + m.bias[3];
        c[0] = r;
        c[1] = g;
        c[2] = b;
    });
}

void colorControls(FilterImage& image, double saturation, double brightness, double contrast)
{
    const auto s = float(saturation);
    const auto bright = float(brightness);
    const auto k = float(contrast);
    mapUnpremultiplied(image, [&](float* c, float&) {
        const float luma = kLumaRed * c[0] + kLumaGreen * c[1] + kLumaBlue * c[2];
        for (int i = 0; i < 3; ++i) {
            const float saturated = luma + (c[i] - luma) * s;
            c[i] = (saturated + bright - 0.5f) * k + 0.5f;
        }
    });
}

void exposure(FilterImage& image, double ev)
{
    const auto factor = float(std::exp2(ev));
    forEachRow(image, [&](int, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            pixels[4 * i] *= factor;
            pixels[4 * i + 1] *= factor;
            pixels[4 * i + 2] *= factor;
        }
    });
}

void colorPolynomial(FilterImage& image, const ColorPolynomial& k)
{
    mapUnpremultiplied(image, [&](float* c, float& a) {
        c[0] = cubic(k.red, c[0]);
        c[1] = cubic(k.green, c[1]);
        c[2] = cubic(k.blue, c[2]);
        a = cubic(k.alpha, a);
    });
}

void sepia(FilterImage& image, double intensity)
{
    const auto t = float(intensity);
    mapUnpremultiplied(image, [&](float* c, float&) {
        const float toned[3] = {
            0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2],
            0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2],
            0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2],
        };
        for (int i = 0; i < 3; ++i)
            c[i] += (toned[i] - c[i]) * t;
    });
}

void vignette(FilterImage& image, double intensity, double radius)
{
    if (image.isNull() || radius <= 0)
        return;
    const double centreX = image.extent().width() / 2.0;
    const double centreY = image.extent().height() / 2.0;
    const QPoint origin = image.origin();
    constexpr double kQuarterTurn = 1.5707963267948966;
    forEachRow(image, [&](int y, int count, float* pixels) {
        const double dy = origin.y() + y + 0.5 - centreY;
        for (int i = 0; i < count; ++i) {
            const double dx = origin.x() + i + 0.5 - centreX;
            const double theta =
                std::min(std::sqrt(dx * dx + dy * dy) / radius * (kQuarterTurn / 2), 1.5);
            const double cosine = std::cos(theta);
            const double squared = cosine * cosine;
            const auto factor = float(std::pow(squared * squared, intensity));
            float* p = pixels + 4 * i;
            p[0] *= factor;
            p[1] *= factor;
            p[2] *= factor;
        }
    });
}

} // namespace Filters
