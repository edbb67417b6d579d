/*
 * Runs the Assets library page: buttons that import, merge, select and delete, a section of
 * built-in badges, and a grid of asset cards. refresh brings in the project, the selected slide
 * and the selected cell; showControls and showCards then turn that state and m_selection into
 * enabled buttons and filled cards. Edits go through the editor that m_editor() returns, while
 * changes of the selected cell or overlay are sent out as signals. An edit, a signal or a progress
 * step can lead to this page being refreshed or even replaced, so several handlers copy ids first
 * or watch the page through a QPointer.
 */
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibraryCard.h"
#include "BrelvoMac/Sidebar/BuiltInBrandAssetsSection.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/Sidebar/WrappingRowLayout.h"
#include "BrelvoMac/Stock/LocalImageImportProgress.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/PreviewAssetStore.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// One picker for the whole process, shared by all pages. It is empty until setStockImagePicker is
// called, and an empty picker disables the stock button.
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

// A page that is already showing keeps its button state until showControls runs again, but a click
// reads whichever picker is installed at that moment.
void AssetsDestinationView::setStockImagePicker(StockImagePicker picker)
{
    installedStockPicker() = std::move(picker);
}

AssetsDestinationView::AssetsDestinationView(EditorSource editor, QWidget* parent)
    : AssetLibraryDestinationView(AssetLibrary::provider(), std::move(editor), parent)
    , m_previews(std::make_unique<PreviewAssetStore>(280))
{
    QWidget* const body = this->body();
    QVBoxLayout* const controls = controlsColumn();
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

    placeSearchRow();

    // The badge section goes into the column before the cards are placed.
    m_badges = new BuiltInBrandAssetsSection(
        [this](const BuiltInBrandAsset& badge) { addBuiltInBadge(badge); }, body);
    bodyColumn()->addWidget(m_badges);
    placeCards();

    // A changed preview refills the existing cards without a rebuild. The callback captures this,
    // so the destructor has to remove it.
    m_previewObserver = m_previews->addChangeObserver([this] { refreshThumbnails(); });
    // Left until last because showControls dereferences the buttons, labels and badge section
    // created above.
    rebuild();
}

AssetsDestinationView::~AssetsDestinationView()
{
    // Members are still alive in the destructor body, so the store can be reached here and can no
    // longer call into a page that is being torn down.
    m_previews->removeChangeObserver(m_previewObserver);
}

// Takes over a new state of the document. setProject comes first, because the preview and
// selection steps work on m_items, and the store learns the managed files before it is asked to
// preheat. rebuild comes last so that it sees all of it.
void AssetsDestinationView::refresh(const Project& project,
                                    const std::optional<Slide>& selectedSlide,
                                    const ManagedFileMap& managedFiles,
                                    const std::optional<QString>& selectedCellId,
                                    const std::optional<QString>& selectedMediaOverlayId)
{
    setProject(project, selectedSlide, managedFiles);
    m_cellId = selectedCellId;
    m_mediaOverlayId = selectedMediaOverlayId;
    m_previews->updateManagedFiles(managedFiles);
    m_previews->preheat(m_items);
    // Pruning is needed just when the asset list differs from the last one seen, or on the first
    // call; a change of slide or cell alone skips it.
    if (!m_lastAssets || *m_lastAssets != project.assets) {
        m_selection.prune(m_items);
        m_lastAssets = project.assets;
    }
    rebuild();
}

// The cast is unchecked. It holds because showCards fills the grid with AssetLibraryCard objects;
// putting another kind of widget there would be undefined behaviour.
QList<AssetLibraryCard*> AssetsDestinationView::cards() const
{
    QList<AssetLibraryCard*> result;
    for (QWidget* tile : grid()->tiles())
        result.append(static_cast<AssetLibraryCard*>(tile));
    return result;
}

void AssetsDestinationView::showControls()
{
    // Recorded hashes the cache has not checked yet count as they stand until a merge checks them;
    // one known not to describe its file does not.
    const AssetLibraryContents library = m_editor().libraryContents();
    m_controls = AssetLibrary::controls(
        m_project, AssetImport::presumedContentHashes(m_project, library.files, *library.hashes),
        m_items, m_filtered, m_usage, m_selection);
    // The stock button depends on whether a picker is installed, not on the computed controls, and
    // the tooltip tells the user why it is disabled.
    const bool hasStockPicker = bool(installedStockPicker());
    m_stock->setEnabled(hasStockPicker);
    m_stock->setToolTip(hasStockPicker ? tr("Search stock photo providers")
                                       : tr("Stock photo search is not available in this build"));
    m_createSlides->setEnabled(m_controls.canCreateSlides);
    m_merge->setEnabled(m_controls.canMergeDuplicates);
    m_selectAll->setEnabled(m_controls.canSelectAll);
    m_deleteUnused->setEnabled(m_controls.canDeleteUnused);
    // Hidden at zero groups, so the text for zero is set but not seen. The selection row below
    // follows the same rule and takes its Clear and Delete buttons with it.
    m_duplicates->setVisible(m_controls.duplicateGroupCount >= 1);
    m_duplicates->setText(AssetLibrary::duplicateGroupsText(m_controls.duplicateGroupCount));
    m_selectionRow->setVisible(m_controls.selectedCount >= 1);
    m_selectedCount->setText(AssetLibrary::selectedCountText(m_controls.selectedCount));
    m_deleteSelected->setEnabled(m_controls.canDeleteSelected);
    // A badge becomes an overlay on the selected slide, so without a slide there is nowhere to put
    // it.
    m_badges->setCanAddOverlay(m_slide.has_value());
}

