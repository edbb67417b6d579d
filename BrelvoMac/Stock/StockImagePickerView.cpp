/*
 * Builds the stock-photo search sheet and drives it from one state object, m_state. Choices of
 * provider, query and filter are written to the state and followed by refresh(), which pushes the
 * whole state back into the widgets. A search runs through fetch(): m_state decides whether it may
 * start, the client answers in a callback, and m_state decides whether that answer still counts.
 * An import copies what it needs into its closures and is tied to m_importContext instead of the
 * sheet, so it can finish after the sheet is gone. The download quality is kept in QSettings and
 * read again for each import.
 */
#include "BrelvoMac/Stock/StockImagePickerView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Stock/MediaImageViews.h"
#include "BrelvoMac/Stock/MediaResultsArea.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/Stock/StockSheetLayout.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// Rebuilds a menu from the options that are valid now and selects the current one. Each entry
// carries its enumerator as an int, which menuValue() turns back into the enum, so the entry order
// is free to differ from the enum order.
template <class E> void fillMenu(QComboBox* menu, const QList<E>& options, E current)
{
    // Clearing and refilling would otherwise emit currentIndexChanged for entries that are only
    // passing through.
    const QSignalBlocker blocker(menu);
    menu->clear();
    for (E option : options)
        menu->addItem(label(option), QVariant::fromValue(int(option)));
    // A value the menu does not list (Pixabay's order left for Unsplash) shows no entry.
    menu->setCurrentIndex(int(options.indexOf(current)));
}

// The inverse of the int stored by fillMenu(). With no entry selected the data is invalid and
// reads as 0, so call it from a handler that runs after the user has picked an entry.
template <class E> E menuValue(const QComboBox* menu)
{
    return E(menu->currentData().toInt());
}

} // namespace

StockImagePickerView::StockImagePickerView(StockImagePickerRequest request, QWidget* parent)
    : RemoteMediaSheet(tr("Stock Images"),
                       tr("Search provider libraries, import selected photos into the project "
                          "Library, then reuse them without duplicates."),
                       parent)
    , m_request(std::move(request))
{
    QWidget* controls = this->controls();
    QVBoxLayout* controlsColumn = this->controlsColumn();
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* providers = new QWidget(controls);
    providers->setObjectName(QStringLiteral("providerPicker"));
    providers->setFixedWidth(300);
    auto* segments = new QHBoxLayout(providers);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the one before it.
    auto* group = new QButtonGroup(this);
    // Segments whose chosen one is filled in a tint that stands out in either appearance.
    for (StockProvider provider : StockImagePickerState::providers()) {
        auto* button = new InspectorSegmentButton(providerDisplayName(provider), providers);
        button->setCheckable(true);
        button->setChecked(provider == m_state.provider());
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::StrongFocus);
        group->addButton(button);
        segments->addWidget(button);
        m_providerButtons.append(button);
        // clicked comes from the user and not from setChecked(), so the setChecked() calls in
        // refresh() do not lead back into setProvider().
        connect(button, &QToolButton::clicked, this, [this, provider] { setProvider(provider); });
    }
    // A change of provider toggles two buttons, one off and one on, and the tint is worked out
    // again after each.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { tintProviders(); });
    // The initial segment was checked before the group was connected, so the first tint has to be
    // asked for here.
    tintProviders();
    row->addWidget(providers);
    makeQueryField(tr("Search photos"));
    // textEdited reports typing only. The setText() in setQuery() does not emit it, so the two
    // cannot call each other in a loop.
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString& text) { setQuery(text); });
    connect(m_query, &QLineEdit::returnPressed, this, &StockImagePickerView::search);
    row->addWidget(m_query, 1);
    m_search =
        new QPushButton(symbolIcon(QStringLiteral("magnifyingglass")), tr("Search"), controls);
    // Return in the query field already searches through returnPressed. As an auto-default button
    // of the dialog, this one could be clicked by the same key press and search a second time.
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, &StockImagePickerView::search);
    row->addWidget(m_search);
    controlsColumn->addLayout(row);

    m_disclosure = new QToolButton(controls);
    m_disclosure->setText(tr("Advanced Filters"));
    m_disclosure->setCheckable(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setAutoRaise(true);
    controlsColumn->addWidget(m_disclosure);
    // Creates m_filters and its menus, which the lines below and refreshFilters() rely on. The
    // panel starts hidden to match the unchecked disclosure button with its right arrow.
    buildFilters();
    m_filters->setParent(controls);
    m_filters->hide();
    controlsColumn->addWidget(m_filters);
    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_filters->setVisible(open);
    });

    addResults(
        {StockImagePickerState::kColumnCount,
         tr("No Stock Images"),
         QStringLiteral("photo.on.rectangle.angled"),
         {},
         {}},
        [this] { loadMore(); }, [this] { refresh(); });
}

