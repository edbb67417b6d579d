#pragma once

#include <QList>
#include <QStringView>

#include <functional>
#include <optional>

#include "icons/EmojiLibraryCatalog.h"

class QRawFont;

// Which emoji the installed colour-emoji font can draw. The character map says whether the font
// has each code point of a sequence; shaping says whether it draws the whole sequence as one
// glyph, which is what an emoji of the library must be: a joined sequence the font does not
// know comes out as its parts side by side, and an unknown flag as the font's stand-in flag.
namespace EmojiFontCoverage {

using CoversCodePoint = std::function<bool(char32_t)>;

bool drawsSequence(QStringView sequence, const CoversCodePoint& covers);
// The entries whose sequence the font draws, in table order.
QList<EmojiLibraryEntry> drawableEntries(const QList<EmojiLibraryEntry>& entries,
                                         const CoversCodePoint& covers);

using DrawsWhole = std::function<bool(QStringView sequence)>;
QList<EmojiLibraryEntry> drawableEntries(const QList<EmojiLibraryEntry>& entries,
                                         const DrawsWhole& draws);
// Shapes a sequence with the font's own tables: true when it becomes a single glyph that is
// neither the missing glyph nor what the font draws for a flag of no region (two regional
// indicators Z). The font is copied; the predicate may be called from one thread at a time.
DrawsWhole wholeGlyphShaping(const QRawFont& font);
// The shaping of the colour-emoji font fontconfig gives for "Noto Color Emoji"; none as for
// installedFontCoverage.
std::optional<DrawsWhole> installedFontShaping();
// The font's character map as a predicate; the font is copied, so it may go out of scope.
CoversCodePoint coverage(const QRawFont& font);
// The character map of the colour-emoji font fontconfig gives for "Noto Color Emoji"; none
// without a GUI application or when no colour-emoji font is installed.
std::optional<CoversCodePoint> installedFontCoverage();

} // namespace EmojiFontCoverage
