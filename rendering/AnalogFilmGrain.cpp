#include "rendering/AnalogFilmGrain.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "rendering/Filters.h"
#include "rendering/RowKernels.h"

namespace {

constexpr quint64 kLatticeX = 0x9e3779b97f4a7c15ull;
constexpr quint64 kLatticeY = 0xbf58476d1ce4e5b9ull;

quint64 finalised(quint64 z)
{
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ull;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z;
}

double unit(quint64 z)
{
    return double(finalised(z) >> 11) / 9007199254740992.0; // 2^53
}

double cornerValue(qint64 i, qint64 j, quint64 seed)
{
    return unit((quint64(i) * kLatticeX) ^ seed ^ (quint64(j) * kLatticeY));
}

// floor(v) as a lattice index; values that are not numbers or beyond 64 bits stay in range.
double latticeFloor(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::clamp(std::floor(v), -9.0e18, 9.0e18);
}

double smoothWeight(double f)
{
    f = std::clamp(f, 0.0, 1.0);
    return f * f * (3 - 2 * f);
}

double blend(double v00, double v10, double v01, double v11, double sx, double sy)
{
    const double top = v00 + sx * (v10 - v00);
    const double bottom = v01 + sx * (v11 - v01);
    return top + sy * (bottom - top);
}

double clampTo(double v, double lo, double hi)
{
    if (v <= lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

struct StyleParameters
{
    double g1, g2, g3, g4, g5;
    double strength;
    double whiteWeight, fineWeight, mediumWeight, coarseWeight;
    double gain;
    bool clumps;
    double edgeScale; // edge factor = 1 - edgeScale x e
    double bias;
    double colorWeight; // 0: no colour grain
};

StyleParameters parametersFor(AnalogGrainStyle style, double s, double r, double a, double scale,
                              bool mono)
{
    StyleParameters p{};
    switch (style) {
    case AnalogGrainStyle::classic:
        p.g1 = std::max(scale * (5.05 * std::pow(s, 0.78) + 0.75), 0.65);
        p.g2 = p.g1 * (2.1 + r);
        p.g3 = p.g1 * (6.2 + 4.3 * r);
        p.strength = (mono ? 1.32 : 0.92) * (0.31 * std::pow(a, 0.76) + 0.018);
        p.whiteWeight = 0.22 - 0.08 * r;
        p.fineWeight = 0.66 - 0.18 * r;
        p.mediumWeight = 0.24 + 0.1 * r;
        p.coarseWeight = 0.05 + 0.17 * r;
        p.gain = 0.78 + 0.98 * r;
        p.clumps = true;
        p.edgeScale = 1;
        p.bias = 0.024;
        p.colorWeight = 0.038;
        break;
    case AnalogGrainStyle::colorFilm:
        p.g1 = std::max(scale * (1.35 * std::pow(s, 0.7) + 0.5), 0.46);
        p.g2 = p.g1 * (1.55 + 0.8 * r);
        p.g3 = p.g1 * (2.55 + 1.1 * r);
        p.strength = 0.7 * (0.31 * std::pow(a, 0.76) + 0.018);
        p.whiteWeight = 0.34 - 0.08 * r;
        p.fineWeight = 0.52 - 0.06 * r;
        p.mediumWeight = 0.16 + 0.06 * r;
        p.coarseWeight = 0.01 + 0.025 * r;
        p.gain = 0.88 + 0.44 * r;
        p.clumps = false;
        p.edgeScale = 0.56;
        p.bias = 0.01;
        p.colorWeight = 0.026;
        break;
    case AnalogGrainStyle::blackAndWhiteFilm:
        p.g1 = std::max(scale * (1.24 * std::pow(s, 0.7) + 0.46), 0.42);
        p.g2 = p.g1 * (1.55 + 0.8 * r);
        p.g3 = p.g1 * (2.55 + 1.1 * r);
        p.strength = 1.02 * (0.43 * std::pow(a, 0.72) + 0.02);
        p.whiteWeight = 0.42 - 0.08 * r;
        p.fineWeight = 0.48 - 0.04 * r;
        p.mediumWeight = 0.14 + 0.1 * r;
        p.coarseWeight = 0.006 + 0.022 * r;
        p.gain = 0.88 + 0.44 * r;
        p.clumps = false;
        p.edgeScale = 0.56;
        p.bias = 0.01;
        p.colorWeight = 0;
        break;
    }
    p.g4 = p.g1 * (13 + 11 * r);
    p.g5 = 2.25 * p.g1;
    return p;
}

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

// u^p for u in 0...1 at the accuracy of std::pow at a fraction of its cost: cubic Hermite
// interpolation of exact values and slopes on kCells cells from kTableFrom to 1, whose error is
// below 1e-13 there (far below what could move a byte); below kTableFrom, and for bases outside
// 0...1, std::pow itself. Built once per exponent from std::pow.
class PowerTable
{
public:
    static constexpr int kCells = 8192;
    static constexpr double kTableFrom = 1.0 / 32;

    explicit PowerTable(double exponent)
        : m_exponent(exponent)
        , m_values(kCells + 1)
        , m_slopes(kCells + 1)
    {
        for (int i = 0; i <= kCells; ++i) {
            const auto value = [&](int k) {
                return std::pow(kTableFrom + (1 - kTableFrom) * k / kCells, exponent);
            };
            const auto slope = [&](int k) {
                const double u = kTableFrom + (1 - kTableFrom) * k / kCells;
                return exponent * std::pow(u, exponent - 1) * kStep;
            };
            m_values[size_t(i)] = value(i);
            m_slopes[size_t(i)] = slope(i);
        }
    }

    PowerTable(const PowerTable&) = delete;
    PowerTable& operator=(const PowerTable&) = delete;

    // Whether the table holds u^p; elsewhere it is std::pow (see fixPowers).
    static bool tables(double u) { return u >= kTableFrom && u <= 1; }
    double exponent() const { return m_exponent; }

    // u^p for the u the table holds, without a branch, so that a loop over a row vectorises;
    // any other u gives a finite value for the caller to replace. The table is read through a
    // plain pointer, which the compiler knows no pixel store changes.
    double tabled(double u) const { return tabled(m_value, m_slope, u); }
    static double tabled(const double* value, const double* slope, double u)
    {
        u = !(u >= kTableFrom) ? kTableFrom : (u > 1 ? 1.0 : u);
        const double position = (u - kTableFrom) * kScale;
        const int i = std::min(int(position), kCells - 1);
        const double t = position - i;
        const double v0 = value[i], v1 = value[i + 1];
        const double d0 = slope[i], d1 = slope[i + 1];
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * d0 + (-2 * t3 + 3 * t2) * v1 +
               (t3 - t2) * d1;
    }
    const double* values() const { return m_value; }
    const double* slopes() const { return m_slope; }

private:
    static constexpr double kStep = (1 - kTableFrom) / kCells;
    static constexpr double kScale = kCells / (1 - kTableFrom);
    double m_exponent;
    // Values and slopes at the cells' ends; plain arrays, which vector loads can gather.
    std::vector<double> m_values, m_slopes;
    const double* m_value = m_values.data();
    const double* m_slope = m_slopes.data();
};

struct GrainPowers
{
    PowerTable shadow{0.76};
    PowerTable mid{1.25};
    PowerTable highlight{2.05};
    PowerTable colorMid{1.2};
    PowerTable clump{1.35};
};

const GrainPowers& grainPowers()
{
    static const GrainPowers powers;
    return powers;
}

// chroma^0.85 for each of the 256 possible chroma values (max - min of three bytes, / 255).
const std::array<double, 256>& chromaPowers()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> powers{};
        for (int i = 0; i < 256; ++i)
            powers[size_t(i)] = std::pow(i / 255.0, 0.85);
        return powers;
    }();
    return table;
}

} // namespace