StockImagePickerView::~StockImagePickerView() = default;

// open() returns at once and leaves the sheet running, so the sheet lives on the heap and
// WA_DeleteOnClose frees it. The caller gets no pointer to keep.
void StockImagePickerView::present(QWidget* parent, StockImagePickerRequest request)
{
    auto* sheet = new StockImagePickerView(std::move(request), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Creates the six menus, lays them out in two rows and connects them. Except for the quality menu
// they stay empty here, because refreshFilters() fills them from the state each time.
void StockImagePickerView::buildFilters()
{
    m_filters = new QWidget(this);
    m_filters->setObjectName(QStringLiteral("providerFilters"));
    auto* panel = new QVBoxLayout(m_filters);
    panel->setContentsMargins(0, 8, 0, 0);
    panel->setSpacing(10);
    // The accessible name is also the key that filterMenu() looks up, so renaming a menu here
    // changes what callers must ask for.
    const auto menu = [this](const QString& accessibleName) {
        auto* box = new QComboBox(m_filters);
        box->setAccessibleName(accessibleName);
        return box;
    };
    m_orientation = menu(tr("Orientation"));
    m_color = menu(tr("Color"));
    m_quality = menu(tr("Download Quality"));
    m_order = menu(tr("Order"));
    m_size = menu(tr("Size"));
    m_category = menu(tr("Category"));
    // The quality entries do not depend on the provider, so they are added once. Their data is the
    // raw value that goes into QSettings, not an int as in fillMenu().
    for (StockImageDownloadQuality quality : allCases<StockImageDownloadQuality>())
        m_quality->addItem(label(quality), rawValue(quality));

    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    first->addWidget(
        StockSheetLayout::filterField(tr("Orientation"), m_orientation, 78, m_filters));
    first->addWidget(StockSheetLayout::filterField(tr("Color"), m_color, 78, m_filters));
    first->addWidget(StockSheetLayout::filterField(tr("Quality"), m_quality, 78, m_filters));
    panel->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    // These three fields are kept as members so that refreshFilters() can hide a menu together
    // with its title.
    m_orderField = StockSheetLayout::filterField(tr("Order"), m_order, 78, m_filters);
    m_sizeField = StockSheetLayout::filterField(tr("Size"), m_size, 78, m_filters);
    m_categoryField = StockSheetLayout::filterField(tr("Category"), m_category, 78, m_filters);
    second->addWidget(m_orderField);
    second->addWidget(m_sizeField);
    second->addWidget(m_categoryField);
    panel->addLayout(second);

    // Applies a choice to its store first and redraws second, so refresh() already sees the new
    // value. activated is emitted for a choice by the user and not for setCurrentIndex(), so
    // refilling the menus does not trigger it. The apply closure is copied because the connection
    // outlives this function.
    const auto onChange = [this](QComboBox* box, auto apply) {
        connect(box, &QComboBox::activated, this, [this, apply] {
            apply();
            refresh();
        });
    };
    onChange(m_orientation,
             [this] { m_state.setOrientation(menuValue<StockImageOrientation>(m_orientation)); });
    onChange(m_color, [this] { m_state.setColor(menuValue<StockImageColor>(m_color)); });
    onChange(m_order, [this] { m_state.setOrder(menuValue<StockImageOrder>(m_order)); });
    onChange(m_size, [this] { m_state.setPexelsSize(menuValue<PexelsImageSize>(m_size)); });
    onChange(m_category,
             [this] { m_state.setPixabayCategory(menuValue<PixabayCategory>(m_category)); });
    // Written to the settings rather than to m_state, so the choice also holds for sheets opened
    // later.
    onChange(m_quality, [this] {
        QSettings().setValue(StockImagePickerState::kDownloadQualityKey,
                             m_quality->currentData().toString());
    });
}

// Finds a menu by its translated accessible name, whether or not it is visible. The quality menu
// answers to "Download Quality", although the title beside it reads "Quality". An unknown title
// gives null.
QComboBox* StockImagePickerView::filterMenu(const QString& title) const
{
    for (QComboBox* box : {m_orientation, m_color, m_quality, m_order, m_size, m_category}) {
        if (box->accessibleName() == title)
            return box;
    }
    return nullptr;
}

// Returns the stored text as it is, or "optimized" when nothing is stored. Callers pass it through
// StockImagePickerState::downloadQuality() before they use it.
QString StockImagePickerView::downloadQualityRaw() const
{
    return QSettings()
        .value(StockImagePickerState::kDownloadQualityKey, QStringLiteral("optimized"))
        .toString();
}

// Refills the menus because the orientation, color and order options come from the state and can
// change with the provider. Size and category always list all their cases, and their fields are
// hidden where they do not apply.
void StockImagePickerView::refreshFilters()
{
    fillMenu(m_orientation, m_state.orientationOptions(), m_state.orientation());
    fillMenu(m_color, m_state.colorOptions(), m_state.color());
    fillMenu(m_order, m_state.orderOptions(), m_state.order());
    fillMenu(m_size, allCases<PexelsImageSize>(), m_state.pexelsSize());
    fillMenu(m_category, allCases<PixabayCategory>(), m_state.pixabayCategory());
    {
        const QSignalBlocker blocker(m_quality);
        // Selects by position, so highestAvailable has to stay the second case that allCases()
        // lists. Every other quality selects the first entry.
        m_quality->setCurrentIndex(StockImagePickerState::downloadQuality(downloadQualityRaw()) ==
                                           StockImageDownloadQuality::highestAvailable
                                       ? 1
                                       : 0);
    }
    const StockProvider provider = m_state.provider();
    // For Unsplash the second row shows Order alone, for Pexels Size alone, and for Pixabay Order
    // and Category.
    m_orderField->setVisible(provider != StockProvider::pexels);
    m_sizeField->setVisible(provider == StockProvider::pexels);
    m_categoryField->setVisible(provider == StockProvider::pixabay);
}

bool StockImagePickerView::hasKey() const
{
    return StockMediaServices::shared().key(apiKeyProvider(m_state.provider())).has_value();
}

// Switches the provider and redraws, but sends no request itself; the user still has to search.
void StockImagePickerView::setProvider(StockProvider provider)
{
    m_state.setProvider(provider);
    refresh();
}

void StockImagePickerView::setQuery(const QString& query)
{
    m_state.setQuery(query);
    // When the text came from the field it is equal already. Setting it again would move the
    // cursor to the end while the user types in the middle.
    if (m_query->text() != query)
        m_query->setText(query);
    refresh();
}

// Starts over with a new result list, while loadMore() asks the same fetch() to continue the
// present one.
void StockImagePickerView::search()
{
    fetch(true);
}

void StockImagePickerView::loadMore()
{
    fetch(false);
}

// Asks the state for permission, shows the searching state and then sends the request.
// beginSearch() returns nothing when no search should start, and then nothing is redrawn either.
void StockImagePickerView::fetch(bool reset)
{
    const StockMediaServices& services = StockMediaServices::shared();
    const std::optional<QString> key = services.key(apiKeyProvider(m_state.provider()));
    const auto fetch = m_state.beginSearch(reset, key.has_value(), QLocale().name());
    if (!fetch)
        return;
    refresh();
    // The key is dereferenced without a test here, so beginSearch() must not hand out a fetch when
    // it was told that no key exists. The callback keeps its own copy of the fetch, which lets
    // finishSearch() match the answer to its request; the sheet is redrawn only if it returns
    // true.
    services.stockClient().search(StockImagePickerState::request(*fetch), *key, this,
                                  [this, fetch = *fetch](StockSearchResult result) {
                                      if (m_state.finishSearch(fetch, result))
                                          refresh();
                                  });
}

// Marks the photo as importing, reports the download to its provider, and then imports and
// optionally places it. Quality, placement, editor and callback are fixed at this point, so later
// changes in the sheet do not affect a running import.
void StockImagePickerView::startImport(const StockPhotoCandidate& candidate,
                                       StockImportAction action)
{
    // The editor is tested first, so a sheet without one never marks a photo as importing.
    if (!m_request.editor || !m_state.startImport(candidate))
        return;
    refresh();
    const StockMediaServices& services = StockMediaServices::shared();
    const ProjectDocumentEditor editor = m_request.editor();
    // A photo the project already holds is reused, so no download is reported for it.
    if (!MediaImportService::existingStockAssetId(editor.currentProject(), candidate)) {
        // Tracking carries the key of the photo's own provider, never the sheet's current one.
        if (const auto key = services.key(apiKeyProvider(candidate.provider)))
            services.stockClient().trackDownload(candidate, *key);
    }
    const StockImageDownloadQuality quality =
        StockImagePickerState::downloadQuality(downloadQualityRaw());
    const std::optional<StockImagePlacement> placement =
        StockImagePickerState::placement(action, m_request.selectedSlide, m_request.selectedCellId);
    // Guarded pointers, because the sheet can be closed while the import runs. onImported is
    // copied out of m_request for the same reason: m_request goes away with the sheet.
    QPointer<StockImagePickerView> sheet(this);
    QPointer<QObject> context = m_importContext;
    const auto onImported = m_request.onImported;
    // The common end of each path. It updates the sheet if that still exists, then tells the
    // opener about a success even if the sheet is gone. A failure reaches the user only through
    // the state's message in the sheet.
    const auto finish = [sheet, candidate, onImported](const MediaImportResult& result) {
        if (sheet) {
            sheet->m_state.finishImport(
                candidate,
                result ? std::nullopt : std::optional<QString>(result.error().description()));
            sheet->refresh();
        }
        if (result && onImported)
            onImported(*result);
    };
    services.importer().importStockImage(
        candidate, editor, quality, context,
        [context, editor, placement, finish](MediaImportResult result) {
            // A failed import, or one without a placement, ends here; a successful one then leaves
            // the photo in the library only.
            if (!result || !placement) {
                finish(result);
                return;
            }
            // On the next turn, so the window closes the import's undo step first and the
            // placing is a step of its own.
            QTimer::singleShot(0, context, [context, editor, placement, finish, result] {
                if (!context)
                    return;
                // A cell id means the photo goes into that cell of a collage; without one it
                // becomes the asset of the slide.
                if (placement->cellId)
                    editor.setCollageCellAsset(*result, *placement->cellId, placement->slideId);
                else
                    editor.setSlideAsset(*result, placement->slideId);
                // Called after the placing, so the refresh and onImported see the project with the
                // photo already in place.
                finish(result);
            });
        });
}

// Hands the current results to the area together with m_shownCandidates, the list by which
// refresh() later finds the candidate of each card. The card's actions copy their candidate, so
// they do not depend on the result list staying unchanged.
void StockImagePickerView::rebuildGrid()
{
    m_area->showResults<StockPhotoCandidate>(
        m_state.results().results(), m_shownCandidates,
        [this](const StockPhotoCandidate& candidate, QWidget* grid) {
            auto* thumbnail = new RemoteImageView(RemoteImageView::Scaling::fill);
            thumbnail->setURL(candidate.thumbnailURL, *StockMediaServices::shared().thumbnails);
            return new MediaResultCard(
                thumbnail, 150,
                [this, candidate] { startImport(candidate, StockImportAction::libraryOnly); },
                [this, candidate] { startImport(candidate, StockImportAction::useSelection); },
                grid);
        });
}

void StockImagePickerView::tintProviders()
{
    InspectorControlPalette::tintCheckedSegments(m_providerButtons, palette());
}

void StockImagePickerView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A live switch of appearance: the chosen provider's fill follows the new palette.
    if (event->type() == QEvent::PaletteChange)
        tintProviders();
}

// Brings each part of the sheet in line with the state, the stored key and the live project. It
// can be called at any time and changes no search or import state.
void StockImagePickerView::refresh()
{
    // A call that arrives while a redraw is running is dropped, not queued. The flag is cleared at
    // the very end, so an early return added below must clear it too.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const bool key = hasKey();
    const StockProvider provider = m_state.provider();
    // Relies on the buttons having been created in the order of providers(). An exclusive group
    // ignores unchecking its checked button, so going from the first to the third segment takes
    // effect when the third is checked.
    for (qsizetype i = 0; i < m_providerButtons.size(); ++i)
        m_providerButtons[i]->setChecked(StockImagePickerState::providers()[i] == provider);
    m_search->setEnabled(m_state.canSearch(key) && !m_state.results().isSearching());
    refreshFilters();
    m_keyHint->setText(m_state.keyHint());
    showKeyHint(!key);
    StockSheetLayout::showError(m_error, m_state.errorMessage());

    m_area->searchingTitle()->setText(m_state.searchingTitle());
    m_area->showArea(m_state.area(), tr("No Stock Images"), m_state.emptyDescription(key));
    rebuildGrid();
    // Without an editor the cards are compared with an empty project.
    const Project live = m_request.editor ? m_request.editor().currentProject() : Project();
    // Must follow rebuildGrid(), since card i is described by m_shownCandidates[i].
    m_area->showCards<RemoteImageView>([&](qsizetype i) {
        return m_state.card(m_shownCandidates[i], live, m_request.selectedSlide.has_value());
    });
    m_area->setLoadMore(m_state.canLoadMore(key), m_state.results().isLoadingMore());
    m_refreshing = false;
}
