#include "rendering/AnalogFilmGrain.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "rendering/AnalogFilmGrainStock.h"
#include "rendering/Filters.h"
#include "rendering/RowKernels.h"

using namespace FilmGrainStock;

namespace {

// Channel bytes of an ARGB32_Premultiplied word.
int redOf(quint32 w)
{
    return int((w >> 16) & 0xff);
}
int greenOf(quint32 w)
{
    return int((w >> 8) & 0xff);
}
int blueOf(quint32 w)
{
    return int(w & 0xff);
}

// The grain's row stages are plain loops with neither calls nor branches per pixel, so that the
// vectoriser makes wide instructions of them (see BRELVO_ROW_KERNEL). Each pixel's arithmetic and
// its order are those of the one-pixel formula, so the bytes do not depend on the copy that runs.

BRELVO_ROW_KERNEL void lumaOfRow(const quint32* words, double* out, int w)
{
    for (int x = 0; x < w; ++x) {
        const quint32 word = words[x];
        out[x] = 0.2126 * (redOf(word) / 255.0) + 0.7152 * (greenOf(word) / 255.0) +
                 0.0722 * (blueOf(word) / 255.0);
    }
}

[[gnu::always_inline]] inline int byteOf(double value, int alpha)
{
    // Rounds halves up, which for positive values is rounding half away from zero. The clamp is
    // written as min then max (0 for a value that is not a number): as a select on a comparison
    // it left the wide copies of the loop unvectorised.
    const double scaled = std::max(0.0, std::min(value, 1.0)) * 255;
    const int byte = int(scaled);
    // The step is chosen as a double: a mask of doubles cannot pick integers in a vector.
    const double up = scaled - byte >= 0.5 ? 1.0 : 0.0;
    return std::min(byte + int(up), alpha);
}

// The grain applied to each pixel's luma and colour; fully transparent pixels stay. Three plain
// loops (bytes to doubles, the grain on doubles, doubles back to bytes), each of which the
// vectoriser makes wide code of; one loop mixing words and doubles stayed two lanes wide.
BRELVO_ROW_KERNEL void channelsOfRow(const quint32* __restrict in,
                                     const double* __restrict chromaPower, double* __restrict red,
                                     double* __restrict green, double* __restrict blue,
                                     double* __restrict chroma, double* __restrict chromaWeight,
                                     int w)
{
    for (int x = 0; x < w; ++x) {
        const quint32 word = in[x];
        const int r = redOf(word), g = greenOf(word), b = blueOf(word);
        const int high = std::max(std::max(r, g), b);
        const int low = std::min(std::min(r, g), b);
        red[x] = r / 255.0;
        green[x] = g / 255.0;
        blue[x] = b / 255.0;
        chroma[x] = (high - low) / 255.0;
        chromaWeight[x] = chromaPower[high - low];
    }
}

BRELVO_ROW_KERNEL void grainChannels(const double* __restrict L, const double* __restrict tone,
                                     const double* __restrict clump, const double* __restrict value,
                                     const double* __restrict edge, const double* __restrict delta,
                                     const double* __restrict chroma,
                                     const double* __restrict chromaWeight, double strength,
                                     double bias, double r, double* __restrict red,
                                     double* __restrict green, double* __restrict blue, int w)
{
    for (int x = 0; x < w; ++x) {
        const double l = L[x];
        const double d =
            l < 0.075 ? 1 + std::min(1.45 * chroma[x], 1.0) * (0.76 * l / 0.075 + 0.24 - 1) : 1;
        const double resp = tone[x] * (0.92 + 0.56 * r * clump[x]) * d;
        const double v = value[x];
        const double D = edge[x] * strength * v * resp - bias * strength * resp;
        const double dL = D < 0 ? D * (0.76 * l + 0.34) : D * (1 - l) * 0.72;
        const double L2 = clampTo(l + dL, 0, 1);
        const double q = L2 / std::max(l, 0.004);
        const double lift = ((l < 0.018) & (D > 0)) ? 0.06 * D : 0;
        const double sh = l < 0.2 ? (1 - l / 0.2) * 0.34 : 0;
        const double mix = sh + 0.56 * chromaWeight[x];
        const double m = std::min(mix, 0.86);
        const auto grained = [&](double c) {
            const double ratio = lift + c * q;
            return mix > 0 ? ratio + m * ((c + 0.86 * (L2 - l) + lift) - ratio) : ratio;
        };
        red[x] = grained(red[x]) + delta[x];
        green[x] = grained(green[x]);
        blue[x] = grained(blue[x]) - 0.72 * delta[x];
    }
}

BRELVO_ROW_KERNEL void packRow(const quint32* __restrict in, const double* __restrict red,
                               const double* __restrict green, const double* __restrict blue,
                               quint32* __restrict out, int w)
{
    for (int x = 0; x < w; ++x) {
        const quint32 word = in[x];
        const int alpha = int(word >> 24);
        const quint32 grainedWord =
            (quint32(alpha) << 24) | (quint32(byteOf(red[x], alpha)) << 16) |
            (quint32(byteOf(green[x], alpha)) << 8) | quint32(byteOf(blue[x], alpha));
        out[x] = alpha == 0 ? word : grainedWord;
    }
}

// The edge factor from the luma steps to the four neighbours, in a fixed order.
BRELVO_ROW_KERNEL void edgeFactorRow(const GrainSettings& g, GrainBand& b, int y)
{
    const int w = g.width;
    const auto columns = size_t(w);
    const StyleParameters p = g.p;
    const double* L = b.lumaHere.data();
    const double* up = b.lumaAbove.data();
    const double* down = b.lumaBelow.data();
    double* edge = b.edgeFactor.data();
    const bool above = y > 0;
    const bool below = y + 1 < g.height;
    const auto edgeAt = [&](int x, bool left, bool right) {
        double edgeSum = 0;
        int neighbours = 0;
        if (left) {
            edgeSum += std::abs(L[x] - L[x - 1]);
            ++neighbours;
        }
        if (right) {
            edgeSum += std::abs(L[x] - L[x + 1]);
            ++neighbours;
        }
        if (above) {
            edgeSum += std::abs(L[x] - up[x]);
            ++neighbours;
        }
        if (below) {
            edgeSum += std::abs(L[x] - down[x]);
            ++neighbours;
        }
        const double e = neighbours > 0 ? std::min(edgeSum / neighbours * 2.1, 0.46) : 0;
        return 1 - p.edgeScale * e;
    };
    edge[0] = edgeAt(0, false, w > 1);
    if (w > 1)
        edge[columns - 1] = edgeAt(w - 1, true, false);
    const double interior = 2.0 + (above ? 1 : 0) + (below ? 1 : 0);
    for (int x = 1; x + 1 < w; ++x) {
        double edgeSum = std::abs(L[x] - L[x - 1]);
        edgeSum += std::abs(L[x] - L[x + 1]);
        edgeSum += above ? std::abs(L[x] - up[x]) : 0.0;
        edgeSum += below ? std::abs(L[x] - down[x]) : 0.0;
        edge[x] = 1 - p.edgeScale * std::min(edgeSum / interior * 2.1, 0.46);
    }
}

// The tonal response, which depends on luma alone.
BRELVO_ROW_KERNEL void toneRow(GrainBand& b, const GrainPowers& powers, int w)
{
    const double* L = b.lumaHere.data();
    double* shadowBase = b.shadowBase.data();
    double* midBase = b.midBase.data();
    double* ws = b.shadow.data();
    double* wm = b.mid.data();
    double* wh = b.highlight.data();
    for (int x = 0; x < w; ++x) {
        shadowBase[x] = 1 - L[x];
        midBase[x] = std::max(1 - 2.1 * std::abs(L[x] - 0.42), 0.0);
    }
    tabledRow(powers.shadow, shadowBase, ws, w);
    tabledRow(powers.mid, midBase, wm, w);
    tabledRow(powers.highlight, L, wh, w);
    for (int x = 0; x < w; ++x)
        wm[x] = midBase[x] > 0 ? wm[x] : 0;
    fixPowers(powers.shadow, shadowBase, ws, w, false);
    fixPowers(powers.mid, midBase, wm, w, true);
    fixPowers(powers.highlight, L, wh, w, false);
    double* tone = b.tone.data();
    for (int x = 0; x < w; ++x)
        tone[x] = std::max((1.18 * ws[x] + 0.48) * (0.42 * wm[x] + 0.74) * (1 - 0.42 * wh[x]), 0.2);
}

// The colour grain's shift of red against blue.
BRELVO_ROW_KERNEL void colorDeltaRow(const GrainSettings& g, GrainBand& b,
                                     const GrainPowers& powers)
{
    const int w = g.width;
    const double colorAmplitude = g.colorAmplitude;
    const ValueNoiseRow::Samples colorNoise = b.colorNoise.samples();
    const double* L = b.lumaHere.data();
    double* delta = b.delta.data();
    if (!g.colorGrain)
        return;
    double* colorBase = b.colorBase.data();
    double* cm = b.colorMid.data();
    for (int x = 0; x < w; ++x)
        colorBase[x] = std::max(1 - 2.15 * std::abs(L[x] - 0.44), 0.0);
    tabledRow(powers.colorMid, colorBase, cm, w);
    for (int x = 0; x < w; ++x)
        cm[x] = colorBase[x] > 0 ? cm[x] : 0;
    fixPowers(powers.colorMid, colorBase, cm, w, true);
    noiseRow(colorNoise, delta, w);
    for (int x = 0; x < w; ++x)
        delta[x] = (delta[x] - 0.5) * colorAmplitude * (cm[x] * 0.75 + 0.25);
}

BRELVO_ROW_KERNEL void grainRow(const GrainSettings& g, GrainBand& b, const GrainPowers& powers,
                                const quint32* in, quint32* out, int y)
{
    const int w = g.width;
    edgeFactorRow(g, b, y);
    grainValueRow(g, b, powers, y);
    toneRow(b, powers, w);
    colorDeltaRow(g, b, powers);
    const double* L = b.lumaHere.data();
    const double* edge = b.edgeFactor.data();
    const double* value = b.value.data();
    const double* clump = b.clump.data();
    const double* tone = b.tone.data();
    const double* delta = b.delta.data();
    const StyleParameters& p = g.p;
    // The tonal rows are spent: their buffers take the channels.
    double* red = b.shadowBase.data();
    double* green = b.midBase.data();
    double* blue = b.shadow.data();
    double* chroma = b.mid.data();
    double* chromaWeight = b.highlight.data();
    channelsOfRow(in, chromaPowers().data(), red, green, blue, chroma, chromaWeight, w);
    grainChannels(L, tone, clump, value, edge, delta, chroma, chromaWeight, p.strength, p.bias, g.r,
                  red, green, blue, w);
    packRow(in, red, green, blue, out, w);
}

// A grain of this amount changes some pixel of the image.
bool grainRuns(double amount, const QImage& image)
{
    return std::isfinite(amount) && clampTo(amount, 0, 100) > 0 && !image.isNull();
}

// Rows per band of the grain's parallel split (any split gives the same pixels).
constexpr int kGrainBandRows = 32;

struct GrainSetup
{
    GrainSettings settings;
    quint64 seed;
};

// The grain's settings for a premultiplied source with an amount above 0.
GrainSetup grainSetupFor(double amount, double size, double roughness, const QImage& source,
                         const QString& seedKey, AnalogGrainStyle style)
{
    const double A = clampTo(amount, 0, 100);
    if (!std::isfinite(size))
        size = 0;
    if (!std::isfinite(roughness))
        roughness = 0;
    const int w = source.width();
    const int h = source.height();
    const double a = A / 100;
    const double s = clampTo(size / 100, 0, 1);
    const double r = clampTo(roughness / 100, 0, 1);
    const double scale = std::max(std::max(w, h) / 1350.0, 0.45);

    const QString seedText = seedKey + QLatin1Char(':') + QString::number(w) + QLatin1Char(':') +
                             QString::number(h) + QLatin1Char(':') +
                             AnalogFilmGrain::webNumberString(A) + QLatin1Char(':') +
                             AnalogFilmGrain::webNumberString(size) + QLatin1Char(':') +
                             AnalogFilmGrain::webNumberString(roughness);
    const quint64 seed = AnalogFilmGrain::hashString64(seedText);

    // The test needs alpha as the fourth byte and is blind to the order of the colour bytes,
    // which the little-endian ARGB32 layout (blue, green, red, alpha) satisfies.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const QImage& rgba = source;
#else
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
#endif
    const bool mono = AnalogFilmGrain::imageIsEffectivelyMonochrome(rgba.constBits(), w, h,
                                                                    int(rgba.bytesPerLine()));
    const StyleParameters p = parametersFor(style, s, r, a, scale, mono);
    const double t0 = 0.76 - 0.29 * r;
    const double span = std::max(1 - t0, 0.001);
    const bool colorGrain = p.colorWeight > 0 && !mono;
    const double colorAmplitude = p.colorWeight * p.strength * (1 - 0.46 * r);
    const quint64 seedA = seed + 0xd1b54a32ull;
    const quint64 seedB = seed + 0x86efd2f1ull;
    return {{p, r, t0, span, colorAmplitude, colorGrain, seedA, seedB, w, h}, seed};
}

// Grains the rows of `source` into the rows at `targetBits`, which may be source's own: then
// the rows on both sides of every band boundary are kept first, since the band beyond a
// boundary may be grained before this one reads across it.
void grainPixels(const GrainSetup& setup, const QImage& source, uchar* targetBits,
                 qsizetype targetStride, const std::vector<char>* wantedBands = nullptr)
{
    const GrainSettings& settings = setup.settings;
    const StyleParameters& p = settings.p;
    const int w = settings.width;
    const int h = settings.height;
    const GrainPowers& powers = grainPowers();
    const bool inPlace = targetBits == source.constBits();
    const int bands = (h + kGrainBandRows - 1) / kGrainBandRows;
    const auto row = [&](int y) {
        return reinterpret_cast<const quint32*>(source.constScanLine(y));
    };
    std::vector<quint32> kept;
    if (inPlace) {
        kept.resize(size_t(std::max(bands - 1, 0)) * 2 * size_t(w));
        for (int k = 1; k < bands; ++k) {
            const int boundary = k * kGrainBandRows;
            std::copy_n(row(boundary - 1), w, kept.data() + size_t(2 * (k - 1)) * size_t(w));
            std::copy_n(row(boundary), w, kept.data() + size_t(2 * (k - 1) + 1) * size_t(w));
        }
    }
    // Row y as it was before any grain.
    const auto original = [&](int y) -> const quint32* {
        if (inPlace && y > 0 && y % kGrainBandRows == 0)
            return kept.data() + size_t(2 * (y / kGrainBandRows - 1) + 1) * size_t(w);
        if (inPlace && y + 1 < h && (y + 1) % kGrainBandRows == 0)
            return kept.data() + size_t(2 * ((y + 1) / kGrainBandRows - 1)) * size_t(w);
        return row(y);
    };
    Filters::parallelFor(bands, [&](int firstBand, int endBand) {
        GrainBand band(p, setup.seed, w);
        std::vector<quint32> input(inPlace ? size_t(w) : 0);
        // Every row's grain depends on its position and the rows beside it alone, so a band
        // may start anywhere.
        for (int index = firstBand; index < endBand; ++index) {
            if (wantedBands && !(*wantedBands)[size_t(index)])
                continue;
            const int begin = index * kGrainBandRows;
            const int end = std::min(begin + kGrainBandRows, h);
            if (begin > 0)
                lumaOfRow(original(begin - 1), band.lumaAbove.data(), w);
            lumaOfRow(original(begin), band.lumaHere.data(), w);
            for (int y = begin; y < end; ++y) {
                if (y + 1 < h)
                    lumaOfRow(original(y + 1), band.lumaBelow.data(), w);
                band.fine.moveToRow(y);
                band.medium.moveToRow(y);
                band.coarse.moveToRow(y);
                if (p.clumps)
                    band.clumpNoise.moveToRow(y);
                if (settings.colorGrain)
                    band.colorNoise.moveToRow(y);
                const quint32* in = row(y);
                if (inPlace) { // the row loops never read and write one buffer
                    std::copy_n(in, w, input.data());
                    in = input.data();
                }
                grainRow(settings, band, powers, in,
                         reinterpret_cast<quint32*>(targetBits + targetStride * y), y);
                std::swap(band.lumaAbove, band.lumaHere);
                std::swap(band.lumaHere, band.lumaBelow);
            }
        }
    });
}

} // namespace

