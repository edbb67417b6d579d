/*
 * Holds what the sidebar's library pages have in common, from layout to refresh. The constructor
 * prepares metrics and an empty controls column; the page must then call placeSearchRow() and
 * placeCards(), because rebuild() uses the widgets they create. setProject() stores its input and
 * lists the items without touching the display, and rebuild() derives the usage, the filtered list
 * and the shown texts from that state.
 */
#include "BrelvoMac/Sidebar/AssetLibraryDestinationView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Sidebar/LibrarySearchRow.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "model/ProjectDocumentEditor.h"

// The provider is held by reference and has to outlive the view.
AssetLibraryDestinationView::AssetLibraryDestinationView(const AssetLibraryProvider& provider,
                                                         EditorSource editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_provider(provider)
{
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);

    m_metrics = metricTilesGrid(provider.texts.metricTitles, m_body);
    m_column->addWidget(m_metrics);

    m_controls = new QVBoxLayout;
    m_controls->setSpacing(10);
}

void AssetLibraryDestinationView::placeSearchRow()
{
    // The row gets the addresses of the two members that rebuild() reads, and rebuild() itself as
    // its callback.
    const LibrarySearchRow searchRow(m_body, m_provider.texts.searchPlaceholder, m_provider.filters,
                                     &m_searchText, &m_filterRawValue, [this] { rebuild(); });
    m_search = searchRow.search;
    m_filter = searchRow.filter;
    m_controls->addLayout(searchRow.layout);
    // Added only now, so widgets the page puts in the body column before this call stand above the
    // controls.
    m_column->addLayout(m_controls);
}

void AssetLibraryDestinationView::placeCards()
{
    m_empty = new EmptySidebarDestinationState({}, {}, m_body);
    m_column->addWidget(m_empty);
    m_grid = new AdaptiveTileGrid(190, 14, m_body);
    m_column->addWidget(m_grid);

    m_container = new SidebarDestinationContainer(m_provider.texts.title, m_provider.subtitle(0),
                                                  m_body, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
}

void AssetLibraryDestinationView::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void AssetLibraryDestinationView::setFilterRawValue(const QString& raw)
{
    m_filterRawValue = raw;
    rebuild();
}

void AssetLibraryDestinationView::showFilter()
{
    // Without the blocker, setting the index could signal a change and start another rebuild()
    // from inside this one.
    const QSignalBlocker blocker(m_filter);
    // findData() returns -1 for an unknown value, which becomes index 0; the stored value itself
    // is left as it was.
    m_filter->setCurrentIndex(std::max(0, m_filter->findData(m_filterRawValue)));
}

QWidget* AssetLibraryDestinationView::metricsView() const
{
    return m_metrics;
}

void AssetLibraryDestinationView::setProject(const Project& project,
                                             const std::optional<Slide>& selectedSlide,
                                             const ManagedFileMap& managedFiles)
{
    m_project = project;
    m_slide = selectedSlide;
    m_managedFiles = managedFiles;
    m_items = m_provider.items(project);
}

void AssetLibraryDestinationView::rebuild()
{
    // Counted first, as both the filter and the metrics take the counts.
    m_usage = AssetLibrary::usageCounts(m_project);
    m_filtered = m_provider.filtered(m_items, m_usage, m_filterRawValue, m_searchText);
    showFilter();
    m_container->setSubtitle(m_provider.subtitle(m_items.size()));
    const QList<qsizetype> values = m_provider.metricValues(m_items, m_usage);
    const QList<QWidget*> tiles = m_metrics->tiles();
    // Stops at the shorter list: with four tiles and three values, the fourth tile keeps its text.
    // The cast relies on metricTilesGrid() making nothing but metric cards.
    for (qsizetype i = 0; i < tiles.size() && i < values.size(); ++i)
        static_cast<AssetLibraryMetricCard*>(tiles[i])->setValue(QString::number(values[i]));
    m_metrics->setVisible(!m_items.isEmpty());

    showControls();

    const AssetLibraryProvider::Texts& texts = m_provider.texts;
    // Five items of which none match give the no-match texts; no items at all give the
    // empty-library texts.
    if (m_items.isEmpty())
        m_empty->setTexts(texts.emptyTitle, texts.emptyMessage);
    else
        m_empty->setTexts(texts.noMatchTitle, texts.noMatchMessage);
    m_empty->setVisible(m_filtered.isEmpty());
    m_grid->setVisible(!m_filtered.isEmpty());
    showCards();
}
