#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <vector>

// The grain modes: a look's own grain, grain after a colour creative look, grain after a
// black-and-white creative look.
enum class AnalogGrainStyle { classic, colorFilm, blackAndWhiteFilm };

// Deterministic, luminance-aware film grain computed on 8-bit premultiplied pixels: the same
// picture size, settings, seed key and style always give the same pattern.
namespace AnalogFilmGrain {

// Grains `image` (amount, size and roughness on 0...100 scales) and returns a new image of the
// same size, or `image` itself when the amount is 0 or below (or not a number) or no buffer can
// be made. Colour results are clamped to each pixel's alpha, so premultiplied pixels stay valid;
// alpha and fully transparent pixels never change. Non-finite size or roughness count as 0.
QImage imageByApplyingAnalogFilmGrain(double amount, double size, double roughness,
                                      const QImage& image, const QString& seedKey,
                                      AnalogGrainStyle style);
// A grain's last input and output.
struct GrainMemory
{
    QImage source;
    QImage result;
    QString settings; // amount, size, roughness, seed key and style
};
// The same grain, taking the grained rows of memory's result wherever a band of rows, with the
// rows beside it, is as in memory's source of the same size, settings and tone (an image changed
// in a few rows is grained there alone, to the same pixels); memory then holds this grain.
QImage imageByApplyingAnalogFilmGrain(double amount, double size, double roughness,
                                      const QImage& image, const QString& seedKey,
                                      AnalogGrainStyle style, GrainMemory& memory);
// The same grain written over `image`'s own pixels when it is ARGB32_Premultiplied and shares
// them with no other QImage, so no second picture-sized buffer is needed; otherwise `image`
// becomes the grained copy. False, with `image` unchanged, when no buffer could be made; true
// when the grain ran or had nothing to do.
bool applyAnalogFilmGrain(double amount, double size, double roughness, QImage& image,
                          const QString& seedKey, AnalogGrainStyle style);

// Smooth value noise on the integer lattice, in 0...1.
double valueNoise(double x, double y, quint64 seed);
// FNV-1a over the text's Unicode scalar values, then the SplitMix64 finaliser.
quint64 hashString64(const QString& text);
// Whether the sampled pixels of a red, green, blue, alpha byte buffer are nearly grey.
bool imageIsEffectivelyMonochrome(const uchar* buffer, int width, int height, int bytesPerRow);
// A whole number as a plain integer ("50"), anything else in shortest round-trip form ("12.5").
QString webNumberString(double value);

} // namespace AnalogFilmGrain

// The lattice values of two neighbouring lattice rows of valueNoise, so that a run of pixels
// x = 0, 1, 2, ... on one image row reads valueNoise(x / cell, y / cell, seed) without hashing
// again: at(x) equals that call exactly. Moving to the next image row reuses a lattice row.
class ValueNoiseRow
{
public:
    ValueNoiseRow(double cell, quint64 seed, int width);
    void moveToRow(int y);
    // The current row as plain pointers and values, for loops over many pixels: the compiler
    // can tell that no pixel store changes them, and vectorises.
    struct Samples
    {
        const int* column;
        const double* weightX;
        const double* upper;
        const double* lower;
        double weightY;

        double at(int x) const { return sample(column, weightX, upper, lower, weightY, x); }
    };
    static double sample(const int* column, const double* weightX, const double* upper,
                         const double* lower, double weightY, int x)
    {
        const auto k = size_t(column[x]);
        const double sx = weightX[x];
        const double top = upper[k] + sx * (upper[k + 1] - upper[k]);
        const double bottom = lower[k] + sx * (lower[k + 1] - lower[k]);
        return top + weightY * (bottom - top);
    }
    Samples samples() const
    {
        return {m_column.data(), m_weightX.data(), m_upper.data(), m_lower.data(), m_weightY};
    }
    // x from 0 to width - 1.
    double at(int x) const { return samples().at(x); }

private:
    void fillLattice(std::vector<double>& values, qint64 j) const;

    double m_cell;
    quint64 m_seed;
    int m_width;
    qint64 m_latticeRow = 0;
    bool m_hasRow = false;
    double m_weightY = 0;
    std::vector<double> m_upper, m_lower;
    // Per column, the same on every row: lattice column and smoothstep weight.
    std::vector<int> m_column;
    std::vector<double> m_weightX;
};