ValueNoiseRow::ValueNoiseRow(double cell, quint64 seed, int width)
    : m_cell(cell)
    , m_seed(seed)
    , m_width(width)
{
    const qint64 last = qint64(latticeFloor((width - 1) / cell)) + 1;
    const auto count = size_t(std::max<qint64>(last + 1, 2));
    m_upper.resize(count);
    m_lower.resize(count);
    m_column.resize(size_t(std::max(width, 0)));
    m_weightX.resize(m_column.size());
    for (int x = 0; x < width; ++x) {
        const double fx = x / cell;
        const double x0 = latticeFloor(fx);
        m_column[size_t(x)] = int(x0);
        m_weightX[size_t(x)] = smoothWeight(fx - x0);
    }
}

void ValueNoiseRow::fillLattice(std::vector<double>& values, qint64 j) const
{
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = cornerValue(qint64(k), j, m_seed);
}

void ValueNoiseRow::moveToRow(int y)
{
    const double fy = y / m_cell;
    const double y0 = latticeFloor(fy);
    const auto j = qint64(y0);
    m_weightY = smoothWeight(fy - y0);
    if (m_hasRow && j == m_latticeRow)
        return;
    if (m_hasRow && j == m_latticeRow + 1) {
        std::swap(m_upper, m_lower);
    } else {
        fillLattice(m_upper, j);
    }
    fillLattice(m_lower, j + 1);
    m_latticeRow = j;
    m_hasRow = true;
}

