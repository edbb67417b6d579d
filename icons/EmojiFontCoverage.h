#pragma once

#include <QList>
#include <QStringView>

#include <functional>
#include <optional>

#include "icons/EmojiLibraryCatalog.h"

class QRawFont;

// Which emoji the installed colour-emoji font can draw. A sequence counts when the font maps
// every code point in it except the zero-width joiner and the variation selectors, which draw
// nothing themselves: a joined sequence whose parts are all covered draws at least its parts
// side by side, never an empty tile.
namespace EmojiFontCoverage {

using CoversCodePoint = std::function<bool(char32_t)>;

bool drawsSequence(QStringView sequence, const CoversCodePoint& covers);
// The entries whose sequence the font draws, in table order.
QList<EmojiLibraryEntry> drawableEntries(const QList<EmojiLibraryEntry>& entries,
                                         const CoversCodePoint& covers);
// The font's character map as a predicate; the font is copied, so it may go out of scope.
CoversCodePoint coverage(const QRawFont& font);
// The character map of the colour-emoji font fontconfig gives for "Noto Color Emoji"; none
// without a GUI application or when no colour-emoji font is installed.
std::optional<CoversCodePoint> installedFontCoverage();

} // namespace EmojiFontCoverage
