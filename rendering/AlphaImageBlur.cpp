#include "rendering/AlphaImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "rendering/Filters.h"
#include "rendering/RenderingLogging.h"

namespace {

// Columns one vertical part works on: their running sums stay in cache across all rows.
constexpr int kColumnChunk = 256;
// Pixels per plane below which a pass runs on the calling thread alone.
constexpr qint64 kParallelWork = 400'000;

// Box widths whose three passes have the variance of a Gaussian of that sigma.
std::array<int, 3> boxSizes(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double m = std::round(
        (12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3 * 3) / (-4.0 * lower - 4));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < m ? lower : upper;
    return sizes;
}

// round(sum / width) of a window of 8-bit samples, as one multiply and shift. With
// multiplier = floor(2^32 / width) + 1 the quotient is exact while sum x width < 2^32, which
// holds for windows narrower than 4096 samples; wider ones divide.
class WindowMean
{
public:
    explicit WindowMean(int width)
        : m_width(quint32(width))
        , m_half(quint32(width / 2))
        , m_multiplier(width < 4096 ? (quint64(1) << 32) / quint64(width) + 1 : 0)
    {}

    quint32 operator()(quint32 sum) const
    {
        const quint32 rounded = sum + m_half;
        const quint32 mean =
            m_multiplier ? quint32((quint64(rounded) * m_multiplier) >> 32) : rounded / m_width;
        return std::min<quint32>(mean, 255);
    }

private:
    quint32 m_width;
    quint32 m_half;
    quint64 m_multiplier;
};

// One box pass along a line of `count` samples; samples beyond the line count as zero.
void boxLine(const quint8* source, quint8* target, int count, int radius, const WindowMean& mean)
{
    quint32 sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += source[i];
    for (int i = 0; i < count; ++i) {
        target[i] = quint8(mean(sum));
        if (i - radius >= 0)
            sum -= source[i - radius];
        if (i + radius + 1 < count)
            sum += source[i + radius + 1];
    }
}

// The same pass down columns [x0, x1) of a plane, all of them at once row by row.
void boxColumns(const quint8* source, quint8* target, int width, int height, int x0, int x1,
                int radius, const WindowMean& mean, std::vector<quint32>& sums)
{
    const int columns = x1 - x0;
    sums.assign(size_t(columns), 0);
    quint32* sum = sums.data();
    const auto row = [&](auto* base, int y) { return base + size_t(y) * size_t(width) + x0; };
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const quint8* in = row(source, y);
        for (int x = 0; x < columns; ++x)
            sum[x] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        quint8* out = row(target, y);
        for (int x = 0; x < columns; ++x)
            out[x] = quint8(mean(sum[x]));
        if (y - radius >= 0) {
            const quint8* leaving = row(source, y - radius);
            for (int x = 0; x < columns; ++x)
                sum[x] -= leaving[x];
        }
        if (y + radius + 1 < height) {
            const quint8* entering = row(source, y + radius + 1);
            for (int x = 0; x < columns; ++x)
                sum[x] += entering[x];
        }
    }
}

// Runs body over [0, count) on the filter pool, or here when the whole job is too small to
// be worth waking the workers for.
void forParts(int count, qint64 work, const std::function<void(int, int)>& body)
{
    if (work < kParallelWork)
        body(0, count);
    else
        Filters::parallelFor(count, body);
}

// The three box passes over one channel plane, rows then columns each time.
void blurPlanePasses(std::vector<quint8>& plane, std::vector<quint8>& across, int w, int h,
                     const std::array<int, 3>& sizes)
{
    const qint64 work = qint64(w) * h;
    for (int size : sizes) {
        const int radius = (size - 1) / 2;
        if (radius < 1)
            continue;
        const WindowMean mean(2 * radius + 1);
        forParts(h, work, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                boxLine(plane.data() + size_t(y) * size_t(w), across.data() + size_t(y) * size_t(w),
                        w, radius, mean);
        });
        const int chunks = (w + kColumnChunk - 1) / kColumnChunk;
        forParts(chunks, work, [&](int begin, int end) {
            std::vector<quint32> sums;
            for (int chunk = begin; chunk < end; ++chunk)
                boxColumns(across.data(), plane.data(), w, h, chunk * kColumnChunk,
                           std::min((chunk + 1) * kColumnChunk, w), radius, mean, sums);
        });
    }
}

} // namespace

namespace AlphaImageBlur {

void blurPlane(std::vector<quint8>& plane, int width, int height, double sigma)
{
    if (!(sigma > 0) || !std::isfinite(sigma) || width < 1 || height < 1 ||
        plane.size() < size_t(width) * size_t(height))
        return;
    std::vector<quint8> across(plane.size());
    blurPlanePasses(plane, across, width, height, boxSizes(sigma));
}

QImage gaussianBlurred(QImage image, double sigma)
{
    QImage result = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0) || result.isNull() || !std::isfinite(sigma))
        return result;
    const int w = result.width();
    const int h = result.height();
    const size_t pixelCount = size_t(w) * size_t(h);
    // Channel planes, blurred one by one: a channel that is zero everywhere (any black
    // shadow's colour) stays zero and is skipped.
    std::array<std::vector<quint8>, 4> planes;
    std::vector<quint8> across;
    try {
        for (auto& plane : planes)
            plane.resize(pixelCount);
        across.resize(pixelCount);
    } catch (const std::bad_alloc&) {
        qCInfo(lcRendering) << "Shadow blur skipped, no memory for" << result.size();
        return result;
    }
    std::array<bool, 4> used{};
    for (int y = 0; y < h; ++y) {
        const auto* words = reinterpret_cast<const quint32*>(result.constScanLine(y));
        for (int k = 0; k < 4; ++k) {
            quint8* out = planes[size_t(k)].data() + size_t(y) * size_t(w);
            const int shift = 24 - 8 * k;
            quint32 any = 0;
            for (int x = 0; x < w; ++x) {
                const quint32 v = (words[x] >> shift) & 0xFF;
                out[x] = quint8(v);
                any |= v;
            }
            used[size_t(k)] = used[size_t(k)] || any != 0;
        }
    }
    const std::array<int, 3> sizes = boxSizes(sigma);
    for (int k = 0; k < 4; ++k)
        if (used[size_t(k)])
            blurPlanePasses(planes[size_t(k)], across, w, h, sizes);
    for (int y = 0; y < h; ++y) {
        auto* words = reinterpret_cast<quint32*>(result.scanLine(y));
        const size_t offset = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            words[x] = (quint32(planes[0][offset + x]) << 24) |
                       (quint32(planes[1][offset + x]) << 16) |
                       (quint32(planes[2][offset + x]) << 8) | quint32(planes[3][offset + x]);
    }
    return result;
}

} // namespace AlphaImageBlur
