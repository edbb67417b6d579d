/*
 * Lets the user view, save and clear one provider's API key and shows how that key stands. Saving
 * and clearing are asynchronous: each raises m_pending, shows a waiting status and hands the store
 * a callback, which lowers the count and shows the outcome. The show event and the store's
 * keysChanged signal lead back to load(), unless a change is pending; the signal also gives way to
 * typed text and to a failure on display. Every status goes through setStatus(), which updates the
 * label, icon, detail text and buttons together.
 */
#include "BrelvoMac/Settings/APIKeySettingsRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/SymbolIcons.h"
#include "model/TextUtilities.h"

namespace {

// The colour and symbol a status shows in; none while it is not settled.
struct StatusMark
{
    // Left invalid, the colour makes setStatus() fall back to the placeholder text colour; an
    // empty symbol hides the icon.
    QColor color;
    QString symbol;
};

StatusMark statusMark(CredentialStatus::Kind kind)
{
    const QString warning = QStringLiteral("exclamationmark.triangle");
    switch (kind) {
    case CredentialStatus::Kind::notLoaded:
    case CredentialStatus::Kind::saving:
    case CredentialStatus::Kind::clearing:
        return {};
    case CredentialStatus::Kind::empty:
        return {QColor(0xff, 0x95, 0x00), warning};
    case CredentialStatus::Kind::stored:
    case CredentialStatus::Kind::environment:
        return {QColor(0x34, 0xc7, 0x59), QStringLiteral("checkmark.circle")};
    case CredentialStatus::Kind::failed:
        return {QColor(0xff, 0x3b, 0x30), warning};
    }
    return {};
}

} // namespace

// The checks run in order of precedence: with both an environment variable and a stored key, the
// result is environment. notLoaded needs a secret store that has not loaded this provider yet;
// without any secret store a missing key is empty at once, as there is no load to wait for.
CredentialStatus CredentialStatus::loaded(const APIKeyStore& store, APIKeyProvider provider)
{
    if (store.environmentKey(provider))
        return {Kind::environment, {}};
    if (store.load(provider))
        return {Kind::stored, {}};
    if (store.hasSecretStore() && !store.hasLoaded(provider))
        return {Kind::notLoaded, {}};
    return {Kind::empty, {}};
}

QString CredentialStatus::text() const
{
    switch (kind) {
    case Kind::notLoaded:
        return APIKeySettingsRow::tr("Not loaded");
    case Kind::empty:
        return APIKeySettingsRow::tr("Missing");
    case Kind::stored:
        return APIKeySettingsRow::tr("Stored");
    case Kind::environment:
        return APIKeySettingsRow::tr("Environment");
    case Kind::failed:
        return APIKeySettingsRow::tr("Failed");
    case Kind::saving:
        return APIKeySettingsRow::tr("Saving…");
    case Kind::clearing:
        return APIKeySettingsRow::tr("Clearing…");
    }
    return {};
}

