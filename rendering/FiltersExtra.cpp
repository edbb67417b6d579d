#include "rendering/FiltersExtra.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/PixelLanes.h"
#include "rendering/RowKernels.h"

#if defined(__SSE2__)
using namespace PixelLanes;
#endif

namespace {

// f / a where a is above 0, else 0 (a NaN alpha included).
inline float unpremultipliedLane(float f, float a)
{
    return a > 0 ? f / (a > 1e-30f ? a : 1e-30f) : 0.0f;
}

// Soft light of unpremultiplied lanes cs over cb.
inline float softLightLane(float cs, float cb)
{
    const float low = cb - (1 - 2 * cs) * cb * (1 - cb);
    const float polynomial = ((16 * cb - 12) * cb + 4) * cb;
    const float d = cb <= 0.25f ? polynomial : std::sqrt(cb > 0 ? cb : 0.0f);
    const float high = cb + (2 * cs - 1) * (d - cb);
    return cs <= 0.5f ? low : high;
}

// One pixel of each mode on premultiplied lanes (r, g, b, a). The alpha lane follows from the
// colour formula with the right blended value, so all four lanes share it. Plain loops over the
// lanes, which the vectoriser widens across pixels (see BRELVO_ROW_KERNEL).
template <BlendMode Mode> inline void blendPixel(const float* f, float* b)
{
    const float fa = f[3];
    const float ba = b[3];
    if constexpr (Mode == BlendMode::sourceOver) {
        for (int c = 0; c < 4; ++c)
            b[c] = f[c] + b[c] * (1 - fa);
    } else if constexpr (Mode == BlendMode::sourceAtop) {
        for (int c = 0; c < 4; ++c)
            b[c] = f[c] * ba + b[c] * (1 - fa);
    } else if constexpr (Mode == BlendMode::multiply) {
        for (int c = 0; c < 4; ++c)
            b[c] = f[c] * b[c] + f[c] * (1 - ba) + b[c] * (1 - fa);
    } else if constexpr (Mode == BlendMode::screen) {
        for (int c = 0; c < 4; ++c)
            b[c] = f[c] + b[c] - f[c] * b[c];
    } else {
        float blended[4];
        for (int c = 0; c < 3; ++c)
            blended[c] =
                softLightLane(unpremultipliedLane(f[c], fa), unpremultipliedLane(b[c], ba));
        blended[3] = 1;
        for (int c = 0; c < 4; ++c)
            b[c] = f[c] * (1 - ba) + b[c] * (1 - fa) + fa * ba * blended[c];
    }
}

template <BlendMode Mode>
void blendPixels(const float* __restrict f, float* __restrict b, int count)
{
    for (int i = 0; i < count; ++i)
        blendPixel<Mode>(f + 4 * i, b + 4 * i);
}

} // namespace

