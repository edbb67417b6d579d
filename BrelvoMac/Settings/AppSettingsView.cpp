/*
 * Builds the settings window: three tabs, each a scrolling pane, for general options, support
 * diagnostics and provider keys. There is no apply step: a click or toggle writes its setting at
 * once, and the first two panes read the stored values back in refresh when they are shown, so
 * their constructors leave the controls unset. While refreshing, checkbox signals are blocked so
 * that displaying a value does not store it. The support buttons run diagnostics calls and report
 * in a status line, and the key pane leaves loading and saving to one row per provider.
 */
#include "BrelvoMac/Settings/AppSettingsView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Settings/APIKeySettingsRow.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/SupportDiagnostics.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

// Returned as an unnamed temporary because QSettings cannot be copied or moved; naming it first
// would not compile. Objects made for the same names share their values within the process, so a
// write through one is seen by the next one made.
QSettings defaults()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// Secondary callout text that wraps inside the form.
QLabel* calloutLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Plain text matters for the status line made from this label, which shows error messages:
    // characters such as < then appear as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* header(const QString& title, const QString& text)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = titleLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    layout->addWidget(titleLabel);
    layout->addWidget(calloutLabel(text));
    return box;
}

// The pane scrolls when the window is smaller than its content.
QWidget* scrolling(QWidget* pane)
{
    auto* area = new QScrollArea;
    area->setWidget(pane);
    // The pane follows the width of the viewport, so wrapped labels break anew as the window
    // narrows; the area also owns the pane from setWidget on.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Tab goes to the pane's controls and scrolls each into view; the area is no stop of its own.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// The provider list's card: a rounded rectangle with a faint outline, in
// the current palette.
class ProviderListFrame : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor outline = palette().color(QPalette::WindowText);
        outline.setAlphaF(0.16);
        painter.setPen(QPen(outline, 1));
        // Half way between the window and the fields, so that the fields stand out in both
        // palettes.
        const QColor base = palette().color(QPalette::Base);
        const QColor window = palette().color(QPalette::Window);
        // Each channel is the integer mean: a base red of 255 and a window red of 240 give 495 / 2
        // = 247.
        painter.setBrush(QColor((base.red() + window.red()) / 2,
                                (base.green() + window.green()) / 2,
                                (base.blue() + window.blue()) / 2));
        // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the outline
        // inside the widget and on whole pixels; at the bare edge half of it would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

GeneralSettingsPane::GeneralSettingsPane(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    auto* appearance = new QGroupBox(tr("Appearance"));
    auto* appearanceLayout = new QVBoxLayout(appearance);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(tr("Interface")));
    pickerRow->addStretch();
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    for (AppAppearanceMode mode : AppAppearance::allCases()) {
        auto* button = new InspectorSegmentButton(AppAppearance::displayName(mode), this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setObjectName(QStringLiteral("appearance-") + rawValue(mode));
        // The raw value travels with the button: a click stores it and refresh compares it with
        // the setting, so neither depends on the order of the segments.
        button->setProperty("rawValue", rawValue(mode));
        m_modes->addButton(button);
        segments->addWidget(button);
    }
    // The chosen segment is filled in a tint that stands out in either appearance.
    InspectorControlPalette::keepCheckedSegmentsTinted(m_modes, this);
    pickerRow->addLayout(segments);
    appearanceLayout->addLayout(pickerRow);
    m_description = calloutLabel({});
    appearanceLayout->addWidget(m_description);
    layout->addWidget(appearance);

    auto* launch = new QGroupBox(tr("Launch"));
    auto* launchLayout = new QVBoxLayout(launch);
    m_startAssistant = new QCheckBox(tr("Show Start Assistant at Launch"));
    launchLayout->addWidget(m_startAssistant);
    launchLayout->addWidget(calloutLabel(
        tr("When enabled, Brelvo shows the Start Assistant only if launch does not restore or "
           "open an existing project.")));
    layout->addWidget(launch);
    layout->addStretch();

    // buttonClicked comes from clicks and not from setChecked, so refresh can move the selection
    // without writing the setting again.
    connect(m_modes, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        chooseAppearance(button->property("rawValue").toString());
    });
    connect(m_startAssistant, &QCheckBox::toggled, this, [](bool on) {
        defaults().setValue(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), on);
    });
}

void GeneralSettingsPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    AppAppearance::apply(AppAppearance::storedMode());
}

// The value is stored first because refresh reads it back from the settings to select the segment
// and its description. A raw value with no matching mode applies the automatic one.
void GeneralSettingsPane::chooseAppearance(const QString& raw)
{
    defaults().setValue(QLatin1String(AppAppearance::kSettingsKey), raw);
    refresh();
    AppAppearance::apply(appAppearanceModeFromRawValue(raw).value_or(AppAppearanceMode::automatic));
}

