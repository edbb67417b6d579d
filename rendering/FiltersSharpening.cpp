#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/GaussianKernel.h"
#include "rendering/RenderBitmap.h"
#include "rendering/RowKernels.h"

namespace {

// Rows finished per band; each band also converts the kernel's reach above and below it. Every
// drawing thread holds a band's planes at once, so a few dozen rows keep a slide's sharpening
// to a few MB beside an encoder, for a little more work at the bands' edges.
constexpr int kBandRows = 32;

// Eight floats at once; loads and stores go through memcpy, so no alignment is assumed. Never
// passed or returned: the type stays inside the loops below.
using Float8 = float __attribute__((vector_size(32)));

// The hot loops are row kernels (see BRELVO_ROW_KERNEL): every copy does the same
// multiplications and additions in the same order, so all give the same bytes.

// dst[i] = sum over k of weights[k] x sources[k][i]. Every output starts at zero and takes its
// taps in order, as a running total held in registers: the same arithmetic as adding the taps
// one row at a time into a zeroed buffer, without the buffer's loads and stores.
BRELVO_ROW_KERNEL void weightedSum(float* __restrict dst, const float* const* sources,
                                   const float* weights, int taps, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Float8 total = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int k = 0; k < taps; ++k) {
            Float8 tap;
            std::memcpy(&tap, sources[k] + i, sizeof tap);
            total += weights[k] * tap;
        }
        std::memcpy(dst + i, &total, sizeof total);
    }
    for (; i < n; ++i) {
        float total = 0;
        for (int k = 0; k < taps; ++k)
            total += weights[k] * sources[k][i];
        dst[i] = total;
    }
}

// One thread's rows: the decoded pixels of a band and its reach (taken for the first band with a
// pixel that is not opaque), the lumas of an opaque band, their (premultiplied luma, alpha)
// pairs padded with zeros on both sides, and those pairs blurred along the rows. The band-sized
// planes are taken through the picture pool, which keeps those of wide pictures, so a render
// does not fault in fresh pages for each band; the lumas and the blurred pairs share one block.
struct BandScratch
{
    BandScratch(int width, int rows, int pad)
        : rows(rows)
        , planes(RenderBitmap::takeArray<float>(size_t(width) * 3 * size_t(rows)))
        , lumas(planes.get())
        , pairs(size_t(width + 2 * pad) * 2, 0.0f)
        , across(planes.get() + size_t(width) * size_t(rows))
        , down(size_t(width) * 2)
        , shifts(size_t(width))
        , ones(size_t(width + 2 * pad), 0.0f)
        , opaqueAcross(size_t(width))
        , sources(size_t(2 * pad + 1))
        , weights(size_t(2 * pad + 1))
    {
        std::fill(ones.begin() + pad, ones.end() - pad, 1.0f);
        if (!planes)
            throw std::bad_alloc();
    }
    float* decodedPixels(int width)
    {
        if (!pixels) {
            pixels = RenderBitmap::takeArray<float>(size_t(width) * 4 * size_t(rows));
            if (!pixels)
                throw std::bad_alloc();
        }
        return pixels.get();
    }
    int rows;
    // Written before they are read: left uninitialised.
    RenderBitmap::PooledArray<float> pixels;
    RenderBitmap::PooledArray<float> planes;
    float* lumas; // width x rows, in planes
    std::vector<float> pairs;
    float* across; // width x 2 x rows, in planes after the lumas
    std::vector<float> down;
    std::vector<float> shifts; // an opaque row's change of linear colour per pixel
    // An opaque row's alpha padded with zeros, and that row blurred along itself: the same for
    // every row of an opaque band.
    std::vector<float> ones;
    std::vector<float> opaqueAcross;
    std::vector<const float*> sources; // the rows or row offsets of one weighted sum
    std::vector<float> weights;
};

