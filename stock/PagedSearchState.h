#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which page of a search sheet's result area shows.
enum class PagedSearchArea { searching, empty, results };

// The result list of a search sheet, page by page. Each fetch carries a generation; an outcome
// of any fetch but the latest is dropped, and the busy flags follow the latest fetch only.
// "Load More" continues the query that produced the shown results, not the text being edited.
template <class Item, class Query> class PagedSearchState
{
public:
    struct Fetch
    {
        quint64 generation = 0;
        bool reset = true;
        Query query;
        int page = 1;   // counted from 1
        int offset = 0; // (page - 1) × page size
    };

    // How the offset of the next page is counted: whole pages asked for, or items received
    // (so a short or empty page asks again after what did arrive).
    enum class Offsets { byPage, byReceived };

    explicit PagedSearchState(int pageSize, std::optional<int> maxOffset = std::nullopt,
                              Offsets offsets = Offsets::byPage)
        : m_pageSize(pageSize)
        , m_maxOffset(maxOffset)
        , m_offsets(offsets)
    {}

    const QList<Item>& results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    bool isLoadingMore() const { return m_loadingMore; }
    const std::optional<QString>& errorMessage() const { return m_error; }
    int nextPage() const { return m_page; }
    int nextOffset() const { return offsetOf(m_page); }
    int pageSize() const { return m_pageSize; }
    const std::optional<Query>& shownQuery() const { return m_shownQuery; }

    PagedSearchArea area() const
    {
        if (m_searching)
            return PagedSearchArea::searching;
        return m_results.isEmpty() ? PagedSearchArea::empty : PagedSearchArea::results;
    }

    // The results in rows of `columns`, the last one possibly short.
    QList<QList<Item>> rows(int columns) const
    {
        QList<QList<Item>> rows;
        for (qsizetype start = 0; start < m_results.size(); start += columns)
            rows.append(m_results.mid(start, columns));
        return rows;
    }

    // A further page exists to ask for: results shown and, with an offset cap, still under it.
    bool canLoadMore() const
    {
        return m_shownQuery.has_value() && !m_loadingMore && !m_searching &&
               (!m_maxOffset || offsetOf(m_page) <= *m_maxOffset);
    }

    // A new search from page 1 with `query`, or the next page of the shown query.
    Fetch begin(bool reset, const Query& query)
    {
        Fetch fetch;
        fetch.generation = ++m_generation;
        fetch.reset = reset || !m_shownQuery;
        fetch.query = fetch.reset ? query : *m_shownQuery;
        fetch.page = fetch.reset ? 1 : m_page;
        fetch.offset = offsetOf(fetch.page);
        m_searching = fetch.reset;
        m_loadingMore = !fetch.reset;
        m_error.reset();
        return fetch;
    }

    // False when the outcome was superseded and dropped.
    bool succeed(const Fetch& fetch, const QList<Item>& items)
    {
        if (fetch.generation != m_generation)
            return false;
        if (fetch.reset)
            m_results = items;
        else
            m_results += items;
        m_shownQuery = fetch.query;
        m_page = fetch.page + 1;
        m_received = fetch.offset + int(items.size());
        m_searching = m_loadingMore = false;
        return true;
    }

    // A failed first page empties the list; a failed further page keeps it and its page.
    bool fail(const Fetch& fetch, const QString& message)
    {
        if (fetch.generation != m_generation)
            return false;
        m_error = message;
        if (fetch.reset) {
            m_results.clear();
            m_shownQuery.reset();
            m_page = 1;
            m_received = 0;
        }
        m_searching = m_loadingMore = false;
        return true;
    }

    // A changed filter or provider: empty, back to page 1, and running fetches forgotten.
    void resetResults()
    {
        ++m_generation;
        m_results.clear();
        m_shownQuery.reset();
        m_page = 1;
        m_received = 0;
        m_error.reset();
        m_searching = m_loadingMore = false;
    }

    void setErrorMessage(std::optional<QString> message) { m_error = std::move(message); }

private:
    int offsetOf(int page) const
    {
        if (m_offsets == Offsets::byReceived)
            return page == 1 ? 0 : m_received;
        return (page - 1) * m_pageSize;
    }

    int m_pageSize;
    std::optional<int> m_maxOffset;
    Offsets m_offsets;
    QList<Item> m_results;
    std::optional<Query> m_shownQuery;
    std::optional<QString> m_error;
    int m_page = 1;
    int m_received = 0; // items received since the last first page
    quint64 m_generation = 0;
    bool m_searching = false;
    bool m_loadingMore = false;
};
