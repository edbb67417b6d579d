/*
 * Builds the frame that the provider sheets share and wires it to their callbacks. The constructor
 * makes the header and an empty controls column; a subclass adds its rows and calls
 * makeQueryField(), then addResults() stacks the controls, error line and results area in that
 * order. addResults() comes last because it runs the first refresh and focuses the query field.
 * The accessors for cards, paging and the empty state need it to have run.
 */
#include "BrelvoMac/Stock/RemoteMediaSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Stock/MediaResultsArea.h"
#include "BrelvoMac/Stock/StockSheetLayout.h"

namespace {

std::function<void()>& settingsOpener()
{
    // A function-local static is built on first use and shared by all sheets in the process.
    static std::function<void()> opener;
    return opener;
}

} // namespace

void RemoteMediaSheet::setSettingsOpener(std::function<void()> opener)
{
    settingsOpener() = std::move(opener);
}

// The import context is the parent's top-level window, or the sheet itself without a parent; the
// QPointer turns null once that object is destroyed.
RemoteMediaSheet::RemoteMediaSheet(const QString& title, const QString& subtitle, QWidget* parent)
    : QDialog(parent)
    , m_importContext(parent ? static_cast<QObject*>(parent->window()) : this)
{
    setWindowTitle(title);
    SecondaryWindow::fitToScreen(this, QSize(980, 760), QSize(880, 680));

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(StockSheetLayout::header(title, subtitle, this));
    m_column->addWidget(StockSheetLayout::divider(this));

    m_controls = new QWidget(this);
    m_controlsColumn = new QVBoxLayout(m_controls);
    m_controlsColumn->setContentsMargins(16, 16, 16, 16);
    m_controlsColumn->setSpacing(12);
}

QLineEdit* RemoteMediaSheet::makeQueryField(const QString& placeholder)
{
    m_query = new QLineEdit(m_controls);
    m_query->setPlaceholderText(placeholder);
    m_query->setAccessibleName(placeholder);
    m_query->setClearButtonEnabled(true);
    return m_query;
}

void RemoteMediaSheet::addResults(const Results& results, const std::function<void()>& loadMore,
                                  const std::function<void()>& refresh)
{
    m_keyHint = StockSheetLayout::keyHint(m_controls);
    if (!results.keyHint.isEmpty())
        m_keyHint->setText(results.keyHint);
    m_openSettings = new QPushButton(tr("Open Settings..."), m_controls);
    m_openSettings->setObjectName(QStringLiteral("openSettingsButton"));
    m_openSettings->setAutoDefault(false);
    m_openSettings->setAccessibleDescription(tr("Opens Settings, where API keys are entered"));
    connect(m_openSettings, &QPushButton::clicked, this, [] {
        // The opener is looked up at each click, so one set later reaches sheets already open. An
        // empty one falls through to the application's window, and with no application instance
        // the click does nothing.
        if (settingsOpener())
            settingsOpener()();
        else if (BrelvoMacApp* app = BrelvoMacApp::shared())
            app->showSettingsWindow();
    });
    auto* hintRow = new QHBoxLayout;
    hintRow->setSpacing(12);
    hintRow->addWidget(m_keyHint, 1);
    hintRow->addWidget(m_openSettings, 0, Qt::AlignVCenter);
    m_controlsColumn->addLayout(hintRow);
    m_column->addWidget(m_controls);

    m_error = StockSheetLayout::errorLine(this);
    m_column->addWidget(m_error);

    m_area = new MediaResultsArea(results.columns, results.emptyTitle, results.emptySymbol, this);
    if (!results.searchingTitle.isEmpty())
        m_area->searchingTitle()->setText(results.searchingTitle);
    connect(m_area->loadMoreButton(), &QPushButton::clicked, this, loadMore);
    m_column->addWidget(m_area, 1);

    // With the sheet as context object, the connection ends with the sheet, so a later key change
    // does not call into a destroyed one.
    connect(&APIKeyStore::shared(), &APIKeyStore::keysChanged, this, refresh);
    // The hint, error line and area exist by now, so refresh may use them, for instance through
    // showKeyHint().
    refresh();
    // The caret starts in the search field: the sheet opens to type a query.
    m_query->setFocus(Qt::OtherFocusReason);
}

void RemoteMediaSheet::showKeyHint(bool shown)
{
    m_keyHint->setVisible(shown);
    m_openSettings->setVisible(shown);
}

QList<MediaResultCard*> RemoteMediaSheet::cards() const
{
    return m_area->cards();
}

QPushButton* RemoteMediaSheet::loadMoreButton() const
{
    return m_area->loadMoreButton();
}

EmptySidebarDestinationState* RemoteMediaSheet::emptyState() const
{
    return m_area->emptyState();
}
