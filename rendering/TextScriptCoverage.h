#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Which scripts of a text no installed font draws: their letters would show as empty boxes on
// the canvas and in every export, so the text's inspector says which font to install.
namespace TextScriptCoverage {

using HasFont = std::function<bool(QChar::Script)>;

// The scripts of the text's letters for which hasFont says no, in the order they first appear.
// Characters shared by all scripts (digits, punctuation, spaces, emoji) and scripts the check
// does not know are never reported.
QList<QChar::Script> scriptsWithoutFont(QStringView text, const HasFont& hasFont);

// Whether some installed font is made for the script, as the font database (fontconfig's
// language coverage) says; answered once per script.
bool systemHasFont(QChar::Script script);

// The script's name in the notice ("Devanagari", "Chinese characters") and a font
// to suggest; empty for a script the check does not know.
QString scriptName(QChar::Script script);
QString suggestedFont(QChar::Script script);

// The inspector's one line for those scripts, none when every script has a font.
std::optional<QString> notice(const QList<QChar::Script>& missing);
// The same for a text on this system.
std::optional<QString> missingFontNotice(QStringView text);

} // namespace TextScriptCoverage
