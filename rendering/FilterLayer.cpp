/*
 * Produces rows of premultiplied linear colour from shapes, functions or images and blends them
 * into a float picture. A layer shares a read-only generator that works in two steps: visible()
 * narrows a row to the runs worth computing, then fill() writes the pixels of those runs.
 * FilterLayer::run gathers them into a cleared row and blanks what the crop excludes, while
 * Filters::composite narrows the row to the crop first and blends each run into the background.
 * Generators work in picture coordinates, so a band's origin is added before they are called and
 * subtracted again to index its buffer.
 */
#include "rendering/FilterLayer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/Filters.h"
#include "rendering/FiltersExtra.h"

namespace {

// Tests the colour channels as well as alpha: in premultiplied form a colour with zero alpha can
// still add light, so alpha alone would not justify skipping it.
bool isTransparent(const LinearColor& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// When one colour is all zeros its end of the mix is exactly zero too: c0 + (0 - c0) * 1 cancels
// without a remainder. RadialGenerator::visible relies on this when it leaves pixels out.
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
    // One vector holds the four channels of one pixel, so each step of the loop writes a whole
    // pixel. The formula has to stay the same as in mix(), which serves builds without SSE2.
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
    // Empty or reversed runs are dropped, so callers can pass clipped bounds without testing them.
    // There is room for two runs and no check for a third.
    void add(int from, int to)
    {
        if (from < to) {
            first[count] = from;
            last[count] = to;
            ++count;
        }
    }
};

} // namespace

// The contract between a layer and its pixels. visible() may report too much but must not leave
// out a pixel that has colour, because run() leaves such pixels at zero and composite() does not
// touch them. Its runs must lie inside [x0, x1) and must not overlap, or composite() would blend
// the shared pixels twice.
struct FilterLayer::Generator
{
    virtual ~Generator() = default;
    // Has to write all count * 4 floats, zeros included: composite() passes a reused buffer that
    // still holds values of an earlier run.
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

struct ConstantGenerator final : FilterLayer::Generator
{
    explicit ConstantGenerator(LinearColor c)
        : color(c)
    {}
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

// Turns each pixel centre's distance from the centre into a fraction between the two radii, then
// mixes the colours by it. With radii 2 and 6, a distance of 3 gives (3 - 2) / 4 = 0.25, a quarter
// of the way to color1.
struct RadialGenerator final : FilterLayer::Generator
{
    RadialGenerator(QPointF c, double r0, double r1, LinearColor c0, LinearColor c1)
        : centre(c)
        , radius0(r0)
        , radius1(r1)
        , color0(c0)
        , color1(c1)
    {}
    QPointF centre;
    double radius0 = 0;
    double radius1 = 0;
    LinearColor color0, color1;

    void fill(int x, int y, int count, float* out) const override
    {
        // Kept per thread, so rows reuse the memory and threads filling from the same generator do
        // not share a buffer.
        thread_local std::vector<float> fractions;
        fractions.resize(size_t(count));
        const auto dy = float(y + 0.5 - centre.y());
        const float dy2 = dy * dy;
        const auto inner = float(radius0);
        const auto span = float(radius1 - radius0);
        const float firstDx = float(x + 0.5 - centre.x());
        int i = 0;
#if defined(__SSE2__)
        // Equal radii would divide by zero, so that case is left to the scalar loop, which also
        // takes the last count % 4 pixels.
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
            // With equal radii there is no ramp: color0 lies strictly inside the radius and color1
            // from the radius on.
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
        // Nothing shows beyond radius1, so one run around the disc is enough. With the centre at x
        // = 10, r = 5 and dy = 3, the half-width is 4, w is 5 and the run is columns 5 to 14.
        if (outerClear) {
            const double r = radius1;
            if (std::abs(dy) >= r + 1)
                return spans;
            const double w = halfWidth(r) + 1;
            spans.add(std::max(x0, int(std::floor(centre.x() - w))),
                      std::min(x1, int(std::ceil(centre.x() + w))));
            return spans;
        }
        // The clear disc is cut out of the middle of the row. Here the spare pixel narrows the
        // cut, so pixels near the rim are still computed: centre x = 10, radius0 = 5 and dy = 3
        // give w = 3 and leave out columns 7 to 12.
        if (innerClear && radius1 > radius0 && std::abs(dy) < radius0 - 1) {
            const double w = halfWidth(radius0) - 1;
            if (w > 0) {
                const int leftEnd = std::clamp(int(std::ceil(centre.x() - w)), x0, x1);
                spans.add(x0, leftEnd);
                // Starting no earlier than leftEnd keeps the runs apart when the cut is narrower
                // than a pixel. For centre 10.4 and w = 0.2, leftEnd is 11 while the floor gives
                // 10, which would put column 10 in both runs.
                spans.add(std::max(leftEnd, int(std::floor(centre.x() + w))), x1);
                return spans;
            }
        }
        spans.add(x0, x1);
        return spans;
    }
};

struct LinearGenerator final : FilterLayer::Generator
{
    LinearGenerator(QPointF p0, QPointF p1, LinearColor c0, LinearColor c1)
        : point0(p0)
        , point1(p1)
        , color0(c0)
        , color1(c1)
    {}
    QPointF point0, point1;
    LinearColor color0, color1;

