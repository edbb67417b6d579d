#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Sidebar/AssetLibraryProvider.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class AdaptiveTileGrid;
class EmptySidebarDestinationState;
class ProjectDocumentEditor;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class SidebarDestinationContainer;

// A library page of the sidebar: its metrics over the page's own controls, the search field and
// filter, and the cards in a grid, or the empty state when none pass. The provider says what
// the page lists; the page adds its controls and shows its cards.
class AssetLibraryDestinationView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString filterRawValue() const { return m_filterRawValue; }
    void setFilterRawValue(const QString& raw);

    const QList<Asset>& filteredAssets() const { return m_filtered; }
    SidebarDestinationContainer* container() const { return m_container; }
    EmptySidebarDestinationState* emptyState() const { return m_empty; }
    QWidget* metricsView() const;

protected:
    // Lays out the metrics and an empty controls column; the page then adds its controls, calls
    // placeSearchRow(), adds anything above the cards and calls placeCards().
    AssetLibraryDestinationView(const AssetLibraryProvider& provider, EditorSource editor,
                                QWidget* parent);

    QWidget* body() const { return m_body; }
    QVBoxLayout* bodyColumn() const { return m_column; }
    QVBoxLayout* controlsColumn() const { return m_controls; }
    AdaptiveTileGrid* grid() const { return m_grid; }
    void placeSearchRow();
    void placeCards();

    void setProject(const Project& project, const std::optional<Slide>& selectedSlide,
                    const ManagedFileMap& managedFiles);
    // Filters and counts again, then lets the page update its controls and cards.
    void rebuild();
    virtual void showControls() {}
    virtual void showCards() = 0;

    EditorSource m_editor;
    Project m_project;
    std::optional<Slide> m_slide;
    ManagedFileMap m_managedFiles;
    QList<Asset> m_items;
    QList<Asset> m_filtered;
    QHash<QString, qint64> m_usage;

private:
    // The menu shows the stored filter, or "All" for one it does not name.
    void showFilter();

    const AssetLibraryProvider& m_provider;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    AdaptiveTileGrid* m_metrics = nullptr;
    QVBoxLayout* m_controls = nullptr;
    QLineEdit* m_search = nullptr;
    QString m_searchText;
    QComboBox* m_filter = nullptr;
    QString m_filterRawValue = QStringLiteral("all");
    EmptySidebarDestinationState* m_empty = nullptr;
    AdaptiveTileGrid* m_grid = nullptr;
    SidebarDestinationContainer* m_container = nullptr;
};
