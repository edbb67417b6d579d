/*
 * Checks how publication credits turn into caption text and which credits a project yields. Small
 * builders make credits, stock assets and icon overlays by hand. The caption tests pass credit
 * lists straight to the text functions, while a later test builds a two-slide project and goes
 * from its assets and icons to credits and then to text. Expected captions are written out in
 * full, so separators, group order and closing punctuation are part of what is checked.
 */
#include "model/PublicationCreditBuilder.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

namespace {

PublicationCredit credit(const char* id, std::optional<StockProvider> provider, const char* author)
{
    PublicationCredit c;
    c.id = QString::fromUtf8(id);
    c.provider = provider;
    c.authorName = QString::fromUtf8(author);
    return c;
}

PublicationCredit iconCredit(IconOverlayProvider provider, const char* symbol)
{
    PublicationCredit c;
    // Mirrors the id the builder gives to a project's icons: lucide with "star" becomes
    // "icon-lucide-star", the value expected further down for a real overlay.
    c.id = QStringLiteral("icon-") + rawValue(provider) + u'-' + QString::fromUtf8(symbol);
    c.iconProvider = provider;
    c.iconIdentifier = QString::fromUtf8(symbol);
    c.authorName = QStringLiteral("Set");
    return c;
}

// Works on its own copy of the credit and overwrites both fields, so passing std::nullopt clears a
// value instead of keeping the earlier one.
PublicationCredit with(PublicationCredit c, std::optional<QString> source,
                       std::optional<QString> license)
{
    c.sourceURL = std::move(source);
    c.licenseName = std::move(license);
    return c;
}

// Path and author are the same for every asset made here, so two results differ only in asset id,
// provider and photo id. The last two form the credit id: unsplash with photo "1" gives
// "unsplash-1".
Asset stockAsset(const char* id, StockProvider provider, const char* photoId)
{
    Asset asset = Asset::make(QString::fromUtf8(id),
                              AssetSource::managedFile(QStringLiteral("Assets/stock/a.jpg")),
                              MediaType::image);
    StockPhotoMetadata metadata;
    metadata.provider = provider;
    metadata.providerPhotoId = QString::fromUtf8(photoId);
    metadata.authorName = QStringLiteral("Ann");
    asset.providerMetadata = metadata;
    return asset;
}

IconOverlay icon(IconOverlayProvider provider, const char* symbol, const char* id)
{
    IconOverlay overlay;
    overlay.id = QString::fromUtf8(id);
    overlay.provider = provider;
    overlay.symbolName = QString::fromUtf8(symbol);
    return overlay;
}

} // namespace

