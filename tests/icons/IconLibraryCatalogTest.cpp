/*
 * Pins down how the icon library turns names and stored text into items and finds them again.
 * Named icons get their title, category and keywords from the symbol name, while emoji take theirs
 * from table rows; lookup, filters and scopes then work on the resulting lists. Preference strings
 * hold the same pairs of provider and name that lookup, favourites and recents use. Many counts
 * are exact, so a change to the built-in data must be matched here. The number of emoji on offer
 * depends on the installed font and is therefore compared, not fixed.
 */
#include "icons/IconLibraryCatalog.h"

#include <gtest/gtest.h>

#include "icons/EmojiLibraryCatalog.h"
#include "icons/EmojiLibraryTable.h"
#include "icons/IconLibraryPreferences.h"

namespace {

using C = IconLibraryCategory;
using P = IconOverlayProvider;

QStringList words(const char* commaSeparated)
{
    // Empty parts are skipped, so an expected list written this way cannot hold an empty keyword,
    // and an empty string gives an empty list.
    return QString::fromUtf8(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The expected keywords are compared as an ordered list, so they are written sorted. Where there
// are none to check the field is an empty string and not null, because the test reads its first
// character.
struct NameCase
{
    const char* name;
    const char* title;
    C category;
    const char* keywords; // empty: not checked
};

TEST(IconLibraryCatalog, DerivesTitleCategoryAndKeywordsFromNames)
{
    // The order in which categories are tried shows in pairs: "bold" alone makes an acorn text,
    // but an airplane stays transport, and "regular" leaves the acorn in objects. A language
    // ending such as "ja" drops out of the title, so "ar.he" has none left. Keywords add the
    // category and related words to the name's own parts: "xmark" brings close and error, "fill"
    // brings filled, "circle" brings shape.
    const NameCase cases[] = {
        {"square.and.arrow.up", "Square And Arrow Up", C::arrows,
         "and,arrow,arrows,direction,navigation,shape,square,up"},
        {"character.book.closed.ja", "Character Book Closed", C::text, ""},
        {"arrow-up-right", "Arrow Up Right", C::arrows, ""},
        {"bold/acorn", "Bold Acorn", C::text, "acorn,bold,text"},
        {"regular/acorn", "Regular Acorn", C::objects, ""},
        {"bold/airplane", "Bold Airplane", C::transport, ""},
        {"outline/academic-cap", "Outline Academic Cap", C::objects, ""},
        {"person.2.fill", "Person 2 Fill", C::people, ""},
        {"xmark.circle.fill", "Xmark Circle Fill", C::status,
         "circle,close,error,fill,filled,shape,status,xmark"},
        {"heart.fill", "Heart Fill", C::health, "fill,filled,health,heart"},
        {"x.circle", "X Circle", C::status, "circle,shape,status,x"},
        {"slider.horizontal", "Slider Horizontal", C::actions, ""},
        {"thermometer", "Thermometer", C::health, ""},
        {"ar.he", "", C::objects, ""},
        {"snake_case-name", "Snake Case Name", C::objects, ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(IconLibraryCatalog::title(name), QString::fromUtf8(c.title));
        EXPECT_EQ(IconLibraryCatalog::category(name), c.category);
        if (*c.keywords) {
            EXPECT_EQ(IconLibraryCatalog::keywords(name), words(c.keywords));
        }
    }
    // Dots, slashes, hyphens and underscores all split, and the empty part between two dots is
    // dropped. Unlike the keywords, tokens keep their order and their repeats.
    EXPECT_EQ(IconLibraryCatalog::tokens(u"a..b/c-c_a"), words("a,b,c,c,a"));
}

TEST(IconLibraryCatalog, ListsHoldTheBuiltInData)
{
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::sfSymbols), 40);
    EXPECT_EQ(IconLibraryCatalog::items(P::sfSymbols), IconLibraryCatalog::fallbackItems());
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::lucide), 1711);
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::heroicons), 648);
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::phosphorIcons), 9072);
    // Emoji the installed colour font cannot draw are not offered.
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::emoji),
              EmojiLibraryCatalog::offeredEntries().size());
    // A provider without items is also left out of the available ones below.
    EXPECT_EQ(IconLibraryCatalog::itemCount(P::materialSymbols), 0);
    EXPECT_EQ(IconLibraryCatalog::availableProviders(),
              (QList<P>{P::sfSymbols, P::lucide, P::heroicons, P::phosphorIcons, P::emoji}));

    // A repeated symbol name gives one item; a list that does not decode gives the fallback.
    const auto system = IconLibraryCatalog::systemItems(R"(["heart.fill","link","heart.fill"])");
    ASSERT_EQ(system.size(), 2);
    EXPECT_EQ(system[0].title, "Heart Fill");
    EXPECT_EQ(IconLibraryCatalog::systemItems("{"), IconLibraryCatalog::fallbackItems());
    // This one does decode, but to no names, and is treated like a broken list.
    EXPECT_EQ(IconLibraryCatalog::systemItems("[]"), IconLibraryCatalog::fallbackItems());
}

