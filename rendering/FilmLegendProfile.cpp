#include "rendering/FilmLegendProfile.h"

#include <QHash>

namespace CreativeEffectRenderer {

namespace {

using Curve = std::array<double, 4>;
using Mix = std::optional<std::array<double, 3>>;

struct Row
{
    const char* id;
    Curve red, green, blue;
    double brightness, contrast, saturation;
    Mix monochromeMix;
    RGBColor paperColor;
    double paperOpacity;
    RGBColor shadowColor;
    double shadowOpacity;
    RGBColor highlightColor;
    double highlightOpacity;
    RGBColor halationColor;
    double halationRadius, halationOpacity;
    RGBColor vignetteColor;
    double vignetteOpacity;
};

// One curve for all three channels of a black-and-white stock.
#define GREY_CURVE(c0, c1, c2, c3)                                                                 \
    {c0, c1, c2, c3}, {c0, c1, c2, c3},                                                            \
    {                                                                                              \
        c0, c1, c2, c3                                                                             \
    }

// clang-format off
const Row kRows[] = {
    {"portra-400", {0.018, 1.02, -0.038, 0.01}, {0.014, 1.0, -0.03, 0.008},
     {0.01, 0.955, -0.026, 0.008}, 0.01, 0.96, 0.91, std::nullopt,
     {1.0, 0.9, 0.78}, 0.035, {0.23, 0.18, 0.12}, 0.025, {1.0, 0.82, 0.64}, 0.04,
     {1.0, 0.52, 0.3}, 0.016, 0.07, {0.12, 0.07, 0.035}, 0.035},
    {"kodak-gold-200", {0.014, 1.07, -0.026, 0.002}, {0.008, 1.03, -0.018, 0.002},
     {-0.004, 0.92, -0.008, 0.004}, 0.006, 1.08, 1.14, std::nullopt,
     {1.0, 0.82, 0.48}, 0.05, {0.2, 0.105, 0.035}, 0.04, {1.0, 0.74, 0.32}, 0.045,
     {1.0, 0.46, 0.18}, 0.013, 0.06, {0.14, 0.075, 0.025}, 0.06},
    {"ektar-100", {-0.002, 1.12, -0.024, 0.004}, {-0.002, 1.07, -0.012, 0.002},
     {0.0, 1.065, -0.01, 0.004}, 0.0, 1.16, 1.3, std::nullopt,
     {1.0, 0.96, 0.88}, 0.015, {0.1, 0.09, 0.08}, 0.03, {1.0, 0.88, 0.7}, 0.018,
     {1.0, 0.48, 0.24}, 0.008, 0.03, {0.1, 0.08, 0.06}, 0.045},
    {"fujifilm-pro-400h", {0.018, 0.975, -0.028, 0.01}, {0.02, 1.015, -0.03, 0.01},
     {0.018, 1.0, -0.02, 0.01}, 0.018, 0.91, 0.8, std::nullopt,
     {0.82, 1.0, 0.94}, 0.045, {0.08, 0.16, 0.15}, 0.026, {0.88, 1.0, 0.95}, 0.052,
     {0.9, 1.0, 0.94}, 0.018, 0.06, {0.06, 0.1, 0.09}, 0.028},
    {"vision3-500t", {0.0, 0.955, 0.02, -0.004}, {0.004, 1.0, 0.018, -0.004},
     {0.012, 1.06, 0.012, 0.0}, 0.002, 1.03, 1.02, std::nullopt,
     {0.64, 0.78, 1.0}, 0.032, {0.02, 0.1, 0.18}, 0.048, {1.0, 0.6, 0.36}, 0.06,
     {1.0, 0.34, 0.16}, 0.026, 0.145, {0.02, 0.07, 0.12}, 0.06},
    {"hp5-plus-400", GREY_CURVE(0.016, 0.99, 0.02, -0.004), 0.006, 1.05, 0.0,
     std::array<double, 3>{0.3, 0.56, 0.14},
     {0.93, 0.93, 0.89}, 0.03, {0.06, 0.06, 0.055}, 0.025, {1.0, 1.0, 0.94}, 0.026,
     {1.0, 1.0, 0.92}, 0.012, 0.038, {0.08, 0.08, 0.075}, 0.055},
    {"tri-x-400", GREY_CURVE(-0.01, 1.095, 0.05, -0.014), -0.006, 1.14, 0.0,
     std::array<double, 3>{0.34, 0.54, 0.12},
     {0.94, 0.93, 0.88}, 0.02, {0.035, 0.035, 0.032}, 0.038, {1.0, 1.0, 0.93}, 0.02,
     {1.0, 1.0, 0.92}, 0.009, 0.03, {0.05, 0.05, 0.048}, 0.07},
    {"delta-3200", GREY_CURVE(-0.006, 1.02, 0.07, -0.018), -0.01, 1.18, 0.0,
     std::array<double, 3>{0.28, 0.55, 0.17},
     {0.91, 0.91, 0.86}, 0.02, {0.03, 0.03, 0.028}, 0.05, {1.0, 0.98, 0.9}, 0.034,
     {1.0, 0.98, 0.9}, 0.02, 0.07, {0.04, 0.04, 0.038}, 0.105},
    {"t-max-100", GREY_CURVE(0.0, 1.055, 0.02, -0.006), 0.002, 1.09, 0.0,
     std::array<double, 3>{0.29, 0.6, 0.11},
     {0.97, 0.97, 0.95}, 0.012, {0.045, 0.045, 0.043}, 0.024, {1.0, 1.0, 0.96}, 0.014,
     {1.0, 1.0, 0.96}, 0.006, 0.016, {0.06, 0.06, 0.058}, 0.032},
    {"neopan-acros-100", GREY_CURVE(0.004, 1.02, 0.018, -0.006), 0.006, 1.03, 0.0,
     std::array<double, 3>{0.27, 0.58, 0.15},
     {0.93, 0.95, 0.98}, 0.016, {0.04, 0.045, 0.052}, 0.03, {0.96, 0.98, 1.0}, 0.02,
     {0.96, 0.98, 1.0}, 0.007, 0.02, {0.05, 0.055, 0.065}, 0.04},
};
// clang-format on

#undef GREY_CURVE

const QHash<QString, FilmLegendProfile>& profiles()
{
    static const QHash<QString, FilmLegendProfile> table = [] {
        QHash<QString, FilmLegendProfile> byID;
        for (const Row& row : kRows) {
            const FilmLegendProfile profile{QLatin1String(row.id),
                                            row.red,
                                            row.green,
                                            row.blue,
                                            row.brightness,
                                            row.contrast,
                                            row.saturation,
                                            row.monochromeMix,
                                            row.paperColor,
                                            row.paperOpacity,
                                            row.shadowColor,
                                            row.shadowOpacity,
                                            row.highlightColor,
                                            row.highlightOpacity,
                                            row.halationColor,
                                            row.halationRadius,
                                            row.halationOpacity,
                                            row.vignetteColor,
                                            row.vignetteOpacity};
            byID.insert(profile.id, profile);
        }
        return byID;
    }();
    return table;
}

} // namespace

std::optional<FilmLegendProfile> FilmLegendProfile::profile(QStringView id)
{
    const auto& table = profiles();
    const auto found = table.constFind(id.toString());
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

} // namespace CreativeEffectRenderer
