#pragma once

#include <QPointF>
#include <QSize>
#include <QTransform>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "rendering/FilterImage.h"
#include "rendering/FilterLayer.h"

// A 4 x 5 matrix on unpremultiplied colour: out.c = dot(row c, (r, g, b, a)) + bias.c.
struct ColorMatrix
{
    std::array<float, 4> red{1, 0, 0, 0};
    std::array<float, 4> green{0, 1, 0, 0};
    std::array<float, 4> blue{0, 0, 1, 0};
    std::array<float, 4> alpha{0, 0, 0, 1};
    std::array<float, 4> bias{0, 0, 0, 0};
};

// Per-channel cubic polynomials on unpremultiplied colour, constant term first.
struct ColorPolynomial
{
    std::array<float, 4> red{0, 1, 0, 0};
    std::array<float, 4> green{0, 1, 0, 0};
    std::array<float, 4> blue{0, 1, 0, 0};
    std::array<float, 4> alpha{0, 1, 0, 0};
};

// The image filters of the renderer on FilterImage buffers. Every function works in place on
// its buffer (or returns a new one), splits its rows over the cores with parallelFor and gives
// the same bytes on every run whatever the number of threads. Colour operations see
// unpremultiplied colour (transparent pixels stay transparent unless alpha changes).
namespace Filters {

// sRGB transfer function and its inverse on one component (extended to negative values by
// symmetry, so out-of-range working values survive a round trip).
double linearFromSRGB(double encoded);
double sRGBFromLinear(double linear);
// A colour given as unpremultiplied sRGB components (0...1) and an alpha, in working space.
LinearColor colorFromSRGB(double red, double green, double blue, double alpha = 1);

// A point given in y-up image space (origin at the bottom-left corner of a picture of size
// `extent`) in the filters' y-down picture coordinates, and the same for a transform of the
// y-up space (for example a rotation about its origin).
QPointF fromImageSpace(QPointF point, QSize extent);
QTransform fromImageSpace(const QTransform& transform, QSize extent);

// A new, uninitialised Format_ARGB32_Premultiplied image from the renderer's buffer pool
// (huge pages for large ones), so a fresh picture costs a handful of page faults instead of
// thousands. Null when the memory cannot be had.
QImage newPremultipliedImage(int width, int height);

// Runs body(begin, end) over parts of [0, count) on a process-wide pool of worker threads and
// the calling thread, and returns when every part is done. Calls made from inside a body run
// serially on that thread. The split never changes what a body computes for an index.
void parallelFor(int count, const std::function<void(int begin, int end)>& body);

// Calls body(y, count, pixels) for each row of `image` with its pixels as floats, in
// parallel; whatever body leaves in the pixels is stored back. y is local to the region.
void forEachRow(FilterImage& image,
                const std::function<void(int y, int count, float* pixels)>& body);

// Runs a chain of pointwise operations over `source` band by band (a few rows at a time, in
// parallel) and returns the 8-bit result: no full-size float buffer is ever allocated. The chain
// receives each band as a FilterImage whose region() places it in the picture. Only operations
// that read no neighbours belong in such a chain (colour operations, vignette, compositing with
// generated layers); a null image is returned when `source` is empty.
QImage applyPointwise(const QImage& source, const std::function<void(FilterImage& band)>& chain,
                      FilterPrecision precision = FilterPrecision::float32);
// The same chain written over the image's own pixels, which it must hold alone in
// ARGB32_Premultiplied or RGB32 (canApplyPointwiseInPlace); it comes back ARGB32_Premultiplied.
// Saves a second picture-sized buffer. False when it could not run, or when a band could not be
// had (that band is left as it was).
bool canApplyPointwiseInPlace(const QImage& image);
bool applyPointwiseInPlace(QImage& image, const std::function<void(FilterImage& band)>& chain,
                           FilterPrecision precision = FilterPrecision::float32);

// out = matrix x colour + bias, on unpremultiplied colour and alpha.
void colorMatrix(FilterImage& image, const ColorMatrix& matrix);
// Saturation (mix with the Rec. 709 luma grey; 0 grey, 1 unchanged, above 1 extrapolates), then
// brightness (added to each channel), then contrast ((c - 0.5) x contrast + 0.5).
void colorControls(FilterImage& image, double saturation, double brightness, double contrast);
// Multiplies colour by 2^ev.
void exposure(FilterImage& image, double ev);
// Each channel c becomes a0 + a1 c + a2 c^2 + a3 c^3 of its own coefficients.
void colorPolynomial(FilterImage& image, const ColorPolynomial& polynomial);
// Mixes each colour with its sepia-toned version (the classic sepia matrix) by intensity 0...1.
void sepia(FilterImage& image, double intensity);
// Darkens towards the corners: colour x (cos^4 theta)^intensity, theta = d / radius x pi / 4 for
// the distance d from the picture's centre (capped below a right angle). Negative intensity
// brightens.
void vignette(FilterImage& image, double intensity, double radius);
// Gaussian blur with standard deviation sigma (pixels), treating everything beyond the stored
// region as transparent. Three box passes (sigma 2 and above; cost grows with the picture, not
// the radius) or an exact kernel (below 2). sigma at most 0 changes nothing.
void gaussianBlur(FilterImage& image, double sigma);
// Unsharp masking of luminance only: each colour gains sharpness x (Y - blurred Y), where Y is
// the Rec. 709 luma and the blur's sigma is `radius`; chrominance is kept. The blurred luma is
// the alpha-weighted mean of the pixels that exist, so the picture's border stays as it is.
void sharpenLuminance(FilterImage& image, double sharpness, double radius = 1.69);
// sharpenLuminance on 8-bit premultiplied pixels, streamed a band of rows at a time: the same
// bytes as converting to a FilterImage, sharpening it and converting back, without the float
// copy of the picture. A null image when memory runs out.
QImage sharpenedLuminance(const QImage& image, double sharpness, double radius = 1.69);
// The image mapped by `transform` (picture coordinates to picture coordinates), sampled
// bilinearly, transparent where nothing maps; same extent and region as the input.
FilterImage transformed(const FilterImage& image, const QTransform& transform);
// An image `factor` times smaller in each direction (box average), for blurring wide radii at a
// fraction of the cost and memory; place it back with FilterLayer::image and
// QTransform::fromScale(factor, factor). Its extent is the input's divided by the factor.
FilterImage downscaled(const FilterImage& image, int factor);
// The layer drawn into a new buffer of the given extent and region.
FilterImage render(const FilterLayer& layer, QSize extent, QRect region,
                   FilterPrecision precision = FilterPrecision::float32);

} // namespace Filters