APIKeySettingsRow::APIKeySettingsRow(APIKeyProvider provider, APIKeyStore& store, QWidget* parent)
    : QWidget(parent)
    , m_provider(provider)
    , m_store(store)
{
    const QString name = APIKeyProviders::displayName(provider);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 11, 18, 11);
    layout->setSpacing(12);

    auto* title = new QWidget;
    // Fixed widths line the columns up from row to row. They take 132 + 44 + 144 + 100 = 420, and
    // with four gaps of 12 and margins of 18 on both sides 504; the field column, the one with a
    // stretch factor, gets the rest, so a row 800 wide leaves it 296.
    title->setFixedWidth(132);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    m_providerSymbol = new QLabel;
    auto* titleText = new QLabel(name);
    titleText->setTextFormat(Qt::PlainText);
    QFont headline = titleText->font();
    headline.setBold(true);
    titleText->setFont(headline);
    titleLayout->addWidget(m_providerSymbol);
    titleLayout->addWidget(titleText, 1);
    layout->addWidget(title);

    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    auto* caption = new QLabel(tr("%1 API key").arg(name));
    caption->setTextFormat(Qt::PlainText);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    caption->setForegroundRole(QPalette::PlaceholderText);
    m_keyField = new QLineEdit;
    m_keyField->setObjectName(QStringLiteral("keyField"));
    m_keyField->setPlaceholderText(tr("%1 API key").arg(name));
    m_keyField->setAccessibleName(tr("%1 API key").arg(name));
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setClearButtonEnabled(false);
    m_detailLabel = new QLabel;
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_detailLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setWordWrap(true);
    m_detailLabel->setFont(small);
    m_detailLabel->setForegroundRole(QPalette::PlaceholderText);
    fieldColumn->addWidget(caption);
    fieldColumn->addWidget(m_keyField);
    fieldColumn->addWidget(m_detailLabel);
    layout->addLayout(fieldColumn, 1);

    m_eye = new QToolButton;
    m_eye->setObjectName(QStringLiteral("showKeyToggle"));
    m_eye->setCheckable(true);
    m_eye->setAutoRaise(true);
    m_eye->setFixedWidth(44);
    layout->addWidget(m_eye);

    auto* buttons = new QWidget;
    buttons->setFixedWidth(144);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(8);
    buttonLayout->addStretch();
    m_saveButton = new QPushButton(tr("Save"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    // Each provider's row has the same buttons: the names say whose key they act on.
    m_saveButton->setAccessibleName(tr("Save %1 Key").arg(name));
    m_clearButton = new QPushButton(tr("Clear"));
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setAccessibleName(tr("Clear %1 Key").arg(name));
    buttonLayout->addWidget(m_saveButton);
    buttonLayout->addWidget(m_clearButton);
    layout->addWidget(buttons);

    auto* statusBox = new QWidget;
    statusBox->setFixedWidth(100);
    auto* statusLayout = new QHBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(4);
    statusLayout->addStretch();
    m_statusIcon = new QLabel;
    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setFont(small);
    statusLayout->addWidget(m_statusIcon);
    statusLayout->addWidget(m_statusLabel);
    layout->addWidget(statusBox);

    // textEdited fires for the user's typing but not for setText() or clear(), so filling the
    // field from the store does not mark it as edited.
    connect(m_keyField, &QLineEdit::textEdited, this, [this] {
        m_edited = true;
        updateSaveEnabled();
    });
    // textChanged also covers changes made by code, so Save follows the field after load() and
    // clear() too.
    connect(m_keyField, &QLineEdit::textChanged, this, &APIKeySettingsRow::updateSaveEnabled);
    connect(m_eye, &QToolButton::toggled, this, &APIKeySettingsRow::setShowingKey);
    connect(m_saveButton, &QPushButton::clicked, this, &APIKeySettingsRow::save);
    connect(m_clearButton, &QPushButton::clicked, this, &APIKeySettingsRow::clear);
    // The row keeps using the store it was given, so the store has to outlive it.
    connect(&m_store, &APIKeyStore::keysChanged, this, &APIKeySettingsRow::storeChanged);

    // These calls touch the eye button, field, labels and both buttons, so they come after all of
    // them exist. The key starts masked, and the store is first read when the row is shown.
    setShowingKey(false);
    setStatus({});
    updateSaveEnabled();
}

// Showing the row again discards unsaved typing and an old failure message, because load() resets
// both. What the store already holds appears first; anything the refresh changes arrives later
// through storeChanged().
void APIKeySettingsRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A change still waiting for the store keeps its row as it is until the store answers.
    if (m_pending == 0)
        load();
    m_store.refresh();
}

// Replaces the field's text unconditionally, so callers check first that nothing would be lost. A
// provider without a key gets an empty field.
void APIKeySettingsRow::load()
{
    m_edited = false;
    m_keyField->setText(m_store.load(m_provider).value_or(QString()));
    setStatus(CredentialStatus::loaded(m_store, m_provider));
}

// The failed status is kept as well, since a reload would wipe its message before the user could
// read it. It lasts until the next save or clear, or until the row is shown again.
void APIKeySettingsRow::storeChanged()
{
    // A refresh that answers while the user types, or before a change is confirmed, must not
    // replace the text in the field.
    if (m_edited || m_pending > 0 || m_status.kind == CredentialStatus::Kind::failed)
        return;
    load();
}

void APIKeySettingsRow::save()
{
    const QString key = m_keyField->text();
    // Trimming only decides whether there is anything to save: " abc " goes to the store with its
    // spaces, while a field of blanks is ignored.
    if (trimmedWhitespaceAndNewlines(key).isEmpty())
        return;
    // Raised before setStatus(), which recomputes the buttons from this count, and before the
    // store is called, so a keysChanged sent during the call is already ignored.
    ++m_pending;
    setStatus({CredentialStatus::Kind::saving, {}});
    // The answer may come after the row was destroyed; the guarded pointer is then null and the
    // callback does nothing.
    const QPointer<APIKeySettingsRow> self(this);
    m_store.save(key, m_provider, [self](std::optional<QString> failure) {
        if (!self || !self->takeStoreAnswer(failure))
            return;
        self->m_edited = true; // the field keeps the text as typed
        self->setStatus(self->statusAfterChange(CredentialStatus::Kind::stored));
    });
}

// Needs no text in the field, since it acts on the stored key. The field keeps its text until the
// store confirms the removal, so a failed removal leaves it in place.
void APIKeySettingsRow::clear()
{
    ++m_pending;
    setStatus({CredentialStatus::Kind::clearing, {}});
    const QPointer<APIKeySettingsRow> self(this);
    m_store.remove(m_provider, [self](std::optional<QString> failure) {
        if (!self || !self->takeStoreAnswer(failure))
            return;
        self->m_keyField->clear();
        self->m_edited = false;
        self->setStatus(self->statusAfterChange(CredentialStatus::Kind::empty));
    });
}