TEST(IconLibraryCatalog, GeneratedEmojiTableKeepsItsCountsAndTellingRows)
{
    const QList<EmojiLibraryEntry>& entries = EmojiLibraryCatalog::parsedEntries();
    ASSERT_EQ(entries.size(), 3781);
    QHash<C, int> counts;
    for (const EmojiLibraryEntry& entry : entries)
        ++counts[entry.category];
    // The nine counts add up to 3781, the size of the table, so no row has any other category.
    EXPECT_EQ(counts.value(C::emojiSmileys), 169);
    EXPECT_EQ(counts.value(C::people), 2261);
    EXPECT_EQ(counts.value(C::nature), 159);
    EXPECT_EQ(counts.value(C::emojiFood), 131);
    EXPECT_EQ(counts.value(C::places), 218);
    EXPECT_EQ(counts.value(C::emojiActivities), 85);
    EXPECT_EQ(counts.value(C::objects), 264);
    EXPECT_EQ(counts.value(C::emojiSymbols), 224);
    EXPECT_EQ(counts.value(C::emojiFlags), 270);

    EXPECT_EQ(entries.first(),
              (EmojiLibraryEntry{QStringLiteral("\U0001F600"), QStringLiteral("Grinning Face"),
                                 C::emojiSmileys, words("grinning,face,smileys,emotion")}));
    EXPECT_EQ(entries.last().title, "Flag: Wales");
    EXPECT_EQ(entries.last().keywords, words("flag,wales,flags"));
    // Gives the first match, or a blank entry when there is none, so a title missing from the
    // table fails the check on its symbol or keywords.
    const auto find = [&](const QString& title) {
        for (const EmojiLibraryEntry& entry : entries)
            if (entry.title == title)
                return entry;
        return EmojiLibraryEntry{};
    };
    EXPECT_EQ(find(QStringLiteral("Waving Hand: Light Skin Tone")).symbolName,
              QStringLiteral("\U0001F44B\U0001F3FB"));
    EXPECT_EQ(find(QStringLiteral("Keycap: #")).symbolName, QStringLiteral("#\uFE0F\u20E3"));
    // The accented letter and the curly apostrophe split words in the stored keywords: the name
    // falls into C, te, D and Ivoire, and the single letters are left out.
    EXPECT_EQ(find(QStringLiteral("Flag: C\u00F4te D\u2019Ivoire")).keywords,
              words("flag,te,ivoire,flags"));
    EXPECT_FALSE(find(QStringLiteral("Japanese \u201Chere\u201D Button")).symbolName.isEmpty());
    EXPECT_FALSE(find(QStringLiteral("T-Rex")).symbolName.isEmpty());
}