void GeneralSettingsPane::refresh()
{
    const QString stored =
        defaults()
            .value(QLatin1String(AppAppearance::kSettingsKey), QStringLiteral("automatic"))
            .toString();
    // An unrecognised stored value selects no segment.
    m_modes->setExclusive(false);
    // An exclusive group refuses to uncheck its current button, so with exclusivity left on, a
    // stored value such as "other" would keep the old segment selected. Here it clears them all,
    // while the description falls back to the automatic mode.
    for (QAbstractButton* button : m_modes->buttons())
        button->setChecked(button->property("rawValue").toString() == stored);
    m_modes->setExclusive(true);
    m_description->setText(AppAppearance::description(
        appAppearanceModeFromRawValue(stored).value_or(AppAppearanceMode::automatic)));
    // Without the blocker, setChecked could emit toggled and write the default true into settings
    // that hold no value yet.
    const QSignalBlocker blocker(m_startAssistant);
    m_startAssistant->setChecked(
        defaults()
            .value(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), true)
            .toBool());
}

SupportSettingsPane::SupportSettingsPane(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(header(
        tr("Support & Diagnostics"),
        tr("Generate local diagnostics that help support reproduce issues without collecting "
           "project media, API keys, or uploading anything automatically.")));

    auto* package = new QGroupBox(tr("Support Package"));
    auto* packageLayout = new QVBoxLayout(package);
    auto* copy = new QPushButton(tr("Copy Support Summary"));
    auto* exportBundle = new QPushButton(tr("Export Support Bundle..."));
    auto* open = new QPushButton(tr("Open Diagnostics Folder"));
    for (QPushButton* button : {copy, exportBundle, open}) {
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch();
        packageLayout->addLayout(row);
    }
    layout->addWidget(package);

    auto* diagnostics = new QGroupBox(tr("Diagnostics"));
    auto* diagnosticsLayout = new QVBoxLayout(diagnostics);
    m_includeSnapshot = new QCheckBox(tr("Include Sanitized Project Snapshot"));
    diagnosticsLayout->addWidget(m_includeSnapshot);
    diagnosticsLayout->addWidget(calloutLabel(
        tr("Adds the active document structure to exported bundles without project text, media, "
           "filenames, file paths, remote URLs, content hashes, icon symbols, or API keys.")));
    m_verbose = new QCheckBox(tr("Enable Verbose Diagnostics for 24 Hours"));
    diagnosticsLayout->addWidget(m_verbose);
    diagnosticsLayout->addWidget(
        calloutLabel(tr("Verbose diagnostics are temporary and stored locally. They can be "
                        "included in a support bundle only when you export one.")));
    auto* reset = new QPushButton(tr("Reset Diagnostic Logs"));
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(reset);
    resetRow->addStretch();
    diagnosticsLayout->addLayout(resetRow);
    layout->addWidget(diagnostics);

    m_status = calloutLabel({});
    m_status->setObjectName(QStringLiteral("statusMessage"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();
    layout->addWidget(m_status);
    layout->addStretch();

    connect(copy, &QPushButton::clicked, this, [this] {
        SupportDiagnostics::copySupportSummaryToPasteboard();
        setStatusMessage(tr("Support summary copied."));
    });
    connect(exportBundle, &QPushButton::clicked, this, [this] {
        // The result has two layers: an empty outer one means there is nothing to report and the
        // status line stays as it was, an inner failure carries an error, and an inner success
        // supplies what the message is built from.
        const auto result = SupportDiagnostics::exportSupportBundleWithSavePanel(window());
        if (!result)
            return;
        if (!*result) {
            setStatusMessage(tr("Support bundle export failed: ") + result->error());
            return;
        }
        setStatusMessage(SupportDiagnostics::bundleExportedMessage(**result));
    });
    connect(open, &QPushButton::clicked, this, [this] {
        const auto opened = SupportDiagnostics::openDiagnosticsFolder();
        setStatusMessage(opened ? tr("Opened diagnostics folder.")
                                : tr("Could not open the diagnostics folder: ") + opened.error());
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        const auto done = SupportDiagnostics::resetDiagnosticLogs();
        setStatusMessage(done ? tr("Diagnostic logs reset.")
                              : tr("Could not reset the diagnostic logs: ") + done.error());
    });
    connect(m_includeSnapshot, &QCheckBox::toggled, this, [](bool on) {
        defaults().setValue(QLatin1String(SupportDiagnostics::kIncludeSnapshotKey), on);
    });
    // After the change the boxes are reread from the settings, so this one shows what was really
    // stored. refresh blocks the signals of both, so the handler is not entered again.
    connect(m_verbose, &QCheckBox::toggled, this, [this](bool on) {
        SupportDiagnostics::setVerboseDiagnosticsEnabledFor24Hours(on);
        refresh();
    });
}

QString SupportSettingsPane::statusMessage() const
{
    return m_status->isVisible() || !m_status->text().isEmpty() ? m_status->text() : QString();
}

void SupportSettingsPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void SupportSettingsPane::setStatusMessage(const QString& message)
{
    m_status->setText(message);
    m_status->setVisible(!message.isEmpty());
    // The line sits below the fold of a small window: bring it into view once laid out.
    QTimer::singleShot(0, this, [this] {
        // The area is not the direct parent, since its viewport lies between, so the search climbs
        // to the nearest one and ends quietly if there is none. The timer lets the event loop run
        // first, and its context object drops the call if the pane is destroyed before then.
        for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(ancestor)) {
                area->ensureWidgetVisible(m_status);
                break;
            }
        }
    });
}

