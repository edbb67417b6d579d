#pragma once

#include <QList>
#include <QStackedWidget>

#include <functional>

#include "BrelvoMac/Stock/MediaResultCard.h"
#include "stock/PagedSearchState.h"

class EmptySidebarDestinationState;
class QGridLayout;
class QLabel;
class QPushButton;

// The result area of a search sheet: a busy page, an empty state, and the results in a grid
// of `columns` cards with "Load More" under it.
class MediaResultsArea : public QStackedWidget
{
    Q_OBJECT

public:
    MediaResultsArea(int columns, const QString& emptyTitle, const QString& emptySymbol,
                     QWidget* parent = nullptr);

    // The page of `area`; the empty state reads `emptyTitle` over `emptyDescription`.
    void showArea(PagedSearchArea area, const QString& emptyTitle, const QString& emptyDescription);

    // Shows a card for each of `results`. Cards already shown stay when the results only grew,
    // so their thumbnails do not load again; `shown` is what the cards show, and follows.
    template <class Item>
    void showResults(const QList<Item>& results, QList<Item>& shown,
                     const std::function<MediaResultCard*(const Item&, QWidget* grid)>& makeCard)
    {
        if (results == shown)
            return;
        const bool appended =
            results.size() >= shown.size() && results.mid(0, shown.size()) == shown;
        layOut(appended ? shown.size() : 0, results.size(),
               [&](qsizetype index) { return makeCard(results[index], m_grid); });
        shown = results;
    }

    // Each card shows its model, and its thumbnail the "In Library" badge when it is in it.
    template <class Thumbnail>
    void showCards(const std::function<MediaResultCardModel(qsizetype index)>& modelOf)
    {
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const MediaResultCardModel model = modelOf(i);
            m_cards[i]->show(model);
            static_cast<Thumbnail*>(m_cards[i]->thumbnail())
                ->setBadge(model.inLibrary ? tr("In Library") : QString());
        }
    }

    void setLoadMore(bool enabled, bool loading);

    QList<MediaResultCard*> cards() const { return m_cards; }
    QLabel* searchingTitle() const { return m_searching; }
    EmptySidebarDestinationState* emptyState() const { return m_empty; }
    QPushButton* loadMoreButton() const { return m_loadMore; }

private:
    // Keeps the first `kept` cards, adds cards up to `count` and fills the last row.
    void layOut(qsizetype kept, qsizetype count,
                const std::function<MediaResultCard*(qsizetype index)>& makeCard);

    int m_columns;
    QLabel* m_searching = nullptr;
    EmptySidebarDestinationState* m_empty = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QPushButton* m_loadMore = nullptr;
    QList<MediaResultCard*> m_cards;
};