namespace AnalogFilmGrain {

bool imageIsEffectivelyMonochrome(const uchar* buffer, int width, int height, int bytesPerRow)
{
    if (buffer == nullptr || width <= 0 || height <= 0)
        return false;
    const int step = std::max(std::min(width, height) / 48, 1);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < height; y += step) {
        const uchar* row = buffer + qint64(y) * bytesPerRow;
        for (int x = 0; x < width; x += step) {
            const uchar* p = row + qint64(x) * 4;
            if (p[3] == 0)
                continue;
            const int high = std::max({p[0], p[1], p[2]});
            const int low = std::min({p[0], p[1], p[2]});
            sum += (high - low) / 255.0;
            ++count;
        }
    }
    return count > 0 && sum / double(count) < 0.035;
}

QImage imageByApplyingAnalogFilmGrain(double amount, double size, double roughness,
                                      const QImage& image, const QString& seedKey,
                                      AnalogGrainStyle style)
{
    GrainMemory none; // nothing to take: every band is grained
    return imageByApplyingAnalogFilmGrain(amount, size, roughness, image, seedKey, style, none);
}

QImage imageByApplyingAnalogFilmGrain(double amount, double size, double roughness,
                                      const QImage& image, const QString& seedKey,
                                      AnalogGrainStyle style, GrainMemory& memory)
{
    if (!grainRuns(amount, image))
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return image;
    QImage result = Filters::newPremultipliedImage(source.width(), source.height());
    if (result.isNull())
        return image;
    const GrainSetup setup = grainSetupFor(amount, size, roughness, source, seedKey, style);
    const int w = source.width();
    const int h = source.height();
    const QString settings =
        QStringList{webNumberString(amount), webNumberString(size), webNumberString(roughness),
                    seedKey, QString::number(int(style))}
            .join(u'|');
    const bool comparable =
        memory.settings == settings && memory.source.size() == source.size() &&
        memory.result.size() == source.size() && memory.source.format() == source.format() &&
        memory.result.format() == result.format() &&
        imageIsEffectivelyMonochrome(memory.source.constBits(), w, h,
                                     int(memory.source.bytesPerLine())) ==
            imageIsEffectivelyMonochrome(source.constBits(), w, h, int(source.bytesPerLine()));
    const int bands = (h + kGrainBandRows - 1) / kGrainBandRows;
    std::vector<char> wanted(size_t(bands), 1);
    if (comparable) {
        const size_t rowBytes = size_t(w) * 4;
        std::vector<char> rowChanged(static_cast<size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            rowChanged[size_t(y)] =
                std::memcmp(source.constScanLine(y), memory.source.constScanLine(y), rowBytes) != 0;
        for (int index = 0; index < bands; ++index) {
            const int first = std::max(index * kGrainBandRows - 1, 0);
            const int last = std::min((index + 1) * kGrainBandRows, h - 1);
            bool changed = false;
            for (int y = first; y <= last && !changed; ++y)
                changed = rowChanged[size_t(y)] != 0;
            wanted[size_t(index)] = changed;
            if (!changed)
                for (int y = index * kGrainBandRows; y < std::min((index + 1) * kGrainBandRows, h);
                     ++y)
                    std::memcpy(result.scanLine(y), memory.result.constScanLine(y), rowBytes);
        }
    }
    grainPixels(setup, source, result.bits(), result.bytesPerLine(), &wanted);
    memory = {source, result, settings};
    return result;
}

bool applyAnalogFilmGrain(double amount, double size, double roughness, QImage& image,
                          const QString& seedKey, AnalogGrainStyle style)
{
    if (!grainRuns(amount, image))
        return true;
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !image.isDetached()) {
        QImage grained =
            imageByApplyingAnalogFilmGrain(amount, size, roughness, image, seedKey, style);
        // A grain that ran always makes a new image; getting the input back means it could not.
        if (grained.cacheKey() == image.cacheKey())
            return false;
        image = std::move(grained);
        return true;
    }
    // The settings (and the monochrome test) read the pixels before any is grained.
    const GrainSetup setup = grainSetupFor(amount, size, roughness, image, seedKey, style);
    uchar* bits = image.bits(); // not shared, so no copy
    grainPixels(setup, std::as_const(image), bits, image.bytesPerLine());
    return true;
}

} // namespace AnalogFilmGrain
