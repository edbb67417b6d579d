#include "BrelvoMac/Sidebar/AssetsDestinationView.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibraryCard.h"
#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"
#include "BrelvoMac/Sidebar/BuiltInBrandAssetsSection.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Sidebar/LibrarySearchRow.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/Sidebar/WrappingRowLayout.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/PreviewAssetStore.h"
#include "model/ProjectDocumentEditor.h"

namespace {

AssetsDestinationView::StockImagePicker& installedStockPicker()
{
    static AssetsDestinationView::StockImagePicker picker;
    return picker;
}

QPushButton* button(const QString& text, const char* symbol, QWidget* parent)
{
    auto* result = new QPushButton(symbolIcon(QString::fromLatin1(symbol)), text, parent);
    return result;
}

} // namespace

void AssetsDestinationView::setStockImagePicker(StockImagePicker picker)
{
    installedStockPicker() = std::move(picker);
}

AssetsDestinationView::AssetsDestinationView(EditorSource editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_previews(std::make_unique<PreviewAssetStore>(280))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_metrics = metricTilesGrid({tr("Total"), tr("Used"), tr("Stock")}, body);
    column->addWidget(m_metrics);

    // The controls bar.
    auto* controls = new QVBoxLayout;
    controls->setSpacing(10);
    // The buttons wrap onto a second row in a narrow pane, so none of them leaves the view.
    auto* buttons = new WrappingRowLayout(8);
    m_import = button(tr("Import Assets"), "photo.badge.plus", body);
    m_stock = button(tr("Stock Images"), "globe", body);
    m_createSlides = button(tr("Create Slides"), "rectangle.stack.badge.plus", body);
    m_merge = button(tr("Merge Duplicates"), "arrow.triangle.merge", body);
    m_selectAll = button(tr("Select All"), "checkmark.circle", body);
    m_deleteUnused = button(tr("Delete Unused"), "trash", body);
    for (QPushButton* b : {m_import, m_stock, m_createSlides, m_merge, m_selectAll, m_deleteUnused})
        buttons->addWidget(b);
    controls->addLayout(buttons);
    connect(m_import, &QPushButton::clicked, this, &AssetsDestinationView::importAssets);
    connect(m_stock, &QPushButton::clicked, this, &AssetsDestinationView::importStockImages);
    connect(m_createSlides, &QPushButton::clicked, this,
            &AssetsDestinationView::createSlidesFromSelection);
    connect(m_merge, &QPushButton::clicked, this, &AssetsDestinationView::mergeDuplicates);
    connect(m_selectAll, &QPushButton::clicked, this,
            &AssetsDestinationView::selectAllFilteredAssets);
    connect(m_deleteUnused, &QPushButton::clicked, this,
            &AssetsDestinationView::deleteUnusedLibraryAssets);

    m_duplicates = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, body);
    controls->addWidget(m_duplicates);

    m_selectionRow = new QWidget(body);
    auto* selectionRow = new QHBoxLayout(m_selectionRow);
    selectionRow->setContentsMargins(0, 0, 0, 0);
    selectionRow->setSpacing(8);
    m_selectedCount = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, body);
    auto* clear = new QPushButton(tr("Clear Selection"), m_selectionRow);
    m_deleteSelected = button(tr("Delete Selected"), "trash", m_selectionRow);
    selectionRow->addWidget(m_selectedCount);
    selectionRow->addWidget(clear);
    selectionRow->addWidget(m_deleteSelected);
    selectionRow->addStretch();
    controls->addWidget(m_selectionRow);
    connect(clear, &QPushButton::clicked, this, &AssetsDestinationView::clearAssetSelection);
    connect(m_deleteSelected, &QPushButton::clicked, this,
            &AssetsDestinationView::deleteSelectedAssets);

    const LibrarySearchRow searchRow(body, tr("Search assets"),
                                     LibrarySearchRow::filtersOf(allAssetLibraryFilters()),
                                     &m_searchText, &m_filterRawValue, [this] { rebuild(); });
    m_search = searchRow.search;
    m_filter = searchRow.filter;
    controls->addLayout(searchRow.layout);
    column->addLayout(controls);

    m_badges = new BuiltInBrandAssetsSection(
        [this](const BuiltInBrandAsset& badge) { addBuiltInBadge(badge); }, body);
    column->addWidget(m_badges);

    m_empty = new EmptySidebarDestinationState({}, {}, body);
    column->addWidget(m_empty);
    m_grid = new AdaptiveTileGrid(190, 14, body);
    column->addWidget(m_grid);

    m_container =
        new SidebarDestinationContainer(tr("Assets"), AssetLibrary::subtitle(0), body, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);

    m_previewObserver = m_previews->addChangeObserver([this] { refreshThumbnails(); });
    rebuild();
}

