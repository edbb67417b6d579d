/*
 * Computes the noise side of the film grain: the numbers a style and its settings turn into, and
 * the grain value of each pixel in a row before tone, edges and colour shape it. parametersFor
 * runs once per picture. Then, for each image row, the band's ValueNoiseRow objects must be moved
 * to that row before grainValueRow mixes hashed per-pixel noise with their smooth noise.
 * Everything random comes from hashing position and seed, with no running generator, so rows can
 * be grained in any order and on any thread. Powers are read from tables for whole rows, and
 * fixPowers then replaces the entries the tables do not cover.
 */
#include "rendering/AnalogFilmGrainStock.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <utility>

#include "rendering/RowKernels.h"

namespace {

constexpr quint64 kLatticeX = 0x9e3779b97f4a7c15ull;
constexpr quint64 kLatticeY = 0xbf58476d1ce4e5b9ull;

// Each step can be undone (a xor with its own shifted bits, or a product with an odd number modulo
// 2^64), so different inputs never give the same output.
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
    // The top 53 bits fit a double exactly, so the result is at least 0 and stays below 1.
    return double(finalised(z) >> 11) / 9007199254740992.0; // 2^53
}

double cornerValue(qint64 i, qint64 j, quint64 seed)
{
    // The casts wrap negative indices modulo 2^64, which is well defined, so the lattice extends
    // to both sides of 0.
    return unit((quint64(i) * kLatticeX) ^ seed ^ (quint64(j) * kLatticeY));
}

// floor(v) as a lattice index; values that are not numbers or beyond 64 bits stay in range.
double latticeFloor(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The bound lies below 2^63 (about 9.22e18), so the cast to qint64 is valid and callers can
    // still add 1 for the next corner.
    return std::clamp(std::floor(v), -9.0e18, 9.0e18);
}

double smoothWeight(double f)
{
    // The fraction leaves 0...1 only where latticeFloor had to limit its result. Inside the range,
    // 0.25 gives 0.0625 x 2.5 = 0.15625, and the slope is 0 at both ends, so cells join without a
    // crease.
    f = std::clamp(f, 0.0, 1.0);
    return f * f * (3 - 2 * f);
}

// The order of operations matches ValueNoiseRow::sample; changing one alone would break the exact
// equality of at(x) and valueNoise.
double blend(double v00, double v10, double v01, double v11, double sx, double sy)
{
    const double top = v00 + sx * (v10 - v00);
    const double bottom = v01 + sx * (v11 - v01);
    return top + sy * (bottom - top);
}

// at0 + perRoughness x r.
struct ByRoughness
{
    double at0;
    double perRoughness;
    double at(double r) const { return at0 + perRoughness * r; }
};

// The grain sizes g1 = max(scale x (g1Factor x s^g1Power + g1Offset), g1Floor), g2 and g3 as
// multiples of g1, and strength = factor x (strengthScale x a^strengthPower + strengthOffset),
// for size s, roughness r and amount a.
struct StyleCoefficients
{
    double g1Factor, g1Power, g1Offset, g1Floor;
    ByRoughness g2, g3;
    double strengthFactor, monoStrengthFactor, strengthScale, strengthPower, strengthOffset;
    ByRoughness whiteWeight, fineWeight, mediumWeight, coarseWeight, gain;
    bool clumps;
    double edgeScale, bias, colorWeight;
};

// By AnalogGrainStyle: classic, colour film, black-and-white film.
// clang-format off
const StyleCoefficients kStyles[] = {
    {.g1Factor = 5.05, .g1Power = 0.78, .g1Offset = 0.75, .g1Floor = 0.65,
     .g2 = {2.1, 1}, .g3 = {6.2, 4.3},
     .strengthFactor = 0.92, .monoStrengthFactor = 1.32,
     .strengthScale = 0.31, .strengthPower = 0.76, .strengthOffset = 0.018,
     .whiteWeight = {0.22, -0.08}, .fineWeight = {0.66, -0.18}, .mediumWeight = {0.24, 0.1},
     .coarseWeight = {0.05, 0.17}, .gain = {0.78, 0.98},
     .clumps = true, .edgeScale = 1, .bias = 0.024, .colorWeight = 0.038},
    {.g1Factor = 1.35, .g1Power = 0.7, .g1Offset = 0.5, .g1Floor = 0.46,
     .g2 = {1.55, 0.8}, .g3 = {2.55, 1.1},
     .strengthFactor = 0.7, .monoStrengthFactor = 0.7,
     .strengthScale = 0.31, .strengthPower = 0.76, .strengthOffset = 0.018,
     .whiteWeight = {0.34, -0.08}, .fineWeight = {0.52, -0.06}, .mediumWeight = {0.16, 0.06},
     .coarseWeight = {0.01, 0.025}, .gain = {0.88, 0.44},
     .clumps = false, .edgeScale = 0.56, .bias = 0.01, .colorWeight = 0.026},
    {.g1Factor = 1.24, .g1Power = 0.7, .g1Offset = 0.46, .g1Floor = 0.42,
     .g2 = {1.55, 0.8}, .g3 = {2.55, 1.1},
     .strengthFactor = 1.02, .monoStrengthFactor = 1.02,
     .strengthScale = 0.43, .strengthPower = 0.72, .strengthOffset = 0.02,
     .whiteWeight = {0.42, -0.08}, .fineWeight = {0.48, -0.04}, .mediumWeight = {0.14, 0.1},
     .coarseWeight = {0.006, 0.022}, .gain = {0.88, 0.44},
     .clumps = false, .edgeScale = 0.56, .bias = 0.01, .colorWeight = 0},
};
// clang-format on

} // namespace

