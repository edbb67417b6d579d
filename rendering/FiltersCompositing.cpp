/*
 * Builds layers, which are functions that fill a run of pixels at given picture coordinates, and
 * draws them into buffers. Nothing is computed when a layer is created: render and composite ask
 * for it row by row, from several threads, so a layer's function must tolerate concurrent calls.
 * Gradients, stripes and transformed images share one path that maps each pixel centre back into
 * the generator's own space. Composite then blends each generated row into the background in
 * place.
 */
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/RowKernels.h"

namespace {

void mix(const LinearColor& c0, const LinearColor& c1, float t, float* out)
{
    out[0] = c0.r + (c1.r - c0.r) * t;
    out[1] = c0.g + (c1.g - c0.g) * t;
    out[2] = c0.b + (c1.b - c0.b) * t;
    out[3] = c0.a + (c1.a - c0.a) * t;
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A generator evaluated at each pixel centre, mapped back through the inverse of `transform`.
template <class PointColor>
FilterLayer pointLayer(const QTransform& transform, PointColor pointColor)
{
    // Inverted once per layer, since each pixel asks where it came from. Under a shift of 10 to
    // the right, pixel 12 has its centre at 12.5 and evaluates the generator at 2.5.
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
    // Subtracting 0.5 puts pixel centres on whole numbers. With the origin at 10, px = 10.75 gives
    // fx = 0.25: column 0 weighs 0.75 and column 1 weighs 0.25.
    const double fx = px - image.origin().x() - 0.5;
    const double fy = py - image.origin().y() - 0.5;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    std::fill(out, out + 4, 0.0f);
    // -1 is allowed because column or row 0 still contributes there, which fades the border
    // instead of cutting it. The negated form also rejects NaN, and testing before the conversion
    // keeps huge coordinates out of int.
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
        // Neighbours outside the region are skipped without rescaling the other weights, so they
        // count as transparent.
        if (weights[k] == 0 || xs[k] < 0 || ys[k] < 0 || xs[k] >= image.width() ||
            ys[k] >= image.height())
            continue;
        float p[4];
        // When there is no float row to point at, readPixels supplies the pixel as floats instead.
        if (const float* row = image.rowData(ys[k]))
            std::copy_n(row + 4 * size_t(xs[k]), 4, p);
        else
            image.readPixels(xs[k], ys[k], 1, p);
        for (int c = 0; c < 4; ++c)
            out[c] += weights[k] * p[c];
    }
}

// The mode is a template argument, so it is settled at compile time and not tested per pixel.
template <BlendMode mode> void blendRun(const float* foreground, float* background, int count)
{
    for (int i = 0; i < count; ++i)
        FilterPixels::blend<mode>(foreground + 4 * i, background + 4 * i);
}

// The blends as row kernels built wide (see BRELVO_ROW_KERNEL).
BRELVO_ROW_KERNEL void blendRow(BlendMode mode, const float* foreground, float* background,
                                int count)
{
    switch (mode) {
    case BlendMode::sourceOver:
        blendRun<BlendMode::sourceOver>(foreground, background, count);
        return;
    case BlendMode::sourceAtop:
        blendRun<BlendMode::sourceAtop>(foreground, background, count);
        return;
    case BlendMode::multiply:
        blendRun<BlendMode::multiply>(foreground, background, count);
        return;
    case BlendMode::screen:
        blendRun<BlendMode::screen>(foreground, background, count);
        return;
    case BlendMode::softLight:
        blendRun<BlendMode::softLight>(foreground, background, count);
        return;
    }
}

} // namespace

// Copies of a layer share one immutable function, which makes passing layers by value cheap.
FilterLayer::FilterLayer(RunFunction run)
    : m_run(std::make_shared<const RunFunction>(std::move(run)))
{}

void FilterLayer::run(int x, int y, int count, float* pixels) const
{
    // A layer without a function draws as fully transparent.
    if (m_run)
        (*m_run)(x, y, count, pixels);
    else
        std::fill(pixels, pixels + size_t(count) * 4, 0.0f);
}

FilterLayer FilterLayer::constant(LinearColor color)
{
    return FilterLayer([color](int, int, int count, float* pixels) {
        for (int i = 0; i < count; ++i) {
            float* p = pixels + 4 * i;
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
        }
    });
}

