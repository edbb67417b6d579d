#pragma once

#include <QColor>

// The semantic colours that drawing falls back to, fixed to their light-appearance values so
// that renders never depend on the desktop theme.
namespace SystemColors {

inline QColor label()
{
    return QColor::fromRgbF(0, 0, 0, 0.85f);
}
inline QColor secondaryLabel()
{
    return QColor::fromRgbF(0, 0, 0, 0.5f);
}
inline QColor separator()
{
    return QColor::fromRgbF(0, 0, 0, 0.1f);
}
inline QColor windowBackground()
{
    return QColor(236, 236, 236);
}
inline QColor systemYellow()
{
    return QColor(255, 204, 0);
}
inline QColor systemPink()
{
    return QColor(255, 45, 85);
}
inline QColor systemCyan()
{
    return QColor(50, 173, 230);
}
inline QColor systemBlue()
{
    return QColor(0, 122, 255);
}
inline QColor systemIndigo()
{
    return QColor(88, 86, 214);
}
inline QColor systemPurple()
{
    return QColor(175, 82, 222);
}
inline QColor systemGreen()
{
    return QColor(52, 199, 89);
}

} // namespace SystemColors