namespace FiltersExtra {

BRELVO_ROW_KERNEL void blendRow(BlendMode mode, const float* foreground, float* background,
                                int count)
{
    switch (mode) {
    case BlendMode::sourceOver:
        return blendPixels<BlendMode::sourceOver>(foreground, background, count);
    case BlendMode::sourceAtop:
        return blendPixels<BlendMode::sourceAtop>(foreground, background, count);
    case BlendMode::multiply:
        return blendPixels<BlendMode::multiply>(foreground, background, count);
    case BlendMode::screen:
        return blendPixels<BlendMode::screen>(foreground, background, count);
    case BlendMode::softLight:
        return blendPixels<BlendMode::softLight>(foreground, background, count);
    }
}

BRELVO_ROW_KERNEL void blendConstant(BlendMode mode, const LinearColor& color, float* background,
                                     int count)
{
    if (mode == BlendMode::softLight) {
        // The foreground's terms are the same for every pixel.
        const float f[4] = {color.r, color.g, color.b, color.a};
        const float fa = color.a;
        float cs[4];
        for (int c = 0; c < 4; ++c)
            cs[c] = unpremultipliedLane(f[c], fa);
        for (int i = 0; i < count; ++i) {
            float* b = background + 4 * i;
            const float ba = b[3];
            float blended[4];
            for (int c = 0; c < 3; ++c)
                blended[c] = softLightLane(cs[c], unpremultipliedLane(b[c], ba));
            blended[3] = 1;
            for (int c = 0; c < 4; ++c)
                b[c] = f[c] * (1 - ba) + b[c] * (1 - fa) + fa * ba * blended[c];
        }
        return;
    }
    constexpr int kRun = 64;
    float run[kRun * 4];
    const float c[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < kRun; ++i)
        std::copy_n(c, 4, run + 4 * i);
    for (int done = 0; done < count; done += kRun)
        blendRow(mode, run, background + 4 * size_t(done), std::min(kRun, count - done));
}

void curveAndControls(FilterImage& image, const ColorPolynomial& k, bool withControls,
                      double saturation, double brightness, double contrast)
{
    const auto s = float(saturation);
    const auto bright = float(brightness);
    const auto contrastFactor = float(contrast);
    Filters::forEachRow(image, [&](int, int count, float* pixels) {
#if defined(__SSE2__)
        const __m128 k0 = _mm_setr_ps(k.red[0], k.green[0], k.blue[0], 0);
        const __m128 k1 = _mm_setr_ps(k.red[1], k.green[1], k.blue[1], 0);
        const __m128 k2 = _mm_setr_ps(k.red[2], k.green[2], k.blue[2], 0);
        const __m128 k3 = _mm_setr_ps(k.red[3], k.green[3], k.blue[3], 0);
        const __m128 weights = _mm_setr_ps(0.2126f, 0.7152f, 0.0722f, 0);
        const __m128 colourLanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        for (int i = 0; i < count; ++i) {
            float* p = pixels + 4 * i;
            const __m128 pixel = _mm_loadu_ps(p);
            const __m128 a = alphaOf(pixel);
            __m128 c = unpremultiplied(pixel, a);
            c = _mm_add_ps(
                k0,
                _mm_mul_ps(c, _mm_add_ps(k1, _mm_mul_ps(c, _mm_add_ps(k2, _mm_mul_ps(c, k3))))));
            if (withControls) {
                __m128 w = _mm_mul_ps(c, weights);
                w = _mm_add_ps(w, _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 3, 0, 1)));
                w = _mm_add_ps(w, _mm_shuffle_ps(w, w, _MM_SHUFFLE(1, 0, 3, 2)));
                const __m128 luma = w;
                c = _mm_add_ps(luma, _mm_mul_ps(_mm_sub_ps(c, luma), _mm_set1_ps(s)));
                c = _mm_add_ps(
                    _mm_mul_ps(_mm_sub_ps(_mm_add_ps(c, _mm_set1_ps(bright)), _mm_set1_ps(0.5f)),
                               _mm_set1_ps(contrastFactor)),
                    _mm_set1_ps(0.5f));
            }
            const __m128 result = _mm_mul_ps(c, a);
            _mm_storeu_ps(
                p, _mm_or_ps(_mm_and_ps(colourLanes, result), _mm_andnot_ps(colourLanes, a)));
        }
#else
        const std::array<float, 4>* channels[3] = {&k.red, &k.green, &k.blue};
        for (int i = 0; i < count; ++i)
            FilterPixels::unpremultiplied(pixels + 4 * i, [&](float* c, float&) {
                for (int j = 0; j < 3; ++j)
                    c[j] = FilterPixels::cubic(*channels[j], c[j]);
                if (withControls)
                    FilterPixels::colorControls(s, bright, contrastFactor, c);
            });
#endif
    });
}

