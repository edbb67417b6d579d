#include <cmath>
#include <optional>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/RowKernels.h"

namespace {

template <class Op> void unpremultipliedRow(float* pixels, int count, Op op)
{
    for (int i = 0; i < count; ++i)
        FilterPixels::unpremultiplied(pixels + 4 * i, op);
}

// One row kernel per operation, each built wide (see BRELVO_ROW_KERNEL).
BRELVO_ROW_KERNEL void colorMatrixRow(const ColorMatrix& m, float* pixels, int count)
{
    unpremultipliedRow(pixels, count,
                       [&](float* c, float& a) { FilterPixels::colorMatrix(m, c, a); });
}

BRELVO_ROW_KERNEL void colorControlsRow(float s, float b, float k, float* pixels, int count)
{
    unpremultipliedRow(pixels, count,
                       [&](float* c, float&) { FilterPixels::colorControls(s, b, k, c); });
}

BRELVO_ROW_KERNEL void colorPolynomialRow(const ColorPolynomial& k, float* pixels, int count)
{
    unpremultipliedRow(pixels, count,
                       [&](float* c, float& a) { FilterPixels::colorPolynomial(k, c, a); });
}

BRELVO_ROW_KERNEL void sepiaRow(float t, float* pixels, int count)
{
    unpremultipliedRow(pixels, count, [&](float* c, float&) { FilterPixels::sepia(t, c); });
}

BRELVO_ROW_KERNEL void vignetteRow(const FilterPixels::VignetteProfile& profile, int x, int y,
                                   float* pixels, int count)
{
    thread_local std::vector<int> cells;
    thread_local std::vector<float> weights, factors;
    cells.resize(size_t(count));
    weights.resize(size_t(count));
    factors.resize(size_t(count));
    profile.cellsOfRow(x, y, count, cells.data(), weights.data());
    profile.factorsOfCells(cells.data(), weights.data(), count, factors.data());
    for (int i = 0; i < count; ++i) {
        const float factor = factors[size_t(i)];
        float* p = pixels + 4 * i;
        p[0] *= factor;
        p[1] *= factor;
        p[2] *= factor;
    }
}

} // namespace

namespace Filters {

void colorMatrix(FilterImage& image, const ColorMatrix& m)
{
    forEachRow(image, [&](int, int count, float* pixels) { colorMatrixRow(m, pixels, count); });
}

void colorControls(FilterImage& image, double saturation, double brightness, double contrast)
{
    const auto s = float(saturation);
    const auto b = float(brightness);
    const auto k = float(contrast);
    forEachRow(image,
               [&](int, int count, float* pixels) { colorControlsRow(s, b, k, pixels, count); });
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
    forEachRow(image, [&](int, int count, float* pixels) { colorPolynomialRow(k, pixels, count); });
}

void sepia(FilterImage& image, double intensity)
{
    const auto t = float(intensity);
    forEachRow(image, [&](int, int count, float* pixels) { sepiaRow(t, pixels, count); });
}

void vignette(FilterImage& image, double intensity, double radius)
{
    if (image.isNull() || radius <= 0)
        return;
    // Bands of one picture ask for the same profile over and over: keep the last per thread.
    thread_local std::optional<FilterPixels::VignetteProfile> cached;
    thread_local double cachedRadius = 0;
    thread_local QSize cachedExtent;
    if (!cached || cached->intensity() != intensity || cachedRadius != radius ||
        cachedExtent != image.extent()) {
        cached.emplace(intensity, radius, image.extent());
        cachedRadius = radius;
        cachedExtent = image.extent();
    }
    // A thread_local named inside the lambda would be the worker's own.
    const FilterPixels::VignetteProfile* profile = &*cached;
    const QPoint origin = image.origin();
    forEachRow(image, [&](int y, int count, float* pixels) {
        vignetteRow(*profile, origin.x(), origin.y() + y, pixels, count);
    });
}

} // namespace Filters
