/*
 * Splits a text into code points, looks each one's script up in a fixed table, asks a predicate
 * whether a font covers it and turns the uncovered scripts into one translated sentence.
 * missingFontNotice runs the whole chain, with systemHasFont as the predicate. The table decides
 * what can be reported: a script without a row is skipped, counts as covered and has neither name
 * nor font. The only state kept between calls is the answer cache in systemHasFont, shared by all
 * threads behind a mutex.
 */
#include "rendering/TextScriptCoverage.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

#include <array>

namespace {

// Rows with fewer than three writing systems repeat one to fill the array: a slot left out would
// be zero, which is QFontDatabase::Any, and that matches every installed family.
struct KnownScript
{
    QChar::Script script;
    const char* name;
    const char* font;
    // Any of these writing systems draws the script.
    std::array<QFontDatabase::WritingSystem, 3> systems;
};

using WS = QFontDatabase::WritingSystem;

// Scripts with a writing system of their own in the font database; others go unreported.
const KnownScript kScripts[] = {
    {QChar::Script_Latin, "Latin", "Noto Sans", {WS::Latin, WS::Vietnamese, WS::Latin}},
    {QChar::Script_Greek, "Greek", "Noto Sans", {WS::Greek, WS::Greek, WS::Greek}},
    {QChar::Script_Cyrillic, "Cyrillic", "Noto Sans", {WS::Cyrillic, WS::Cyrillic, WS::Cyrillic}},
    {QChar::Script_Armenian,
     "Armenian",
     "Noto Sans Armenian",
     {WS::Armenian, WS::Armenian, WS::Armenian}},
    {QChar::Script_Hebrew, "Hebrew", "Noto Sans Hebrew", {WS::Hebrew, WS::Hebrew, WS::Hebrew}},
    {QChar::Script_Arabic, "Arabic", "Noto Sans Arabic", {WS::Arabic, WS::Arabic, WS::Arabic}},
    {QChar::Script_Syriac, "Syriac", "Noto Sans Syriac", {WS::Syriac, WS::Syriac, WS::Syriac}},
    {QChar::Script_Thaana, "Thaana", "Noto Sans Thaana", {WS::Thaana, WS::Thaana, WS::Thaana}},
    {QChar::Script_Devanagari,
     "Devanagari",
     "Noto Sans Devanagari",
     {WS::Devanagari, WS::Devanagari, WS::Devanagari}},
    {QChar::Script_Bengali,
     "Bengali",
     "Noto Sans Bengali",
     {WS::Bengali, WS::Bengali, WS::Bengali}},
    {QChar::Script_Gurmukhi,
     "Gurmukhi",
     "Noto Sans Gurmukhi",
     {WS::Gurmukhi, WS::Gurmukhi, WS::Gurmukhi}},
    {QChar::Script_Gujarati,
     "Gujarati",
     "Noto Sans Gujarati",
     {WS::Gujarati, WS::Gujarati, WS::Gujarati}},
    {QChar::Script_Oriya, "Odia", "Noto Sans Oriya", {WS::Oriya, WS::Oriya, WS::Oriya}},
    {QChar::Script_Tamil, "Tamil", "Noto Sans Tamil", {WS::Tamil, WS::Tamil, WS::Tamil}},
    {QChar::Script_Telugu, "Telugu", "Noto Sans Telugu", {WS::Telugu, WS::Telugu, WS::Telugu}},
    {QChar::Script_Kannada,
     "Kannada",
     "Noto Sans Kannada",
     {WS::Kannada, WS::Kannada, WS::Kannada}},
    {QChar::Script_Malayalam,
     "Malayalam",
     "Noto Sans Malayalam",
     {WS::Malayalam, WS::Malayalam, WS::Malayalam}},
    {QChar::Script_Sinhala,
     "Sinhala",
     "Noto Sans Sinhala",
     {WS::Sinhala, WS::Sinhala, WS::Sinhala}},
    {QChar::Script_Thai, "Thai", "Noto Sans Thai", {WS::Thai, WS::Thai, WS::Thai}},
    {QChar::Script_Lao, "Lao", "Noto Sans Lao", {WS::Lao, WS::Lao, WS::Lao}},
    {QChar::Script_Tibetan,
     "Tibetan",
     "Noto Serif Tibetan",
     {WS::Tibetan, WS::Tibetan, WS::Tibetan}},
    {QChar::Script_Myanmar,
     "Myanmar",
     "Noto Sans Myanmar",
     {WS::Myanmar, WS::Myanmar, WS::Myanmar}},
    {QChar::Script_Georgian,
     "Georgian",
     "Noto Sans Georgian",
     {WS::Georgian, WS::Georgian, WS::Georgian}},
    {QChar::Script_Khmer, "Khmer", "Noto Sans Khmer", {WS::Khmer, WS::Khmer, WS::Khmer}},
    {QChar::Script_Han,
     "Chinese characters",
     "Noto Sans CJK",
     {WS::SimplifiedChinese, WS::TraditionalChinese, WS::Japanese}},
    {QChar::Script_Hiragana,
     "Japanese",
     "Noto Sans CJK",
     {WS::Japanese, WS::Japanese, WS::Japanese}},
    {QChar::Script_Katakana,
     "Japanese",
     "Noto Sans CJK",
     {WS::Japanese, WS::Japanese, WS::Japanese}},
    {QChar::Script_Hangul, "Hangul", "Noto Sans CJK", {WS::Korean, WS::Korean, WS::Korean}},
    {QChar::Script_Ogham, "Ogham", "Noto Sans Ogham", {WS::Ogham, WS::Ogham, WS::Ogham}},
    {QChar::Script_Runic, "Runic", "Noto Sans Runic", {WS::Runic, WS::Runic, WS::Runic}},
    {QChar::Script_Nko, "N'Ko", "Noto Sans NKo", {WS::Nko, WS::Nko, WS::Nko}},
};

// Null for a script without a row; otherwise a pointer into the static table, valid for the whole
// run.
const KnownScript* known(QChar::Script script)
{
    for (const KnownScript& entry : kScripts) {
        if (entry.script == script)
            return &entry;
    }
    return nullptr;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("TextScriptCoverage", text);
}

} // namespace

