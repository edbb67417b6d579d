/*
 * Turns a project's assets and icon overlays into attribution records, then turns those records
 * into caption text. The collecting functions map assets and icons to credits and pass the
 * combined list through uniqueById, while the caption functions take any list of credits and pick
 * a detailed or a compact layout. The detailed layout prints one line per credit, so it relies on
 * the caller for removing duplicates; the compact one groups credits by provider and merges
 * repeated names itself. Nothing is kept between calls, so the results depend only on the
 * arguments.
 */
#include "model/PublicationCreditBuilder.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

#include "model/AssetReferences.h"
#include "model/TextUtilities.h"

namespace {

// Holds bare pointers without copying the text, so they must refer to string literals or other
// storage that outlives the struct.
struct IconCreditMetadata
{
    const char* attributionName;
    const char* pageURL; // null when the set has no page of its own
    const char* licenseName;
};

IconCreditMetadata iconCreditMetadata(IconOverlayProvider provider)
{
    switch (provider) {
    case IconOverlayProvider::sfSymbols:
        return {"Apple SF Symbols", "https://developer.apple.com/sf-symbols/",
                "System-provided symbol license"};
    case IconOverlayProvider::lucide:
        return {"Lucide", nullptr, "ISC License with MIT-derived icons"};
    case IconOverlayProvider::heroicons:
        return {"Heroicons", nullptr, "MIT License"};
    case IconOverlayProvider::phosphorIcons:
        return {"Phosphor Icons", nullptr, "MIT License"};
    case IconOverlayProvider::emoji:
        return {"Unicode Emoji", "https://unicode.org/emoji/", "Unicode Terms of Use"};
    case IconOverlayProvider::materialSymbols:
        // Shares the return after the switch, which also gives a result for a value outside the
        // listed cases.
        break;
    }
    return {"Material Symbols", "https://github.com/google/material-design-icons",
            "Apache License 2.0"};
}

// The first match wins: GIPHY metadata, then stock metadata, then the asset's own author. An asset
// with both stock metadata and an author is therefore credited to the stock author, and one with
// none of the three gets no credit.
std::optional<PublicationCredit> assetCredit(const Asset& asset)
{
    PublicationCredit credit;
    if (asset.giphyMetadata) {
        const GiphyAssetMetadata& giphy = *asset.giphyMetadata;
        // Built from the GIPHY id and not the asset id, so the same item imported as two assets
        // collapses to one credit in uniqueById.
        credit.id = QStringLiteral("giphy-") + giphy.giphyId;
        credit.provider = StockProvider::giphy;
        credit.authorName = giphy.creditName();
        credit.sourceURL = giphy.giphyURL;
        credit.licenseName = giphy.attributionLabel;
        return credit;
    }
    if (asset.providerMetadata) {
        const StockPhotoMetadata& stock = *asset.providerMetadata;
        // The provider prefix keeps equal photo ids from different providers apart.
        credit.id = rawValue(stock.provider) + QLatin1Char('-') + stock.providerPhotoId;
        credit.provider = stock.provider;
        credit.authorName = stock.authorName;
        credit.sourceURL = stock.sourceURL;
        credit.licenseName = stock.licenseName;
        return credit;
    }
    if (asset.author) {
        // With no provider id to share, each such asset keeps its own credit, even when the author
        // is the same. Provider stays unset, which later selects the plain "Photo by" line.
        credit.id = asset.id;
        credit.authorName = *asset.author;
        credit.licenseName = asset.copyright;
        return credit;
    }
    return std::nullopt;
}

// Trimmed, non-empty, first of each case-insensitive spelling, in list order.
QStringList uniqueNames(const QStringList& names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString trimmed = trimmedWhitespaceAndNewlines(name);
        if (trimmed.isEmpty())
            continue;
        // The lower-cased key is used only for comparing; the result keeps the first spelling. For
        // example " Ann ", "ann", "" and "Bob" give "Ann" and "Bob".
        const QString key = trimmed.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(trimmed);
    }
    return result;
}

QStringList uniqueAuthorNames(const QList<PublicationCredit>& credits)
{
    QStringList names;
    names.reserve(credits.size());
    for (const PublicationCredit& credit : credits)
        names.append(credit.authorName);
    return uniqueNames(names);
}

// A shared project's stock or GIPHY metadata may carry any link; a caption only passes on web
// links, as the credit cards do. An empty link stays empty.
std::optional<QString> webLink(const std::optional<QString>& link)
{
    if (!link)
        return std::nullopt;
    const QString trimmed = trimmedWhitespaceAndNewlines(*link);
    if (trimmed.isEmpty())
        return trimmed;
    // Trimming comes first because strict parsing does not forgive stray spaces. The host and
    // scheme tests then drop relative links, file links and mail links, which can all be valid
    // URLs.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    // Returns the trimmed text and not the parsed URL, so the caption shows the link as it was
    // written.
    return trimmed;
}

