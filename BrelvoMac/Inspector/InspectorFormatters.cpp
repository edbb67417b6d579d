/*
 * Turns values into whole-number texts; both formatters round through inspectorRoundedInteger,
 * which keeps the cast to qint64 in range.
 */
#include "BrelvoMac/Inspector/InspectorFormatters.h"

#include <cmath>
#include <limits>

qint64 inspectorRoundedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // 2^63 is the first double past the range; its negation is the smallest value inside it.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit)
        return std::numeric_limits<qint64>::max();
    // Exactly -2^63 still fits, so this comparison is strict, unlike the one above.
    if (rounded < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

QString inspectorPercent(double value)
{
    return QString::number(inspectorRoundedInteger(value * 100)) + u'%';
}

QString inspectorSignedInteger(double value)
{
    const qint64 n = inspectorRoundedInteger(value);
    // The sign is chosen after rounding, so 0.4 becomes 0 and gets no plus.
    return n >= 1 ? u'+' + QString::number(n) : QString::number(n);
}
