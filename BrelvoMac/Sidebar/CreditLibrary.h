#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

#include "model/Project.h"
#include "model/PublicationCredit.h"

// The Credits page's kind filter, stored by its raw value.
enum class CreditLibraryFilter { all, stock, giphy, icons, manual };
QString rawValue(CreditLibraryFilter filter);
std::optional<CreditLibraryFilter> creditLibraryFilterFromRawValue(QStringView raw);
QList<CreditLibraryFilter> allCreditLibraryFilters();
QString label(CreditLibraryFilter filter);

// How the compact caption's length stands against the caption limit.
enum class CaptionLengthLevel { normal, nearLimit, overLimit };

// The Credits page's decisions, free of widgets.
namespace CreditLibrary {

// An unknown raw value reads as all.
CreditLibraryFilter filterFromStorage(QStringView raw);
bool keeps(CreditLibraryFilter filter, const PublicationCredit& credit);
// id, author, provider and icon set raw values, icon identifier, source and licence, lower-cased
// and joined by single spaces.
QString searchText(const PublicationCredit& credit);
// The stored credits the filter keeps and whose search text holds the trimmed, lower-cased
// query as a plain substring, in stored order.
QList<PublicationCredit> filteredCredits(const QList<PublicationCredit>& stored, QStringView query,
                                         CreditLibraryFilter filter);

// The icon set's display name, else the provider in upper case, else "MANUAL".
QString providerLabel(const PublicationCredit& credit);
// The card's symbol: an icon grid, a photo, a GIF stack or a quote.
QString cardSymbolName(const PublicationCredit& credit);
// The source to open: only an absolute http or https address with a host.
std::optional<QUrl> sourceLink(const PublicationCredit& credit);

struct Counts
{
    qsizetype total = 0;
    qsizetype used = 0;
    qsizetype stock = 0;
    qsizetype giphy = 0;
    qsizetype icons = 0;
    bool operator==(const Counts&) const = default;
};
Counts counts(const Project& project, const QList<PublicationCredit>& usedCredits);
QSet<QString> ids(const QList<PublicationCredit>& credits);

// "3 stored entries".
QString subtitle(qsizetype storedCount);
// "1234 / 2200 characters", counted in user-perceived characters.
QString lengthLine(qsizetype characterCount);
CaptionLengthLevel lengthLevel(qsizetype characterCount);
// The warning for the level; empty for normal.
QString lengthWarning(CaptionLengthLevel level);

} // namespace CreditLibrary
