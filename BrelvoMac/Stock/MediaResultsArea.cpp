/*
 * Switches between a busy page, an empty page and a scrolled grid of cards, and keeps the grid in
 * step with a growing result list. showResults() in the header decides how many cards survive and
 * calls layOut(), the one place that changes m_cards. showCards() then goes through whichever
 * cards exist and gives each the model for its index.
 */
#include "BrelvoMac/Stock/MediaResultsArea.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Stock/StockSheetLayout.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {
// These values are stack indexes, so they must match the order of the addWidget() calls in the
// constructor.
enum Page { searchingPage, emptyPage, resultsPage };
} // namespace

MediaResultsArea::MediaResultsArea(int columns, const QString& emptyTitle,
                                   const QString& emptySymbol, QWidget* parent)
    : QStackedWidget(parent)
    , m_columns(columns)
{
    m_searching = new QLabel(this);
    addWidget(StockSheetLayout::progressPage(m_searching, this));
    m_empty = new EmptySidebarDestinationState(emptyTitle, QString(), this);
    m_empty->setSymbol(emptySymbol);
    addWidget(m_empty);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from card to card and scrolls each into view; the area is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* results = new QWidget(scroll);
    auto* resultsColumn = new QVBoxLayout(results);
    resultsColumn->setContentsMargins(16, 16, 16, 16);
    resultsColumn->setSpacing(16);
    m_grid = new QWidget(results);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(14);
    for (int column = 0; column < columns; ++column)
        m_gridLayout->setColumnStretch(column, 1);
    resultsColumn->addWidget(m_grid);
    m_loadMore =
        new QPushButton(symbolIcon(QStringLiteral("arrow.down.circle")), tr("Load More"), results);
    m_loadMore->setAutoDefault(false);
    resultsColumn->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    resultsColumn->addStretch(1);
    scroll->setWidget(results);
    addWidget(scroll);
}

void MediaResultsArea::showArea(PagedSearchArea area, const QString& emptyTitle,
                                const QString& emptyDescription)
{
    switch (area) {
    case PagedSearchArea::searching:
        setCurrentIndex(searchingPage);
        break;
    case PagedSearchArea::empty:
        // The texts are written just for this page; the other areas ignore both arguments.
        m_empty->setTexts(emptyTitle, emptyDescription);
        setCurrentIndex(emptyPage);
        break;
    case PagedSearchArea::results:
        setCurrentIndex(resultsPage);
        break;
    }
}

void MediaResultsArea::layOut(qsizetype kept, qsizetype count,
                              const std::function<MediaResultCard*(qsizetype index)>& makeCard)
{
    // Removing from the end keeps each remaining card's list index in line with its grid cell.
    // Deleting a widget also takes it out of its layout.
    while (m_cards.size() > kept)
        delete m_cards.takeLast();
    // Old fillers go first, since new cards may need their cells: growing from 6 to 10 results in
    // 4 columns puts cards 6 and 7 where fillers stood.
    for (QWidget* filler :
         m_grid->findChildren<QWidget*>(QStringLiteral("gridFiller"), Qt::FindDirectChildrenOnly))
        delete filler;
    for (qsizetype index = m_cards.size(); index < count; ++index) {
        MediaResultCard* card = makeCard(index);
        m_gridLayout->addWidget(card, int(index / m_columns), int(index % m_columns));
        m_cards.append(card);
    }
    // Stops at the next multiple of m_columns: 10 results in 4 columns get fillers at row 2,
    // columns 2 and 3, while 0 or 8 results get none. m_columns must not be zero.
    for (qsizetype index = count; index % m_columns != 0; ++index)
        m_gridLayout->addWidget(makeResultGridFiller(m_grid), int(index / m_columns),
                                int(index % m_columns));
}

void MediaResultsArea::setLoadMore(bool enabled, bool loading)
{
    m_loadMore->setEnabled(enabled);
    m_loadMore->setText(loading ? tr("Loading...") : tr("Load More"));
}