TEST(PublicationCreditBuilder, DetailedLinesFollowTheCreditKind)
{
    struct Case
    {
        PublicationCredit credit;
        const char* line;
    };
    const PublicationCredit lucide =
        with(iconCredit(IconOverlayProvider::lucide, "star"), std::nullopt, QStringLiteral("ISC"));
    // With no identifier the line falls back to the credit's id, hence "Icon icon-sf-symbols-x".
    // Setting a stock provider as well proves that iconProvider is looked at first.
    PublicationCredit iconWithoutIdentifier = iconCredit(IconOverlayProvider::sfSymbols, "x");
    iconWithoutIdentifier.iconIdentifier.reset();
    iconWithoutIdentifier.provider = StockProvider::giphy; // the icon set wins
    const Case cases[] = {
        {lucide, "Icon star from Lucide (ISC)"},
        {with(iconCredit(IconOverlayProvider::emoji, "\U0001F4A1"), QStringLiteral("https://e"),
              QStringLiteral("Terms")),
         "Icon \U0001F4A1 from Emoji - https://e (Terms)"},
        {iconWithoutIdentifier, "Icon icon-sf-symbols-x from SF Symbols"},
        {with(credit("u", StockProvider::unsplash, "Ann"), QStringLiteral("https://u"),
              QStringLiteral("Unsplash License")),
         "Photo by Ann on Unsplash - https://u"},
        {credit("p", StockProvider::pexels, "Bo"), "Photo by Bo on Pexels"},
        {credit("x", StockProvider::pixabay, "Cy"), "Photo by Cy on Pixabay"},
        {with(credit("g", StockProvider::giphy, "GIPHY"), QStringLiteral("https://g"),
              QStringLiteral("Powered by GIPHY")),
         "GIPHY by GIPHY - https://g (Powered by GIPHY)"},
        {with(credit("m", std::nullopt, "Dee"), QString(), QStringLiteral("(c) Dee")),
         "Photo by Dee - "},
        // Only web links reach a caption; a shared project's metadata may hold any link.
        {with(credit("f", StockProvider::unsplash, "Eve"),
              QStringLiteral("file:///home/eve/.ssh/id_rsa"), std::nullopt),
         "Photo by Eve on Unsplash"},
        {with(credit("j", StockProvider::giphy, "Gif"), QStringLiteral("javascript:alert(1)"),
              QStringLiteral("Powered by GIPHY")),
         "GIPHY by Gif (Powered by GIPHY)"},
        {with(credit("h", StockProvider::pexels, "Flo"), QStringLiteral(" HTTP://pexels.com/p/1\n"),
              std::nullopt),
         "Photo by Flo on Pexels - HTTP://pexels.com/p/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PublicationCreditBuilder::detailedCaptionText({c.credit}),
                  QStringLiteral("Photo credits:\n") + QString::fromUtf8(c.line));
    }
    // The line break belongs to each credit, not to the heading, so an empty list ends right after
    // the colon.
    EXPECT_EQ(PublicationCreditBuilder::detailedCaptionText({}), QStringLiteral("Photo credits:"));
    // The detailed form prints one line per credit and does not merge equal ones; removing
    // duplicates is left to whoever collects the credits.
    EXPECT_EQ(PublicationCreditBuilder::detailedCaptionText({lucide, lucide}),
              QStringLiteral("Photo credits:\nIcon star from Lucide (ISC)\n"
                             "Icon star from Lucide (ISC)"));
}

TEST(PublicationCreditBuilder, CompactCaptionGroupsNamesByProvider)
{
    struct Case
    {
        const char* name;
        QList<PublicationCredit> credits;
        const char* text;
    };
    // Names are trimmed and compared without regard to case within a provider, and the first
    // spelling stays: "Ann" and "  ann \n" give one "Ann". Each icon set is named once however
    // many icons use it. GIPHY as its own author is dropped from the names, but its group remains
    // as "GIFs via GIPHY" when nobody else is left.
    const Case cases[] = {
        {"empty", {}, "Credits:"},
        {"the documented example",
         {credit("1", StockProvider::unsplash, "Ann"),
          credit("2", StockProvider::unsplash, "  ann \n"),
          credit("3", StockProvider::pexels, "Bo"), credit("4", StockProvider::giphy, "Cy"),
          iconCredit(IconOverlayProvider::lucide, "a"),
          iconCredit(IconOverlayProvider::sfSymbols, "b"),
          iconCredit(IconOverlayProvider::lucide, "c")},
         "Credits: photos by Ann on Unsplash; photos by Bo on Pexels; GIFs by Cy via GIPHY; "
         "icons: Lucide, SF Symbols."},
        {"groups come in fixed order",
         {credit("m", std::nullopt, "Dee"), credit("x", StockProvider::pixabay, "Eve"),
          credit("u", StockProvider::unsplash, "Fay")},
         "Credits: photos by Fay on Unsplash; photos by Eve on Pixabay; photos by Dee."},
        {"GIPHY itself is no author",
         {credit("g1", StockProvider::giphy, "giphy"), credit("g2", StockProvider::giphy, "Kay")},
         "Credits: GIFs by Kay via GIPHY."},
        {"only GIPHY", {credit("g", StockProvider::giphy, "GIPHY")}, "Credits: GIFs via GIPHY."},
        {"blank authors leave no part",
         {credit("a", std::nullopt, ""), credit("b", StockProvider::pexels, "  ")},
         "Credits: ."},
        {"blank author beside a named one",
         {credit("a", std::nullopt, ""), credit("b", std::nullopt, "Gus")},
         "Credits: photos by Gus."},
    };
    // Both entry points must give the same text: the direct function and captionText with the
    // compact style.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PublicationCreditBuilder::instagramCompactCaptionText(c.credits),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(PublicationCreditBuilder::captionText(
                      c.credits, PublicationCreditCaptionStyle::instagramCompact),
                  QString::fromUtf8(c.text));
    }
}

