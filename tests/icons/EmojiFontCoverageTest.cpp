/*
 * Checks two ways of telling whether an emoji can be shown: by looking up the code points of its
 * sequence, and by shaping the sequence with the installed colour-emoji font. The first runs on an
 * invented set of code points and then on a real font's character map; the second runs on chosen
 * sequences and then on the whole emoji table. The shaping function comes as an optional that is
 * empty without such a font: one test then skips, the other expects every row to be offered.
 */
#include "icons/EmojiFontCoverage.h"

#include <QFile>
#include <QRawFont>
#include <QSet>

#include <gtest/gtest.h>

#include "icons/EmojiLibraryCatalog.h"
#include "icons/EmojiLibraryTable.h"

namespace {

// A font that maps only these code points.
EmojiFontCoverage::CoversCodePoint mapping(QSet<char32_t> codePoints)
{
    // Captured by copy, because the returned function outlives the parameter.
    return [codePoints](char32_t c) { return codePoints.contains(c); };
}

} // namespace

TEST(EmojiFontCoverage, ASequenceNeedsEveryDrawnCodePoint)
{
    // Grinning face, woman, laptop, keycap base and keycap mark; not the shaking face.
    const auto covers = mapping({0x1F600, 0x1F469, 0x1F4BB, u'#', 0x20E3});
    // The selector U+FE0F and the joiner U+200D are not in the mapping, yet they do not count
    // against a sequence. A sequence made of nothing else has no drawn code point left and gives
    // false, like the empty one.
    const struct
    {
        const char* name;
        QString sequence;
        bool drawn;
    } cases[] = {
        {"single covered", QStringLiteral("\U0001F600"), true},
        {"single missing", QStringLiteral("\U0001FAE8"), false},
        {"selector is not drawn", QStringLiteral("\U0001F600\uFE0F"), true},
        {"joined, every part covered", QStringLiteral("\U0001F469\u200D\U0001F4BB"), true},
        {"joined, one part missing", QStringLiteral("\U0001F469\u200D\U0001FAE8"), false},
        {"keycap needs its mark", QStringLiteral("#\uFE0F\u20E3"), true},
        {"keycap without a covered base", QStringLiteral("*\uFE0F\u20E3"), false},
        {"only selectors and joiners", QStringLiteral("\u200D\uFE0F"), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EmojiFontCoverage::drawsSequence(c.sequence, covers), c.drawn);
    }
}

TEST(EmojiFontCoverage, FiltersTheTableByARealFontsCharacterMap)
{
    // DejaVu Sans maps the sun of the Miscellaneous Symbols block but no recent emoji.
    const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const QRawFont font(path, 12);
    ASSERT_TRUE(font.isValid());
    const auto entries = EmojiLibraryCatalog::parse("\u2600\uFE0F\tSun\tnature\tsun\n"
                                                    "\U0001FAE8\tShaking Face\temojiSmileys\tx\n"
                                                    "\u2600\u200D\U0001FAE8\tJoined\tnature\ty\n"
                                                    "\u2601\tCloud\tnature\tcloud");
    // All four rows must parse, so that a row lost further down was dropped for the font and not
    // by the parser.
    ASSERT_EQ(entries.size(), 4);
    const auto drawn =
        EmojiFontCoverage::drawableEntries(entries, EmojiFontCoverage::coverage(font));
    // The first row passes although its selector is ignored; the joined row goes because one of
    // its parts is missing, even though the sun is there. The rest keep their order.
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[0].title, "Sun");
    EXPECT_EQ(drawn[1].title, "Cloud");
}

TEST(EmojiFontCoverage, ASequenceCountsWhenTheColourFontShapesItIntoOneGlyph)
{
    const auto draws = EmojiFontCoverage::installedFontShaping();
    if (!draws)
        GTEST_SKIP() << "no colour-emoji font";
    // Having the glyphs is not enough here: one grinning face passes, but two in a row shape into
    // two glyphs and fail.
    const struct
    {
        const char* name;
        QString sequence;
        bool drawn;
    } cases[] = {
        {"single", QStringLiteral("\U0001F600"), true},
        {"presentation selector", QStringLiteral("\u2764\uFE0F"), true},
        {"joined", QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308"), true},
        {"skin tone", QStringLiteral("\U0001F44D\U0001F3FD"), true},
        {"flag", QStringLiteral("\U0001F1EB\U0001F1F7"), true},
        {"keycap", QStringLiteral("#\uFE0F\u20E3"), true},
        // Every part is in the font, but not the sequence: its parts side by side.
        {"joined parts the font does not join", QStringLiteral("\U0001F431\u200D\U0001F355"),
         false},
        // Two regional indicators of no region: the font's stand-in flag.
        {"flag of no region", QStringLiteral("\U0001F1E6\U0001F1E6"), false},
        {"missing glyph", QStringLiteral("\uE000"), false},
        {"two emoji", QStringLiteral("\U0001F600\U0001F600"), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((*draws)(c.sequence), c.drawn);
    }
}

TEST(EmojiFontCoverage, OffersWhatTheInstalledColourFontDrawsWhole)
{
    const auto draws = EmojiFontCoverage::installedFontShaping();
    const QList<EmojiLibraryEntry>& offered = EmojiLibraryCatalog::offeredEntries();
    if (!draws) {
        EXPECT_EQ(offered.size(), EmojiLibraryTable::rowCount);
        return;
    }
    RecordProperty("offered", int(offered.size()));
    EXPECT_LE(offered.size(), EmojiLibraryTable::rowCount);
    // Without a lower bound, a check that turned nearly everything down would pass the line above.
    EXPECT_GT(offered.size(), EmojiLibraryTable::rowCount / 2);
    QSet<QString> offeredSequences;
    for (const EmojiLibraryEntry& entry : offered)
        offeredSequences.insert(entry.symbolName);
    // Tested both ways: an entry the font draws must be offered, and one it does not draw must be
    // absent.
    for (const EmojiLibraryEntry& entry : EmojiLibraryCatalog::parsedEntries())
        EXPECT_EQ(offeredSequences.contains(entry.symbolName), (*draws)(entry.symbolName))
            << entry.title.toStdString();
}
