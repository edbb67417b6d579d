#include "rendering/AlphaImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "rendering/Filters.h"

namespace {

// Columns one vertical part works on: their running sums stay in cache across all rows.
constexpr int kColumnChunk = 64;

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

void addPixel(quint32* sums, quint32 p)
{
    sums[0] += p >> 24;
    sums[1] += (p >> 16) & 0xFF;
    sums[2] += (p >> 8) & 0xFF;
    sums[3] += p & 0xFF;
}

void subtractPixel(quint32* sums, quint32 p)
{
    sums[0] -= p >> 24;
    sums[1] -= (p >> 16) & 0xFF;
    sums[2] -= (p >> 8) & 0xFF;
    sums[3] -= p & 0xFF;
}

quint32 meanPixel(const quint32* sums, const WindowMean& mean)
{
    return (mean(sums[0]) << 24) | (mean(sums[1]) << 16) | (mean(sums[2]) << 8) | mean(sums[3]);
}

// One box pass along a row of `count` pixels; samples beyond the row count as zero.
void boxRow(const quint32* source, quint32* target, int count, int radius, const WindowMean& mean)
{
    quint32 sums[4] = {};
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        addPixel(sums, source[i]);
    for (int i = 0; i < count; ++i) {
        target[i] = meanPixel(sums, mean);
        if (i - radius >= 0)
            subtractPixel(sums, source[i - radius]);
        if (i + radius + 1 < count)
            addPixel(sums, source[i + radius + 1]);
    }
}

// The same pass down columns [x0, x1), all of them at once row by row.
void boxColumns(const quint32* source, quint32* target, qsizetype rowWords, int height, int x0,
                int x1, int radius, const WindowMean& mean, std::vector<quint32>& sums)
{
    const int columns = x1 - x0;
    sums.assign(size_t(columns) * 4, 0);
    const auto row = [&](auto* base, int y) { return base + y * rowWords + x0; };
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const quint32* in = row(source, y);
        for (int x = 0; x < columns; ++x)
            addPixel(sums.data() + 4 * x, in[x]);
    }
    for (int y = 0; y < height; ++y) {
        quint32* out = row(target, y);
        for (int x = 0; x < columns; ++x)
            out[x] = meanPixel(sums.data() + 4 * x, mean);
        if (y - radius >= 0) {
            const quint32* leaving = row(source, y - radius);
            for (int x = 0; x < columns; ++x)
                subtractPixel(sums.data() + 4 * x, leaving[x]);
        }
        if (y + radius + 1 < height) {
            const quint32* entering = row(source, y + radius + 1);
            for (int x = 0; x < columns; ++x)
                addPixel(sums.data() + 4 * x, entering[x]);
        }
    }
}

} // namespace

namespace AlphaImageBlur {

QImage gaussianBlurred(const QImage& image, double sigma)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0) || result.isNull() || !std::isfinite(sigma))
        return result;
    const int w = result.width();
    const int h = result.height();
    const qsizetype rowWords = result.bytesPerLine() / 4;
    std::vector<quint32> scratch;
    try {
        scratch.resize(size_t(rowWords) * size_t(h));
    } catch (const std::bad_alloc&) {
        return result;
    }
    quint32* pixels = reinterpret_cast<quint32*>(result.bits());
    quint32* across = scratch.data();
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius < 1)
            continue;
        const WindowMean mean(2 * radius + 1);
        Filters::parallelFor(h, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                boxRow(pixels + y * rowWords, across + y * rowWords, w, radius, mean);
        });
        const int chunks = (w + kColumnChunk - 1) / kColumnChunk;
        Filters::parallelFor(chunks, [&](int begin, int end) {
            std::vector<quint32> sums;
            for (int chunk = begin; chunk < end; ++chunk)
                boxColumns(across, pixels, rowWords, h, chunk * kColumnChunk,
                           std::min((chunk + 1) * kColumnChunk, w), radius, mean, sums);
        });
    }
    return result;
}

} // namespace AlphaImageBlur