QString publicationLine(const PublicationCredit& credit)
{
    const std::optional<QString> link = webLink(credit.sourceURL);
    const QString source = link ? QStringLiteral(" - ") + *link : QString();
    // Used only by the icon and GIPHY lines; the photo lines leave the license out.
    const QString license =
        credit.licenseName ? QStringLiteral(" (") + *credit.licenseName + u')' : QString();
    // Must come before the provider test: icon credits built here have no provider and would
    // otherwise read "Photo by".
    if (credit.iconProvider) {
        return QStringLiteral("Icon ") + credit.iconIdentifier.value_or(credit.id) +
               QStringLiteral(" from ") + displayName(*credit.iconProvider) + source + license;
    }
    // Also guards the switch below, which dereferences the provider.
    if (!credit.provider)
        return QStringLiteral("Photo by ") + credit.authorName + source;
    switch (*credit.provider) {
    case StockProvider::unsplash:
        return QStringLiteral("Photo by ") + credit.authorName + QStringLiteral(" on Unsplash") +
               source;
    case StockProvider::pexels:
        return QStringLiteral("Photo by ") + credit.authorName + QStringLiteral(" on Pexels") +
               source;
    case StockProvider::pixabay:
        return QStringLiteral("Photo by ") + credit.authorName + QStringLiteral(" on Pixabay") +
               source;
    case StockProvider::giphy:
        break;
    }
    return QStringLiteral("GIPHY by ") + credit.authorName + source + license;
}

// One part per photo group, in the order Unsplash, Pexels, Pixabay, then credits without a
// provider; icon credits belong to no photo group.
QStringList compactPhotoCreditParts(const QList<PublicationCredit>& credits)
{
    struct Group
    {
        std::optional<StockProvider> provider;
        const char* suffix;
    };
    // Each suffix starts with a space because it follows the joined names directly, as in "photos
    // by Ann, Bob on Pexels". GIPHY is absent because compactGiphyCreditPart handles it.
    static const Group kGroups[] = {{StockProvider::unsplash, " on Unsplash"},
                                    {StockProvider::pexels, " on Pexels"},
                                    {StockProvider::pixabay, " on Pixabay"},
                                    {std::nullopt, ""}};
    QStringList parts;
    for (const Group& group : kGroups) {
        QList<PublicationCredit> members;
        for (const PublicationCredit& credit : credits) {
            // Two empty optionals compare equal, so the last group collects credits without a
            // provider. Icon credits also lack one, hence the second test.
            if (credit.provider == group.provider && !credit.iconProvider)
                members.append(credit);
        }
        const QStringList names = uniqueAuthorNames(members);
        // A group whose author names are all blank adds no part.
        if (!names.isEmpty())
            parts.append(QStringLiteral("photos by ") + names.join(u", ") +
                         QLatin1String(group.suffix));
    }
    return parts;
}

std::optional<QString> compactGiphyCreditPart(const QList<PublicationCredit>& credits)
{
    QList<PublicationCredit> members;
    for (const PublicationCredit& credit : credits) {
        if (credit.provider == StockProvider::giphy)
            members.append(credit);
    }
    // Tested before the names, so that having no GIPHY credits differs from having credits whose
    // names are all dropped; the latter still yields "GIFs via GIPHY".
    if (members.isEmpty())
        return std::nullopt;
    QStringList names = uniqueAuthorNames(members);
    // Avoids "GIFs by GIPHY via GIPHY". The names are already trimmed, so a plain case-insensitive
    // comparison is enough.
    names.removeIf([](const QString& name) {
        return name.compare(QLatin1String("GIPHY"), Qt::CaseInsensitive) == 0;
    });
    if (names.isEmpty())
        return QStringLiteral("GIFs via GIPHY");
    return QStringLiteral("GIFs by ") + names.join(u", ") + QStringLiteral(" via GIPHY");
}

std::optional<QString> compactIconCreditPart(const QList<PublicationCredit>& credits)
{
    QStringList sets;
    for (const PublicationCredit& credit : credits) {
        if (credit.iconProvider)
            sets.append(displayName(*credit.iconProvider));
    }
    // Several icons from one set name that set once.
    const QStringList names = uniqueNames(sets);
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("icons: ") + names.join(u", ");
}

} // namespace