AssetsDestinationView::~AssetsDestinationView()
{
    m_previews->removeChangeObserver(m_previewObserver);
}

void AssetsDestinationView::refresh(const Project& project,
                                    const std::optional<Slide>& selectedSlide,
                                    const ManagedFileMap& managedFiles,
                                    const std::optional<QString>& selectedCellId,
                                    const std::optional<QString>& selectedMediaOverlayId)
{
    m_project = project;
    m_slide = selectedSlide;
    m_managedFiles = managedFiles;
    m_cellId = selectedCellId;
    m_mediaOverlayId = selectedMediaOverlayId;
    m_library = AssetLibrary::libraryAssets(project);
    m_previews->updateManagedFiles(managedFiles);
    m_previews->preheat(m_library);
    if (!m_lastAssets || *m_lastAssets != project.assets) {
        m_selection.prune(m_library);
        m_lastAssets = project.assets;
    }
    rebuild();
}

void AssetsDestinationView::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void AssetsDestinationView::setFilterRawValue(const QString& raw)
{
    m_filterRawValue = raw;
    const QSignalBlocker blocker(m_filter);
    m_filter->setCurrentIndex(m_filter->findData(rawValue(AssetLibrary::filterFromStorage(raw))));
    rebuild();
}

QList<AssetLibraryCard*> AssetsDestinationView::cards() const
{
    QList<AssetLibraryCard*> result;
    for (QWidget* tile : m_grid->tiles())
        result.append(static_cast<AssetLibraryCard*>(tile));
    return result;
}

void AssetsDestinationView::rebuild()
{
    m_usage = AssetLibrary::usageCounts(m_project);
    m_filtered = AssetLibrary::filteredAssets(
        m_library, m_usage, AssetLibrary::filterFromStorage(m_filterRawValue), m_searchText);
    m_controls = AssetLibrary::controls(m_project, m_library, m_filtered, m_usage, m_selection);
    m_container->setSubtitle(AssetLibrary::subtitle(m_library.size()));

    qsizetype used = 0;
    qsizetype stock = 0;
    for (const Asset& asset : std::as_const(m_library)) {
        used += AssetLibrary::usage(m_usage, asset.id).count > 0 ? 1 : 0;
        stock += AssetLibrary::isStock(asset) ? 1 : 0;
    }
    const qsizetype values[] = {m_library.size(), used, stock};
    for (int i = 0; i < 3; ++i)
        static_cast<AssetLibraryMetricCard*>(m_metrics->tiles()[i])
            ->setValue(QString::number(values[i]));
    m_metrics->setVisible(!m_library.isEmpty());

    const bool hasStockPicker = bool(installedStockPicker());
    m_stock->setEnabled(hasStockPicker);
    m_stock->setToolTip(hasStockPicker ? tr("Search stock photo providers")
                                       : tr("Stock photo search is not available in this build"));
    m_createSlides->setEnabled(m_controls.canCreateSlides);
    m_merge->setEnabled(m_controls.canMergeDuplicates);
    m_selectAll->setEnabled(m_controls.canSelectAll);
    m_deleteUnused->setEnabled(m_controls.canDeleteUnused);
    m_duplicates->setVisible(m_controls.duplicateGroupCount >= 1);
    m_duplicates->setText(AssetLibrary::duplicateGroupsText(m_controls.duplicateGroupCount));
    m_selectionRow->setVisible(m_controls.selectedCount >= 1);
    m_selectedCount->setText(AssetLibrary::selectedCountText(m_controls.selectedCount));
    m_deleteSelected->setEnabled(m_controls.canDeleteSelected);
    m_badges->setCanAddOverlay(m_slide.has_value());

    if (m_library.isEmpty())
        m_empty->setTexts(tr("No project assets"),
                          tr("Local and stock images added to the project will appear here. "
                             "Built-in brand assets are copied into the project only when you "
                             "insert them."));
    else
        m_empty->setTexts(tr("No matching assets"),
                          tr("Adjust the search or filter to show more project assets."));
    m_empty->setVisible(m_filtered.isEmpty());
    m_grid->setVisible(!m_filtered.isEmpty());
    rebuildCards();
}

