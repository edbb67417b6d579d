#include "rendering/FiltersExtra.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/PixelLanes.h"

#if defined(__SSE2__)
using namespace PixelLanes;
#endif

namespace {

#if defined(__SSE2__)

// The alpha lane of every mode follows from the colour formula with the right blended value, so
// all four lanes share it.
template <BlendMode Mode> void blendPixels(const float* f, float* b, int count)
{
    const __m128 one = lane(1);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (int i = 0; i < count; ++i, f += 4, b += 4) {
        const __m128 F = _mm_loadu_ps(f);
        const __m128 B = _mm_loadu_ps(b);
        const __m128 fa = alphaOf(F);
        const __m128 ba = alphaOf(B);
        __m128 result;
        if constexpr (Mode == BlendMode::sourceOver) {
            result = _mm_add_ps(F, _mm_mul_ps(B, _mm_sub_ps(one, fa)));
        } else if constexpr (Mode == BlendMode::sourceAtop) {
            result = _mm_add_ps(_mm_mul_ps(F, ba), _mm_mul_ps(B, _mm_sub_ps(one, fa)));
        } else if constexpr (Mode == BlendMode::multiply) {
            result = _mm_add_ps(_mm_add_ps(_mm_mul_ps(F, B), _mm_mul_ps(F, _mm_sub_ps(one, ba))),
                                _mm_mul_ps(B, _mm_sub_ps(one, fa)));
        } else if constexpr (Mode == BlendMode::screen) {
            result = _mm_sub_ps(_mm_add_ps(F, B), _mm_mul_ps(F, B));
        } else {
            const __m128 cs = unpremultiplied(F, fa);
            const __m128 cb = unpremultiplied(B, ba);
            const __m128 two = lane(2);
            const __m128 low =
                _mm_sub_ps(cb, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, _mm_mul_ps(two, cs)), cb),
                                          _mm_sub_ps(one, cb)));
            const __m128 polynomial = _mm_mul_ps(
                _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(lane(16), cb), lane(12)), cb), lane(4)),
                cb);
            const __m128 d = select(_mm_cmple_ps(cb, lane(0.25f)), polynomial,
                                    _mm_sqrt_ps(_mm_max_ps(cb, _mm_setzero_ps())));
            const __m128 high =
                _mm_add_ps(cb, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(two, cs), one), _mm_sub_ps(d, cb)));
            __m128 blended = select(_mm_cmple_ps(cs, lane(0.5f)), low, high);
            blended = select(alphaLane, one, blended);
            result = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(F, _mm_sub_ps(one, ba)), _mm_mul_ps(B, _mm_sub_ps(one, fa))),
                _mm_mul_ps(_mm_mul_ps(fa, ba), blended));
        }
        _mm_storeu_ps(b, result);
    }
}

#else

template <BlendMode Mode> void blendPixels(const float* f, float* b, int count)
{
    for (int i = 0; i < count; ++i, f += 4, b += 4) {
        const float fa = f[3];
        const float ba = b[3];
        if constexpr (Mode == BlendMode::sourceOver) {
            for (int c = 0; c < 4; ++c)
                b[c] = f[c] + b[c] * (1 - fa);
        } else if constexpr (Mode == BlendMode::sourceAtop) {
            for (int c = 0; c < 3; ++c)
                b[c] = f[c] * ba + b[c] * (1 - fa);
        } else if constexpr (Mode == BlendMode::multiply) {
            for (int c = 0; c < 3; ++c)
                b[c] = f[c] * b[c] + f[c] * (1 - ba) + b[c] * (1 - fa);
            b[3] = fa + ba - fa * ba;
        } else if constexpr (Mode == BlendMode::screen) {
            for (int c = 0; c < 4; ++c)
                b[c] = f[c] + b[c] - f[c] * b[c];
        } else {
            const float inverseF = fa > 0 ? 1 / fa : 0.0f;
            const float inverseB = ba > 0 ? 1 / ba : 0.0f;
            for (int c = 0; c < 3; ++c) {
                const float cs = f[c] * inverseF;
                const float cb = b[c] * inverseB;
                float blended;
                if (cs <= 0.5f) {
                    blended = cb - (1 - 2 * cs) * cb * (1 - cb);
                } else {
                    const float d = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
                    blended = cb + (2 * cs - 1) * (d - cb);
                }
                b[c] = f[c] * (1 - ba) + b[c] * (1 - fa) + fa * ba * blended;
            }
            b[3] = fa + ba - fa * ba;
        }
    }
}

