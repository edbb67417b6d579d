#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Sidebar/LibraryCardFrame.h"
#include "BrelvoMac/Stock/GiphyLibrary.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class AdaptiveTileGrid;
class AnimatedGIFImageView;
class AssetCardTexts;
class AssetLibraryMetricCard;
class EmptySidebarDestinationState;
class ProjectDocumentEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class RemoteImageView;
class SidebarDestinationContainer;

// A GIPHY item's preview: its stored bytes animated, else its still image, else the
// placeholder, with the content type in a corner capsule.
class GiphyLibraryPreview : public QWidget
{
    Q_OBJECT

public:
    explicit GiphyLibraryPreview(QWidget* parent = nullptr);

    void show(const Asset& asset, const ManagedFileMap& managedFiles);
    bool isAnimated() const;
    RemoteImageView* still() const { return m_still; }
    QString kindBadge() const; // "GIF" or "STICKER"

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStill();

    RemoteImageView* m_still = nullptr;
    AnimatedGIFImageView* m_animation = nullptr;
    QLabel* m_kind = nullptr;
    QString m_shownKey;
    std::optional<QUrl> m_stillURL;
    quint64 m_generation = 0;
};

// One GIPHY item of the library page: preview, title, detail, usage and the actions menu.
class GiphyLibraryCard : public LibraryCardFrame
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> useOnSlide;
        std::function<void()> deleteAsset;
    };

    GiphyLibraryCard(Actions actions, QWidget* parent = nullptr);
    ~GiphyLibraryCard() override;

    void show(const Asset& asset, const AssetLibraryUsage& usage,
              const ManagedFileMap& managedFiles, bool canUse);
    const Asset& asset() const { return m_asset; }
    // The actions as the menu and the context menu show them.
    QMenu* buildMenu(QWidget* parent) const;
    GiphyLibraryPreview* preview() const { return m_preview; }
    QString usageText() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Actions m_actions;
    Asset m_asset;
    AssetLibraryUsage m_usage;
    bool m_canUse = false;
    GiphyLibraryPreview* m_preview = nullptr;
    std::unique_ptr<AssetCardTexts> m_texts;
};

// The GIPHY library page: the project's GIPHY items counted, filtered, searched and previewed,
// placed on the selected slide, opened on GIPHY or deleted, and the GIPHY sheet to import more.
class GiphyDestinationView : public QWidget
{
    Q_OBJECT

public:
    using EditorSource = std::function<ProjectDocumentEditor()>;

    explicit GiphyDestinationView(EditorSource editor, QWidget* parent = nullptr);

    void refresh(const Project& project, const std::optional<Slide>& selectedSlide,
                 const ManagedFileMap& managedFiles);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString filterRawValue() const { return m_filterRawValue; }
    void setFilterRawValue(const QString& raw);

    // The page's operations.
    void openSearch();
    void useOnSlide(const Asset& asset);
    void deleteAsset(const QString& id);

    const QList<Asset>& filteredAssets() const { return m_filtered; }
    const GiphyLibrary::Metrics& metrics() const { return m_metrics; }
    QList<GiphyLibraryCard*> cards() const;
    SidebarDestinationContainer* container() const { return m_container; }
    EmptySidebarDestinationState* emptyState() const { return m_empty; }
    QWidget* metricsView() const;
    QPushButton* searchButton() const { return m_open; }

signals:
    void selectedMediaOverlayIdChanged(const QString& id);

private:
    void rebuild();

    EditorSource m_editor;
    SidebarDestinationContainer* m_container = nullptr;
    AdaptiveTileGrid* m_metricsGrid = nullptr;
    QList<AssetLibraryMetricCard*> m_metricCards;
    QPushButton* m_open = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_filter = nullptr;
    EmptySidebarDestinationState* m_empty = nullptr;
    AdaptiveTileGrid* m_grid = nullptr;

    Project m_project;
    std::optional<Slide> m_slide;
    ManagedFileMap m_managedFiles;
    QList<Asset> m_items;
    QList<Asset> m_filtered;
    QHash<QString, qint64> m_usage;
    GiphyLibrary::Metrics m_metrics;
    std::optional<QList<Asset>> m_shownCards;
    bool m_shownSlide = false;
    QString m_searchText;
    QString m_filterRawValue = QStringLiteral("all");
};
