/*
 * Holds the state of the stock-photo search and decides what may be asked for and what a card
 * says. A search runs from beginSearch(), which hands out a Fetch, through request(), which adds
 * the page number, to finishSearch(), which takes the same Fetch back so that an outdated answer
 * can be dropped. Imports run beside it, from startImport() to finishImport(), and share the error
 * message kept in m_results. card() joins candidate, import state and live project into one model.
 */
#include "BrelvoMac/Stock/StockImagePickerState.h"

#include <QObject>

#include "model/TextUtilities.h"
#include "stock/MediaImportService.h"

const QList<StockProvider>& StockImagePickerState::providers()
{
    static const QList<StockProvider> list{StockProvider::unsplash, StockProvider::pexels,
                                           StockProvider::pixabay};
    return list;
}

void StockImagePickerState::setProvider(StockProvider provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    // normalizeFilters() writes the fields directly and empties nothing, so the reset below covers
    // the provider and filter changes at once.
    normalizeFilters(provider);
    resetResults();
}

QList<StockImageOrientation> StockImagePickerState::orientationOptions() const
{
    // Square is left out for Pixabay; normalizeFilters() turns a square chosen earlier into any,
    // and the two must agree.
    if (m_provider == StockProvider::pixabay)
        return {StockImageOrientation::any, StockImageOrientation::landscape,
                StockImageOrientation::portrait};
    return allCases<StockImageOrientation>();
}

QList<StockImageColor> StockImagePickerState::colorOptions() const
{
    QList<StockImageColor> options = allCases<StockImageColor>();
    if (m_provider == StockProvider::pexels)
        options.removeAll(StockImageColor::blackAndWhite);
    return options;
}

QList<StockImageOrder> StockImagePickerState::orderOptions() const
{
    if (m_provider == StockProvider::unsplash)
        return {StockImageOrder::relevant, StockImageOrder::latest};
    return {StockImageOrder::popular, StockImageOrder::latest};
}

// Each check replaces one value when the given provider is not to have it. Going from Unsplash to
// Pixabay with square and relevant gives any and popular; other values stay as they are.
void StockImagePickerState::normalizeFilters(StockProvider provider)
{
    if (provider == StockProvider::pixabay && m_orientation == StockImageOrientation::square)
        m_orientation = StockImageOrientation::any;
    if (provider == StockProvider::pexels && m_color == StockImageColor::blackAndWhite)
        m_color = StockImageColor::any;
    if (provider != StockProvider::unsplash && m_order == StockImageOrder::relevant)
        m_order = StockImageOrder::popular;
}

bool StockImagePickerState::canSearch(bool hasKey) const
{
    return hasKey && !isBlank(m_query);
}

QString StockImagePickerState::requestLocale(const QString& localeName)
{
    QString locale = localeName;
    // Every underscore changes, so "zh_Hant_TW" gives "zh-Hant-TW"; the copy is needed because
    // replace() edits in place.
    return locale.replace(u'_', u'-');
}

std::optional<StockImagePickerState::Fetch>
StockImagePickerState::beginSearch(bool reset, bool hasKey, const QString& locale)
{
    // A new search needs a key and a non-blank query; a further page needs a key and m_results
    // ready for more, and this check does not look at the query text.
    if (reset ? !canSearch(hasKey) : !canLoadMore(hasKey))
        return std::nullopt;
    StockImageSearchRequest request;
    request.provider = m_provider;
    request.query = trimmedWhitespaceAndNewlines(m_query);
    request.perPage = kPageSize;
    request.orientation = m_orientation;
    request.color = m_color;
    request.order = m_order;
    request.pexelsSize = m_pexelsSize;
    request.pixabayCategory = m_pixabayCategory;
    request.locale = requestLocale(locale);
    return m_results.begin(reset, request);
}

StockImageSearchRequest StockImagePickerState::request(const Fetch& fetch)
{
    StockImageSearchRequest request = fetch.query;
    request.page = fetch.page;
    return request;
}

bool StockImagePickerState::finishSearch(const Fetch& fetch, const StockSearchResult& result)
{
    if (result)
        return m_results.succeed(fetch, *result);
    return m_results.fail(fetch, result.error().description());
}