// A band with a pixel that is not opaque: (luma, alpha) pairs blurred together.
BRELVO_ROW_KERNEL void sharpenMixedBand(uchar* target, qsizetype targetStride, int width,
                                        int height, int top, int bottom, int first, int last,
                                        const std::vector<float>& kernel, float amount,
                                        BandScratch& scratch)
{
    const int pad = int(kernel.size() / 2);
    // The padding on both sides is zero; an opaque band may have left luma in it.
    std::fill(scratch.pairs.begin(), scratch.pairs.begin() + 2 * pad, 0.0f);
    std::fill(scratch.pairs.end() - 2 * pad, scratch.pairs.end(), 0.0f);
    for (int y = first; y < last; ++y) {
        const float* pixels = scratch.pixels.get() + size_t(y - first) * size_t(width) * 4;
        float* pairs = scratch.pairs.data() + size_t(pad) * 2;
        for (int x = 0; x < width; ++x) {
            pairs[2 * x] = FilterPixels::luma(pixels + 4 * x);
            pairs[2 * x + 1] = pixels[4 * x + 3];
        }
        // Each sum takes its taps in kernel order.
        float* across = scratch.across + size_t(y - first) * size_t(width) * 2;
        for (size_t k = 0; k < kernel.size(); ++k)
            scratch.sources[k] = scratch.pairs.data() + 2 * k;
        weightedSum(across, scratch.sources.data(), kernel.data(), int(kernel.size()), 2 * width);
    }
    for (int y = top; y < bottom; ++y) {
        float* down = scratch.down.data();
        // Rows beyond the picture are zeros: they add nothing, so they are left out.
        int taps = 0;
        for (int k = -pad; k <= pad; ++k) {
            if (y + k < 0 || y + k >= height)
                continue;
            scratch.sources[size_t(taps)] =
                scratch.across + size_t(y + k - first) * size_t(width) * 2;
            scratch.weights[size_t(taps)] = kernel[size_t(k + pad)];
            ++taps;
        }
        weightedSum(down, scratch.sources.data(), scratch.weights.data(), taps, 2 * width);
        float* pixels = scratch.pixels.get() + size_t(y - first) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            FilterPixels::sharpenAgainst(pixels + 4 * x, down[2 * x], down[2 * x + 1], amount);
        FilterImage::encodePixels(pixels, width,
                                  reinterpret_cast<quint32*>(target + targetStride * y));
    }
}

// The luma of opaque words, from the decoded channels as luma() sums them.
BRELVO_ROW_KERNEL void opaqueLumas(const quint32* __restrict words, const float* __restrict linear,
                                   float* __restrict out, int width)
{
    for (int x = 0; x < width; ++x) {
        const quint32 word = words[x];
        out[x] = FilterPixels::kLumaRed * linear[(word >> 16) & 0xff] +
                 FilterPixels::kLumaGreen * linear[(word >> 8) & 0xff] +
                 FilterPixels::kLumaBlue * linear[word & 0xff];
    }
}

// Each pixel's change of linear colour: the mixed band's delta with alpha 1, where its own
// luma over alpha and its delta times alpha are exact.
BRELVO_ROW_KERNEL void opaqueShifts(const float* __restrict lumas, const float* __restrict downLuma,
                                    const float* __restrict downAlpha, float amount,
                                    float* __restrict shifts, int width)
{
    for (int x = 0; x < width; ++x)
        shifts[x] = downAlpha[x] > 0 ? amount * (lumas[x] - downLuma[x] / downAlpha[x]) : 0.0f;
}

// An opaque band: every row's alpha is the same, so its blur along the rows is summed once and
// the blur down the rows once for each set of rows inside the picture; only luma is blurred
// per row. Every sum takes the same taps in the same order as the mixed band's. The pixels are
// never held as floats: each row's lumas come straight from its words, and the sharpened row
// from its words and their shifts.
BRELVO_ROW_KERNEL void sharpenOpaqueBand(const QImage& source, uchar* target,
                                         qsizetype targetStride, int width, int height, int top,
                                         int bottom, int first, int last,
                                         const std::vector<float>& kernel, float amount,
                                         BandScratch& scratch)
{
    const int pad = int(kernel.size() / 2);
    const float* linear = FilterImage::opaqueLinearValues();
    for (size_t k = 0; k < kernel.size(); ++k)
        scratch.sources[k] = scratch.ones.data() + k;
    weightedSum(scratch.opaqueAcross.data(), scratch.sources.data(), kernel.data(),
                int(kernel.size()), width);
    // Luma padded with zeros on both sides, in the front of the pairs' buffer.
    std::fill(scratch.pairs.begin(), scratch.pairs.begin() + pad, 0.0f);
    std::fill(scratch.pairs.begin() + pad + width, scratch.pairs.begin() + 2 * pad + width, 0.0f);
    for (int y = first; y < last; ++y) {
        float* lumas = scratch.lumas + size_t(y - first) * size_t(width);
        opaqueLumas(reinterpret_cast<const quint32*>(source.constScanLine(y)), linear, lumas,
                    width);
        std::copy_n(lumas, width, scratch.pairs.data() + pad);
        for (size_t k = 0; k < kernel.size(); ++k)
            scratch.sources[k] = scratch.pairs.data() + k;
        weightedSum(scratch.across + size_t(y - first) * size_t(width), scratch.sources.data(),
                    kernel.data(), int(kernel.size()), width);
    }
    float* downLuma = scratch.down.data();
    float* downAlpha = scratch.down.data() + width;
    int alphaFrom = -1; // the taps downAlpha was summed over
    int alphaTo = -1;
    for (int y = top; y < bottom; ++y) {
        // Rows beyond the picture are zeros: they add nothing, so they are left out.
        const int from = std::max(-pad, -y);
        const int to = std::min(pad, height - 1 - y);
        int taps = 0;
        for (int k = from; k <= to; ++k) {
            scratch.sources[size_t(taps)] = scratch.across + size_t(y + k - first) * size_t(width);
            scratch.weights[size_t(taps)] = kernel[size_t(k + pad)];
            ++taps;
        }
        weightedSum(downLuma, scratch.sources.data(), scratch.weights.data(), taps, width);
        if (from != alphaFrom || to != alphaTo) {
            for (int k = 0; k < taps; ++k)
                scratch.sources[size_t(k)] = scratch.opaqueAcross.data();
            weightedSum(downAlpha, scratch.sources.data(), scratch.weights.data(), taps, width);
            alphaFrom = from;
            alphaTo = to;
        }
        opaqueShifts(scratch.lumas + size_t(y - first) * size_t(width), downLuma, downAlpha, amount,
                     scratch.shifts.data(), width);
        FilterImage::shiftOpaquePixels(reinterpret_cast<const quint32*>(source.constScanLine(y)),
                                       scratch.shifts.data(), width,
                                       reinterpret_cast<quint32*>(target + targetStride * y));
    }
}

