#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/GaussianKernel.h"
#include "rendering/RenderingLogging.h"

namespace {

// Columns handled together in the vertical pass: their samples lie side by side in each row.
constexpr int kColumnBlock = 16;

// Radii of three box filters whose sum of variances is closest to sigma^2.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double lowerPasses =
        (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
    const int m = int(std::lround(lowerPasses));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// Blurs n samples of kLanes floats each (a row of pixels, or a block of columns) as if the line
// continued with zeros on both sides. The lane count is a constant so that the inner loops
// vectorise. Scratch buffers live as long as the object: keep one per thread.
template <int kLanes> class LineBlur
{
public:
    LineBlur(double sigma, int n)
        : m_n(n)
    {
        if (sigma < kExactGaussianKernelBelow) {
            m_kernel = gaussianKernel(sigma);
            m_pad = int(m_kernel.size() / 2);
        } else {
            m_radii = boxRadii(sigma);
            m_pad = m_radii[0] + m_radii[1] + m_radii[2];
        }
        const size_t length = size_t(n + 2 * m_pad) * kLanes;
        m_input.assign(length, 0.0f);
        m_first.assign(length, 0.0f);
        m_second.assign(length, 0.0f);
    }

    // Position 0 of the line; zeros surround it for the padding width.
    float* input() { return m_input.data() + size_t(m_pad) * kLanes; }

    // Blurs input() into `output` (n x kLanes floats).
    void run(float* output)
    {
        if (!m_kernel.empty()) {
            convolve(output);
            return;
        }
        // Each pass covers the range the following passes read, so the zeros beyond the line
        // enter every pass exactly as they would on an unbounded line.
        const int r0 = m_radii[0], r1 = m_radii[1], r2 = m_radii[2];
        box(m_input.data(), m_first.data(), r0, -(r1 + r2), m_n + r1 + r2);
        box(m_first.data(), m_second.data(), r1, -r2, m_n + r2);
        box(m_second.data(), m_first.data(), r2, 0, m_n);
        std::copy_n(m_first.data() + size_t(m_pad) * kLanes, size_t(m_n) * kLanes, output);
    }

private:
    // dst[i] = mean of src[i - r ... i + r] for i in [begin, end) (line positions).
    void box(const float* src, float* dst, int r, int begin, int end)
    {
        const double scale = 1.0 / (2 * r + 1);
        const auto offset = [&](int position) { return size_t(position + m_pad) * kLanes; };
        double sums[kLanes] = {};
        for (int j = begin - r; j <= begin + r; ++j) {
            const float* s = src + offset(j);
            for (int l = 0; l < kLanes; ++l)
                sums[l] += s[l];
        }
        for (int i = begin; i < end; ++i) {
            float* d = dst + offset(i);
            for (int l = 0; l < kLanes; ++l)
                d[l] = float(sums[l] * scale);
            if (i + 1 < end) {
                const float* entering = src + offset(i + r + 1);
                const float* leaving = src + offset(i - r);
                for (int l = 0; l < kLanes; ++l)
                    sums[l] += double(entering[l]) - double(leaving[l]);
            }
        }
    }

    void convolve(float* output)
    {
        const float* base = input();
        for (int i = 0; i < m_n; ++i) {
            float d[kLanes] = {};
            for (int k = -m_pad; k <= m_pad; ++k) {
                const float w = m_kernel[size_t(k + m_pad)];
                const float* s = base + ptrdiff_t(i + k) * kLanes;
                for (int l = 0; l < kLanes; ++l)
                    d[l] += w * s[l];
            }
            std::copy_n(d, kLanes, output + size_t(i) * kLanes);
        }
    }

    int m_n;
    int m_pad = 0;
    std::array<int, 3> m_radii{};
    std::vector<float> m_kernel;
    std::vector<float> m_input, m_first, m_second;
};

// The vertical pass over blocks of kColumnBlock columns of kChannels floats each.
// read(x0, y, columns, lanes) and write(x0, y, columns, lanes) move one row of a block between
// the picture and kColumnBlock x kChannels lanes; a narrower last block is padded with zeros.
template <int kChannels, class Read, class Write>
void blurColumns(int width, int height, double sigma, Read read, Write write)
{
    constexpr int kLanes = kColumnBlock * kChannels;
    const int blocks = (width + kColumnBlock - 1) / kColumnBlock;
    Filters::parallelFor(blocks, [&](int begin, int end) {
        LineBlur<kLanes> line(sigma, height);
        std::vector<float> column(size_t(height) * kLanes);
        float* in = line.input();
        for (int block = begin; block < end; ++block) {
            const int x0 = block * kColumnBlock;
            const int columns = std::min(kColumnBlock, width - x0);
            if (columns < kColumnBlock)
                std::fill(in, in + size_t(height) * kLanes, 0.0f);
            for (int y = 0; y < height; ++y)
                read(x0, y, columns, in + size_t(y) * kLanes);
            line.run(column.data());
            for (int y = 0; y < height; ++y)
                write(x0, y, columns, column.data() + size_t(y) * kLanes);
        }
    });
}

// Blurs a buffer of kChannels floats per pixel (4 for colour, 2 for luma and alpha planes) in
// place: rows first, then blocks of kColumnBlock columns.
template <int kChannels> void blurPlane(float* data, int width, int height, double sigma)
{
    const size_t rowLength = size_t(width) * kChannels;
    Filters::parallelFor(height, [&](int begin, int end) {
        LineBlur<kChannels> line(sigma, width);
        for (int y = begin; y < end; ++y) {
            float* row = data + size_t(y) * rowLength;
            std::copy_n(row, rowLength, line.input());
            line.run(row);
        }
    });
    const auto at = [&](int x0, int y) {
        return data + size_t(y) * rowLength + size_t(x0) * kChannels;
    };
    blurColumns<kChannels>(
        width, height, sigma,
        [&](int x0, int y, int columns, float* lanes) {
            std::copy_n(at(x0, y), columns * kChannels, lanes);
        },
        [&](int x0, int y, int columns, const float* lanes) {
            std::copy_n(lanes, columns * kChannels, at(x0, y));
        });
}

void blurHalfImage(FilterImage& image, double sigma)
{
    const int width = image.width();
    const int height = image.height();
    Filters::parallelFor(height, [&](int begin, int end) {
        LineBlur<4> line(sigma, width);
        std::vector<float> row(size_t(width) * 4);
        for (int y = begin; y < end; ++y) {
            image.readPixels(0, y, width, line.input());
            line.run(row.data());
            image.writePixels(0, y, width, row.data());
        }
    });
    blurColumns<4>(
        width, height, sigma,
        [&](int x0, int y, int columns, float* lanes) { image.readPixels(x0, y, columns, lanes); },
        [&](int x0, int y, int columns, const float* lanes) {
            image.writePixels(x0, y, columns, lanes);
        });
}

} // namespace

namespace Filters {

void gaussianBlur(FilterImage& image, double sigma)
{
    if (image.isNull() || !(sigma > 0))
        return;
    if (image.precision() == FilterPrecision::float32)
        blurPlane<4>(image.rowData(0), image.width(), image.height(), sigma);
    else
        blurHalfImage(image, sigma);
}

void sharpenLuminance(FilterImage& image, double sharpness, double radius)
{
    if (image.isNull() || sharpness == 0 || !(radius > 0))
        return;
    const int width = image.width();
    const int height = image.height();
    // Planes of premultiplied luma and of alpha, blurred alike: their ratio is the mean luma of
    // the pixels that exist, so the picture's border is not mistaken for an edge against black.
    std::vector<float> planes;
    try {
        planes.assign(size_t(width) * size_t(height) * 2, 0.0f);
    } catch (const std::bad_alloc&) {
        qCInfo(lcRendering) << "Edge-aware sharpening skipped, no memory for" << width << "x"
                            << height;
        return;
    }
    forEachRow(image, [&](int y, int count, float* pixels) {
        float* out = planes.data() + size_t(y) * size_t(width) * 2;
        for (int i = 0; i < count; ++i) {
            out[2 * i] = FilterPixels::luma(pixels + 4 * i);
            out[2 * i + 1] = pixels[4 * i + 3];
        }
    });
    blurPlane<2>(planes.data(), width, height, radius);
    const auto amount = float(sharpness);
    forEachRow(image, [&](int y, int count, float* pixels) {
        const float* blurred = planes.data() + size_t(y) * size_t(width) * 2;
        for (int i = 0; i < count; ++i) {
            FilterPixels::sharpenAgainst(pixels + 4 * i, blurred[2 * i], blurred[2 * i + 1],
                                         amount);
        }
    });
}

FilterImage transformed(const FilterImage& image, const QTransform& transform)
{
    if (image.isNull())
        return {};
    return render(FilterLayer::image(image, transform), image.extent(), image.region(),
                  image.precision());
}

FilterImage downscaled(const FilterImage& image, int factor)
{
    if (image.isNull() || factor < 1)
        return {};
    const int width = (image.width() + factor - 1) / factor;
    const int height = (image.height() + factor - 1) / factor;
    const QSize extent((image.extent().width() + factor - 1) / factor,
                       (image.extent().height() + factor - 1) / factor);
    FilterImage result(
        extent, QRect(image.origin().x() / factor, image.origin().y() / factor, width, height),
        image.precision());
    if (result.isNull())
        return {};
    const float scale = 1.0f / float(factor * factor);
    forEachRow(result, [&](int y, int count, float* pixels) {
        std::fill(pixels, pixels + size_t(count) * 4, 0.0f);
        std::vector<float> source(size_t(image.width()) * 4);
        for (int sy = y * factor; sy < std::min((y + 1) * factor, image.height()); ++sy) {
            image.readPixels(0, sy, image.width(), source.data());
            for (int x = 0; x < image.width(); ++x)
                for (int c = 0; c < 4; ++c)
                    pixels[4 * (x / factor) + c] += source[4 * size_t(x) + c];
        }
        for (int i = 0; i < count * 4; ++i)
            pixels[i] *= scale;
    });
    return result;
}

} // namespace Filters
