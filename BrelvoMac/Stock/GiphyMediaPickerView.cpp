/*
 * Builds the GIPHY sheet's controls and turns each user action into a change of m_state followed
 * by refresh, which sets the widgets from that state. A fetch passes through beginFetch, asks for
 * a random id if there is none yet, and then goes to requestResults, whose reply ends in
 * finishFetch. An import is handed to the shared importer with copies of what it needs, because
 * its callback may run after the sheet is gone. The query field, results area, error line and
 * import context come from the base class.
 */
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/Stock/MediaImageViews.h"
#include "BrelvoMac/Stock/MediaResultsArea.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/Stock/StockSheetLayout.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ProjectDocumentEditor.h"

namespace {

constexpr int kThumbnailHeight = 148;

// Segments whose chosen one is filled in a tint that stands out in either appearance.
QWidget* segmented(const QStringList& titles, QList<QAbstractButton*>& buttons, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the others.
    auto* group = new QButtonGroup(box);
    for (const QString& title : titles) {
        auto* button = new InspectorSegmentButton(title, box);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::StrongFocus);
        group->addButton(button);
        row->addWidget(button);
        // Kept in the order of the titles; the constructor and refresh address the segments by
        // index.
        buttons.append(button);
    }
    InspectorControlPalette::keepCheckedSegmentsTinted(group, box);
    return box;
}

} // namespace

GiphyMediaPickerView::GiphyMediaPickerView(GiphyMediaPickerRequest request, QWidget* parent)
    : RemoteMediaSheet(
          tr("GIPHY"),
          tr("Search GIFs and stickers, then place them as reusable animated media overlays."),
          parent)
    , m_request(std::move(request))
{
    QWidget* controls = this->controls();
    QVBoxLayout* controlsColumn = this->controlsColumn();

    auto* queryRow = new QHBoxLayout;
    queryRow->setSpacing(12);
    QWidget* modes = segmented({title(GiphyBrowseMode::search), title(GiphyBrowseMode::trending)},
                               m_modeButtons, controls);
    modes->setObjectName(QStringLiteral("modePicker"));
    modes->setFixedWidth(220);
    // Listens to clicked rather than toggled: refresh calls setChecked, which does not emit
    // clicked, so redrawing cannot set the mode again.
    connect(m_modeButtons[0], &QAbstractButton::clicked, this,
            [this] { setBrowseMode(GiphyBrowseMode::search); });
    connect(m_modeButtons[1], &QAbstractButton::clicked, this,
            [this] { setBrowseMode(GiphyBrowseMode::trending); });
    queryRow->addWidget(modes);
    makeQueryField(tr("Search GIPHY"));
    m_query->setText(m_state.query());
    // textEdited reports typing only, so the setText calls here and in setQuery do not come back
    // as edits.
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString& text) { setQuery(text); });
    // Return can arrive while the fetch button is disabled; beginFetch then decides whether
    // anything is sent.
    connect(m_query, &QLineEdit::returnPressed, this, [this] { fetch(true); });
    queryRow->addWidget(m_query, 1);
    m_fetch = new QPushButton(controls);
    m_fetch->setObjectName(QStringLiteral("fetchButton"));
    // Push buttons in a dialog are auto default, so Return in the query field could otherwise
    // press this one as well as emit returnPressed.
    m_fetch->setAutoDefault(false);
    connect(m_fetch, &QPushButton::clicked, this, [this] { fetch(true); });
    queryRow->addWidget(m_fetch);
    controlsColumn->addLayout(queryRow);

    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(16);
    QWidget* types = segmented({tr("GIFs"), tr("Stickers")}, m_typeButtons, controls);
    connect(m_typeButtons[0], &QAbstractButton::clicked, this,
            [this] { setContentType(GiphyContentType::gif); });
    connect(m_typeButtons[1], &QAbstractButton::clicked, this,
            [this] { setContentType(GiphyContentType::sticker); });
    filterRow->addWidget(StockSheetLayout::filterField(tr("Type"), types, 54, controls));
    m_rating = new QComboBox(controls);
    m_rating->setAccessibleName(tr("Rating"));
    // The menu shows "PG-13" but carries "pg-13" as its data, which is the form the state compares
    // and sends.
    for (const QString& rating : GiphyMediaPickerState::ratings())
        m_rating->addItem(rating.toUpper(), rating);
    // activated is emitted for the user's choice only, so setCurrentIndex in refresh does not lead
    // back here.
    connect(m_rating, &QComboBox::activated, this,
            [this] { setRating(m_rating->currentData().toString()); });
    filterRow->addWidget(StockSheetLayout::filterField(tr("Rating"), m_rating, 54, controls));
    filterRow->addStretch(1);
    auto* powered = SidebarTextStyles::label(tr("Powered by GIPHY"),
                                             SidebarTextStyles::Style::caption, controls);
    QFont font = powered->font();
    font.setWeight(QFont::DemiBold);
    powered->setFont(font);
    filterRow->addWidget(powered);
    controlsColumn->addLayout(filterRow);

    addResults(
        {GiphyMediaPickerState::kColumnCount, tr("No GIPHY Results"), QStringLiteral("sparkles"),
         tr("Searching GIPHY..."),
         tr("Add a GIPHY API key in Settings (Edit \u203A Settings...) before searching.")},
        [this] { fetch(false); }, [this] { refresh(); });
}

