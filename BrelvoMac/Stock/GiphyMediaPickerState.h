#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "BrelvoMac/Stock/MediaImportTracker.h"
#include "BrelvoMac/Stock/MediaResultCardModel.h"
#include "model/Project.h"
#include "stock/GiphySearch.h"
#include "stock/PagedSearchState.h"

enum class GiphyBrowseMode { search, trending };
QString rawValue(GiphyBrowseMode mode);
QString title(GiphyBrowseMode mode); // "Search", "Trending"

enum class GiphyImportAction { libraryOnly, useSelection };

// What one fetch asks for; "Load More" pages the query that produced the shown results.
struct GiphyFetchQuery
{
    GiphyBrowseMode mode = GiphyBrowseMode::search;
    QString query; // trimmed; unused when trending
    GiphyContentType contentType = GiphyContentType::sticker;
    QString rating;
    bool operator==(const GiphyFetchQuery&) const = default;
};

// The GIPHY sheet without its widgets: mode, query and filters, the paged results, the random
// id and the import bookkeeping.
class GiphyMediaPickerState
{
public:
    static constexpr int kPageSize = 30;
    static constexpr int kColumnCount = 4;

    using Results = PagedSearchState<GiphySearchResult, GiphyFetchQuery>;
    using Fetch = Results::Fetch;
    using Area = PagedSearchArea;

    static const QStringList& ratings(); // "g", "pg", "pg-13", "r"

    GiphyBrowseMode browseMode() const { return m_mode; }
    GiphyContentType contentType() const { return m_contentType; }
    const QString& rating() const { return m_rating; }
    const QString& query() const { return m_query; }
    // A changed mode, type or rating empties the results without fetching.
    void setBrowseMode(GiphyBrowseMode mode);
    void setContentType(GiphyContentType type);
    void setRating(const QString& rating);
    void setQuery(const QString& query) { m_query = query; }

    bool canFetch(bool hasKey) const;
    bool canLoadMore(bool hasKey) const;
    std::optional<Fetch> beginFetch(bool reset, bool hasKey);
    GiphySearchRequest searchRequest(const Fetch& fetch, const QString& language) const;
    GiphyTrendingRequest trendingRequest(const Fetch& fetch) const;
    bool finishFetch(const Fetch& fetch,
                     const Expected<QList<GiphySearchResult>, StockServiceError>& result);
    void resetResults() { m_results.resetResults(); }

    // Asked for once per sheet; a failure leaves it absent so a later fetch asks again.
    const std::optional<QString>& randomID() const { return m_randomID; }
    void setRandomID(std::optional<QString> id) { m_randomID = std::move(id); }

    const Results& results() const { return m_results; }
    Area area() const { return m_results.area(); }
    QList<QList<GiphySearchResult>> resultRows() const { return m_results.rows(kColumnCount); }
    QString emptyDescription(bool hasKey) const;
    QString fetchButtonTitle() const; // "Search" or "Load Trending"
    const std::optional<QString>& errorMessage() const { return m_results.errorMessage(); }
    void setErrorMessage(std::optional<QString> message)
    {
        m_results.setErrorMessage(std::move(message));
    }

    bool startImport(const GiphySearchResult& result);
    void finishImport(const GiphySearchResult& result, const std::optional<QString>& failure);
    bool isImporting(const GiphySearchResult& result) const;
    bool isInLibrary(const GiphySearchResult& result, const Project& liveProject) const;
    const QSet<QString>& importingIds() const { return m_imports.importingIds(); }
    MediaResultCardModel card(const GiphySearchResult& result, const Project& liveProject) const;

    // The preview rendition, else the full animation, else none.
    static std::optional<QUrl> animatedURL(const GiphySearchResult& result);
    // The title, unless blank; then the credit name.
    static QString displayTitle(const GiphySearchResult& result);
    // The language code of a locale name ("de" of "de_CH"), "en" when there is none.
    static QString requestLanguage(const QString& localeName);

private:
    QString m_query = QStringLiteral("sticker");
    GiphyBrowseMode m_mode = GiphyBrowseMode::search;
    GiphyContentType m_contentType = GiphyContentType::sticker;
    QString m_rating = QStringLiteral("pg-13");
    std::optional<QString> m_randomID;
    Results m_results{kPageSize, std::nullopt, Results::Offsets::byReceived};
    MediaImportTracker m_imports;
};