namespace FilmGrainStock {

StyleParameters parametersFor(AnalogGrainStyle style, double s, double r, double a, double scale,
                              bool mono)
{
    // The enum value is the index, so the table's order must follow AnalogGrainStyle.
    const StyleCoefficients& k = kStyles[size_t(style)];
    StyleParameters p{};
    // Classic at scale 1 gives 5.05 + 0.75 = 5.8 for s = 1 and 0.75 for s = 0. At scale 0.45 and s
    // = 0 the product is 0.3375, and the floor raises it to 0.65.
    p.g1 = std::max(scale * (k.g1Factor * std::pow(s, k.g1Power) + k.g1Offset), k.g1Floor);
    p.g2 = p.g1 * k.g2.at(r);
    p.g3 = p.g1 * k.g3.at(r);
    // Only classic tells the two factors apart: at a = 1 it gives 0.92 x 0.328 = 0.302 in colour
    // and 1.32 x 0.328 = 0.433 for a monochrome picture.
    p.strength = (mono ? k.monoStrengthFactor : k.strengthFactor) *
                 (k.strengthScale * std::pow(a, k.strengthPower) + k.strengthOffset);
    // Roughness moves weight from the finer noises to the broader ones: in classic, r from 0 to 1
    // takes white from 0.22 to 0.14 and coarse from 0.05 to 0.22.
    p.whiteWeight = k.whiteWeight.at(r);
    p.fineWeight = k.fineWeight.at(r);
    p.mediumWeight = k.mediumWeight.at(r);
    p.coarseWeight = k.coarseWeight.at(r);
    p.gain = k.gain.at(r);
    p.clumps = k.clumps;
    p.edgeScale = k.edgeScale;
    p.bias = k.bias;
    p.colorWeight = k.colorWeight;
    p.g4 = p.g1 * (13 + 11 * r);
    p.g5 = 2.25 * p.g1;
    return p;
}

const GrainPowers& grainPowers()
{
    // Built on the first call, which C++ makes safe between threads; afterwards the bands only
    // read it.
    static const GrainPowers powers;
    return powers;
}

// chroma^0.85 for each of the 256 possible chroma values (max - min of three bytes, / 255).
const std::array<double, 256>& chromaPowers()
{
    // Indexed by the byte difference itself: a pixel of 200, 150, 100 reads entry 100, about
    // 0.451.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> powers{};
        for (int i = 0; i < 256; ++i)
            powers[size_t(i)] = std::pow(i / 255.0, 0.85);
        return powers;
    }();
    return table;
}

// One copy per thread, so bands running on different threads do not share these rows.
thread_local GrainBand::Rows GrainBand::t_rows;
thread_local bool GrainBand::t_rowsInUse = false;

namespace {

// The grain's row stages are plain loops with neither calls nor branches per pixel, so that the
// vectoriser makes wide instructions of them (see BRELVO_ROW_KERNEL). Each pixel's arithmetic and
// its order are those of the one-pixel formula, so the bytes do not depend on the copy that runs.

// double(v) for v below 2^53, from two exact halves: the conversion from 64 bits has no vector
// instruction before AVX-512.
[[gnu::always_inline]] inline double exactDouble(quint64 v)
{
    // The constants are the bit patterns of 2^52 and 2^84, whose last mantissa bits are worth 1
    // and 2^32. Putting 32 bits into the mantissa therefore adds them at that worth, and the
    // subtraction leaves them alone: 2^32 + 5 splits into 5 and 4294967296.
    const double low = std::bit_cast<double>((v & 0xffffffffull) | 0x4330000000000000ull) - 0x1p52;
    const double high = std::bit_cast<double>((v >> 32) | 0x4530000000000000ull) - 0x1p84;
    return high + low;
}

[[gnu::always_inline]] inline double unitOf(quint64 z)
{
    return exactDouble(finalised(z) >> 11) / 9007199254740992.0; // 2^53
}

// One table or noise read per pixel into its own row: functions of their own, whose
// restrict-qualified pointers tell the vectoriser that the gathered tables are not written.
BRELVO_ROW_KERNEL void tabledRow(const double* __restrict value, const double* __restrict slope,
                                 const double* __restrict u, double* __restrict out, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = PowerTable::tabled(value, slope, u[x]);
}

BRELVO_ROW_KERNEL void noiseRow(const int* __restrict column, const double* __restrict weightX,
                                const double* __restrict upper, const double* __restrict lower,
                                double weightY, double* __restrict out, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = ValueNoiseRow::sample(column, weightX, upper, lower, weightY, x);
}

} // namespace

