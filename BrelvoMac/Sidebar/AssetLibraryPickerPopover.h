/*
 * Declares the popup that shows a list of assets as tiles and reports typing and picks through two
 * callbacks. The owner passes the list, the chosen id and the texts to setContents, and calls
 * repaintThumbnails when previews change.
 */
#pragma once

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

#include "model/Asset.h"

class EmptySidebarDestinationState;
class PreviewAssetStore;
class QLineEdit;
class QListView;
class QStandardItemModel;

// The picker's popup: a search field over a grid of asset tiles, or an empty state.
class AssetLibraryPickerPopover : public QFrame
{
    Q_OBJECT

public:
    // The tile delegate keeps a reference to the store and reads it while painting, so the store
    // has to outlive the popover.
    AssetLibraryPickerPopover(PreviewAssetStore& previews, QWidget* parent = nullptr);

    void setContents(const QList<Asset>& assets, const std::optional<QString>& selectedAssetId,
                     const QString& searchText, const QString& emptyTitle,
                     const QString& emptyMessage);
    void repaintThumbnails();

    QLineEdit* searchField() const { return m_search; }
    QListView* grid() const { return m_grid; }
    EmptySidebarDestinationState* emptyState() const { return m_empty; }
    // In grid row order: the asset at index i is the tile in row i.
    const QList<Asset>& assets() const { return m_assets; }
    const std::optional<QString>& selectedAssetId() const { return m_selectedAssetId; }

    // Either callback may be left empty; that input then does nothing.
    std::function<void(const QString&)> onSearchChanged;
    std::function<void(const Asset&)> onSelect;

private:
    PreviewAssetStore& m_previews;
    QLineEdit* m_search = nullptr;
    QListView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    EmptySidebarDestinationState* m_empty = nullptr;
    QList<Asset> m_assets;
    std::optional<QString> m_selectedAssetId;
};
