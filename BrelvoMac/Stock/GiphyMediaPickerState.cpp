/*
 * Decides what the GIPHY sheet may do next, without touching a widget: whether a fetch is allowed,
 * what its request carries, and how replies and imports are recorded. A fetch starts with
 * beginFetch, builds its request from the value returned, and hands that same value to finishFetch
 * with the reply. Imports run from startImport to finishImport, and while one is running no
 * further page can be loaded. Callers pass in only whether a key exists, so the key itself is not
 * held here.
 */
#include "BrelvoMac/Stock/GiphyMediaPickerState.h"

#include <QObject>

#include "model/TextUtilities.h"
#include "stock/MediaImportService.h"

QString rawValue(GiphyBrowseMode mode)
{
    return mode == GiphyBrowseMode::search ? QStringLiteral("search") : QStringLiteral("trending");
}

QString title(GiphyBrowseMode mode)
{
    return mode == GiphyBrowseMode::search ? QObject::tr("Search") : QObject::tr("Trending");
}

const QStringList& GiphyMediaPickerState::ratings()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The rating menu is filled in this order and its selection is found by index in
    // this list.
    static const QStringList list{QStringLiteral("g"), QStringLiteral("pg"),
                                  QStringLiteral("pg-13"), QStringLiteral("r")};
    return list;
}

void GiphyMediaPickerState::setBrowseMode(GiphyBrowseMode mode)
{
    // Clicking the segment that is already chosen arrives here too; without this return it would
    // empty the results on show.
    if (mode == m_mode)
        return;
    m_mode = mode;
    resetResults();
}

void GiphyMediaPickerState::setContentType(GiphyContentType type)
{
    if (type == m_contentType)
        return;
    m_contentType = type;
    resetResults();
}

void GiphyMediaPickerState::setRating(const QString& rating)
{
    if (rating == m_rating)
        return;
    m_rating = rating;
    resetResults();
}

// Only a search needs text: with a key, a blank query is refused in search mode but accepted in
// trending mode, which ignores the field.
bool GiphyMediaPickerState::canFetch(bool hasKey) const
{
    if (!hasKey)
        return false;
    return m_mode == GiphyBrowseMode::trending || !isBlank(m_query);
}

bool GiphyMediaPickerState::canLoadMore(bool hasKey) const
{
    if (!hasKey || !m_results.canLoadMore() || !m_imports.importingIds().isEmpty())
        return false;
    // GIPHY's trending list ends at offset 499.
    const auto& shown = m_results.shownQuery();
    // The mode of the shown results counts here, not the one now chosen. A next offset of 480 may
    // still be fetched, while 510 lies past the end.
    return !(shown && shown->mode == GiphyBrowseMode::trending &&
             m_results.nextOffset() > GiphyClient::kMaxTrendingOffset);
}

std::optional<GiphyMediaPickerState::Fetch> GiphyMediaPickerState::beginFetch(bool reset,
                                                                              bool hasKey)
{
    // A reset starts a new list and so depends on the controls; otherwise the next page depends on
    // the results already shown.
    if (reset ? !canFetch(hasKey) : !canLoadMore(hasKey))
        return std::nullopt;
    GiphyFetchQuery query;
    query.mode = m_mode;
    // Left empty for trending, so that two trending queries compare equal whatever the text field
    // holds.
    if (m_mode == GiphyBrowseMode::search)
        query.query = trimmedWhitespaceAndNewlines(m_query);
    query.contentType = m_contentType;
    query.rating = m_rating;
    // The request must be built from the query in the returned Fetch, not from the controls, which
    // may have been edited since the shown results were fetched.
    return m_results.begin(reset, query);
}

// Everything the user can change comes from the fetch, so edits made while it waits do not alter
// it. The random id is read at the moment of the call and has to be set before.
GiphySearchRequest GiphyMediaPickerState::searchRequest(const Fetch& fetch,
                                                        const QString& language) const
{
    GiphySearchRequest request;
    request.query = fetch.query.query;
    request.contentType = fetch.query.contentType;
    request.limit = kPageSize;
    request.offset = fetch.offset;
    request.rating = fetch.query.rating;
    request.language = language;
    request.randomID = m_randomID;
    return request;
}