GiphyMediaPickerView::~GiphyMediaPickerView() = default;

GiphyMediaPickerView* GiphyMediaPickerView::present(QWidget* parent,
                                                    GiphyMediaPickerRequest request)
{
    auto* sheet = new GiphyMediaPickerView(std::move(request), parent);
    // The returned pointer must not be used once the sheet has closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void GiphyMediaPickerView::setBrowseMode(GiphyBrowseMode mode)
{
    m_state.setBrowseMode(mode);
    refresh();
}

void GiphyMediaPickerView::setContentType(GiphyContentType type)
{
    m_state.setContentType(type);
    refresh();
}

void GiphyMediaPickerView::setRating(const QString& rating)
{
    m_state.setRating(rating);
    refresh();
}

void GiphyMediaPickerView::setQuery(const QString& query)
{
    m_state.setQuery(query);
    // While the user types, the field already holds this text. Setting it again would move the
    // cursor to the end and clear the undo history.
    if (m_query->text() != query)
        m_query->setText(query);
    refresh();
}

// Starts a new list when reset is true and otherwise loads the next page. A call that the state
// does not allow, such as one without a key, ends without a request or a message.
void GiphyMediaPickerView::fetch(bool reset)
{
    const StockMediaServices& services = StockMediaServices::shared();
    const std::optional<QString> key = services.key(APIKeyProvider::giphy);
    const auto fetch = m_state.beginFetch(reset, key.has_value());
    if (!fetch)
        return;
    // beginFetch has already changed the state, so this redraw shows the fetch as running before
    // any reply arrives. It also returns nothing without a key, so the key dereferenced below has
    // a value.
    refresh();
    std::shared_ptr<GiphySearching> client = services.giphyClient(*key);
    if (m_state.randomID()) {
        requestResults(*fetch, client);
        return;
    }
    // The random id is asked for once; a failure is dropped and the fetch goes on without it.
    client->randomID(this, [this, fetch = *fetch, client](Expected<QString, StockServiceError> id) {
        // Another fetch may have stored an id while this one waited; the stored one stays in use.
        if (id && !m_state.randomID())
            m_state.setRandomID(*id);
        requestResults(fetch, client);
    });
}

// The endpoint follows the mode recorded in the fetch, because the user may have switched modes
// while the random id was being asked for. The callback holds the client, keeping it alive until
// the reply.
void GiphyMediaPickerView::requestResults(const GiphyMediaPickerState::Fetch& fetch,
                                          std::shared_ptr<GiphySearching> client)
{
    const auto done = [this, fetch,
                       client](Expected<QList<GiphySearchResult>, StockServiceError> result) {
        // The fetch goes back with its reply so that the paged results can tell which request was
        // answered; the sheet is redrawn only if they report true.
        if (m_state.finishFetch(fetch, result))
            refresh();
    };
    if (fetch.query.mode == GiphyBrowseMode::trending)
        client->trending(m_state.trendingRequest(fetch), this, done);
    else
        client->search(
            m_state.searchRequest(fetch, GiphyMediaPickerState::requestLanguage(QLocale().name())),
            this, done);
}

void GiphyMediaPickerView::startImport(const GiphySearchResult& result, GiphyImportAction action)
{
    // The editor is tested first. Were the import recorded without one, nothing would finish it
    // and its id would stay marked as importing.
    if (!m_request.editor || !m_state.startImport(result))
        return;
    refresh();
    // The editor and onInserted are copied out of m_request, which is destroyed with the sheet
    // while the import may still be running.
    const ProjectDocumentEditor editor = m_request.editor();
    // Becomes null when the sheet is deleted, which turns finish into a no-op for an import that
    // outlives it.
    QPointer<GiphyMediaPickerView> sheet(this);
    const auto onInserted = m_request.onInserted;
    const auto finish = [sheet, result](const std::optional<QString>& failure) {
        if (!sheet)
            return;
        sheet->m_state.finishImport(result, failure);
        sheet->refresh();
    };
    const MediaImportService importer = StockMediaServices::shared().importer();
    if (action == GiphyImportAction::libraryOnly) {
        importer.importGiphyMedia(
            result, editor, m_importContext, [finish](MediaImportResult imported) {
                finish(imported ? std::nullopt
                                : std::optional<QString>(imported.error().description()));
            });
        return;
    }
    importer.insertGiphyMedia(
        result, m_request.slideId, editor, m_importContext,
        [finish, onInserted](MediaImportResult inserted) {
            // Called outside finish, so the window hears of the new overlay even if the sheet has
            // closed meanwhile.
            if (inserted && onInserted)
                onInserted(*inserted);
            finish(inserted ? std::nullopt
                            : std::optional<QString>(inserted.error().description()));
        });
}

// Brings the cards in line with the state's results, with m_shownResults as the list behind them.
// Each button captures its own result by value, so it does not depend on a position in a list that
// later changes.
void GiphyMediaPickerView::rebuildGrid()
{
    m_area->showResults<GiphySearchResult>(
        m_state.results().results(), m_shownResults,
        [this](const GiphySearchResult& result, QWidget* grid) {
            auto* thumbnail = new GiphyAnimatedThumbnailView;
            thumbnail->setURLs(result.stillImageURL, GiphyMediaPickerState::animatedURL(result));
            return new MediaResultCard(
                thumbnail, kThumbnailHeight,
                [this, result] { startImport(result, GiphyImportAction::libraryOnly); },
                [this, result] { startImport(result, GiphyImportAction::useSelection); }, grid);
        });
}

void GiphyMediaPickerView::refresh()
{
    // The results area was given a callback to refresh. A call arriving while the widgets are
    // being set is dropped, as the outer one is already drawing the current state.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const bool key = StockMediaServices::shared().key(APIKeyProvider::giphy).has_value();
    const bool trending = m_state.browseMode() == GiphyBrowseMode::trending;
    // An exclusive group ignores unchecking its checked button, so on a switch it is the
    // setChecked(true) call that moves the selection. Both calls are needed to cover both
    // directions.
    m_modeButtons[0]->setChecked(!trending);
    m_modeButtons[1]->setChecked(trending);
    const bool stickers = m_state.contentType() == GiphyContentType::sticker;
    m_typeButtons[0]->setChecked(!stickers);
    m_typeButtons[1]->setChecked(stickers);
    m_query->setEnabled(!trending);
    m_fetch->setText(m_state.fetchButtonTitle());
    m_fetch->setIcon(
        symbolIcon(trending ? QStringLiteral("flame") : QStringLiteral("magnifyingglass")));
    m_fetch->setEnabled(m_state.canFetch(key) && !m_state.results().isSearching());
    m_rating->setCurrentIndex(int(GiphyMediaPickerState::ratings().indexOf(m_state.rating())));
    showKeyHint(!key);
    StockSheetLayout::showError(m_error, m_state.errorMessage());

    m_area->showArea(m_state.area(), tr("No GIPHY Results"), m_state.emptyDescription(key));
    // Has to run before showCards, whose callback indexes m_shownResults.
    rebuildGrid();
    // Read anew at each refresh, so the cards reflect assets added or removed since the sheet
    // opened. Without an editor an empty project stands in, and only imports recorded by the state
    // can count as in the library.
    const Project live = m_request.editor ? m_request.editor().currentProject() : Project();
    m_area->showCards<GiphyAnimatedThumbnailView>(
        [&](qsizetype i) { return m_state.card(m_shownResults[i], live); });
    m_area->setLoadMore(m_state.canLoadMore(key), m_state.results().isLoadingMore());
    m_refreshing = false;
}
