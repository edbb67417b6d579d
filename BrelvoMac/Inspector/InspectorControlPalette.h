#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>

class QAbstractButton;
class QButtonGroup;
class QWidget;

// The semantic colours and fonts the inspector controls draw with, taken from the window's
// palette so the light and dark appearances both read.
namespace InspectorControlPalette {

QColor controlBackground(const QPalette& palette);
QColor accent(const QPalette& palette, double opacity = 1);
QColor secondary(const QPalette& palette, double opacity = 1);
QColor primary(const QPalette& palette);
// Secondary text drawn on `surface`: the secondary colour, strengthened until it reads at least
// 4.5:1 there.
QColor secondaryText(const QPalette& palette, const QColor& surface);

// The keyboard focus ring of a control drawn on `surface` in the window: the accent, mixed
// towards the text colour until it stands out at least 3:1 from both.
QColor focusRing(const QPalette& palette, const QColor& surface);
// The fill of a chosen segment: the accent over the button colour, strengthened until it stands
// out at least 3:1 from the segments around it; and the text drawn on it.
QColor chosenSegmentFill(const QPalette& palette);
QColor chosenSegmentText(const QPalette& palette, const QColor& fill);
// Gives the checked buttons of a segmented row the chosen fill and text over `base`, the row's
// own palette; a sunken button alone barely shows on a dark palette. Call it again when the
// checked button or the row's palette changes.
void tintCheckedSegments(const QList<QAbstractButton*>& segments, const QPalette& base);
// Tints the checked buttons of `group` over `row`'s palette now, whenever a button is checked or
// unchecked, and whenever `row`'s palette changes (a live switch of appearance).
void keepCheckedSegmentsTinted(QButtonGroup* group, QWidget* row);

QFont headlineFont(QFont base);
QFont captionFont(QFont base);
QFont caption2Font(QFont base);

} // namespace InspectorControlPalette
