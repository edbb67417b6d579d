#pragma once

#include <QtGlobal>

#include <cmath>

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