// To be called exactly once for each change started, or the count drifts and the buttons stay
// disabled. The count drops before any setStatus(), here or in the caller, so that call enables
// the buttons again. On failure it shows the message itself, and the caller must leave the field
// alone.
bool APIKeySettingsRow::takeStoreAnswer(const std::optional<QString>& failure)
{
    --m_pending;
    if (failure) {
        setStatus({CredentialStatus::Kind::failed, *failure});
        return false;
    }
    return true;
}

// A set environment variable outranks whatever was just saved or removed, so after a successful
// Save or Clear the row still reads "Environment" rather than "Stored" or "Missing".
CredentialStatus APIKeySettingsRow::statusAfterChange(CredentialStatus::Kind stored) const
{
    if (m_store.environmentKey(m_provider))
        return {CredentialStatus::Kind::environment, {}};
    return {stored, {}};
}

void APIKeySettingsRow::setShowingKey(bool showing)
{
    m_showingKey = showing;
    // setChecked() emits toggled, which calls this method again; the comparison ends that second
    // round, because the button then already matches.
    if (m_eye->isChecked() != showing)
        m_eye->setChecked(showing);
    m_keyField->setEchoMode(showing ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setToolTip(showing ? tr("Hide Key") : tr("Show Key"));
    const QString name = APIKeyProviders::displayName(m_provider);
    m_eye->setAccessibleName(showing ? tr("Hide %1 Key").arg(name) : tr("Show %1 Key").arg(name));
    updateSymbols();
}

void APIKeySettingsRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icons are requested anew so that they can follow the new palette. The status icon is
    // left out: its colours are fixed by statusMark().
    if (event->type() == QEvent::PaletteChange)
        updateSymbols();
}

void APIKeySettingsRow::updateSymbols()
{
    m_providerSymbol->setPixmap(symbolIcon(m_provider == APIKeyProvider::giphy
                                               ? QStringLiteral("sparkles.rectangle.stack")
                                               : QStringLiteral("photo.on.rectangle.angled"))
                                    .pixmap(18, 18));
    m_eye->setIcon(symbolIcon(m_showingKey ? QStringLiteral("eye.slash") : QStringLiteral("eye")));
}

// m_status is set first because detailText() reads it further down.
void APIKeySettingsRow::setStatus(CredentialStatus status)
{
    m_status = std::move(status);
    m_statusLabel->setText(m_status.text());
    const auto [color, symbol] = statusMark(m_status.kind);
    QPalette palette = m_statusLabel->palette();
    if (color.isValid())
        palette.setColor(QPalette::WindowText, color);
    else
        palette = QPalette();
    m_statusLabel->setPalette(palette);
    m_statusLabel->setForegroundRole(color.isValid() ? QPalette::WindowText
                                                     : QPalette::PlaceholderText);
    m_statusIcon->setVisible(!symbol.isEmpty());
    if (!symbol.isEmpty()) {
        QPixmap pixmap = symbolIcon(symbol).pixmap(14, 14);
        // Tint the symbol in the status colour.
        QPainter painter(&pixmap);
        // SourceIn keeps the symbol's transparency and replaces its colour, so the fill colours
        // the shape and not the square around it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        m_statusIcon->setPixmap(pixmap);
    }
    const QString detail = detailText();
    m_statusLabel->setToolTip(detail);
    m_statusIcon->setToolTip(detail);
    m_detailLabel->setText(detail);
    m_detailLabel->setVisible(!detail.isEmpty());
    m_statusLabel->setAccessibleDescription(detail);
    // Callers change m_pending just before setting a status, so the buttons are brought up to date
    // here.
    updateSaveEnabled();
}

// Failed, environment, saving and clearing each have their own text. The other three explain
// themselves only when no secret store exists; otherwise the result is empty and setStatus() hides
// the detail line.
QString APIKeySettingsRow::detailText() const
{
    const QString variable = APIKeyProviders::environmentVariableName(m_provider);
    switch (m_status.kind) {
    case CredentialStatus::Kind::failed:
        return m_status.message;
    case CredentialStatus::Kind::environment:
        return tr("The environment variable %1 is set; it takes precedence over the stored key.")
            .arg(variable);
    case CredentialStatus::Kind::saving:
        return tr("Waiting for the secret store; it may be asking for its password.");
    case CredentialStatus::Kind::clearing:
        return tr("Waiting for the secret store.");
    case CredentialStatus::Kind::notLoaded:
    case CredentialStatus::Kind::empty:
    case CredentialStatus::Kind::stored:
        break;
    }
    if (!m_store.hasSecretStore())
        return tr("No secret store is available, so keys cannot be saved here; set %1 to use a "
                  "key.")
            .arg(variable);
    return {};
}

void APIKeySettingsRow::updateSaveEnabled()
{
    // One change at a time: a second Save or Clear would race the first one's answer.
    m_saveButton->setEnabled(m_pending == 0 &&
                             !trimmedWhitespaceAndNewlines(m_keyField->text()).isEmpty());
    // Clear does not look at the field: it stays available when the field is empty.
    m_clearButton->setEnabled(m_pending == 0);
}
