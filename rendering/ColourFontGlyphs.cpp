#include "rendering/ColourFontGlyphs.h"

#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "rendering/BoundedMemo.h"

namespace {

constexpr double kFar = 1e30;

// Squared distances from each of n samples to the nearest sample whose cost is below kFar,
// plus that sample's cost: the lower envelope of parabolas, in linear time (Felzenszwalb and
// Huttenlocher). Samples at kFar are no sites, so an empty row stays far everywhere.
void squaredDistances(const double* cost, int n, double* result, std::vector<int>& sites,
                      std::vector<double>& bounds)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (cost[q] >= kFar)
            continue;
        if (k < 0) {
            k = 0;
            sites[0] = q;
            bounds[0] = -infinity;
            bounds[1] = infinity;
            continue;
        }
        double s = 0;
        for (;;) {
            const int p = sites[k];
            s = ((cost[q] + double(q) * q) - (cost[p] + double(p) * p)) / (2.0 * (q - p));
            if (s > bounds[k])
                break;
            --k; // bounds[0] is minus infinity, so this stops at the first site
        }
        ++k;
        sites[k] = q;
        bounds[k] = s;
        bounds[k + 1] = infinity;
    }
    if (k < 0) {
        std::fill(result, result + n, kFar);
        return;
    }
    int j = 0;
    for (int q = 0; q < n; ++q) {
        while (bounds[j + 1] < q)
            ++j;
        const int p = sites[j];
        result[q] = double(q - p) * (q - p) + cost[p];
    }
}

// Squared Euclidean distance of every pixel to the nearest pixel where `site` holds.
std::vector<double> squaredDistanceField(const std::vector<bool>& site, int width, int height)
{
    const auto longest = size_t(std::max(width, height));
    std::vector<double> field(size_t(width) * size_t(height));
    std::vector<double> line(longest);
    std::vector<double> distances(longest);
    std::vector<int> sites(longest);
    std::vector<double> bounds(longest + 1);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[size_t(y)] = site[size_t(y) * size_t(width) + size_t(x)] ? 0 : kFar;
        squaredDistances(line.data(), height, distances.data(), sites, bounds);
        for (int y = 0; y < height; ++y)
            field[size_t(y) * size_t(width) + size_t(x)] = distances[size_t(y)];
    }
    for (int y = 0; y < height; ++y) {
        double* row = field.data() + size_t(y) * size_t(width);
        std::copy(row, row + width, line.begin());
        squaredDistances(line.data(), width, row, sites, bounds);
    }
    return field;
}

} // namespace

namespace ColourFontGlyphs {

bool isColourFont(const QRawFont& font)
{
    constexpr qsizetype kMaximumRememberedFonts = 256;
    thread_local QHash<QRawFont, bool> known;
    return rememberedValue(known, kMaximumRememberedFonts, font, [&] {
        // Colour bitmaps (CBLC locates them in CBDT), layered colour glyphs, or Apple's bitmaps.
        return font.isValid() &&
               (!font.fontTable("CBLC").isEmpty() || !font.fontTable("COLR").isEmpty() ||
                !font.fontTable("sbix").isEmpty());
    });
}

QImage edgeBand(const QImage& image, double halfWidth)
{
    if (image.isNull())
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || result.isNull())
        return {};
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    const double band = std::isfinite(halfWidth) ? std::max(halfWidth, 0.0) : 0.0;

    const size_t count = size_t(width) * size_t(height);
    std::vector<bool> inside(count);
    std::vector<bool> outside(count);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool in = qAlpha(row[x]) >= 128;
            inside[size_t(y) * size_t(width) + size_t(x)] = in;
            outside[size_t(y) * size_t(width) + size_t(x)] = !in;
        }
    }
    const std::vector<double> toInside = squaredDistanceField(inside, width, height);
    const std::vector<double> toOutside = squaredDistanceField(outside, width, height);

    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const int alpha = qAlpha(row[x]);
            // The distance of the pixel's centre from the edge: a partly covered pixel holds the
            // edge itself, at its coverage; other pixels measure to the nearest pixel across.
            double edgeDistance = 0;
            if (alpha > 0 && alpha < 255)
                edgeDistance = std::abs(0.5 - alpha / 255.0);
            else if (inside[i])
                edgeDistance = toOutside[i] >= kFar ? kFar : std::sqrt(toOutside[i]) - 0.5;
            else
                edgeDistance = toInside[i] >= kFar ? kFar : std::sqrt(toInside[i]) - 0.5;
            const double coverage = std::clamp(band - edgeDistance + 0.5, 0.0, 1.0);
            const int level = int(std::lround(coverage * 255));
            target[x] = qRgba(level, level, level, level);
        }
    }
    return result;
}

} // namespace ColourFontGlyphs