// The same arithmetic as sharpenLuminance's exact-kernel path, in the same order, so the bytes
// match its float buffer's round trip; only the memory differs (a band at a time).
BRELVO_ROW_KERNEL void sharpenBand(const QImage& source, uchar* target, qsizetype targetStride,
                                   int top, int bottom, const std::vector<float>& kernel,
                                   float amount, BandScratch& scratch)
{
    const int width = source.width();
    const int height = source.height();
    const int pad = int(kernel.size() / 2);
    const int first = std::max(top - pad, 0);
    const int last = std::min(bottom + pad, height);
    bool opaque = true;
    for (int y = first; y < last && opaque; ++y) {
        const auto* words = reinterpret_cast<const quint32*>(source.constScanLine(y));
        quint32 alphas = 0xFF000000u;
        for (int x = 0; x < width; ++x)
            alphas &= words[x];
        opaque = alphas == 0xFF000000u;
    }
    if (opaque) {
        sharpenOpaqueBand(source, target, targetStride, width, height, top, bottom, first, last,
                          kernel, amount, scratch);
        return;
    }
    float* pixels = scratch.decodedPixels(width);
    for (int y = first; y < last; ++y)
        FilterImage::decodePixels(reinterpret_cast<const quint32*>(source.constScanLine(y)), width,
                                  pixels + size_t(y - first) * size_t(width) * 4);
    sharpenMixedBand(target, targetStride, width, height, top, bottom, first, last, kernel, amount,
                     scratch);
}

QImage sharpenedThroughBuffer(const QImage& image, double sharpness, double radius)
{
    FilterImage pixels = FilterImage::fromImage(image);
    if (pixels.isNull())
        return {};
    Filters::sharpenLuminance(pixels, sharpness, radius);
    return pixels.toImage();
}

} // namespace

namespace Filters {

QImage sharpenedLuminance(const QImage& image, double sharpness, double radius)
{
    if (image.isNull() || sharpness == 0 || !(radius > 0))
        return image;
    if (!(radius < kExactGaussianKernelBelow))
        return sharpenedThroughBuffer(image, sharpness, radius);
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Every pixel is written below; the buffer comes from the picture pool like the source's.
    QImage target = newPremultipliedImage(image.width(), image.height());
    if (source.isNull() || target.isNull())
        return {};
    target.setDotsPerMeterX(image.dotsPerMeterX());
    target.setDotsPerMeterY(image.dotsPerMeterY());
    const std::vector<float> kernel = gaussianKernel(radius);
    const int pad = int(kernel.size() / 2);
    const int bands = (image.height() + kBandRows - 1) / kBandRows;
    const auto amount = float(sharpness);
    // Taken once: scanLine() on the target from several threads would race on its detach.
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    bool failed = false;
    try {
        parallelFor(bands, [&](int begin, int end) {
            BandScratch scratch(image.width(), kBandRows + 2 * pad, pad);
            for (int band = begin; band < end; ++band)
                sharpenBand(source, bits, stride, band * kBandRows,
                            std::min((band + 1) * kBandRows, image.height()), kernel, amount,
                            scratch);
        });
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    return failed ? QImage() : target;
}

} // namespace Filters