namespace {

constexpr int kEncodeSteps = 65535;
constexpr float kOpaqueAlpha = 254.5f / 255.0f;

// round(255 x sRGB(i / 65535)) for every step i of linear light.
const std::vector<quint8>& encodeTable()
{
    static const std::vector<quint8> table = [] {
        std::vector<quint8> bytes(kEncodeSteps + 1);
        for (int i = 0; i <= kEncodeSteps; ++i)
            bytes[size_t(i)] =
                quint8(std::lround(Filters::sRGBFromLinear(double(i) / kEncodeSteps) * 255));
        return bytes;
    }();
    return table;
}

quint32 packTranslucent(const float* p)
{
    const float alpha = p[3] > 0 ? std::min(p[3], 1.0f) : 0.0f;
    const int a8 = int(std::lround(alpha * 255.0f));
    if (a8 == 0)
        return 0;
    int channel[3];
    for (int c = 0; c < 3; ++c) {
        const float value = p[c] / alpha;
        const double colour = value > 0 ? std::min(value, 1.0f) : 0.0f;
        channel[c] = int(std::lround(Filters::sRGBFromLinear(colour) * a8));
    }
    return (quint32(a8) << 24) | (quint32(channel[0]) << 16) | (quint32(channel[1]) << 8) |
           quint32(channel[2]);
}

// Linear, premultiplied value of every (alpha, stored byte) pair of 8-bit premultiplied sRGB.
const std::vector<float>& decodeTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> linear(256 * 256, 0.0f);
        for (int a = 1; a < 256; ++a)
            for (int v = 0; v < 256; ++v) {
                const double colour = std::min(double(v) / a, 1.0);
                linear[size_t(a * 256 + v)] = float(Filters::linearFromSRGB(colour) * a / 255.0);
            }
        return linear;
    }();
    return table;
}

} // namespace

void decodeInto(const QImage& source, FilterImage& image)
{
    if (image.isNull() || source.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QRect area = image.region().intersected(source.rect());
    const float* table = decodeTable().data();
    thread_local std::vector<float> row;
    row.resize(size_t(area.width()) * 4);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* words = reinterpret_cast<const quint32*>(source.constScanLine(y)) + area.left();
        for (int i = 0; i < area.width(); ++i) {
            const quint32 word = words[i];
            const int a = int(word >> 24);
            const float* entries = table + a * 256;
            float* p = row.data() + 4 * i;
            p[0] = entries[(word >> 16) & 0xff];
            p[1] = entries[(word >> 8) & 0xff];
            p[2] = entries[word & 0xff];
            p[3] = float(a) / 255.0f;
        }
        image.writePixels(area.left() - image.origin().x(), y - image.origin().y(), area.width(),
                          row.data());
    }
}

void writeInto(const FilterImage& image, uchar* bits, qsizetype bytesPerLine, QSize imageSize)
{
    const QRect area = image.region().intersected(QRect(QPoint(0, 0), imageSize));
    if (image.isNull() || bits == nullptr || area.isEmpty())
        return;
    const quint8* table = encodeTable().data();
    Filters::parallelFor(area.height(), [&](int begin, int end) {
        std::vector<float> row(size_t(area.width()) * 4);
        for (int i = begin; i < end; ++i) {
            const int y = area.top() + i;
            image.readPixels(area.left() - image.origin().x(), y - image.origin().y(), area.width(),
                             row.data());
            auto* words = reinterpret_cast<quint32*>(bits + bytesPerLine * y) + area.left();
            for (int x = 0; x < area.width(); ++x) {
                const float* p = row.data() + 4 * x;
                // Alpha that rounds to 255; blends leave it a hair below 1 often.
                if (p[3] >= kOpaqueAlpha) {
                    const float inverse = 1.0f / std::min(p[3], 1.0f);
                    int index[3];
                    for (int c = 0; c < 3; ++c) {
                        const float value = p[c] * inverse;
                        const float v = value > 0 ? std::min(value, 1.0f) : 0.0f;
                        index[c] = int(v * kEncodeSteps + 0.5f);
                    }
                    words[x] = 0xff000000u | (quint32(table[index[0]]) << 16) |
                               (quint32(table[index[1]]) << 8) | quint32(table[index[2]]);
                } else {
                    words[x] = packTranslucent(p);
                }
            }
        }
    });
}

} // namespace FiltersExtra