namespace PublicationCreditBuilder {

// Keeps asset order and does not remove duplicates; assets without attribution are skipped.
QList<PublicationCredit> credits(const QList<Asset>& assets)
{
    QList<PublicationCredit> result;
    for (const Asset& asset : assets) {
        if (std::optional<PublicationCredit> credit = assetCredit(asset))
            result.append(std::move(*credit));
    }
    return result;
}

// Adds one credit per overlay, so the same icon on three slides gives three credits with the same
// id. Callers pass the result through uniqueById.
QList<PublicationCredit> iconCredits(const Project& project)
{
    QList<PublicationCredit> result;
    for (const Slide& slide : project.slides) {
        for (const IconOverlay& icon : slide.iconOverlays) {
            const IconCreditMetadata metadata = iconCreditMetadata(icon.provider);
            PublicationCredit credit;
            credit.id = QStringLiteral("icon-") + rawValue(icon.provider) + QLatin1Char('-') +
                        icon.symbolName;
            credit.iconProvider = icon.provider;
            credit.iconIdentifier = icon.symbolName;
            credit.authorName = QLatin1String(metadata.attributionName);
            // The test is needed because some sets have a null page; their credits then carry no
            // source link.
            if (metadata.pageURL)
                credit.sourceURL = QLatin1String(metadata.pageURL);
            credit.licenseName = QLatin1String(metadata.licenseName);
            result.append(credit);
        }
    }
    return result;
}

// The order follows project.assets, not the slides, and an id that slides reference but no asset
// has is dropped.
QList<PublicationCredit> creditsForUsedAssets(const Project& project)
{
    QSet<QString> referenced;
    for (const Slide& slide : project.slides)
        AssetReferences::forEachInSlide(slide, [&](const QString& id) { referenced.insert(id); });
    QList<Asset> used;
    for (const Asset& asset : project.assets) {
        if (referenced.contains(asset.id))
            used.append(asset);
    }
    return uniqueById(credits(used));
}

// Takes in assets that no slide uses, but the icons still come only from overlays placed on
// slides.
QList<PublicationCredit> creditsForProjectLibrary(const Project& project)
{
    return uniqueById(credits(project.assets) + iconCredits(project));
}

QList<PublicationCredit> creditsForUsedContent(const Project& project)
{
    // The asset credits are already unique, but the icon credits are not, so the joined list is
    // filtered again.
    return uniqueById(creditsForUsedAssets(project) + iconCredits(project));
}

// Keeps the first credit for each id and the order of the list. Ids are compared exactly,
// including case.
QList<PublicationCredit> uniqueById(const QList<PublicationCredit>& credits)
{
    QList<PublicationCredit> result;
    QSet<QString> seen;
    for (const PublicationCredit& credit : credits) {
        if (seen.contains(credit.id))
            continue;
        seen.insert(credit.id);
        result.append(credit);
    }
    return result;
}

} // namespace PublicationCreditBuilder

namespace PublicationCreditBuilder {

QString captionText(const QList<PublicationCredit>& credits, PublicationCreditCaptionStyle style)
{
    switch (style) {
    case PublicationCreditCaptionStyle::detailed:
        return detailedCaptionText(credits);
    case PublicationCreditCaptionStyle::instagramCompact:
        // Leads to the compact text after the switch, which is also the fallback for an unlisted
        // style value.
        break;
    }
    return instagramCompactCaptionText(credits);
}

QString captionTextForUsedContent(const Project& project, PublicationCreditCaptionStyle style)
{
    return captionText(creditsForUsedContent(project), style);
}

QString detailedCaptionText(const QList<PublicationCredit>& credits)
{
    // The heading is there even for an empty list, so the result is never an empty string.
    QStringList lines{QStringLiteral("Photo credits:")};
    for (const PublicationCredit& credit : credits)
        lines.append(publicationLine(credit));
    return lines.join(u'\n');
}

QString instagramCompactCaptionText(const QList<PublicationCredit>& credits)
{
    // Returned early because the path below would end with "Credits: .".
    if (credits.isEmpty())
        return QStringLiteral("Credits:");
    // The order of the parts is fixed as photos, GIFs, icons. A photo by Ann and an unnamed GIF
    // give "Credits: photos by Ann on Unsplash; GIFs via GIPHY." when the photo is from Unsplash.
    QStringList parts = compactPhotoCreditParts(credits);
    if (std::optional<QString> giphy = compactGiphyCreditPart(credits))
        parts.append(*giphy);
    if (std::optional<QString> icons = compactIconCreditPart(credits))
        parts.append(*icons);
    // Without any part every author name is blank, so this reads "Credits: .".
    if (parts.isEmpty())
        return QStringLiteral("Credits: ") + uniqueAuthorNames(credits).join(u", ") + u'.';
    return QStringLiteral("Credits: ") + parts.join(u"; ") + u'.';
}

// Counts grapheme clusters and not UTF-16 units, so an "e" followed by a combining accent counts
// as one.
qsizetype captionCharacterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end: "ab" gives 1, 2, -1 and a count of 2,
    // while empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace PublicationCreditBuilder
