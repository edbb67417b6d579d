#pragma once

#include <QList>
#include <QStringView>

// Where a text holds emoji: presentation sequences (U+2764 U+FE0F), modifier sequences (a
// skin tone after its base), flags (two regional indicators, or a black flag with tags),
// keycaps, and any of these joined by zero-width joiners. Found by the Unicode emoji
// properties, so that each run can be drawn with the colour-emoji font whole, whatever the
// text's own font covers. A character that is emoji only with U+FE0F (©, ❤, a digit) stays text
// without it, and U+FE0E keeps any emoji as text.
namespace EmojiTextRuns {

struct Run
{
    qsizetype location = 0; // UTF-16 code units
    qsizetype length = 0;
    bool operator==(const Run&) const = default;
};

// The runs in order; neighbouring sequences form one run. Text of code units below U+203C
// alone (Latin, Greek, Cyrillic, Hebrew, Arabic, Indic scripts…) holds no emoji and returns at
// once.
QList<Run> find(QStringView text);

// Whether the colour-emoji font draws each visible character of a run itself (the joiner and
// the variation selectors draw nothing): where it does not, the run is left to the ordinary
// font fallback rather than drawn as empty boxes.
bool emojiFontCovers(QStringView run);

// The family of the colour-emoji font, and whether the system has it.
QString emojiFamily();
bool emojiFontInstalled();

} // namespace EmojiTextRuns