TEST(EmojiLibraryCatalog, DropsMalformedLinesAndKeepsFieldsAsStored)
{
    // Only the first and last rows survive. The blank line and B lack fields, "all" is a scope and
    // not a category, and "Smileys" is no category's stored name. The last row ends in a tab, so
    // it still has its fourth field, though an empty one.
    const auto entries = EmojiLibraryCatalog::parse("A\t Title \tpeople\tx,,y\n\n"
                                                    "B\tToo\tfew\n"
                                                    "C\tScope\tall\tk\n"
                                                    "D\tTitle\tSmileys\tk\n"
                                                    "E\tEmpty keywords\temojiFlags\t");
    ASSERT_EQ(entries.size(), 2);
    // Spaces around the title stay, while the empty keyword between the two commas goes.
    EXPECT_EQ(entries[0], (EmojiLibraryEntry{"A", " Title ", C::people, words("x,y")}));
    EXPECT_TRUE(entries[1].keywords.isEmpty());
}

TEST(IconLibraryCatalog, LooksItemsUpByKey)
{
    // The key lacks the selector U+FE0F, yet finds the emoji stored with it, and the item returned
    // carries the full sequence.
    const auto heart = IconLibraryCatalog::item({P::emoji, QStringLiteral("\u2764")});
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->symbolName, QStringLiteral("\u2764\uFE0F"));
    EXPECT_TRUE(IconLibraryCatalog::item({P::emoji, QStringLiteral("\u2764\uFE0F")}));
    EXPECT_TRUE(IconLibraryCatalog::item({P::sfSymbols, QStringLiteral("heart.fill")}));
    // Names are matched with their case.
    EXPECT_FALSE(IconLibraryCatalog::item({P::sfSymbols, QStringLiteral("Heart.fill")}));
    // The selector is overlooked for emoji only; on another provider's name it makes a different
    // key.
    EXPECT_FALSE(IconLibraryCatalog::item({P::lucide, QStringLiteral("heart\uFE0F")}));
    EXPECT_FALSE(IconLibraryCatalog::item({P::materialSymbols, QStringLiteral("home")}));
    EXPECT_EQ(IconLibraryCatalog::item({P::lucide, QStringLiteral("arrow-right")})->title,
              "Arrow Right");
}

TEST(IconLibraryCatalog, FiltersByScopeAndQuery)
{
    const auto names = [](const QList<IconLibraryItem>& items) {
        QStringList result;
        for (const IconLibraryItem& item : items)
            result.append(item.symbolName);
        return result;
    };
    const auto find = [](const char* query, IconLibraryScope scope = IconLibraryScope::all) {
        return IconLibraryCatalog::items(QString::fromUtf8(query), P::sfSymbols, scope, {}, {});
    };
    // A query of nothing but white space filters nothing out.
    EXPECT_EQ(find(" \n ").size(), 40);
    EXPECT_TRUE(names(find("ARROW UP")).contains("arrow.up"));
    // Across the category title and the first keyword of a derived item.
    EXPECT_TRUE(names(IconLibraryCatalog::items(QStringLiteral("Arrows arrow"), P::lucide,
                                                IconLibraryScope::all, {}, {}))
                    .contains("arrow-up"));
    // The provider's own name is searched too, so it matches its whole list, as "lucide" does
    // below.
    EXPECT_EQ(find("sf symbols").size(), 40);
    EXPECT_TRUE(find("arrow.*").isEmpty()); // not a pattern
    EXPECT_EQ(names(find("", IconLibraryScope::commerce)),
              words("cart.fill,tag.fill,creditcard.fill,bag.fill"));
    EXPECT_EQ(IconLibraryCatalog::items(QStringLiteral("lucide"), P::lucide, IconLibraryScope::all,
                                        {}, {})
                  .size(),
              1711);

    // The result follows the catalogue, as a set has no order of its own. The star belongs to
    // another provider and "gone" is no item, so two of the four remain.
    const QSet<IconLibraryItemKey> favorites{{P::sfSymbols, QStringLiteral("link")},
                                             {P::sfSymbols, QStringLiteral("arrow.up")},
                                             {P::lucide, QStringLiteral("star")},
                                             {P::sfSymbols, QStringLiteral("gone")}};
    EXPECT_EQ(names(IconLibraryCatalog::items({}, P::sfSymbols, IconLibraryScope::favorites,
                                              favorites, {})),
              words("arrow.up,link"));

    // Recents keep the order of this list instead, and a repeated key gives its item twice. Keys
    // of other providers and unknown names are passed over.
    const QList<IconLibraryItemKey> recent{{P::sfSymbols, QStringLiteral("link")},
                                           {P::lucide, QStringLiteral("star")},
                                           {P::sfSymbols, QStringLiteral("gone")},
                                           {P::sfSymbols, QStringLiteral("arrow.up")},
                                           {P::sfSymbols, QStringLiteral("link")}};
    EXPECT_EQ(
        names(IconLibraryCatalog::items({}, P::sfSymbols, IconLibraryScope::recent, {}, recent)),
        words("link,arrow.up,link"));
    // The query narrows the recents further: "link" does not match, which leaves one.
    EXPECT_EQ(names(IconLibraryCatalog::items(QStringLiteral("arrow"), P::sfSymbols,
                                              IconLibraryScope::recent, {}, recent)),
              words("arrow.up"));
}

