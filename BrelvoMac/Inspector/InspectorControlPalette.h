#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The semantic colours and fonts the inspector controls draw with, taken from the window's
// palette so the light and dark appearances both read.
namespace InspectorControlPalette {

QColor controlBackground(const QPalette& palette);
QColor accent(const QPalette& palette, double opacity = 1);
QColor secondary(const QPalette& palette, double opacity = 1);
QColor primary(const QPalette& palette);

QFont headlineFont(QFont base);
QFont captionFont(QFont base);
QFont caption2Font(QFont base);

} // namespace InspectorControlPalette
