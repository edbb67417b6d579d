/*
 * Checks how the text renderer finds the scripts in a text that no font can draw, and how it words
 * the notice about them. The first test passes in its own font predicate, so its expected lists
 * and sentences hold on any machine. The second goes through the real font database and takes its
 * Devanagari expectation from what is installed.
 */
#include "rendering/TextScriptCoverage.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// A system with fonts for Latin, Arabic and Hebrew only.
bool latinArabicHebrew(QChar::Script script)
{
    // Digits and emoji belong to Script_Common, which is refused here too, so the first case
    // yields an empty list only if the search skips such characters by itself.
    return script == QChar::Script_Latin || script == QChar::Script_Arabic ||
           script == QChar::Script_Hebrew;
}

} // namespace

TEST(TextScriptCoverage, NamesTheScriptsOfTheLettersNoFontDraws)
{
    const struct
    {
        const char* name;
        const char* text;
        // Compared as a list, so order counts: scripts stand in order of first appearance, and
        // Devanagari, Thai, Devanagari gives two entries.
        QList<QChar::Script> missing;
        std::optional<QString> notice;
    } cases[] = {
        {"covered scripts, digits, emoji",
         "Brelvo مرحبا שלום 2026 \U0001F44D\U0001F3FD",
         {},
         std::nullopt},
        {"one script",
         "Hello \u0928\u092E\u0938\u094D\u0924\u0947 2026",
         {QChar::Script_Devanagari},
         "No font on this system draws Devanagari: install one, such as Noto Sans Devanagari."},
        {"two scripts, each named once",
         "\u0938\u094D\u0924 \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u0938",
         {QChar::Script_Devanagari, QChar::Script_Thai},
         "No font on this system draws Devanagari or Thai: install fonts for them, such as Noto "
         "Sans Devanagari and Noto Sans Thai."},
        {"japanese needs one font",
         "\u3053\u3093\u306B\u3061\u306F\u4E16\u754C\u30AB",
         {QChar::Script_Hiragana, QChar::Script_Han, QChar::Script_Katakana},
         "No font on this system draws Japanese or Chinese characters: install one, such as Noto "
         "Sans CJK."},
        {"empty", "", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QChar::Script> missing =
            TextScriptCoverage::scriptsWithoutFont(QString::fromUtf8(c.text), latinArabicHebrew);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(TextScriptCoverage::notice(missing), c.notice);
    }
}

TEST(TextScriptCoverage, AsksTheFontDatabaseWhichScriptsHaveAFont)
{
    EXPECT_TRUE(TextScriptCoverage::systemHasFont(QChar::Script_Latin));
    EXPECT_FALSE(TextScriptCoverage::missingFontNotice(QStringLiteral("Brelvo 2026")));
    // Asked of the machine, so the checks below hold with or without a Devanagari font.
    const bool devanagari = !QFontDatabase::families(QFontDatabase::Devanagari).isEmpty();
    EXPECT_EQ(TextScriptCoverage::systemHasFont(QChar::Script_Devanagari), devanagari);
    EXPECT_EQ(
        TextScriptCoverage::missingFontNotice(QStringLiteral("\u0928\u092E\u0938")).has_value(),
        !devanagari);
}