#endif

} // namespace

namespace FiltersExtra {

void blendRow(BlendMode mode, const float* foreground, float* background, int count)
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

void blendConstant(BlendMode mode, const LinearColor& color, float* background, int count)
{
#if defined(__SSE2__)
    if (mode == BlendMode::softLight) {
        // The foreground's terms are the same for every pixel.
        const __m128 one = lane(1);
        const __m128 F = _mm_setr_ps(color.r, color.g, color.b, color.a);
        const __m128 fa = lane(color.a);
        const __m128 cs = unpremultiplied(F, fa);
        const __m128 lowFactor = _mm_sub_ps(one, _mm_mul_ps(lane(2), cs));
        const __m128 highFactor = _mm_sub_ps(_mm_mul_ps(lane(2), cs), one);
        const __m128 lowLanes = _mm_cmple_ps(cs, lane(0.5f));
        const bool allLow = (_mm_movemask_ps(lowLanes) & 7) == 7;
        const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
        const __m128 keep = _mm_sub_ps(one, fa);
        for (int i = 0; i < count; ++i, background += 4) {
            const __m128 B = _mm_loadu_ps(background);
            const __m128 ba = alphaOf(B);
            const __m128 cb = background[3] == 1.0f ? B : unpremultiplied(B, ba);
            const __m128 low =
                _mm_sub_ps(cb, _mm_mul_ps(_mm_mul_ps(lowFactor, cb), _mm_sub_ps(one, cb)));
            __m128 blended = low;
            if (!allLow) {
                const __m128 polynomial = _mm_mul_ps(
                    _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(lane(16), cb), lane(12)), cb),
                               lane(4)),
                    cb);
                const __m128 d = select(_mm_cmple_ps(cb, lane(0.25f)), polynomial,
                                        _mm_sqrt_ps(_mm_max_ps(cb, _mm_setzero_ps())));
                const __m128 high = _mm_add_ps(cb, _mm_mul_ps(highFactor, _mm_sub_ps(d, cb)));
                blended = select(lowLanes, low, high);
            }
            blended = select(alphaLane, one, blended);
            _mm_storeu_ps(background, _mm_add_ps(_mm_add_ps(_mm_mul_ps(F, _mm_sub_ps(one, ba)),
                                                            _mm_mul_ps(B, keep)),
                                                 _mm_mul_ps(_mm_mul_ps(fa, ba), blended)));
        }
        return;
    }
#endif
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
    [[maybe_unused]] const auto cubic = [](const std::array<float, 4>& c, float x) {
        return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
    };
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
        for (int i = 0; i < count; ++i) {
            float* p = pixels + 4 * i;
            const float a = p[3];
            float c[3] = {0, 0, 0};
            if (a > 0) {
                const float inverse = 1.0f / a;
                c[0] = p[0] * inverse;
                c[1] = p[1] * inverse;
                c[2] = p[2] * inverse;
            }
            c[0] = cubic(k.red, c[0]);
            c[1] = cubic(k.green, c[1]);
            c[2] = cubic(k.blue, c[2]);
            if (withControls) {
                const float luma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
                for (float& channel : c)
                    channel = (luma + (channel - luma) * s + bright - 0.5f) * contrastFactor + 0.5f;
            }
            p[0] = c[0] * a;
            p[1] = c[1] * a;
            p[2] = c[2] * a;
        }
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