namespace {

// The grain's row stages are plain loops with neither calls nor branches per pixel, so that the
// vectoriser makes wide instructions of them (see BRELVO_ROW_KERNEL). Each pixel's arithmetic and
// its order are those of the one-pixel formula, so the bytes do not depend on the copy that runs.

// double(v) for v below 2^53, from two exact halves: the conversion from 64 bits has no vector
// instruction before AVX-512.
[[gnu::always_inline]] inline double exactDouble(quint64 v)
{
    const double low = std::bit_cast<double>((v & 0xffffffffull) | 0x4330000000000000ull) - 0x1p52;
    const double high = std::bit_cast<double>((v >> 32) | 0x4530000000000000ull) - 0x1p84;
    return high + low;
}

[[gnu::always_inline]] inline double unitOf(quint64 z)
{
    return exactDouble(finalised(z) >> 11) / 9007199254740992.0; // 2^53
}

// u^p over a row, after a loop stored table.tabled(u): puts std::pow where the table does not
// hold (u below 1/32, as in the deepest shadows or on white), once per run of equal u. With
// `positiveOnly` the bases at or below 0 keep what the loop stored.
void fixPowers(const PowerTable& table, const double* u, double* out, int w, bool positiveOnly)
{
    double lastBase = std::nan("");
    double lastPower = 0;
    for (int x = 0; x < w; ++x) {
        const double base = u[x];
        if (PowerTable::tables(base) || (positiveOnly && !(base > 0)))
            continue;
        if (!(base == lastBase)) {
            lastBase = base;
            lastPower = std::pow(base, table.exponent());
        }
        out[x] = lastPower;
    }
}

// One table or noise read per pixel into its own row: functions of their own, whose
// restrict-qualified pointers tell the vectoriser that the gathered tables are not written.
BRELVO_ROW_KERNEL void tabledRow(const double* __restrict value, const double* __restrict slope,
                                 const double* __restrict u, double* __restrict out, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = PowerTable::tabled(value, slope, u[x]);
}

void tabledRow(const PowerTable& table, const double* u, double* out, int w)
{
    tabledRow(table.values(), table.slopes(), u, out, w);
}

BRELVO_ROW_KERNEL void noiseRow(const int* __restrict column, const double* __restrict weightX,
                                const double* __restrict upper, const double* __restrict lower,
                                double weightY, double* __restrict out, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = ValueNoiseRow::sample(column, weightX, upper, lower, weightY, x);
}

void noiseRow(const ValueNoiseRow::Samples& noise, double* out, int w)
{
    noiseRow(noise.column, noise.weightX, noise.upper, noise.lower, noise.weightY, out, w);
}

struct GrainSettings
{
    StyleParameters p;
    double r, t0, span, colorAmplitude;
    bool colorGrain;
    quint64 seedA, seedB;
    int width, height;
};

// The noise rows and row buffers of one band of rows. The buffers stay with the thread from one
// band to the next: allocating them anew each time had the system map and zero fresh pages.
struct GrainBand
{
    static constexpr int kRows = 18;
    using Rows = std::array<std::vector<double>, kRows>;

