#pragma once

#include <QColor>
#include <QString>

// What the colour row shows for stored colour text, and what it stores for a chosen colour.
// Colour text is read as the renderer reads it, so the well shows what export draws.
namespace LegacyTextColorFieldRules {

// The stored text trimmed; the fallback when nothing is left.
QString displayedText(const QString& colorHex, const QString& fallbackHex);
// The stored colour, else the fallback's, else white.
QColor wellColor(const QString& colorHex, const QString& fallbackHex);
// "#RRGGBB" of the chosen colour (components clamped, alpha dropped); the fallback for a colour
// that is not valid.
QString storedText(const QColor& chosen, const QString& fallbackHex);

} // namespace LegacyTextColorFieldRules
