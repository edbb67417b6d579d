/*
 * Holds the rules behind the Credits page as plain functions over credits, without widgets or
 * stored state. Filtering runs from a raw filter value through filterFromStorage to keeps, and
 * then matches the query against searchText. Other functions choose a card's label, symbol and
 * link, count credits by kind, and grade a caption's length. A credit's kind is derived from its
 * two optional providers, so it can be of more than one kind or of none.
 */
#include "BrelvoMac/Sidebar/CreditLibrary.h"

#include <QCoreApplication>
#include <QStringList>

#include "model/JsonCoding.h"
#include "model/PublicationCreditBuilder.h"
#include "model/TextUtilities.h"

namespace {

// These spellings are what gets stored: after a rename, an old stored value is unknown and reads
// as all. A new filter needs a row here as well as a case in label and in keeps.
const EnumRawEntry<CreditLibraryFilter> kFilters[] = {
    {CreditLibraryFilter::all, "all"},       {CreditLibraryFilter::stock, "stock"},
    {CreditLibraryFilter::giphy, "giphy"},   {CreditLibraryFilter::icons, "icons"},
    {CreditLibraryFilter::manual, "manual"},
};

// These are free functions without QObject::tr, so the translation context is named here; the
// translations must use the same one.
QString tr(const char* text)
{
    return QCoreApplication::translate("CreditLibrary", text);
}

// Any provider other than GIPHY counts as stock, including one added to the enum later; no
// provider does not.
bool isStock(const std::optional<StockProvider>& provider)
{
    return provider && *provider != StockProvider::giphy;
}

} // namespace

QString rawValue(CreditLibraryFilter filter)
{
    return enumToRaw(kFilters, filter);
}

std::optional<CreditLibraryFilter> creditLibraryFilterFromRawValue(QStringView raw)
{
    return enumFromRaw(kFilters, raw);
}

QList<CreditLibraryFilter> allCreditLibraryFilters()
{
    return enumAllCases(kFilters);
}

QString label(CreditLibraryFilter filter)
{
    switch (filter) {
    case CreditLibraryFilter::all:
        return tr("All");
    case CreditLibraryFilter::stock:
        return tr("Stock");
    case CreditLibraryFilter::giphy:
        return tr("GIPHY");
    case CreditLibraryFilter::icons:
        return tr("Icons");
    case CreditLibraryFilter::manual:
        return tr("Manual");
    }
    return {};
}