namespace TextScriptCoverage {

QList<QChar::Script> scriptsWithoutFont(QStringView text, const HasFont& hasFont)
{
    QList<QChar::Script> missing;
    QList<QChar::Script> seen;
    QChar::Script last = QChar::Script_Unknown;
    // Whole code points, since half of a surrogate pair has no script of its own.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        // Unknown, Inherited and Common come first in Qt's enum, so one comparison drops digits,
        // punctuation and combining marks. They leave `last` alone, so a comma between two
        // Cyrillic words does not end the run.
        if (script == last || script <= QChar::Script_Common || !known(script))
            continue;
        last = script;
        if (seen.contains(script))
            continue;
        // Recorded before the answer is known, so hasFont is asked once per script even when a
        // font exists. In Hebrew, Greek, Hebrew the second Hebrew run gets past `last` but stops
        // here.
        seen.append(script);
        if (!hasFont(script))
            missing.append(script);
    }
    return missing;
}

bool systemHasFont(QChar::Script script)
{
    static QMutex mutex;
    static QHash<int, bool> answers;
    // Held during the font query too, so two threads never work out the same answer twice.
    const QMutexLocker lock(&mutex);
    if (const auto answer = answers.constFind(int(script)); answer != answers.cend())
        return *answer;
    const KnownScript* entry = known(script);
    // A script without a row starts, and stays, as covered.
    bool has = !entry;
    if (entry) {
        // One hit is enough and ends the queries: for Han, a font for Japanese alone counts.
        for (const QFontDatabase::WritingSystem system : entry->systems)
            has = has || !QFontDatabase::families(system).isEmpty();
    }
    answers.insert(int(script), has);
    return has;
}

QString scriptName(QChar::Script script)
{
    const KnownScript* entry = known(script);
    return entry ? tr(entry->name) : QString();
}

QString suggestedFont(QChar::Script script)
{
    const KnownScript* entry = known(script);
    return entry ? QString::fromLatin1(entry->font) : QString();
}

// Expects scripts that have a row, as scriptsWithoutFont returns; another would add an empty name
// to the sentence.
std::optional<QString> notice(const QList<QChar::Script>& missing)
{
    QStringList names;
    QStringList fonts;
    for (const QChar::Script script : missing) {
        // Names and fonts are deduplicated separately, so their counts can differ: Han, Hiragana
        // and Katakana give two names but one font.
        if (!names.contains(scriptName(script)))
            names.append(scriptName(script));
        if (!fonts.contains(suggestedFont(script)))
            fonts.append(suggestedFont(script));
    }
    if (names.isEmpty())
        return std::nullopt;
    // Needs at least one item, which the check above ensures for both lists. Three items become
    // "A, B or C".
    const auto joined = [](const QStringList& items, const QString& last) {
        if (items.size() == 1)
            return items.first();
        return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.last();
    };
    // The wording follows the number of fonts, not scripts: Greek and Cyrillic together still need
    // just one.
    if (fonts.size() == 1)
        return tr("No font on this system draws %1: install one, such as %2.")
            .arg(joined(names, tr(" or ")), fonts.first());
    return tr("No font on this system draws %1: install fonts for them, such as %2.")
        .arg(joined(names, tr(" or ")), joined(fonts, tr(" and ")));
}

std::optional<QString> missingFontNotice(QStringView text)
{
    return notice(scriptsWithoutFont(text, systemHasFont));
}

} // namespace TextScriptCoverage
