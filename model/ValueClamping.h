#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// The editing operations' clamp: at or below lo gives lo, above hi gives hi. A NaN gives lo, so
// that an operation never stores a value outside its range.
inline double clampedToRange(double value, double lo, double hi)
{
    if (std::isnan(value) || value <= lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

inline qint64 clampedToRange(qint64 value, qint64 lo, qint64 hi)
{
    if (value <= lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

// Rounds halves away from zero; beyond the 64-bit range the result is held at its ends and a NaN
// gives 0, so no conversion of an outside number is undefined.
inline qint64 roundedSaturatedInteger(double value)
{
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= kTwoToThe63)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -kTwoToThe63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}