    // Projects the pixel centre on the axis: t is the dot product with the axis over its squared
    // length. From (0, 0) to (4, 0), column 1 has its centre at 1.5 and t = 6 / 16 = 0.375. When
    // both points coincide, t stays 0 and the row is color0.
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

struct StripesGenerator final : FilterLayer::Generator
{
    QPointF centre;
    LinearColor color0, color1;
    double width = 1;
    float half = 0; // half the width of an edge's ramp, in stripe widths
    QTransform inverse;

    // Takes a position in stripe widths from the centre and returns the share of color1. The
    // pattern repeats every two widths. For u = -0.25 the truncated 0 exceeds -0.125 and is
    // lowered to -1, so the phase is 1.75, which lies 0.25 inside a color1 stripe.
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
        thread_local std::vector<float> fractions;
        // Under a perspective the step between neighbouring pixels is not constant along the row.
        // Only the mapped x is used, as the untransformed stripes are vertical.
        if (!inverse.isAffine()) { // a perspective: every pixel maps on its own
            fractions.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                fractions[size_t(i)] =
                    fraction((inverse.map(QPointF(x + i + 0.5, y + 0.5)).x() - centre.x()) / width);
            mixRun(color0, color1, fractions.data(), count, out);
            return;
        }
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
        const Run run{start, step, centre.x(), width, half, count};
        // With m21 zero, y drops out of start, so rows that begin at the same column have equal
        // starts.
        const bool upright = inverse.m21() == 0;
        if (!upright || !(run == keptRun)) {
            fractions.assign(size_t(count), 0.0f);
            if (step == 0) { // stripes along the rows: one value for the whole run
                std::fill(fractions.begin(), fractions.end(),
                          fraction((start - centre.x()) / width));
            } else {
                // Each position is worked out from the index instead of adding step repeatedly, so
                // rounding errors do not build up along a long row.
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

// Keeps the inherited visible(), since nothing is known of where the function draws: it is called
// for the full run and must write each pixel, transparent ones too.
struct RowGenerator final : FilterLayer::Generator
{
    explicit RowGenerator(FilterLayer::RunFunction f)
        : function(std::move(f))
    {}
    FilterLayer::RunFunction function;
    void fill(int x, int y, int count, float* out) const override { function(x, y, count, out); }
};

// A generator evaluated at each pixel centre, mapped back through the inverse of `transform`.
template <class PointColor>
FilterLayer pointLayer(const QTransform& transform, PointColor pointColor)
{
    // For a transform that cannot be inverted, Qt returns the identity, so the layer is then
    // evaluated unmapped.
    const QTransform inverse = transform.inverted();
    return FilterLayer([inverse, pointColor](int x, int y, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            const QPointF p = inverse.map(QPointF(x + i + 0.5, y + 0.5));
            pointColor(p.x(), p.y(), pixels + 4 * i);
        }
    });
}

// Bilinear sample of image at picture point (px, py); transparent beyond the stored region.
void sampleBilinear(const FilterImage& image, double px, double py, float* out)
{
    const double fx = px - image.origin().x() - 0.5;
    const double fy = py - image.origin().y() - 0.5;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    std::fill(out, out + 4, 0.0f);
    // Starting at -1 admits points that reach the first row or column with only part of their
    // weight. The negated form also rejects NaN, and it has to come before the conversions to int,
    // which are undefined for values out of range.
    if (!(x0 >= -1 && y0 >= -1 && x0 < image.width() && y0 < image.height()))
        return;
    const auto ix = int(x0);
    const auto iy = int(y0);
    const auto wx = float(fx - x0);
    const auto wy = float(fy - y0);
    const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
    const int xs[4] = {ix, ix + 1, ix, ix + 1};
    const int ys[4] = {iy, iy, iy + 1, iy + 1};
    for (int k = 0; k < 4; ++k) {
        if (weights[k] == 0 || xs[k] < 0 || ys[k] < 0 || xs[k] >= image.width() ||
            ys[k] >= image.height())
            continue;
        float p[4];
        // rowData gives a row only for float32 buffers; half-float samples are converted by
        // readPixels, one pixel at a time.
        if (const float* row = image.rowData(ys[k]))
            std::copy_n(row + 4 * size_t(xs[k]), 4, p);
        else
            image.readPixels(xs[k], ys[k], 1, p);
        for (int c = 0; c < 4; ++c)
            out[c] += weights[k] * p[c];
    }
}

} // namespace

FilterLayer::FilterLayer(RunFunction run)
    : m_generator(std::make_shared<RowGenerator>(std::move(run)))
{}

FilterLayer::FilterLayer(std::shared_ptr<const Generator> generator)
    : m_generator(std::move(generator))
{}

FilterLayer FilterLayer::constant(LinearColor color)
{
    return FilterLayer(std::make_shared<ConstantGenerator>(color));
}

FilterLayer FilterLayer::radialGradient(QPointF centre, double radius0, double radius1,
                                        LinearColor color0, LinearColor color1)
{
    return FilterLayer(std::make_shared<RadialGenerator>(centre, radius0, radius1, color0, color1));
}

FilterLayer FilterLayer::linearGradient(QPointF point0, QPointF point1, LinearColor color0,
                                        LinearColor color1)
{
    return FilterLayer(std::make_shared<LinearGenerator>(point0, point1, color0, color1));
}

FilterLayer FilterLayer::stripes(QPointF centre, LinearColor color0, LinearColor color1,
                                 double width, double sharpness, const QTransform& transform)
{
    // Written as a negation so that NaN is caught along with zero and negative widths, before
    // fraction() divides by the width.
    if (!(width > 0))
        return constant(color0);
    auto generator = std::make_shared<StripesGenerator>();
    generator->centre = centre;
    generator->color0 = color0;
    generator->color1 = color1;
    generator->width = width;
    // Half of the softened share of a stripe: sharpness 1 gives 0 and a hard edge, 0.5 gives 0.25,
    // and 0 or less gives 0.5, where the ramps of neighbouring edges meet.
    generator->half = float(std::clamp((1 - sharpness) / 2, 0.0, 0.5));
    generator->inverse = transform.inverted();
    return FilterLayer(std::move(generator));
}

// The copy shares the generator and changes only its own crop, so repeated calls can only narrow
// it. Rectangles that do not meet intersect to an empty one, which hides everything; this differs
// from an unset crop, which hides nothing.
FilterLayer FilterLayer::croppedTo(const QRectF& rect) const
{
    FilterLayer layer = *this;
    layer.m_crop = m_crop ? m_crop->intersected(rect) : rect;
    return layer;
}

void FilterLayer::run(int x, int y, int count, float* pixels) const
{
    // Cleared first because only the visible runs are filled below, and a layer without a
    // generator returns right after.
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
            // Left and top edges belong to the crop, right and bottom edges do not, so two crops
            // that share an edge never both keep the same pixel.
            if (cx < m_crop->left() || cx >= m_crop->right() || cy < m_crop->top() ||
                cy >= m_crop->bottom())
                std::fill_n(pixels + 4 * i, 4, 0.0f);
        }
    }
}

namespace Filters {

void composite(FilterImage& background, const FilterLayer& foreground, BlendMode mode)
{
    const auto& generator = foreground.m_generator;
    const std::optional<QRectF>& crop = foreground.m_crop;
    if (!generator || background.isNull())
        return;
    const QPoint origin = background.origin();
    // A single colour needs no row of layer pixels, so it is blended directly from the generator.
    const auto* constant = dynamic_cast<const ConstantGenerator*>(generator.get());
    forEachRow(background, [&](int row, int count, float* pixels) {
        const int y = origin.y() + row;
        int x0 = origin.x();
        int x1 = origin.x() + count;
        // Gives the same result as the per-pixel test in FilterLayer::run, but before anything is
        // generated. Column x is inside when x + 0.5 >= left, hence the ceil of left - 0.5: a crop
        // from 2.5 to 5.5 keeps columns 2 to 4.
        if (crop) {
            const double cy = y + 0.5;
            if (cy < crop->top() || cy >= crop->bottom())
                return;
            // Pixel centres inside [left, right).
            x0 = std::max(x0, int(std::ceil(crop->left() - 0.5)));
            x1 = std::min(x1, int(std::ceil(crop->right() - 0.5)));
        }
        const Spans spans = generator->visible(y, x0, x1);
        for (int s = 0; s < spans.count; ++s) {
            const int n = spans.last[s] - spans.first[s];
            float* target = pixels + 4 * size_t(spans.first[s] - origin.x());
            if (constant) {
                FiltersExtra::blendConstant(mode, constant->color, target, n);
                continue;
            }
            thread_local std::vector<float> layer;
            layer.resize(size_t(n) * 4);
            generator->fill(spans.first[s], y, n, layer.data());
            FiltersExtra::blendRow(mode, layer.data(), target, n);
        }
    });
}

} // namespace Filters

FilterLayer FilterLayer::image(const FilterImage& image)
{
    // The layer holds the address and reads when it is run, so changes made to the image before
    // then show up in the result.
    const FilterImage* source = &image;
    return FilterLayer([source](int x, int y, int count, float* pixels) {
        // Pixels outside the region are written as zeros here because the caller's buffer may hold
        // old values.
        std::fill(pixels, pixels + size_t(count) * 4, 0.0f);
        const QRect region = source->region();
        const int row = y - region.top();
        const int first = std::max(x, region.left());
        const int last = std::min(x + count, region.left() + region.width());
        if (row < 0 || row >= region.height() || first >= last)
            return;
        source->readPixels(first - region.left(), row, last - first,
                           pixels + 4 * size_t(first - x));
    });
}

FilterLayer FilterLayer::image(const FilterImage& image, const QTransform& transform)
{
    // Without a mapping the pixels are copied a run at a time instead of being sampled one by one.
    if (transform.isIdentity())
        return FilterLayer::image(image);
    const FilterImage* source = &image;
    return pointLayer(transform, [source](double px, double py, float* out) {
        sampleBilinear(*source, px, py, out);
    });
}

namespace Filters {

QPointF fromImageSpace(QPointF point, QSize extent)
{
    return {point.x(), extent.height() - point.y()};
}

QTransform fromImageSpace(const QTransform& transform, QSize extent)
{
    // Flip into y-up space, apply, flip back (the flip is its own inverse).
    const QTransform flip(1, 0, 0, -1, 0, extent.height());
    // QTransform applies the left factor first. At height 100, a shift of +10 in y-up space takes
    // y = 30 to 70, then 80, then 20, so it moves the point up on the picture.
    return flip * transform * flip;
}

FilterImage render(const FilterLayer& layer, QSize extent, QRect region, FilterPrecision precision)
{
    FilterImage result(extent, region, precision);
    // The buffer is null for an empty size or when its memory cannot be had, so callers have to
    // check the result.
    if (result.isNull())
        return {};
    forEachRow(result, [&](int y, int count, float* pixels) {
        // forEachRow counts rows from the top of the buffer, while the layer expects picture rows,
        // so the region's corner is added.
        layer.run(region.left(), region.top() + y, count, pixels);
    });
    return result;
}

} // namespace Filters