void AssetsDestinationView::rebuildCards()
{
    QList<QWidget*> tiles = m_grid->tiles();
    // Reuse cards in order; only the count changes the grid.
    while (tiles.size() > m_filtered.size())
        tiles.removeLast();
    while (tiles.size() < m_filtered.size()) {
        const qsizetype index = tiles.size();
        const auto current = [this, index]() -> const Asset& { return m_filtered[index]; };
        AssetLibraryCard::Actions actions{
            [this, current] {
                toggleAssetSelection(current().id,
                                     QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
            },
            [this, current] { useAsSlideImage(current()); },
            [this, current] { useInSelectedCell(current()); },
            [this, current] { addAsOverlay(current()); },
            [this, current] { deleteAsset(current().id); }};
        tiles.append(new AssetLibraryCard(actions));
    }
    if (tiles != m_grid->tiles())
        m_grid->setTiles(tiles);
    refreshThumbnails();
}

void AssetsDestinationView::refreshThumbnails()
{
    const QList<AssetLibraryCard*> all = cards();
    for (qsizetype i = 0; i < all.size() && i < m_filtered.size(); ++i) {
        const Asset& asset = m_filtered[i];
        AssetLibraryCard::Flags flags;
        flags.isSelected = m_selection.ids.contains(asset.id);
        flags.canUseAsSlideImage = AssetLibrary::canUseAsSlideImage(asset, m_slide);
        flags.canUseInSelectedCell = AssetLibrary::canUseInSelectedCell(asset, m_slide, m_cellId);
        flags.canAddOverlay = AssetLibrary::canAddOverlay(asset, m_slide);
        all[i]->show(asset, AssetLibrary::usage(m_usage, asset.id), m_previews->image(asset),
                     flags);
    }
}

void AssetsDestinationView::importAssets()
{
    const LocalImageImportResult result =
        LocalImageImporter::importImagesToLibrary(m_editor(), window());
    if (m_interactive)
        LocalImageImporter::reportRefusals(window(), tr("Import Assets"), result);
}

void AssetsDestinationView::importStockImages()
{
    const StockImagePicker& picker = installedStockPicker();
    if (!picker)
        return;
    // The sheet may outlive this page when the window rebuilds it.
    QPointer<AssetsDestinationView> page(this);
    picker(window(), StockImagePickerRequest{m_project, m_slide, m_cellId, m_editor,
                                             [page](const QString& id) {
                                                 if (!page)
                                                     return;
                                                 page->m_selection.ids.insert(id);
                                                 page->rebuild();
                                             }});
}

void AssetsDestinationView::toggleAssetSelection(const QString& id, bool shift)
{
    m_selection.toggle(id, shift, m_filtered);
    rebuild();
}

void AssetsDestinationView::selectAllFilteredAssets()
{
    m_selection.selectAll(m_filtered);
    rebuild();
}

void AssetsDestinationView::clearAssetSelection()
{
    m_selection.clear();
    rebuild();
}

void AssetsDestinationView::deleteIds(const QSet<QString>& ids)
{
    if (ids.isEmpty())
        return;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool hadFocus = focused && isAncestorOf(focused);
    m_editor().deleteUnusedAssets(ids);
    m_selection.remove(ids);
    rebuild();
    if (hadFocus)
        keepFocusNear(focused);
}

void AssetsDestinationView::keepFocusNear(const QPointer<QWidget>& was)
{
    // The pressed button is disabled now that nothing is unused, and Qt would hand the focus on
    // to the search field, whose own undo then takes Ctrl+Z: stay among the buttons instead.
    if (was && was->isEnabled() && was->isVisible()) {
        was->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QPushButton* b : {m_selectAll, m_merge, m_createSlides, m_stock, m_import}) {
        if (b->isEnabled() && b->isVisible()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void AssetsDestinationView::deleteUnusedLibraryAssets()
{
    deleteIds(AssetLibrary::unusedIds(m_library, m_usage));
}

void AssetsDestinationView::deleteSelectedAssets()
{
    deleteIds(AssetLibrary::selectedUnusedIds(m_library, m_usage, m_selection));
}

void AssetsDestinationView::createSlidesFromSelection()
{
    const QList<QString> ids = AssetLibrary::selectedBaseImageIds(m_library, m_selection);
    const std::optional<QString> after =
        m_slide ? std::optional<QString>(m_slide->id) : std::nullopt;
    if (!m_editor().appendSlidesFromAssets(ids, after).isEmpty()) {
        m_selection.ids.clear();
        rebuild();
    }
}

void AssetsDestinationView::mergeDuplicates()
{
    const AssetDuplicateMergeResult result = m_editor().mergeDuplicateAssets();
    if (!result.removedAssetIds.isEmpty()) {
        m_selection.remove(
            QSet<QString>(result.removedAssetIds.begin(), result.removedAssetIds.end()));
        rebuild();
    }
}

void AssetsDestinationView::useAsSlideImage(const Asset& asset)
{
    if (!AssetLibrary::canUseAsSlideImage(asset, m_slide))
        return;
    // The signals refresh this page; take what the edit needs first.
    const QString slideId = m_slide->id;
    emit selectedCellIdChanged({});
    emit selectedMediaOverlayIdChanged({});
    m_editor().setSlideAsset(asset.id, slideId);
}

void AssetsDestinationView::useInSelectedCell(const Asset& asset)
{
    if (!AssetLibrary::canUseInSelectedCell(asset, m_slide, m_cellId))
        return;
    const QString slideId = m_slide->id;
    const QString cellId = *m_cellId;
    emit selectedMediaOverlayIdChanged({});
    m_editor().setCollageCellAsset(asset.id, cellId, slideId);
}

void AssetsDestinationView::addAsOverlay(const Asset& asset)
{
    if (!m_slide || asset.mediaType == MediaType::video)
        return;
    const QString slideId = m_slide->id;
    emit selectedCellIdChanged({});
    MediaOverlayKind kind = MediaOverlayKind::image;
    if (asset.giphyMetadata)
        kind = asset.giphyMetadata->contentType == GiphyContentType::gif
                   ? MediaOverlayKind::gif
                   : MediaOverlayKind::sticker;
    const auto id = m_editor().appendMediaOverlay(asset.id, kind, slideId);
    emit selectedMediaOverlayIdChanged(id.value_or(QString()));
}

void AssetsDestinationView::deleteAsset(const QString& id)
{
    m_editor().deleteAsset(id);
}

void AssetsDestinationView::addBuiltInBadge(const BuiltInBrandAsset& badge)
{
    // A badge whose artwork is missing changes nothing, the selection included.
    if (!m_slide || !BuiltInBrandAssetCatalog::payload(badge.id))
        return;
    const QString slideId = m_slide->id;
    emit selectedCellIdChanged({});
    const auto id = m_editor().addBuiltInBrandAssetOverlay(badge, slideId);
    emit selectedMediaOverlayIdChanged(id.value_or(QString()));
}
