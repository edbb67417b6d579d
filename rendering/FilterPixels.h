#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/Filters.h"

// The per-pixel arithmetic of the colour operations of namespace Filters, inline, for the row
// kernels that apply them.
namespace FilterPixels {

inline constexpr float kLumaRed = 0.2126f;
inline constexpr float kLumaGreen = 0.7152f;
inline constexpr float kLumaBlue = 0.0722f;

// The Rec. 709 luma of a premultiplied pixel: premultiplied too.
inline float luma(const float* p)
{
    return kLumaRed * p[0] + kLumaGreen * p[1] + kLumaBlue * p[2];
}

// Moves the premultiplied pixel p's luma away from the blurred (premultiplied luma, alpha)
// around it by `amount` of their difference, keeping its chrominance. A transparent pixel, or
// one with nothing around it, is left as it is.
inline void sharpenAgainst(float* p, float aroundLuma, float aroundAlpha, float amount)
{
    const float alpha = p[3];
    if (!(alpha > 0) || !(aroundAlpha > 0))
        return;
    const float own = luma(p) / alpha;
    const float around = aroundLuma / aroundAlpha;
    const float delta = amount * (own - around) * alpha;
    p[0] += delta;
    p[1] += delta;
    p[2] += delta;
}

// Calls op(colour, alpha) on the unpremultiplied colour of the premultiplied pixel p and stores
// the result premultiplied again; a transparent pixel enters as black.
template <class Op> inline void unpremultiplied(float* p, Op op)
{
    float a = p[3];
    if (a == 1) { // opaque: nothing to undo or redo
        op(p, a);
        p[3] = a;
        if (a != 1) {
            p[0] *= a;
            p[1] *= a;
            p[2] *= a;
        }
        return;
    }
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

inline float dot(const std::array<float, 4>& row, const float* c, float a)
{
    return row[0] * c[0] + row[1] * c[1] + row[2] * c[2] + row[3] * a;
}

inline float cubic(const std::array<float, 4>& k, float x)
{
    return k[0] + x * (k[1] + x * (k[2] + x * k[3]));
}

// On unpremultiplied colour c and alpha a.
inline void colorMatrix(const ColorMatrix& m, float* c, float& a)
{
    const float r = dot(m.red, c, a) + m.bias[0];
    const float g = dot(m.green, c, a) + m.bias[1];
    const float b = dot(m.blue, c, a) + m.bias[2];
    a = dot(m.alpha, c, a) + m.bias[3];
    c[0] = r;
    c[1] = g;
    c[2] = b;
}

inline void colorControls(float saturation, float brightness, float contrast, float* c)
{
    const float luma = kLumaRed * c[0] + kLumaGreen * c[1] + kLumaBlue * c[2];
    for (int i = 0; i < 3; ++i) {
        const float saturated = luma + (c[i] - luma) * saturation;
        c[i] = (saturated + brightness - 0.5f) * contrast + 0.5f;
    }
}

inline void colorPolynomial(const ColorPolynomial& k, float* c, float& a)
{
    c[0] = cubic(k.red, c[0]);
    c[1] = cubic(k.green, c[1]);
    c[2] = cubic(k.blue, c[2]);
    a = cubic(k.alpha, a);
}

inline void sepia(float intensity, float* c)
{
    const float toned[3] = {
        0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2],
        0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2],
        0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2],
    };
    for (int i = 0; i < 3; ++i)
        c[i] += (toned[i] - c[i]) * intensity;
}

// The vignette's darkening factor by distance from the picture's centre: (cos^4 theta)^intensity
// with theta = distance / radius x pi / 4, capped at 1.5 radians, tabulated finely enough for
// float results.
class VignetteProfile
{
public:
    VignetteProfile(double intensity, double radius, QSize extent)
        : m_intensity(intensity)
        , m_centreX(extent.width() / 2.0)
        , m_centreY(extent.height() / 2.0)
        , m_toSample(kQuarterTurn / 2 / radius / kLargestAngle * kSamples)
        , m_factors(kSamples + 2)
    {
        for (int i = 0; i <= kSamples + 1; ++i) {
            const double cosine = std::cos(std::min(kLargestAngle * i / kSamples, kLargestAngle));
            m_factors[size_t(i)] = float(std::pow(cosine * cosine * cosine * cosine, intensity));
        }
    }

    double intensity() const { return m_intensity; }

    // At the centre of picture pixel (x, y).
    float factor(int x, int y) const
    {
        const double dx = x + 0.5 - m_centreX;
        const double dy = y + 0.5 - m_centreY;
        const double position =
            std::min(std::sqrt(dx * dx + dy * dy) * m_toSample, double(kSamples));
        const int k = int(position);
        const auto t = float(position - k);
        return m_factors[size_t(k)] + (m_factors[size_t(k) + 1] - m_factors[size_t(k)]) * t;
    }
    // factor(x + i, y) for i from 0 to count - 1 in two loops the vectoriser can widen (in one
    // they would not): the table cells and weights, then the table reads.
    [[gnu::always_inline]] void cellsOfRow(int x, int y, int count, int* __restrict cells,
                                           float* __restrict weights) const
    {
        const double dy = y + 0.5 - m_centreY;
        const double centreX = m_centreX, toSample = m_toSample;
        for (int i = 0; i < count; ++i) {
            const double dx = x + i + 0.5 - centreX;
            const double position =
                std::min(std::sqrt(dx * dx + dy * dy) * toSample, double(kSamples));
            const int k = int(position);
            cells[i] = k;
            weights[i] = float(position - k);
        }
    }
    [[gnu::always_inline]] void factorsOfCells(const int* __restrict cells,
                                               const float* __restrict weights, int count,
                                               float* __restrict out) const
    {
        const float* __restrict factors = m_factors.data();
        for (int i = 0; i < count; ++i) {
            const int k = cells[i];
            out[i] = factors[k] + (factors[k + 1] - factors[k]) * weights[i];
        }
    }

private:
    static constexpr int kSamples = 4096;
    static constexpr double kQuarterTurn = 1.5707963267948966;
    static constexpr double kLargestAngle = 1.5;

    double m_intensity;
    double m_centreX, m_centreY;
    double m_toSample;
    std::vector<float> m_factors;
};

} // namespace FilterPixels
