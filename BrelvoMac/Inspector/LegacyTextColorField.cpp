/*
 * Edits one colour as hex text through two controls, a text field and a colour well. Typing and
 * the well's dialog both end in write(), which stores the text, repaints the swatch and emits
 * colorHexEdited. Values from the owner come in through setColorHex(), which emits nothing, so a
 * refresh does not turn into an edit.
 */
#include "BrelvoMac/Inspector/LegacyTextColorField.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/ColorWellSession.h"
#include "BrelvoMac/Inspector/LegacyTextColorFieldRules.h"

LegacyTextColorField::LegacyTextColorField(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_session(new ColorWellSession(this))
{
    setObjectName(QStringLiteral("legacyTextColorField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_well = makeColorWell(title, this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("colorText"));
    m_text->setPlaceholderText(tr("Default"));
    m_text->setAccessibleName(title);
    m_text->setAccessibleDescription(tr("Hex colour"));
    row->addWidget(m_well);
    row->addWidget(m_text, 1);
    layout->addLayout(row);

    // textEdited fires for typing only, not for setText(), so the setText() calls in this class do
    // not come back here as edits.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) { write(text); });
    connect(m_well, &QToolButton::clicked, this, &LegacyTextColorField::openColorDialog);
    updateWell();
}

LegacyTextColorField::~LegacyTextColorField() = default;

void LegacyTextColorField::setColorHex(const QString& colorHex, const QString& fallbackHex)
{
    m_colorHex = colorHex;
    m_fallbackHex = fallbackHex;
    const QString shown = LegacyTextColorFieldRules::displayedText(colorHex, fallbackHex);
    // A field being typed in keeps its text; the stored text is what was typed anyway.
    if (!m_text->hasFocus() && m_text->text() != shown)
        m_text->setText(shown);
    updateWell();
}

void LegacyTextColorField::setTitle(const QString& title)
{
    m_title->setText(title);
    m_well->setAccessibleName(title);
    m_text->setAccessibleName(title);
}

QColor LegacyTextColorField::wellColor() const
{
    return LegacyTextColorFieldRules::wellColor(m_colorHex, m_fallbackHex);
}

// Picking the colour that is already stored emits nothing. The field is set here because write()
// leaves it alone, and it is set even while it has focus, unlike in setColorHex().
void LegacyTextColorField::chooseColor(const QColor& color)
{
    const QString stored = LegacyTextColorFieldRules::storedText(color, m_fallbackHex);
    if (stored == m_colorHex)
        return;
    m_text->setText(LegacyTextColorFieldRules::displayedText(stored, m_fallbackHex));
    write(stored);
}

void LegacyTextColorField::openColorDialog()
{
    // The starting value is captured as stored text, not as a colour. Cancel thus restores it
    // exactly: an empty text becomes empty again, with the fallback shown in the field.
    m_session->open(
        wellColor(), m_title->text(), m_undoManager,
        [this](const QColor& color) { chooseColor(color); },
        [this, start = m_colorHex](bool accepted) {
            // Cancel puts back the colour the session started from.
            if (!accepted && m_colorHex != start) {
                m_text->setText(LegacyTextColorFieldRules::displayedText(start, m_fallbackHex));
                write(start);
            }
        });
}

QColorDialog* LegacyTextColorField::colorDialog() const
{
    return m_session->dialog();
}

// The new text is stored before the signal goes out, so a listener that reads colorHex() already
// gets it.
void LegacyTextColorField::write(const QString& colorHex)
{
    m_colorHex = colorHex;
    updateWell();
    emit colorHexEdited(colorHex);
}

void LegacyTextColorField::updateWell()
{
    showColorWellSwatch(m_well, wellColor());
}