GiphyTrendingRequest GiphyMediaPickerState::trendingRequest(const Fetch& fetch) const
{
    GiphyTrendingRequest request;
    request.contentType = fetch.query.contentType;
    request.limit = kPageSize;
    request.offset = fetch.offset;
    request.rating = fetch.query.rating;
    request.randomID = m_randomID;
    return request;
}

bool GiphyMediaPickerState::finishFetch(
    const Fetch& fetch, const Expected<QList<GiphySearchResult>, StockServiceError>& result)
{
    if (result)
        return m_results.succeed(fetch, *result);
    return m_results.fail(fetch, result.error().description());
}

QString GiphyMediaPickerState::emptyDescription(bool hasKey) const
{
    const bool trending = m_mode == GiphyBrowseMode::trending;
    if (!hasKey)
        return trending ? QObject::tr("Add a GIPHY API key in Settings, then load trending GIFs or "
                                      "Stickers.")
                        : QObject::tr("Add a GIPHY API key in Settings, then search.");
    return trending ? QObject::tr("Load trending GIFs or Stickers from GIPHY.")
                    : QObject::tr("Enter a query, choose GIFs or Stickers, then search.");
}

QString GiphyMediaPickerState::fetchButtonTitle() const
{
    return m_mode == GiphyBrowseMode::trending ? QObject::tr("Load Trending")
                                               : QObject::tr("Search");
}

// An accepted start must be followed by finishImport, or the id stays among the importing ones and
// blocks loading more. A refused start leaves the current error message alone.
bool GiphyMediaPickerState::startImport(const GiphySearchResult& result)
{
    if (!m_imports.start(result.id))
        return false;
    setErrorMessage(std::nullopt);
    return true;
}

// An absent failure means success. Success does not clear the message; that happened when the
// import started.
void GiphyMediaPickerState::finishImport(const GiphySearchResult& result,
                                         const std::optional<QString>& failure)
{
    if (failure)
        setErrorMessage(*failure);
    m_imports.finish(result.id, !failure);
}

bool GiphyMediaPickerState::isImporting(const GiphySearchResult& result) const
{
    return m_imports.isImporting(result.id);
}

// Either source is enough: an import this state has recorded, or a matching asset in the project
// passed in, which also covers items added by other means.
bool GiphyMediaPickerState::isInLibrary(const GiphySearchResult& result,
                                        const Project& liveProject) const
{
    return m_imports.wasImported(result.id) ||
           MediaImportService::existingGiphyAssetId(liveProject, result).has_value();
}

QString GiphyMediaPickerState::displayTitle(const GiphySearchResult& result)
{
    return isBlank(result.title) ? result.creditName() : result.title;
}

QString GiphyMediaPickerState::requestLanguage(const QString& localeName)
{
    // Cuts at both separators, so "de_CH" gives "de" and "pt-BR" gives "pt". Qt names its neutral
    // locale "C", which is no language code and therefore becomes "en".
    const QString language = localeName.section(u'_', 0, 0).section(u'-', 0, 0);
    return language.isEmpty() || language == u"C" ? QStringLiteral("en") : language;
}

MediaResultCardModel GiphyMediaPickerState::card(const GiphySearchResult& result,
                                                 const Project& liveProject) const
{
    // The status comes first because the choice of addHelp below reads card.inLibrary.
    MediaResultCardModel card =
        MediaResultCardModel::withStatus(isInLibrary(result, liveProject), isImporting(result));
    card.title = displayTitle(result);
    card.sourceLine = QStringLiteral("GIPHY · ") + result.creditName();
    card.addHelp =
        card.inLibrary
            ? QObject::tr("This GIF or sticker is already available in the project Library.")
            : QObject::tr("Add this GIF or sticker to the project Library.");
    card.useHelp = QObject::tr("Place this GIF or sticker on the selected slide.");
    return card;
}

std::optional<QUrl> GiphyMediaPickerState::animatedURL(const GiphySearchResult& result)
{
    return result.animatedPreviewURL ? result.animatedPreviewURL : result.animatedImageURL;
}
