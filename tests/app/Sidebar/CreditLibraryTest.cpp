/*
 * Checks how stored publication credits are filtered, labelled, measured and linked, and how the
 * page shows and copies them. Most tests pass small tables of cases to the library functions and
 * name the failing case through a trace. The last one runs a page through refresh, filter, search
 * and copy in turn, where each step builds on the state left by the one before.
 */
#include "BrelvoMac/Sidebar/CreditLibrary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Sidebar/CreditLibraryCard.h"
#include "BrelvoMac/Sidebar/CreditsDestinationView.h"
#include "model/PublicationCreditBuilder.h"

namespace {

// A credit built with neither provider is what the library treats as manual.
PublicationCredit credit(const char* id, const char* author,
                         std::optional<StockProvider> provider = std::nullopt,
                         std::optional<IconOverlayProvider> icons = std::nullopt)
{
    PublicationCredit result;
    result.id = QString::fromUtf8(id);
    result.authorName = QString::fromUtf8(author);
    result.provider = provider;
    result.iconProvider = icons;
    return result;
}

// Holds at least one credit for each filter, with a second stock one. The order matters, because
// the label checks pick entries by index: 0 is Unsplash, 2 is Lucide and 3 is manual.
QList<PublicationCredit> storedCredits()
{
    PublicationCredit photo = credit("asset:a", "Ann Lee", StockProvider::unsplash);
    photo.sourceURL = QStringLiteral("https://unsplash.com/photos/x");
    photo.licenseName = QStringLiteral("Unsplash License");
    PublicationCredit lucide =
        credit("icon:lucide", "Lucide Contributors", std::nullopt, IconOverlayProvider::lucide);
    lucide.iconIdentifier = QStringLiteral("lucide:star");
    return {photo, credit("asset:g", "Gif Maker", StockProvider::giphy), lucide,
            credit("asset:m", "Maria Own"), credit("asset:p", "Pat", StockProvider::pexels)};
}

QStringList idsOf(const QList<PublicationCredit>& credits)
{
    QStringList ids;
    for (const PublicationCredit& c : credits)
        ids.append(c.id);
    return ids;
}

TEST(CreditLibrary, FiltersAndSearchesTheStoredCredits)
{
    const QList<PublicationCredit> stored = storedCredits();
    // Giphy has a filter of its own and stays out of the stock one, although it is stored as a
    // stock provider. Each word of a query may match in a different value, as "lee" does in the
    // author and "unsplash" in the provider. The chosen filter still applies: "ann" finds nothing
    // among the Giphy credits.
    const struct
    {
        const char* query;
        CreditLibraryFilter filter;
        QStringList expected;
    } cases[] = {
        {"", CreditLibraryFilter::all, {"asset:a", "asset:g", "icon:lucide", "asset:m", "asset:p"}},
        {"", CreditLibraryFilter::stock, {"asset:a", "asset:p"}},
        {"", CreditLibraryFilter::giphy, {"asset:g"}},
        {"", CreditLibraryFilter::icons, {"icon:lucide"}},
        {"", CreditLibraryFilter::manual, {"asset:m"}},
        {"  LUCIDE ", CreditLibraryFilter::all, {"icon:lucide"}},
        {"manual", CreditLibraryFilter::all, {}},                // the card label is not searched
        {"lee unsplash", CreditLibraryFilter::all, {"asset:a"}}, // across two values
        {"license", CreditLibraryFilter::all, {"asset:a"}},
        {"a.*", CreditLibraryFilter::all, {}}, // never a pattern
        {"ann", CreditLibraryFilter::giphy, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(
            idsOf(CreditLibrary::filteredCredits(stored, QString::fromUtf8(c.query), c.filter)),
            c.expected);
    }
    EXPECT_EQ(CreditLibrary::filterFromStorage(u"bogus"), CreditLibraryFilter::all);
    EXPECT_EQ(CreditLibrary::providerLabel(stored[0]), "UNSPLASH");
    EXPECT_EQ(CreditLibrary::providerLabel(stored[2]), "Lucide");
    EXPECT_EQ(CreditLibrary::providerLabel(stored[3]), "MANUAL");
}

TEST(CreditLibrary, CaptionLengthThresholdsCountEmojiAsOneCharacter)
{
    // Each limit belongs to the lower level: 1800 is still normal and 2200 still near the limit,
    // and one character more moves up a level.
    const struct
    {
        int length;
        CaptionLengthLevel level;
    } cases[] = {{0, CaptionLengthLevel::normal},
                 {1800, CaptionLengthLevel::normal},
                 {1801, CaptionLengthLevel::nearLimit},
                 {2200, CaptionLengthLevel::nearLimit},
                 {2201, CaptionLengthLevel::overLimit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The emoji is a hand followed by a skin tone, which takes four UTF-16 units. At 2200
        // repeats QString::size() would give 8800, so counting units would report a caption as too
        // long at a quarter of the limit.
        const QString text = QStringLiteral("\U0001F44B\U0001F3FB").repeated(c.length);
        const qsizetype count = PublicationCreditBuilder::captionCharacterCount(text);
        EXPECT_EQ(count, c.length);
        EXPECT_EQ(CreditLibrary::lengthLevel(count), c.level);
    }
    EXPECT_EQ(CreditLibrary::lengthLine(1234), "1234 / 2200 characters");
    EXPECT_EQ(CreditLibrary::lengthWarning(CaptionLengthLevel::nearLimit),
              "Near Instagram caption limit");
    EXPECT_EQ(CreditLibrary::subtitle(1), "1 stored entries");
}

TEST(CreditLibrary, OffersOnlyWebAddressesWithAHostAsSource)
{
    const struct
    {
        const char* source;
        bool shown;
    } cases[] = {{"https://example.com/a", true},
                 {"HTTP://example.com", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"example.com/photo", false},
                 {"", false},
                 {"mailto:a@example.com", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        PublicationCredit subject = credit("x", "X");
        subject.sourceURL = QString::fromUtf8(c.source);
        EXPECT_EQ(CreditLibrary::sourceLink(subject).has_value(), c.shown);
        // The card must follow the same rule as the library function: a rejected address leaves it
        // without a link widget, so the pointer is null.
        const CreditLibraryCard card(subject, false);
        EXPECT_EQ(card.sourceLink() != nullptr, c.shown);
    }
}

TEST(CreditsDestinationView, ShowsCardsAndKeepsOneCopyConfirmation)
{
    CreditsDestinationView view;
    EXPECT_TRUE(view.shownCreditIds().isEmpty());
    Project project;
    project.publicationCredits = storedCredits();
    view.refresh(project);
    EXPECT_EQ(view.shownCreditIds().size(), 5);
    view.setFilterRawValue(QStringLiteral("icons"));
    EXPECT_EQ(view.shownCreditIds(), QStringList{"icon:lucide"});
    // An unknown filter value falls back to showing all. Had "icons" stayed in force, the search
    // for "pat" would find nothing.
    view.setFilterRawValue(QStringLiteral("nonsense"));
    view.setSearchText(QStringLiteral("pat"));
    EXPECT_EQ(view.shownCreditIds(), QStringList{"asset:p"});

    view.copyInstagramPublicationCredits();
    EXPECT_TRUE(view.didCopyInstagramCredits());
    // The second copy takes over the confirmation, so the page never claims that both texts are on
    // the clipboard.
    view.copyDetailedPublicationCredits();
    EXPECT_FALSE(view.didCopyInstagramCredits());
    EXPECT_TRUE(view.didCopyDetailedCredits());
    // The project stores five credits but uses none of them, so the copied text is the caption for
    // an empty list.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              PublicationCreditBuilder::captionText({}, PublicationCreditCaptionStyle::detailed));
    // A refresh with the same used credits must keep the confirmation, because the clipboard still
    // matches what the page would copy.
    view.refresh(project); // the used credits did not change
    EXPECT_TRUE(view.didCopyDetailedCredits());
}

} // namespace