FilterLayer FilterLayer::image(const FilterImage& image)
{
    // Only the address is kept, so the image must outlive the layer and its copies.
    const FilterImage* source = &image;
    return FilterLayer([source](int x, int y, int count, float* pixels) {
        std::fill(pixels, pixels + size_t(count) * 4, 0.0f);
        const QRect region = source->region();
        const int row = y - region.top();
        // Clips the run to the region. With left = 10, a run of 10 pixels from x = 5 reads 5
        // pixels from column 0 and writes them from pixel 5 on; the rest stays transparent.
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
    // Without a mapping, whole runs can be copied instead of sampling four neighbours per pixel.
    if (transform.isIdentity())
        return FilterLayer::image(image);
    const FilterImage* source = &image;
    return pointLayer(transform, [source](double px, double py, float* out) {
        sampleBilinear(*source, px, py, out);
    });
}

FilterLayer FilterLayer::radialGradient(QPointF centre, double radius0, double radius1,
                                        LinearColor color0, LinearColor color1)
{
    return pointLayer(QTransform(), [=](double px, double py, float* out) {
        const double d = std::hypot(px - centre.x(), py - centre.y());
        float t;
        // The radii may come in either order: at d = 15, radii 10 and 30 give t = 0.25, and 30 and
        // 10 give 0.75. Equal radii would divide by zero, so they make a hard edge.
        if (radius1 != radius0)
            t = float(std::clamp((d - radius0) / (radius1 - radius0), 0.0, 1.0));
        else
            t = d < radius0 ? 0.0f : 1.0f;
        mix(color0, color1, t, out);
    });
}

FilterLayer FilterLayer::linearGradient(QPointF point0, QPointF point1, LinearColor color0,
                                        LinearColor color1)
{
    const QPointF axis = point1 - point0;
    const double lengthSquared = QPointF::dotProduct(axis, axis);
    return pointLayer(QTransform(), [=](double px, double py, float* out) {
        double t = 0;
        // Projects the point onto the axis, so colour is constant across it. Coinciding end points
        // have no direction and give color0 everywhere.
        if (lengthSquared > 0)
            t = ((px - point0.x()) * axis.x() + (py - point0.y()) * axis.y()) / lengthSquared;
        mix(color0, color1, float(std::clamp(t, 0.0, 1.0)), out);
    });
}

FilterLayer FilterLayer::stripes(QPointF centre, LinearColor color0, LinearColor color1,
                                 double width, double sharpness, const QTransform& transform)
{
    // Also catches a NaN width, before it is used as a divisor.
    if (!(width > 0))
        return constant(color0);
    // Half the width of an edge's ramp, in stripe widths.
    const auto half = float(std::clamp((1 - sharpness) / 2, 0.0, 0.5));
    return pointLayer(transform, [=](double px, double, float* out) {
        const double u = (px - centre.x()) / width;
        // floor keeps the pattern regular left of the centre: u = -0.5 gives phase 1.5, inside
        // color1, where truncation would give a negative phase.
        const auto phase = float(u - 2 * std::floor(u / 2)); // 0...2: color0, then color1
        // Signed distance (in stripe widths) into the color1 stripe from its nearer edge.
        const float inside = phase < 0.5f ? -phase : std::min(phase - 1, 2 - phase);
        // A zero half would make both smoothstep edges equal, hence the separate hard step.
        const float t = half > 0 ? smoothstep(-half, half, inside) : (inside >= 0 ? 1.0f : 0.0f);
        mix(color0, color1, t, out);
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
    // QTransform products apply the left factor first. A y-up shift of +10 thus becomes a shift of
    // -10 in y-down coordinates.
    return flip * transform * flip;
}

FilterImage render(const FilterLayer& layer, QSize extent, QRect region, FilterPrecision precision)
{
    FilterImage result(extent, region, precision);
    if (result.isNull())
        return {};
    forEachRow(result, [&](int y, int count, float* pixels) {
        layer.run(region.left(), region.top() + y, count, pixels);
    });
    return result;
}

void composite(FilterImage& background, const FilterLayer& foreground, BlendMode mode)
{
    const QPoint origin = background.origin();
    forEachRow(background, [&](int y, int count, float* pixels) {
        // Declared inside the lambda so that each worker has its own row; run overwrites it before
        // blending.
        thread_local std::vector<float> layer;
        layer.resize(size_t(count) * 4);
        foreground.run(origin.x(), origin.y() + y, count, layer.data());
        blendRow(mode, layer.data(), pixels, count);
    });
}

// The match is exact and case-sensitive; other names give nullopt, leaving the fallback to the
// caller.
std::optional<BlendMode> blendModeNamed(QStringView name)
{
    if (name == u"CISourceOverCompositing")
        return BlendMode::sourceOver;
    if (name == u"CISourceAtopCompositing")
        return BlendMode::sourceAtop;
    if (name == u"CIMultiplyBlendMode")
        return BlendMode::multiply;
    if (name == u"CIScreenBlendMode")
        return BlendMode::screen;
    if (name == u"CISoftLightBlendMode")
        return BlendMode::softLight;
    return std::nullopt;
}

} // namespace Filters
