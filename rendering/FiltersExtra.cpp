#include "rendering/FiltersExtra.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool isTransparent(const LinearColor& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

void mix(const LinearColor& c0, const LinearColor& c1, float t, float* out)
{
    out[0] = c0.r + (c1.r - c0.r) * t;
    out[1] = c0.g + (c1.g - c0.g) * t;
    out[2] = c0.b + (c1.b - c0.b) * t;
    out[3] = c0.a + (c1.a - c0.a) * t;
}

// Colours mixed by a run of fractions t: out[i] = c0 + (c1 - c0) t[i].
void mixRun(const LinearColor& c0, const LinearColor& c1, const float* t, int count, float* out)
{
#if defined(__SSE2__)
    const __m128 start = _mm_setr_ps(c0.r, c0.g, c0.b, c0.a);
    const __m128 delta = _mm_sub_ps(_mm_setr_ps(c1.r, c1.g, c1.b, c1.a), start);
    for (int i = 0; i < count; ++i)
        _mm_storeu_ps(out + 4 * i, _mm_add_ps(start, _mm_mul_ps(delta, _mm_set1_ps(t[i]))));
#else
    for (int i = 0; i < count; ++i)
        mix(c0, c1, t[i], out + 4 * i);
#endif
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Up to two runs [first, last) of a row in which a layer may be visible.
struct Spans
{
    int count = 0;
    int first[2] = {0, 0};
    int last[2] = {0, 0};
    void add(int from, int to)
    {
        if (from < to) {
            first[count] = from;
            last[count] = to;
            ++count;
        }
    }
};

#if defined(__SSE2__)

// One premultiplied pixel is one vector of four lanes (r, g, b, a). The alpha lane of every mode
// follows from the colour formula with the right blended value, so all four lanes share it.
inline __m128 lane(float value)
{
    return _mm_set1_ps(value);
}

inline __m128 alphaOf(__m128 pixel)
{
    return _mm_shuffle_ps(pixel, pixel, _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128 select(__m128 mask, __m128 whenTrue, __m128 whenFalse)
{
    return _mm_or_ps(_mm_and_ps(mask, whenTrue), _mm_andnot_ps(mask, whenFalse));
}

// f / a, or 0 where a is not above 0.
inline __m128 unpremultiplied(__m128 pixel, __m128 alpha)
{
    const __m128 positive = _mm_cmpgt_ps(alpha, _mm_setzero_ps());
    return _mm_and_ps(positive, _mm_div_ps(pixel, _mm_max_ps(alpha, lane(1e-30f))));
}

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

struct FastLayer::Generator
{
    virtual ~Generator() = default;
    virtual void fill(int x, int y, int count, float* out) const = 0;
    // Where in [x0, x1) of row y the layer may be visible.
    virtual Spans visible(int /*y*/, int x0, int x1) const
    {
        Spans spans;
        spans.add(x0, x1);
        return spans;
    }
};

namespace {

struct ConstantGenerator final : FastLayer::Generator
{
    LinearColor color;
    void fill(int, int, int count, float* out) const override
    {
        const float c[4] = {color.r, color.g, color.b, color.a};
        for (int i = 0; i < count; ++i)
            std::copy_n(c, 4, out + 4 * i);
    }
    Spans visible(int y, int x0, int x1) const override
    {
        if (isTransparent(color))
            return {};
        return Generator::visible(y, x0, x1);
    }
};

struct RadialGenerator final : FastLayer::Generator
{
    QPointF centre;
    double radius0 = 0;
    double radius1 = 0;
    LinearColor color0, color1;

    void fill(int x, int y, int count, float* out) const override
    {
        thread_local std::vector<float> fractions;
        fractions.resize(size_t(count));
        const auto dy = float(y + 0.5 - centre.y());
        const float dy2 = dy * dy;
        const auto inner = float(radius0);
        const auto span = float(radius1 - radius0);
        const float firstDx = float(x + 0.5 - centre.x());
        int i = 0;
#if defined(__SSE2__)
        if (span != 0) {
            const __m128 scale = _mm_set1_ps(1 / span);
            const __m128 steps = _mm_setr_ps(0, 1, 2, 3);
            for (; i + 4 <= count; i += 4) {
                const __m128 dx = _mm_add_ps(_mm_set1_ps(firstDx + float(i)), steps);
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_set1_ps(dy2)));
                __m128 t = _mm_mul_ps(_mm_sub_ps(d, _mm_set1_ps(inner)), scale);
                t = _mm_min_ps(_mm_max_ps(t, _mm_setzero_ps()), _mm_set1_ps(1));
                _mm_storeu_ps(fractions.data() + i, t);
            }
        }
#endif
        for (; i < count; ++i) {
            const float dx = firstDx + float(i);
            const float d = std::sqrt(dx * dx + dy2);
            if (span != 0)
                fractions[size_t(i)] = std::clamp((d - inner) / span, 0.0f, 1.0f);
            else
                fractions[size_t(i)] = d < inner ? 0.0f : 1.0f;
        }
        mixRun(color0, color1, fractions.data(), count, out);
    }

    Spans visible(int y, int x0, int x1) const override
    {
        const bool innerClear = isTransparent(color0);
        const bool outerClear = isTransparent(color1);
        Spans spans;
        if (innerClear && outerClear)
            return spans;
        const double dy = y + 0.5 - centre.y();
        // Half-width of the disc of radius r on this row, with a pixel to spare: the pixels
        // left out are exactly transparent.
        const auto halfWidth = [&](double r) { return std::sqrt(std::max(r * r - dy * dy, 0.0)); };
        if (radius1 < radius0) { // the colours swap sides: no shortcut
            spans.add(x0, x1);
            return spans;
        }
        if (outerClear) {
            const double r = radius1;
            if (std::abs(dy) >= r + 1)
                return spans;
            const double w = halfWidth(r) + 1;
            spans.add(std::max(x0, int(std::floor(centre.x() - w))),
                      std::min(x1, int(std::ceil(centre.x() + w))));
            return spans;
        }
        if (innerClear && radius1 > radius0 && std::abs(dy) < radius0 - 1) {
            const double w = halfWidth(radius0) - 1;
            if (w > 0) {
                const int leftEnd = std::clamp(int(std::ceil(centre.x() - w)), x0, x1);
                spans.add(x0, leftEnd);
                spans.add(std::max(leftEnd, int(std::floor(centre.x() + w))), x1);
                return spans;
            }
        }
        spans.add(x0, x1);
        return spans;
    }
};

struct LinearGenerator final : FastLayer::Generator
{
    QPointF point0, point1;
    LinearColor color0, color1;

    void fill(int x, int y, int count, float* out) const override
    {
        const QPointF axis = point1 - point0;
        const double lengthSquared = QPointF::dotProduct(axis, axis);
        const double py = y + 0.5 - point0.y();
        for (int i = 0; i < count; ++i) {
            double t = 0;
            if (lengthSquared > 0)
                t = ((x + i + 0.5 - point0.x()) * axis.x() + py * axis.y()) / lengthSquared;
            mix(color0, color1, float(std::clamp(t, 0.0, 1.0)), out + 4 * i);
        }
    }
};

struct StripesGenerator final : FastLayer::Generator
{
    QPointF centre;
    LinearColor color0, color1;
    double width = 1;
    float half = 0; // half the width of an edge's ramp, in stripe widths
    QTransform inverse;

    float fraction(double u) const
    {
        const double half2 = u / 2;
        auto whole = double(qint64(half2)); // floor without a library call
        if (whole > half2)
            whole -= 1;
        const auto phase = float(u - 2 * whole); // 0...2: color0, then color1
        // Signed distance (in stripe widths) into the color1 stripe from its nearer edge.
        const float inside = phase < 0.5f ? -phase : std::min(phase - 1, 2 - phase);
        return half > 0 ? smoothstep(-half, half, inside) : (inside >= 0 ? 1.0f : 0.0f);
    }

    void fill(int x, int y, int count, float* out) const override
    {
        // The pattern's x of a picture point is affine along the row.
        const double py = y + 0.5;
        const double start = inverse.m11() * (x + 0.5) + inverse.m21() * py + inverse.dx();
        const double step = inverse.m11();
        // Upright stripes give every row the same run: it is kept per thread, keyed by value.
        struct Run
        {
            double start = 0, step = 0, centre = 0, width = 0;
            float half = 0;
            int count = -1;
            bool operator==(const Run&) const = default;
        };
        thread_local Run keptRun;
        thread_local std::vector<float> fractions;
        const Run run{start, step, centre.x(), width, half, count};
        const bool upright = inverse.m21() == 0;
        if (!upright || !(run == keptRun)) {
            fractions.assign(size_t(count), 0.0f);
            if (step == 0) { // stripes along the rows: one value for the whole run
                std::fill(fractions.begin(), fractions.end(),
                          fraction((start - centre.x()) / width));
            } else {
                for (int i = 0; i < count; ++i)
                    fractions[size_t(i)] = fraction((start + step * i - centre.x()) / width);
            }
            keptRun = upright ? run : Run();
        }
        mixRun(color0, color1, fractions.data(), count, out);
    }

    Spans visible(int y, int x0, int x1) const override
    {
        if (isTransparent(color0) && isTransparent(color1))
            return {};
        return Generator::visible(y, x0, x1);
    }
};

struct RowGenerator final : FastLayer::Generator
{
    std::function<void(int, int, int, float*)> function;
    void fill(int x, int y, int count, float* out) const override { function(x, y, count, out); }
};

} // namespace

FastLayer FastLayer::constant(LinearColor color)
{
    auto generator = std::make_shared<ConstantGenerator>();
    generator->color = color;
    FastLayer layer;
    layer.m_generator = std::move(generator);
    return layer;
}

FastLayer FastLayer::radialGradient(QPointF centre, double radius0, double radius1,
                                    LinearColor color0, LinearColor color1)
{
    auto generator = std::make_shared<RadialGenerator>();
    generator->centre = centre;
    generator->radius0 = radius0;
    generator->radius1 = radius1;
    generator->color0 = color0;
    generator->color1 = color1;
    FastLayer layer;
    layer.m_generator = std::move(generator);
    return layer;
}

FastLayer FastLayer::linearGradient(QPointF point0, QPointF point1, LinearColor color0,
                                    LinearColor color1)
{
    auto generator = std::make_shared<LinearGenerator>();
    generator->point0 = point0;
    generator->point1 = point1;
    generator->color0 = color0;
    generator->color1 = color1;
    FastLayer layer;
    layer.m_generator = std::move(generator);
    return layer;
}

FastLayer FastLayer::stripes(QPointF centre, LinearColor color0, LinearColor color1, double width,
                             double sharpness, const QTransform& transform)
{
    if (!(width > 0))
        return constant(color0);
    if (!transform.isAffine()) {
        const FilterLayer general =
            FilterLayer::stripes(centre, color0, color1, width, sharpness, transform);
        return rows([general](int x, int y, int count, float* pixels) {
            general.run(x, y, count, pixels);
        });
    }
    auto generator = std::make_shared<StripesGenerator>();
    generator->centre = centre;
    generator->color0 = color0;
    generator->color1 = color1;
    generator->width = width;
    generator->half = float(std::clamp((1 - sharpness) / 2, 0.0, 0.5));
    generator->inverse = transform.inverted();
    FastLayer layer;
    layer.m_generator = std::move(generator);
    return layer;
}

FastLayer FastLayer::rows(std::function<void(int x, int y, int count, float* pixels)> run)
{
    auto generator = std::make_shared<RowGenerator>();
    generator->function = std::move(run);
    FastLayer layer;
    layer.m_generator = std::move(generator);
    return layer;
}

FastLayer FastLayer::croppedTo(const QRectF& rect) const
{
    FastLayer layer = *this;
    layer.m_crop = m_crop ? m_crop->intersected(rect) : rect;
    return layer;
}

void FastLayer::run(int x, int y, int count, float* pixels) const
{
    std::fill(pixels, pixels + size_t(count) * 4, 0.0f);
    if (!m_generator)
        return;
    const Spans spans = m_generator->visible(y, x, x + count);
    for (int s = 0; s < spans.count; ++s)
        m_generator->fill(spans.first[s], y, spans.last[s] - spans.first[s],
                          pixels + 4 * size_t(spans.first[s] - x));
    if (m_crop) {
        const double cy = y + 0.5;
        for (int i = 0; i < count; ++i) {
            const double cx = x + i + 0.5;
            if (cx < m_crop->left() || cx >= m_crop->right() || cy < m_crop->top() ||
                cy >= m_crop->bottom())
                std::fill_n(pixels + 4 * i, 4, 0.0f);
        }
    }
}

void FastLayer::compositeOnto(FilterImage& background, BlendMode mode) const
{
    if (!m_generator || background.isNull())
        return;
    const QPoint origin = background.origin();
    const auto* constant = dynamic_cast<const ConstantGenerator*>(m_generator.get());
    Filters::forEachRow(background, [&](int row, int count, float* pixels) {
        const int y = origin.y() + row;
        int x0 = origin.x();
        int x1 = origin.x() + count;
        if (m_crop) {
            const double cy = y + 0.5;
            if (cy < m_crop->top() || cy >= m_crop->bottom())
                return;
            // Pixel centres inside [left, right).
            x0 = std::max(x0, int(std::ceil(m_crop->left() - 0.5)));
            x1 = std::min(x1, int(std::ceil(m_crop->right() - 0.5)));
        }
        const Spans spans = m_generator->visible(y, x0, x1);
        for (int s = 0; s < spans.count; ++s) {
            const int n = spans.last[s] - spans.first[s];
            float* target = pixels + 4 * size_t(spans.first[s] - origin.x());
            if (constant) {
                FiltersExtra::blendConstant(mode, constant->color, target, n);
                continue;
            }
            thread_local std::vector<float> layer;
            layer.resize(size_t(n) * 4);
            m_generator->fill(spans.first[s], y, n, layer.data());
            FiltersExtra::blendRow(mode, layer.data(), target, n);
        }
    });
}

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

void colorControls(FilterImage& image, double saturation, double brightness, double contrast)
{
    curveAndControls(image, ColorPolynomial(), true, saturation, brightness, contrast);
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

void colorMatrix(FilterImage& image, const ColorMatrix& m)
{
#if defined(__SSE2__)
    // out = column0 r + column1 g + column2 b + column3 a + bias, lane by lane.
    const __m128 column0 = _mm_setr_ps(m.red[0], m.green[0], m.blue[0], m.alpha[0]);
    const __m128 column1 = _mm_setr_ps(m.red[1], m.green[1], m.blue[1], m.alpha[1]);
    const __m128 column2 = _mm_setr_ps(m.red[2], m.green[2], m.blue[2], m.alpha[2]);
    const __m128 column3 = _mm_setr_ps(m.red[3], m.green[3], m.blue[3], m.alpha[3]);
    const __m128 bias = _mm_setr_ps(m.bias[0], m.bias[1], m.bias[2], m.bias[3]);
    const __m128 colourLanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    Filters::forEachRow(image, [&](int, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            float* p = pixels + 4 * i;
            const __m128 pixel = _mm_loadu_ps(p);
            const __m128 a = alphaOf(pixel);
            const __m128 c = unpremultiplied(pixel, a);
            const __m128 r = _mm_shuffle_ps(c, c, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 g = _mm_shuffle_ps(c, c, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 b = _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 2, 2, 2));
            const __m128 out = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(column0, r), _mm_mul_ps(column1, g)),
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(column2, b), _mm_mul_ps(column3, a)), bias));
            const __m128 alpha = alphaOf(out);
            _mm_storeu_ps(p, select(colourLanes, _mm_mul_ps(out, alpha), alpha));
        }
    });
#else
    Filters::colorMatrix(image, m);
#endif
}

} // namespace FiltersExtra
