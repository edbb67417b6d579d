/*
 * Applies the colour operations to a picture row by row. Each public function prepares its
 * parameters once, as floats, vector registers or a vignette profile, then forEachRow hands rows
 * of premultiplied float pixels to a per-row loop, possibly on several threads at once. Operations
 * that are more than a plain scaling of colour work on colour divided by alpha and multiply it
 * back afterwards. Exposure and vignette skip that, because scaling premultiplied colour gives the
 * same result.
 */
#include <cmath>
#include <optional>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/PixelLanes.h"
#include "rendering/RowKernels.h"

#if defined(__SSE2__)
using namespace PixelLanes;
#endif

namespace {

// Taking op as a template parameter lets the compiler inline it into the pixel loop instead of
// making an indirect call per pixel. op gets the colour and a reference to alpha; operations that
// must keep alpha leave that parameter unnamed.
template <class Op> void unpremultipliedRow(float* pixels, int count, Op op)
{
    for (int i = 0; i < count; ++i)
        FilterPixels::unpremultiplied(pixels + 4 * i, op);
}

// One row kernel per operation, each built wide (see BRELVO_ROW_KERNEL). The colour matrix has
// a hand-vectorised one on SSE2.
#if !defined(__SSE2__)
BRELVO_ROW_KERNEL void colorMatrixRow(const ColorMatrix& m, float* pixels, int count)
{
    unpremultipliedRow(pixels, count,
                       [&](float* c, float& a) { FilterPixels::colorMatrix(m, c, a); });
}
#endif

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

// x and y are the picture coordinates of the row's first pixel, because the falloff is measured
// from the picture's centre and not from the band's.
BRELVO_ROW_KERNEL void vignetteRow(const FilterPixels::VignetteProfile& profile, int x, int y,
                                   float* pixels, int count)
{
    // Each thread has its own buffers, so rows running in parallel don't overwrite each other's,
    // and resizing to a length already reached allocates nothing.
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
#if defined(__SSE2__)
    // out = column0 r + column1 g + column2 b + column3 a + bias, lane by lane.
    const __m128 column0 = _mm_setr_ps(m.red[0], m.green[0], m.blue[0], m.alpha[0]);
    const __m128 column1 = _mm_setr_ps(m.red[1], m.green[1], m.blue[1], m.alpha[1]);
    const __m128 column2 = _mm_setr_ps(m.red[2], m.green[2], m.blue[2], m.alpha[2]);
    const __m128 column3 = _mm_setr_ps(m.red[3], m.green[3], m.blue[3], m.alpha[3]);
    const __m128 bias = _mm_setr_ps(m.bias[0], m.bias[1], m.bias[2], m.bias[3]);
    // _mm_set_epi32 takes the highest lane first, so the zero lands on alpha and the three colour
    // lanes are all ones.
    const __m128 colourLanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    forEachRow(image, [&](int, int count, float* pixels) {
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
            // Colour is multiplied by the new alpha, not the one it was divided by. If the matrix
            // raises alpha from 0.5 to 1, an unpremultiplied 0.4 that was stored as 0.2 is now
            // stored as 0.4.
            _mm_storeu_ps(p, select(colourLanes, _mm_mul_ps(out, alpha), alpha));
        }
    });
#else
    forEachRow(image, [&](int, int count, float* pixels) { colorMatrixRow(m, pixels, count); });
#endif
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
    // One stop doubles the light: ev 1 gives factor 2, ev -1 gives 0.5 and ev 0 leaves the pixels
    // as they are.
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
    // The profile depends on intensity, radius and the full extent, not on the band's region, so
    // bands of one picture can share it. A new parameter of the profile must join this test, or
    // stale profiles would be reused.
    if (!cached || cached->intensity() != intensity || cachedRadius != radius ||
        cachedExtent != image.extent()) {
        cached.emplace(intensity, radius, image.extent());
        cachedRadius = radius;
        cachedExtent = image.extent();
    }
    // A thread_local named inside the lambda would be the worker's own.
    const FilterPixels::VignetteProfile* profile = &*cached;
    const QPoint origin = image.origin();
    // Workers only read the calling thread's profile, and forEachRow returns after the last row,
    // so the pointer stays valid throughout. y counts from the region's top, hence the added
    // origin.
    forEachRow(image, [&](int y, int count, float* pixels) {
        vignetteRow(*profile, origin.x(), origin.y() + y, pixels, count);
    });
}

} // namespace Filters