    GrainBand(const StyleParameters& p, quint64 seed, int width)
        : fine(p.g1, seed + 0xa53d91b7ull, width)
        , medium(p.g2, seed + 0xc2b2ae35ull, width)
        , coarse(p.g3, seed + 0x27d4eb2full, width)
        , clumpNoise(p.g4, seed + 0x165667b1ull, width)
        , colorNoise(p.g5, seed + 0x9e3779b9ull, width)
        , m_rows(t_rowsInUse ? m_ownRows : t_rows)
        , m_borrowed(!t_rowsInUse)
    {
        t_rowsInUse = true;
        for (std::vector<double>& row : m_rows)
            row.assign(size_t(width), 0);
    }
    ~GrainBand()
    {
        if (m_borrowed)
            t_rowsInUse = false;
    }
    GrainBand(const GrainBand&) = delete;
    GrainBand& operator=(const GrainBand&) = delete;

    ValueNoiseRow fine, medium, coarse, clumpNoise, colorNoise;

private:
    static thread_local Rows t_rows;
    static thread_local bool t_rowsInUse;
    Rows m_ownRows; // when a band on this thread already holds the thread's buffers
    Rows& m_rows;
    bool m_borrowed;

public:
    std::vector<double>&lumaAbove = m_rows[0], &lumaHere = m_rows[1], &lumaBelow = m_rows[2],
    &edgeFactor = m_rows[3], &value = m_rows[4], &clump = m_rows[5], &tone = m_rows[6],
    &delta = m_rows[7], &shadowBase = m_rows[8], &midBase = m_rows[9], &colorBase = m_rows[10],
    &shadow = m_rows[11], &mid = m_rows[12], &highlight = m_rows[13], &colorMid = m_rows[14],
    &fineNoise = m_rows[15], &mediumNoise = m_rows[16], &coarseNoise = m_rows[17];
};

thread_local GrainBand::Rows GrainBand::t_rows;
thread_local bool GrainBand::t_rowsInUse = false;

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

BRELVO_ROW_KERNEL void grainRow(const GrainSettings& g, GrainBand& b, const GrainPowers& powers,
                                const quint32* in, quint32* out, int y)
{
    const int w = g.width;
    const auto columns = size_t(w);
    // Copies, which no store through a row pointer can change.
    const StyleParameters p = g.p;
    const double r = g.r, t0 = g.t0, span = g.span, colorAmplitude = g.colorAmplitude;
    const ValueNoiseRow::Samples fine = b.fine.samples(), medium = b.medium.samples(),
                                 coarse = b.coarse.samples(), clumpNoise = b.clumpNoise.samples(),
                                 colorNoise = b.colorNoise.samples();
    const double* L = b.lumaHere.data();
    const double* up = b.lumaAbove.data();
    const double* down = b.lumaBelow.data();

    // The edge factor from the luma steps to the four neighbours, in a fixed order.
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

    // The grain value: white noise of two hashes and three octaves of value noise.
    double* value = b.value.data();
    const quint64 hA = (quint64(y) * 0xbf58476d1ce4e5b9ull) ^ g.seedA;
    const quint64 hB = (quint64(y) * 0x3e08d64756aeb12bull + 0xc734ee4fc22a210dull) ^ g.seedB;
    double* fineNoise = b.fineNoise.data();
    double* mediumNoise = b.mediumNoise.data();
    double* coarseNoise = b.coarseNoise.data();
    noiseRow(fine, fineNoise, w);
    noiseRow(medium, mediumNoise, w);
    noiseRow(coarse, coarseNoise, w);
    for (int x = 0; x < w; ++x) {
        const double u1 = unitOf(hA ^ (quint64(x) * 0x9e3779b97f4a7c15ull));
        const double u2 = unitOf(hB ^ (0x81af155173f23d65ull + quint64(x) * 0xdaa66d2c7ddf743full));
        const double w0 = (u1 + u2) / 2;
        value[x] = p.gain * (p.whiteWeight * (w0 - 0.5) + p.fineWeight * (fineNoise[x] - 0.5) +
                             p.mediumWeight * (mediumNoise[x] - 0.5) +
                             p.coarseWeight * (coarseNoise[x] - 0.5));
    }
    double* clump = b.clump.data();
    if (p.clumps) {
        double* base = b.colorBase.data();
        noiseRow(clumpNoise, base, w);
        for (int x = 0; x < w; ++x)
            base[x] = (base[x] - t0) / span;
        tabledRow(powers.clump, base, clump, w);
        for (int x = 0; x < w; ++x)
            clump[x] = base[x] > 0 ? clump[x] : 0;
        fixPowers(powers.clump, base, clump, w, true);
        for (int x = 0; x < w; ++x)
            value[x] += r * (clump[x] - 0.12) * 0.34;
    }
    for (int x = 0; x < w; ++x)
        value[x] = clampTo(value[x], -1, 1);

    // The tonal response, which depends on luma alone.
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
    double* delta = b.delta.data();
    if (g.colorGrain) {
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

    // The tonal rows are spent: their buffers take the channels.
    double* red = b.shadowBase.data();
    double* green = b.midBase.data();
    double* blue = b.shadow.data();
    double* chroma = b.mid.data();
    double* chromaWeight = b.highlight.data();
    channelsOfRow(in, chromaPowers().data(), red, green, blue, chroma, chromaWeight, w);
    grainChannels(L, tone, clump, value, edge, delta, chroma, chromaWeight, p.strength, p.bias, r,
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
                 qsizetype targetStride)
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
        const int begin = firstBand * kGrainBandRows;
        const int end = std::min(endBand * kGrainBandRows, h);
        GrainBand band(p, setup.seed, w);
        std::vector<quint32> input(inPlace ? size_t(w) : 0);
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
    });
}

} // namespace