TEST(PublicationCreditBuilder, UsedContentCountsWhatSlidesShow)
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    Project& project = envelope.state.project;
    // One asset is placed on slides, one serves only as a background, and one is in the library
    // without being used anywhere.
    project.assets = {stockAsset("placed", StockProvider::unsplash, "1"),
                      stockAsset("background", StockProvider::pexels, "2"),
                      stockAsset("unused", StockProvider::pixabay, "3")};
    slideAt(envelope, 0).assetId = QStringLiteral("placed");
    // The cell has to be appended before cells[0] can be indexed. It reuses "placed", which slide
    // 0 already shows, so that asset is reached by two routes.
    slideAt(envelope, 1).cells.append(CollageCell{});
    slideAt(envelope, 1).cells[0].assetId = QStringLiteral("placed");
    slideAt(envelope, 1).background = SlideBackground::asset(QStringLiteral("background"));
    // Both slides carry the same symbol from the same set, which lets the checks below tell
    // counting per overlay from counting per distinct icon.
    slideAt(envelope, 0).iconOverlays = {icon(IconOverlayProvider::lucide, "star", "icon-1")};
    slideAt(envelope, 1).iconOverlays = {icon(IconOverlayProvider::lucide, "star", "icon-1")};

    const auto ids = [](const QList<PublicationCredit>& credits) {
        QStringList result;
        for (const PublicationCredit& c : credits)
            result.append(c.id);
        return result;
    };
    // An asset used twice is credited once, a background counts as use, and icons follow the
    // assets.
    EXPECT_EQ(ids(PublicationCreditBuilder::creditsForUsedContent(project)),
              QStringList({"unsplash-1", "pexels-2", "icon-lucide-star"}));
    // The library list adds "pixabay-3" because it takes in assets that no slide shows.
    EXPECT_EQ(ids(PublicationCreditBuilder::creditsForProjectLibrary(project)),
              QStringList({"unsplash-1", "pexels-2", "pixabay-3", "icon-lucide-star"}));
    // Here nothing is merged: one credit per overlay gives two, where the lists above hold a
    // single star.
    EXPECT_EQ(PublicationCreditBuilder::iconCredits(project).size(), 2);
    // Authors are merged inside one provider only, so Ann is named under Unsplash and again under
    // Pexels.
    EXPECT_EQ(PublicationCreditBuilder::captionTextForUsedContent(
                  project, PublicationCreditCaptionStyle::instagramCompact),
              QStringLiteral("Credits: photos by Ann on Unsplash; photos by Ann on Pexels; "
                             "icons: Lucide."));
}

TEST(PublicationCreditBuilder, CaptionLengthCountsPerceivedCharacters)
{
    EXPECT_EQ(PublicationCreditBuilder::captionCharacterCount(u""), 0);
    // A family emoji joined by zero-width joiners and an e with a combining accent.
    EXPECT_EQ(PublicationCreditBuilder::captionCharacterCount(
                  QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301")),
              3);
    EXPECT_EQ(PublicationCreditBuilder::instagramCaptionCharacterLimit, 2200);
}
