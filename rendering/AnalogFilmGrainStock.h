#pragma once

// The grain's stock: its noise, its seeds, its style parameters and the tables of powers its
// tonal response reads. AnalogFilmGrain.cpp applies it to the pixels.

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "rendering/AnalogFilmGrain.h"

namespace FilmGrainStock {

inline double clampTo(double v, double lo, double hi)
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
                              bool mono);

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

const GrainPowers& grainPowers();
// chroma^0.85 for each of the 256 possible chroma values (max - min of three bytes, / 255).
const std::array<double, 256>& chromaPowers();

// u^p over a row, after a loop stored table.tabled(u): puts std::pow where the table does not
// hold (u below 1/32, as in the deepest shadows or on white), once per run of equal u. With
// `positiveOnly` the bases at or below 0 keep what the loop stored.
void fixPowers(const PowerTable& table, const double* u, double* out, int w, bool positiveOnly);
// table.tabled(u) over a row.
void tabledRow(const PowerTable& table, const double* u, double* out, int w);
// The noise's samples over a row.
void noiseRow(const ValueNoiseRow::Samples& noise, double* out, int w);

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

// The grain value of row y into band.value (in -1...1), and with clumps band.clump: white noise
// of two hashes, three octaves of value noise and the clumps' lift.
void grainValueRow(const GrainSettings& g, GrainBand& b, const GrainPowers& powers, int y);

} // namespace FilmGrainStock