TEST(IconLibraryCatalog, OffersFixedScopesThenPresentCategories)
{
    using S = IconLibraryScope;
    // With no items there are no categories to add to the three fixed scopes.
    EXPECT_EQ(IconLibraryCatalog::availableScopes(P::materialSymbols),
              (QList<S>{S::all, S::favorites, S::recent}));
    // The categories are the nine counted in the table test, but in the order of the scopes, not
    // of the rows.
    EXPECT_EQ(IconLibraryCatalog::availableScopes(P::emoji),
              (QList<S>{S::all, S::favorites, S::recent, S::people, S::places, S::nature,
                        S::objects, S::emojiSmileys, S::emojiFood, S::emojiActivities,
                        S::emojiSymbols, S::emojiFlags}));
    EXPECT_EQ(allIconLibraryScopes().size(), 26);
    EXPECT_EQ(iconLibraryScopeFromRawValue(u"emojiFood"), S::emojiFood);
    EXPECT_EQ(title(S::emojiFood), "Food & Drink");
    // A scope's name is not accepted as a category, and stored names must match in case.
    EXPECT_FALSE(iconLibraryCategoryFromRawValue(u"all"));
    EXPECT_FALSE(iconLibraryScopeFromRawValue(u"All"));
}

TEST(IconLibraryPreferences, ReadsAndWritesPreferenceStrings)
{
    // Covers what a stored string may hold: empty pieces, spaces around a key, an unknown provider
    // and a provider without a name. Only the first colon separates, so the last key's name is
    // "a:b".
    const QString stored =
        QStringLiteral("|lucide:star|| emoji:\U0001F600 |bogus:x|heroicons:|sf-symbols:a:b");
    const QList<IconLibraryItemKey> keys = IconLibraryPreferences::itemKeys(stored);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0], (IconLibraryItemKey{P::lucide, "star"}));
    EXPECT_EQ(keys[1], (IconLibraryItemKey{P::emoji, QStringLiteral("\U0001F600")}));
    EXPECT_EQ(keys[2], (IconLibraryItemKey{P::sfSymbols, "a:b"}));
    // Writing gives the cleaned form: the dropped pieces, stray bars and spaces do not come back.
    EXPECT_EQ(IconLibraryPreferences::storageValue(keys),
              QStringLiteral("lucide:star|emoji:\U0001F600|sf-symbols:a:b"));
    EXPECT_EQ(IconLibraryPreferences::storageValue({}), "");

    // Recents keep what still exists, as stored (the heart without its selector).
    EXPECT_EQ(IconLibraryPreferences::recentIcons(
                  QStringLiteral("sf-symbols:link|sf-symbols:nope|emoji:\u2764")),
              (QList<IconLibraryItemKey>{{P::sfSymbols, "link"}, {P::emoji, "\u2764"}}));
    QList<IconLibraryItemKey> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.append({P::lucide, QString::number(i)});
    const QString recents = IconLibraryPreferences::storageValueForRecentIcons(thirty);
    // The list is cut to 24 from the front: keys 0 to 23 stay and the last six are dropped, so
    // whatever should survive has to come first.
    EXPECT_EQ(recents.split(QLatin1Char('|')).size(), 24);
    EXPECT_TRUE(recents.endsWith(QLatin1String("lucide:23")));
}

} // namespace