// Fits the number of cards to m_filtered and then refills them all. Going from 5 matches to 3
// drops the last two cards; going back to 5 appends new ones for positions 3 and 4.
void AssetsDestinationView::showCards()
{
    QList<QWidget*> tiles = grid()->tiles();
    // Reuse cards in order; only the count changes the grid.
    while (tiles.size() > m_filtered.size())
        tiles.removeLast();
    while (tiles.size() < m_filtered.size()) {
        const qsizetype index = tiles.size();
        // Captures the position rather than the asset, because a reused card shows a different
        // asset after a search. The actions look up m_filtered[index] at click time, which
        // requires that there are never more live cards than filtered assets.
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
    // The list was changed at its end or not at all, so it differs exactly when the count has, and
    // an unchanged count spares the grid a new layout.
    if (tiles != grid()->tiles())
        grid()->setTiles(tiles);
    refreshThumbnails();
}

// Refills each card with its asset, usage count, image and flags. Selection changes, a new slide
// or cell and newly decoded previews all reach the cards this way.
void AssetsDestinationView::refreshThumbnails()
{
    const QList<AssetLibraryCard*> all = cards();
    // The preview observer can call this at other times than showCards does, so the loop stops at
    // the shorter of the two lists.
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
    // The import itself runs either way; the flag decides whether refused files are reported to
    // the user.
    if (m_interactive)
        LocalImageImporter::reportRefusals(window(), tr("Import Assets"), result);
}

void AssetsDestinationView::importStockImages()
{
    // Checked here as well as on the button, since calling an empty std::function would throw.
    const StockImagePicker& picker = installedStockPicker();
    if (!picker)
        return;
    // The sheet may outlive this page when the window rebuilds it.
    QPointer<AssetsDestinationView> page(this);
    picker(window(), StockImagePickerRequest{m_project, m_slide, m_cellId, m_editor,
                                             [page](const QString& id) {
                                                 if (!page)
                                                     return;
                                                 // Adds to the selection instead of replacing it, so
                                                 // calls for several ids leave them all selected.
                                                 page->m_selection.ids.insert(id);
                                                 page->rebuild();
                                             }});
}

// Hands over the filtered list, in the order the cards show, so a Shift toggle works on what the
// user sees and not on hidden assets.
void AssetsDestinationView::toggleAssetSelection(const QString& id, bool shift)
{
    m_selection.toggle(id, shift, m_filtered);
    rebuild();
}

void AssetsDestinationView::selectAllFilteredAssets()
{
    // Passes what the search and filter leave: with 10 assets and 3 matches, 3 are handed over.
    m_selection.selectAll(m_filtered);
    rebuild();
}

void AssetsDestinationView::clearAssetSelection()
{
    m_selection.clear();
    rebuild();
}

// Common path for both bulk deletions. An empty set makes no edit. The ids leave the selection
// before the rebuild, so the selected count no longer includes them.
void AssetsDestinationView::deleteIds(const QSet<QString>& ids)
{
    if (ids.isEmpty())
        return;
    // Recorded before the edit, because the rebuild can disable or destroy the pressed button.
    // Focus that was outside this page is left alone afterwards.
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
    // Tried in this order, skipping what is disabled or hidden. The import button is not disabled
    // by showControls, which makes it the last resort; if none qualifies, focus stays where Qt put
    // it.
    for (QPushButton* b : {m_selectAll, m_merge, m_createSlides, m_stock, m_import}) {
        if (b->isEnabled() && b->isVisible()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void AssetsDestinationView::deleteUnusedLibraryAssets()
{
    // Works on m_items and not on m_filtered, so a search that hides some unused assets does not
    // keep them from being deleted.
    deleteIds(AssetLibrary::unusedIds(m_items, m_usage));
}

void AssetsDestinationView::deleteSelectedAssets()
{
    // Also takes m_items, so assets selected before a search narrowed the grid still count.
    // Selected ids that are not in the returned set stay selected.
    deleteIds(AssetLibrary::selectedUnusedIds(m_items, m_usage, m_selection));
}

void AssetsDestinationView::createSlidesFromSelection()
{
    const QList<QString> ids = AssetLibrary::selectedBaseImageIds(m_items, m_selection);
    // The selected slide's id tells the editor where to add the new slides; with no slide selected
    // it gets nullopt.
    const std::optional<QString> after =
        m_slide ? std::optional<QString>(m_slide->id) : std::nullopt;
    // The selection is cleared once slides were made. If the editor returns none, it stays, so the
    // user need not select again.
    if (!m_editor().appendSlidesFromAssets(ids, after).isEmpty()) {
        m_selection.ids.clear();
        rebuild();
    }
}

void AssetsDestinationView::mergeDuplicates()
{
    // A local editor, so that the merge does not need m_editor from a page that may be gone by
    // then.
    const ProjectDocumentEditor editor = m_editor();
    // The files whose recorded hashes would fold are hashed once, off the window's thread; the
    // window may rebuild this page meanwhile.
    const QPointer<AssetsDestinationView> page(this);
    // The page is tested after the call, since it can disappear during it. A false result or a
    // vanished page ends here, before anything is merged.
    if (!LocalImageImportProgress::readyDuplicateCheck(window(), tr("Merge Duplicates"),
                                                       editor.libraryContents()) ||
        !page)
        return;
    const AssetDuplicateMergeResult result = editor.mergeDuplicateAssets();
    if (!result.removedAssetIds.isEmpty()) {
        // Assets that were merged away no longer exist, so their ids must not stay in the
        // selection count.
        m_selection.remove(
            QSet<QString>(result.removedAssetIds.begin(), result.removedAssetIds.end()));
    }
    // A merge that found a recorded hash untrue folds less than the page showed.
    rebuild();
}

void AssetsDestinationView::useAsSlideImage(const Asset& asset)
{
    // The slide is dereferenced right below, so this check has to turn down a missing slide as
    // well as an unsuitable asset.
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
    // Clears the overlay selection but not the cell's, so the cell that receives the picture stays
    // selected.
    emit selectedMediaOverlayIdChanged({});
    m_editor().setCollageCellAsset(asset.id, cellId, slideId);
}

void AssetsDestinationView::addAsOverlay(const Asset& asset)
{
    if (!m_slide || asset.mediaType == MediaType::video)
        return;
    const QString slideId = m_slide->id;
    emit selectedCellIdChanged({});
    // An asset without GIPHY metadata becomes an image overlay. With metadata, the gif content
    // type gives a gif overlay and any other type a sticker.
    MediaOverlayKind kind = MediaOverlayKind::image;
    if (asset.giphyMetadata)
        kind = asset.giphyMetadata->contentType == GiphyContentType::gif
                   ? MediaOverlayKind::gif
                   : MediaOverlayKind::sticker;
    const auto id = m_editor().appendMediaOverlay(asset.id, kind, slideId);
    // Selects the new overlay. If the editor returned no id, an empty string goes out instead.
    emit selectedMediaOverlayIdChanged(id.value_or(QString()));
}

void AssetsDestinationView::deleteAsset(const QString& id)
{
    // Passes the id straight on with no check for use, unlike the bulk deletions. The selection is
    // not touched here; refresh prunes it once the project's asset list has changed.
    m_editor().deleteAsset(id);
}

void AssetsDestinationView::addBuiltInBadge(const BuiltInBrandAsset& badge)
{
    // A badge whose artwork is missing changes nothing, the selection included.
    const std::optional<BuiltInBrandAssetPayload> payload =
        BuiltInBrandAssetCatalog::payload(badge.id);
    if (!m_slide || !payload)
        return;
    // The slide id and the editor are held locally, so the steps after the hashing do not depend
    // on what m_slide or m_editor have become.
    const QString slideId = m_slide->id;
    const ProjectDocumentEditor editor = m_editor();
    // The media the badge is compared with are hashed once, off the window's thread: those
    // stored without a hash, and those whose recorded hash is the badge's. The window may
    // rebuild this page meanwhile.
    const QPointer<AssetsDestinationView> page(this);
    // The badge's hash tells the check which recorded hashes matter. The page is tested before the
    // signals, since emitting from a destroyed object is undefined; stopping here leaves both the
    // project and the selection unchanged.
    if (!LocalImageImportProgress::readyLibrary(window(), tr("Add as Overlay"),
                                                editor.libraryContents(), {payload->contentHash}) ||
        !page)
        return;
    emit selectedCellIdChanged({});
    const auto id = editor.addBuiltInBrandAssetOverlay(badge, slideId);
    emit selectedMediaOverlayIdChanged(id.value_or(QString()));
}
