#include "model/PublicationCreditBuilder.h"

#include <QSet>

namespace {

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
        break;
    }
    return {"Material Symbols", "https://github.com/google/material-design-icons",
            "Apache License 2.0"};
}

std::optional<PublicationCredit> assetCredit(const Asset& asset)
{
    PublicationCredit credit;
    if (asset.giphyMetadata) {
        const GiphyAssetMetadata& giphy = *asset.giphyMetadata;
        credit.id = QStringLiteral("giphy-") + giphy.giphyId;
        credit.provider = StockProvider::giphy;
        credit.authorName = giphy.creditName();
        credit.sourceURL = giphy.giphyURL;
        credit.licenseName = giphy.attributionLabel;
        return credit;
    }
    if (asset.providerMetadata) {
        const StockPhotoMetadata& stock = *asset.providerMetadata;
        credit.id = rawValue(stock.provider) + QLatin1Char('-') + stock.providerPhotoId;
        credit.provider = stock.provider;
        credit.authorName = stock.authorName;
        credit.sourceURL = stock.sourceURL;
        credit.licenseName = stock.licenseName;
        return credit;
    }
    if (asset.author) {
        credit.id = asset.id;
        credit.authorName = *asset.author;
        credit.licenseName = asset.copyright;
        return credit;
    }
    return std::nullopt;
}

} // namespace

namespace PublicationCreditBuilder {

QList<PublicationCredit> credits(const QList<Asset>& assets)
{
    QList<PublicationCredit> result;
    for (const Asset& asset : assets) {
        if (std::optional<PublicationCredit> credit = assetCredit(asset))
            result.append(std::move(*credit));
    }
    return result;
}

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
            if (metadata.pageURL)
                credit.sourceURL = QLatin1String(metadata.pageURL);
            credit.licenseName = QLatin1String(metadata.licenseName);
            result.append(credit);
        }
    }
    return result;
}

QList<PublicationCredit> creditsForProjectLibrary(const Project& project)
{
    return uniqueById(credits(project.assets) + iconCredits(project));
}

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
