#pragma once

#include <QColor>

// Contrast of interface marks against what they are drawn on, in the WCAG sense: relative
// luminance of sRGB colours and the ratio (lighter + 0.05) / (darker + 0.05).
namespace InterfaceContrast {

// What controls and their marks need to be told apart from their surroundings.
inline constexpr double kNonTextMinimum = 3.0;
// What text needs to be read against its background.
inline constexpr double kTextMinimum = 4.5;

double relativeLuminance(const QColor& color);
double ratio(const QColor& a, const QColor& b);
// `color`, alpha and all, as it shows over an opaque `background`.
QColor over(const QColor& color, const QColor& background);

// `preferred` where it already stands out enough against `background`; otherwise the first mix
// of it towards `towards` that does (opaque, in steps of 1/32), and `towards` itself at worst.
QColor atLeast(const QColor& preferred, const QColor& background, const QColor& towards,
               double minimum = kNonTextMinimum);

} // namespace InterfaceContrast
