#include "BrelvoMac/Inspector/LegacyTextColorField.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/LegacyTextColorFieldRules.h"
#include "model/UndoManager.h"

LegacyTextColorField::LegacyTextColorField(const QString& title, QWidget* parent)
    : QWidget(parent)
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
    m_well = new QToolButton(this);
    m_well->setObjectName(QStringLiteral("colorWell"));
    m_well->setFixedSize(44, 24);
    m_well->setAccessibleName(title);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("colorText"));
    m_text->setPlaceholderText(tr("Default"));
    row->addWidget(m_well);
    row->addWidget(m_text, 1);
    layout->addLayout(row);

    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) { write(text); });
    connect(m_well, &QToolButton::clicked, this, &LegacyTextColorField::openColorDialog);
    updateWell();
}

LegacyTextColorField::~LegacyTextColorField()
{
    if (m_dialog)
        m_dialog->disconnect(this);
    endSession();
}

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
}

QColor LegacyTextColorField::wellColor() const
{
    return LegacyTextColorFieldRules::wellColor(m_colorHex, m_fallbackHex);
}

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
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    auto* dialog = new QColorDialog(wellColor(), this);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_title->text());
    m_dialog = dialog;
    m_sessionStart = m_colorHex;
    if (m_undoManager) {
        m_undoManager->beginUndoGrouping();
        m_grouping = true;
    }
    connect(dialog, &QColorDialog::currentColorChanged, this,
            [this](const QColor& color) { chooseColor(color); });
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // Cancel puts back the colour the session started from.
        if (result != QDialog::Accepted && m_colorHex != m_sessionStart) {
            m_text->setText(
                LegacyTextColorFieldRules::displayedText(m_sessionStart, m_fallbackHex));
            write(m_sessionStart);
        }
        endSession();
    });
    dialog->open();
}

void LegacyTextColorField::write(const QString& colorHex)
{
    m_colorHex = colorHex;
    updateWell();
    emit colorHexEdited(colorHex);
}

void LegacyTextColorField::updateWell()
{
    const QColor color = wellColor();
    QPixmap swatch(32, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 13), 3, 3);
    painter.end();
    m_well->setIcon(QIcon(swatch));
    m_well->setIconSize(swatch.size());
    m_well->setProperty("colorName", color.name(QColor::HexRgb));
}

void LegacyTextColorField::endSession()
{
    if (!m_grouping)
        return;
    m_grouping = false;
    if (m_undoManager)
        m_undoManager->endUndoGrouping();
}