QString StockImagePickerState::emptyDescription(bool hasKey) const
{
    if (hasKey)
        return QObject::tr("Enter a query and choose Search. Results load only on demand.");
    return QObject::tr("Add the %1 API key in Settings, then search.")
        .arg(providerDisplayName(m_provider));
}

QString StockImagePickerState::keyHint() const
{
    // "an Unsplash", "a Pexels": the article goes with the name's first sound.
    const QString name = providerDisplayName(m_provider);
    // The empty check comes first because at(0) needs a character. "Unsplash" gives "an", "Pexels"
    // gives "a".
    const bool vowel = !name.isEmpty() && QStringLiteral("AEIOU").contains(name.at(0).toUpper());
    return (vowel ? QObject::tr("Add an %1 API key in Settings (Edit \u203A Settings...) before "
                                "searching.")
                  : QObject::tr("Add a %1 API key in Settings (Edit \u203A Settings...) before "
                                "searching."))
        .arg(name);
}

QString StockImagePickerState::searchingTitle() const
{
    return QObject::tr("Searching %1...").arg(providerDisplayName(m_provider));
}

bool StockImagePickerState::startImport(const StockPhotoCandidate& candidate)
{
    // A refused start leaves the current error message in place.
    if (!m_imports.start(candidate.id()))
        return false;
    setErrorMessage(std::nullopt);
    return true;
}

void StockImagePickerState::finishImport(const StockPhotoCandidate& candidate,
                                         const std::optional<QString>& failure)
{
    // A success leaves the message alone, so an error from another import stays; finish() is
    // called for both outcomes.
    if (failure)
        setErrorMessage(*failure);
    m_imports.finish(candidate.id(), !failure);
}

bool StockImagePickerState::isImporting(const StockPhotoCandidate& candidate) const
{
    return m_imports.isImporting(candidate.id());
}

bool StockImagePickerState::isInLibrary(const StockPhotoCandidate& candidate,
                                        const Project& liveProject) const
{
    // Either source is enough, and the project is searched just when the tracker reports no
    // finished import.
    return m_imports.wasImported(candidate.id()) ||
           MediaImportService::existingStockAssetId(liveProject, candidate).has_value();
}

MediaResultCardModel StockImagePickerState::card(const StockPhotoCandidate& candidate,
                                                 const Project& liveProject,
                                                 bool hasSelectedSlide) const
{
    MediaResultCardModel card = MediaResultCardModel::withStatus(
        isInLibrary(candidate, liveProject), isImporting(candidate));
    card.title = candidate.title.isEmpty() ? candidate.providerPhotoId : candidate.title;
    card.sourceLine =
        providerDisplayName(candidate.provider) + QStringLiteral(" · ") + candidate.authorName;
    // This overrides the value from withStatus(), which knows nothing of slides, so it must come
    // after that call.
    card.useEnabled = !card.importing && hasSelectedSlide;
    card.addHelp = card.inLibrary
                       ? QObject::tr("This photo is already available in the project Library.")
                       : QObject::tr("Add this photo to the project Library.");
    card.useHelp = hasSelectedSlide
                       ? QObject::tr("Use this image on the selected slide or collage cell.")
                       : QObject::tr("Select a slide before using this image.");
    return card;
}

StockImageDownloadQuality StockImagePickerState::downloadQuality(const QString& stored)
{
    // The match is exact and case-sensitive, so an unknown preference gives optimized.
    return stored == u"highestAvailable" ? StockImageDownloadQuality::highestAvailable
                                         : StockImageDownloadQuality::optimized;
}

std::optional<StockImagePlacement>
StockImagePickerState::placement(StockImportAction action, const std::optional<Slide>& slide,
                                 const std::optional<QString>& cellId)
{
    if (action == StockImportAction::libraryOnly || !slide)
        return std::nullopt;
    // The cell id is checked against the slide's own cells: with cells "a" and "b", "b" yields
    // slide and cell, while "c" falls through to the slide alone.
    if (cellId) {
        for (const CollageCell& cell : slide->cells) {
            if (cell.id == *cellId)
                return StockImagePlacement{slide->id, cellId};
        }
    }
    return StockImagePlacement{slide->id, std::nullopt};
}