namespace CreditLibrary {

CreditLibraryFilter filterFromStorage(QStringView raw)
{
    return creditLibraryFilterFromRawValue(raw).value_or(CreditLibraryFilter::all);
}

// The kinds can overlap: a credit with both a stock and an icon provider passes stock and icons,
// while manual takes those with neither. Comparing an empty provider with giphy is simply false.
bool keeps(CreditLibraryFilter filter, const PublicationCredit& credit)
{
    switch (filter) {
    case CreditLibraryFilter::all:
        return true;
    case CreditLibraryFilter::stock:
        return isStock(credit.provider);
    case CreditLibraryFilter::giphy:
        return credit.provider == StockProvider::giphy;
    case CreditLibraryFilter::icons:
        return credit.iconProvider.has_value();
    case CreditLibraryFilter::manual:
        return !credit.provider && !credit.iconProvider;
    }
    return false;
}

QString searchText(const PublicationCredit& credit)
{
    QStringList parts{credit.id.toLower(), credit.authorName.toLower()};
    if (credit.provider)
        parts.append(rawValue(*credit.provider));
    if (credit.iconProvider)
        parts.append(rawValue(*credit.iconProvider));
    // Pointers let the loop visit the three optional fields without copying them; absent ones add
    // nothing, not even a space.
    for (const auto* value : {&credit.iconIdentifier, &credit.sourceURL, &credit.licenseName})
        if (*value)
            parts.append((*value)->toLower());
    // Because the fields are joined, a query can match across a border: id "p1" and author "Ann"
    // give "p1 ann", which contains "1 a".
    return parts.join(QLatin1Char(' '));
}

QList<PublicationCredit> filteredCredits(const QList<PublicationCredit>& stored, QStringView query,
                                         CreditLibraryFilter filter)
{
    const QString needle = trimmedWhitespaceAndNewlines(query).toLower();
    QList<PublicationCredit> result;
    for (const PublicationCredit& credit : stored) {
        if (!keeps(filter, credit))
            continue;
        // A blank query trims to empty and keeps whatever the filter let through, without building
        // search texts.
        if (needle.isEmpty() || searchText(credit).contains(needle))
            result.append(credit);
    }
    return result;
}

QString providerLabel(const PublicationCredit& credit)
{
    if (credit.iconProvider)
        return displayName(*credit.iconProvider);
    if (credit.provider)
        return rawValue(*credit.provider).toUpper();
    return QStringLiteral("MANUAL");
}

// The icon set is tested first, as in providerLabel, so that symbol and label agree on a credit
// with both providers. After isStock, a provider that is still present can only be GIPHY.
QString cardSymbolName(const PublicationCredit& credit)
{
    if (credit.iconProvider)
        return QStringLiteral("square.grid.3x3");
    if (isStock(credit.provider))
        return QStringLiteral("photo");
    if (credit.provider)
        return QStringLiteral("sparkles.rectangle.stack");
    return QStringLiteral("text.quote");
}

std::optional<QUrl> sourceLink(const PublicationCredit& credit)
{
    if (!credit.sourceURL)
        return std::nullopt;
    // Strict parsing rejects stray spaces instead of repairing them, hence the trim first. Text
    // without a scheme parses as relative and gives no link.
    const QUrl url(trimmedWhitespaceAndNewlines(*credit.sourceURL), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

// The kinds need not add up to the total: a stock, an icon and a manual credit give total 3, stock
// 1, icons 1 and giphy 0. A credit with both providers is counted under each.
Counts counts(const Project& project, const QList<PublicationCredit>& usedCredits)
{
    Counts result;
    result.total = project.publicationCredits.size();
    result.used = usedCredits.size();
    for (const PublicationCredit& credit : project.publicationCredits) {
        result.stock += isStock(credit.provider) ? 1 : 0;
        result.giphy += credit.provider == StockProvider::giphy ? 1 : 0;
        result.icons += credit.iconProvider ? 1 : 0;
    }
    return result;
}

QSet<QString> ids(const QList<PublicationCredit>& credits)
{
    QSet<QString> result;
    for (const PublicationCredit& credit : credits)
        result.insert(credit.id);
    return result;
}

QString subtitle(qsizetype storedCount)
{
    return tr("%1 stored entries").arg(storedCount);
}

QString lengthLine(qsizetype characterCount)
{
    return tr("%1 / %2 characters")
        .arg(characterCount)
        .arg(PublicationCreditBuilder::instagramCaptionCharacterLimit);
}

// The limit is tested first, since a length above it also exceeds 1800. The bounds themselves
// belong to the lower level: 1800 is normal, 1801 is near, and a length equal to the limit is
// still near.
CaptionLengthLevel lengthLevel(qsizetype characterCount)
{
    if (characterCount > PublicationCreditBuilder::instagramCaptionCharacterLimit)
        return CaptionLengthLevel::overLimit;
    if (characterCount > 1800)
        return CaptionLengthLevel::nearLimit;
    return CaptionLengthLevel::normal;
}

QString lengthWarning(CaptionLengthLevel level)
{
    switch (level) {
    case CaptionLengthLevel::normal:
        return {};
    case CaptionLengthLevel::nearLimit:
        return tr("Near Instagram caption limit");
    case CaptionLengthLevel::overLimit:
        return tr("Over Instagram caption limit");
    }
    return {};
}

} // namespace CreditLibrary
