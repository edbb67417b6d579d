#include "rendering/AlphaImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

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

// One box pass over `count` samples of four channels spaced `stride` words apart.
void boxPass(const quint32* source, quint32* target, int count, qsizetype stride, int radius)
{
    const int width = 2 * radius + 1;
    std::array<qint64, 4> sum{};
    const auto channels = [](quint32 p) {
        return std::array<qint64, 4>{qint64(p >> 24), qint64((p >> 16) & 0xFF),
                                     qint64((p >> 8) & 0xFF), qint64(p & 0xFF)};
    };
    for (int i = -radius; i <= radius; ++i) {
        if (i >= 0 && i < count) {
            const auto c = channels(source[i * stride]);
            for (int k = 0; k < 4; ++k)
                sum[k] += c[k];
        }
    }
    for (int i = 0; i < count; ++i) {
        quint32 out = 0;
        for (int k = 0; k < 4; ++k) {
            const quint32 value = quint32((sum[k] + width / 2) / width);
            out |= std::min<quint32>(value, 255) << (24 - 8 * k);
        }
        target[i * stride] = out;
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        if (leaving >= 0) {
            const auto c = channels(source[leaving * stride]);
            for (int k = 0; k < 4; ++k)
                sum[k] -= c[k];
        }
        if (entering < count) {
            const auto c = channels(source[entering * stride]);
            for (int k = 0; k < 4; ++k)
                sum[k] += c[k];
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
    std::vector<quint32> scratch(size_t(std::max(w, h)));
    std::vector<quint32> line(size_t(std::max(w, h)));
    quint32* pixels = reinterpret_cast<quint32*>(result.bits());
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius < 1)
            continue;
        for (int y = 0; y < h; ++y) {
            quint32* row = pixels + y * rowWords;
            std::copy(row, row + w, line.begin());
            boxPass(line.data(), row, w, 1, radius);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = pixels[y * rowWords + x];
            boxPass(line.data(), scratch.data(), h, 1, radius);
            for (int y = 0; y < h; ++y)
                pixels[y * rowWords + x] = scratch[size_t(y)];
        }
    }
    return result;
}

} // namespace AlphaImageBlur
