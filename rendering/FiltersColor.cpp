#include <cmath>
#include <optional>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"

namespace {

template <class Op> void mapUnpremultiplied(FilterImage& image, Op op)
{
    Filters::forEachRow(image, [&](int, int count, float* pixels) {
        for (int i = 0; i < count; ++i)
            FilterPixels::unpremultiplied(pixels + 4 * i, op);
    });
}

} // namespace

namespace Filters {

void colorMatrix(FilterImage& image, const ColorMatrix& m)
{
    mapUnpremultiplied(image, [&](float* c, float& a) { FilterPixels::colorMatrix(m, c, a); });
}

void colorControls(FilterImage& image, double saturation, double brightness, double contrast)
{
    const auto s = float(saturation);
    const auto b = float(brightness);
    const auto k = float(contrast);
    mapUnpremultiplied(image, [&](float* c, float&) { FilterPixels::colorControls(s, b, k, c); });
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
    mapUnpremultiplied(image, [&](float* c, float& a) { FilterPixels::colorPolynomial(k, c, a); });
}

void sepia(FilterImage& image, double intensity)
{
    const auto t = float(intensity);
    mapUnpremultiplied(image, [&](float* c, float&) { FilterPixels::sepia(t, c); });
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
        for (int i = 0; i < count; ++i) {
            const float factor = profile->factor(origin.x() + i, origin.y() + y);
            float* p = pixels + 4 * i;
            p[0] *= factor;
            p[1] *= factor;
            p[2] *= factor;
        }
    });
}

} // namespace Filters
