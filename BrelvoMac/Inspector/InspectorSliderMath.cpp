#include "BrelvoMac/Inspector/InspectorSliderMath.h"

#include <algorithm>
#include <cmath>

namespace {

// `k` steps as the decimal the step writes: 7 × 0.1 is 0.7, not 0.7000000000000001, so values
// stay on the grid however many keys moved them there.
double multiple(double k, double step)
{
    double scale = 1;
    for (int digits = 0; digits < 9 && std::abs(step * scale - std::round(step * scale)) > 1e-9;
         ++digits)
        scale *= 10;
    return std::round(k * step * scale) / scale;
}

} // namespace

namespace InspectorSliderMath {

double snapped(double value, double step)
{
    if (!(step > 0) || !std::isfinite(value))
        return value;
    return multiple(std::round(value / step), step);
}

double drawnFraction(double value, double lo, double hi)
{
    const double span = hi - lo;
    if (!(span > 0))
        return 0;
    const double r = (value - lo) / span;
    if (!(r > 0)) // also a value that is not a number
        return 0;
    return r > 1 ? 1 : r;
}

double valueForPosition(double x, double width, double lo, double hi, double step)
{
    double t = width > 1 ? x / width : x;
    if (!(t > 0))
        t = 0;
    else if (t > 1)
        t = 1;
    double v = lo + t * (hi - lo);
    v = snapped(v, step);
    if (v <= lo)
        v = lo;
    if (hi < v)
        v = hi;
    return v;
}

double thumbCenterX(double width, double fraction)
{
    const double w = std::max(width, 1.0);
    return std::min(w - kThumbRadius, std::max(w * fraction, kThumbRadius));
}

double fillWidth(double width, double fraction)
{
    return std::max(std::max(width, 1.0) * fraction, kThumbRadius);
}

double steppedValue(double value, int steps, double lo, double hi, double step)
{
    double v = value;
    if (!std::isfinite(v))
        v = lo;
    v = std::clamp(v, lo, std::max(lo, hi));
    if (step > 0) {
        // A little slack, so a value that sits on the grid after rounding counts as on it.
        const double at = v / step;
        const double slack = 1e-6;
        const double k = steps > 0 ? std::floor(at + slack) + steps : std::ceil(at - slack) + steps;
        v = multiple(k, step);
    } else {
        v += steps * (hi - lo) / 100;
    }
    if (v <= lo)
        v = lo;
    if (hi < v)
        v = hi;
    return v;
}

} // namespace InspectorSliderMath
