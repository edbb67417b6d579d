#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

#include "rendering/CreativeEffectCatalog.h"

namespace CreativeEffectRenderer {

// How one film stock prints: the film-legend pipeline draws the ten stock looks from these
// figures rather than from their catalog definitions.
struct FilmLegendProfile
{
    QString id;
    std::array<double, 4> redCurve{0, 1, 0, 0}; // c0 + c1 x + c2 x^2 + c3 x^3
    std::array<double, 4> greenCurve{0, 1, 0, 0};
    std::array<double, 4> blueCurve{0, 1, 0, 0};
    double brightness = 0; // additive
    double contrast = 1;
    double saturation = 1;
    std::optional<std::array<double, 3>> monochromeMix; // black-and-white stocks only
    RGBColor paperColor;
    double paperOpacity = 0;
    RGBColor shadowColor;
    double shadowOpacity = 0;
    RGBColor highlightColor;
    double highlightOpacity = 0;
    RGBColor halationColor;
    double halationRadius = 0; // fraction of the longer image side
    double halationOpacity = 0;
    RGBColor vignetteColor;
    double vignetteOpacity = 0;

    // Exact match of a film-stock look id.
    static std::optional<FilmLegendProfile> profile(QStringView id);

    bool operator==(const FilmLegendProfile&) const = default;
};

} // namespace CreativeEffectRenderer