// Must run after tabledRow, which writes every entry, including those outside the table. With
// positiveOnly, bases that are not above 0 keep what out holds, so callers set those entries to 0
// themselves.
void fixPowers(const PowerTable& table, const double* u, double* out, int w, bool positiveOnly)
{
    // Not-a-number equals nothing, so the first base always computes its power. After that, a run
    // of equal bases, as in a flat area, costs one std::pow.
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

void tabledRow(const PowerTable& table, const double* u, double* out, int w)
{
    tabledRow(table.values(), table.slopes(), u, out, w);
}

void noiseRow(const ValueNoiseRow::Samples& noise, double* out, int w)
{
    noiseRow(noise.column, noise.weightX, noise.upper, noise.lower, noise.weightY, out, w);
}

BRELVO_ROW_KERNEL void grainValueRow(const GrainSettings& g, GrainBand& b,
                                     const GrainPowers& powers, int y)
{
    const int w = g.width;
    // Copies, which no store through a row pointer can change.
    const StyleParameters p = g.p;
    const double r = g.r, t0 = g.t0, span = g.span;
    const ValueNoiseRow::Samples fine = b.fine.samples(), medium = b.medium.samples(),
                                 coarse = b.coarse.samples(), clumpNoise = b.clumpNoise.samples();
    double* value = b.value.data();
    // The part of the hash that depends on y is taken out of the loop; u1 below equals
    // cornerValue(x, y, seedA).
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
        // The mean of two even distributions peaks at 0.5, so strong white grain is rarer than
        // weak.
        const double w0 = (u1 + u2) / 2;
        value[x] = p.gain * (p.whiteWeight * (w0 - 0.5) + p.fineWeight * (fineNoise[x] - 0.5) +
                             p.mediumWeight * (mediumNoise[x] - 0.5) +
                             p.coarseWeight * (coarseNoise[x] - 0.5));
    }
    double* clump = b.clump.data();
    if (p.clumps) {
        // Borrowed as scratch: colorDeltaRow fills this row anew later, so grainValueRow has to
        // come before it.
        double* base = b.colorBase.data();
        noiseRow(clumpNoise, base, w);
        // Only noise above t0 makes a clump. With r = 0.5, t0 is 0.615 and span 0.385, so noise of
        // 0.8075 gives 0.5, while 0.6 gives a negative base and a clump of 0.
        for (int x = 0; x < w; ++x)
            base[x] = (base[x] - t0) / span;
        tabledRow(powers.clump, base, clump, w);
        for (int x = 0; x < w; ++x)
            clump[x] = base[x] > 0 ? clump[x] : 0;
        fixPowers(powers.clump, base, clump, w, true);
        // Taking off 0.12 darkens the pixels outside clumps a little, which offsets the brighter
        // clumps.
        for (int x = 0; x < w; ++x)
            value[x] += r * (clump[x] - 0.12) * 0.34;
    }
    // The limit can be reached: classic at r = 1 has a gain of 1.76 and weights summing to 1.18,
    // so the noises alone can come to 1.76 x 0.59 = 1.04.
    for (int x = 0; x < w; ++x)
        value[x] = clampTo(value[x], -1, 1);
}

} // namespace FilmGrainStock

// The cell must be above 0. The lattice rows hold no noise until the first moveToRow.
ValueNoiseRow::ValueNoiseRow(double cell, quint64 seed, int width)
    : m_cell(cell)
    , m_seed(seed)
    , m_width(width)
{
    // sample reads entries k and k + 1, so one is needed past the last pixel's column: width 100
    // and cell 8 give 99 / 8 = 12.375, last = 13 and 14 entries.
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

// Samples taken earlier are stale after this call, since the two lattice buffers may have swapped
// roles and been refilled.
void ValueNoiseRow::moveToRow(int y)
{
    const double fy = y / m_cell;
    const double y0 = latticeFloor(fy);
    const auto j = qint64(y0);
    // Set before the early return, because the weight changes between image rows that share a
    // lattice row.
    m_weightY = smoothWeight(fy - y0);
    if (m_hasRow && j == m_latticeRow)
        return;
    // With cell 8, rows 0 to 7 share lattice row 0; at row 8 the old lower row becomes the upper
    // one and only one row is hashed. Any other jump, backwards or over several lattice rows,
    // fills both.
    if (m_hasRow && j == m_latticeRow + 1) {
        std::swap(m_upper, m_lower);
    } else {
        fillLattice(m_upper, j);
    }
    fillLattice(m_lower, j + 1);
    m_latticeRow = j;
    m_hasRow = true;
}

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
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits enters the hash once, as a
    // whole.
    for (const char32_t scalar : text.toUcs4())
        h = (h ^ quint64(scalar)) * 0x100000001b3ull;
    return finalised(h);
}

QString webNumberString(double value)
{
    // The bound is strict because 2^63 itself does not fit qint64. This text goes into the grain's
    // seed text, so a change of format would change the pattern.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 0x1p63)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace AnalogFilmGrain
