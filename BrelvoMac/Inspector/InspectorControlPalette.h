#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>

class QAbstractButton;

// The semantic colours and fonts the inspector controls draw with, taken from the window's
// palette so the light and dark appearances both read.
namespace InspectorControlPalette {

QColor controlBackground(const QPalette& palette);
QColor accent(const QPalette& palette, double opacity = 1);
QColor secondary(const QPalette& palette, double opacity = 1);
QColor primary(const QPalette& palette);

// Tints the checked buttons of a segmented row with the accent over `base`, the row's own
// palette; a sunken button alone barely shows on a dark palette. Call it again when the
// checked button or the row's palette changes.
void tintCheckedSegments(const QList<QAbstractButton*>& segments, const QPalette& base);

QFont headlineFont(QFont base);
QFont captionFont(QFont base);
QFont caption2Font(QFont base);

} // namespace InspectorControlPalette