void SupportSettingsPane::refresh()
{
    const QSettings settings = defaults();
    const QSignalBlocker snapshotBlocker(m_includeSnapshot);
    m_includeSnapshot->setChecked(
        settings.value(QLatin1String(SupportDiagnostics::kIncludeSnapshotKey), false).toBool());
    // Showing an active period must not act like switching it on: an unblocked toggled signal
    // would call setVerboseDiagnosticsEnabledFor24Hours just because the pane was opened.
    const QSignalBlocker verboseBlocker(m_verbose);
    // The box follows a stored number judged against the current UTC time instead of an on/off
    // flag, so it can come up unchecked on a later show without being touched; a missing value
    // reads as 0.
    m_verbose->setChecked(SupportDiagnostics::isVerboseEnabled(
        settings.value(QLatin1String(SupportDiagnostics::kVerboseUntilKey), 0).toDouble(),
        QDateTime::currentDateTimeUtc()));
}

APIKeysSettingsPane::APIKeysSettingsPane(APIKeyStore& store, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(header(tr("Provider Credentials"),
                             tr("API keys are stored in the desktop's secret store (the Secret "
                                "Service keyring) and are never written into Brelvo project "
                                "files.")));

    auto* list = new ProviderListFrame;
    list->setObjectName(QStringLiteral("providerList"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    const QList<APIKeyProvider>& providers = APIKeyProviders::allCases();
    for (qsizetype i = 0; i < providers.size(); ++i) {
        auto* row = new APIKeySettingsRow(providers.at(i), store);
        m_rows.append(row);
        listLayout->addWidget(row);
        // Dividers go only between rows: four providers give three, and the last row ends at the
        // card's edge.
        if (i + 1 < providers.size()) {
            auto* divider = new QFrame;
            divider->setObjectName(QStringLiteral("rowDivider"));
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            divider->setForegroundRole(QPalette::Midlight);
            auto* dividerRow = new QHBoxLayout;
            dividerRow->setContentsMargins(152, 0, 0, 0);
            dividerRow->addWidget(divider);
            listLayout->addLayout(dividerRow);
        }
    }
    layout->addWidget(list);
    layout->addStretch();
}

// Uses the store of the process, while the other constructor takes any store, as long as it
// outlives the view, because every key row keeps a reference to it.
AppSettingsView::AppSettingsView(QWidget* parent)
    : AppSettingsView(APIKeyStore::shared(), parent)
{}

AppSettingsView::AppSettingsView(APIKeyStore& store, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget;
    m_tabs->setDocumentMode(true);
    // The order of the tabs must match the symbols array in updateIcons, which pairs them by
    // index.
    m_tabs->addTab(scrolling(new GeneralSettingsPane), tr("General"));
    m_tabs->addTab(scrolling(new SupportSettingsPane), tr("Support"));
    m_tabs->addTab(scrolling(new APIKeysSettingsPane(store)), tr("API Keys"));
    updateIcons();
    layout->addWidget(m_tabs);
    setMinimumSize(720, 360);
    resize(820, 430);
}

void AppSettingsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // setWindowTitle in the constructor already sends a change event, before m_tabs is set; the
    // test of the type keeps that one away from updateIcons.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}

void AppSettingsView::updateIcons()
{
    const char* const symbols[] = {"gearshape", "questionmark.circle", "key"};
    // Both bounds matter: a fourth tab would stay without an icon instead of reading past the
    // array.
    for (int i = 0; i < m_tabs->count() && i < 3; ++i)
        m_tabs->setTabIcon(i, symbolIcon(QLatin1String(symbols[i])));
}