namespace AnalogFilmGrain {

double valueNoise(double x, double y, quint64 seed)
{
    const double x0 = latticeFloor(x);
    const double y0 = latticeFloor(y);
    const auto i = qint64(x0);
    const auto j = qint64(y0);
    const double sx = smoothWeight(x - x0);
    const double sy = smoothWeight(y - y0);
    return blend(cornerValue(i, j, seed), cornerValue(i + 1, j, seed), cornerValue(i, j + 1, seed),
                 cornerValue(i + 1, j + 1, seed), sx, sy);
}

quint64 hashString64(const QString& text)
{
    quint64 h = 0xcbf29ce484222325ull;
    for (const char32_t scalar : text.toUcs4())
        h = (h ^ quint64(scalar)) * 0x100000001b3ull;
    return finalised(h);
}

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

QString webNumberString(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 0x1p63)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QImage imageByApplyingAnalogFilmGrain(double amount, double size, double roughness,
                                      const QImage& image, const QString& seedKey,
                                      AnalogGrainStyle style)
{
    if (!grainRuns(amount, image))
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return image;
    QImage result = Filters::newPremultipliedImage(source.width(), source.height());
    if (result.isNull())
        return image;
    grainPixels(grainSetupFor(amount, size, roughness, source, seedKey, style), source,
                result.bits(), result.bytesPerLine());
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
