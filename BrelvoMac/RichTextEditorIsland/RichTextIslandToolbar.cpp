#include "BrelvoMac/RichTextEditorIsland/RichTextIslandToolbar.h"

#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "rendering/ColorParsing.h"

namespace {

const QString kSystem = QStringLiteral("System");

QString wholeNumber(double value)
{
    return QString::number(std::llround(value));
}

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 12, 12), 3, 3);
    painter.fillPath(path, color);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawPath(path);
    return QIcon(pixmap);
}

// A small button that steps a field by one.
QToolButton* stepButton(Qt::ArrowType arrow, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(18, 12);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* stepper(QToolButton* up, QToolButton* down, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    return box;
}

QLineEdit* numericField(const QString& toolTip, int width, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    field->setFixedWidth(width);
    field->setToolTip(toolTip);
    field->setAccessibleName(toolTip);
    return field;
}

QToolButton* styleButton(const QString& title, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setCheckable(true);
    button->setFixedWidth(26);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

RichTextIslandToolbar::RichTextIslandToolbar(QWidget* parent)
    : QFrame(parent)
    , m_families(fontFamilies(QFontDatabase::families()))
{
    setObjectName(QStringLiteral("richTextIslandToolbar"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(40);
    // Clicks on the bar must not take focus from the text.
    setFocusPolicy(Qt::NoFocus);

    m_fontPopup = new QComboBox(this);
    m_fontPopup->addItems(m_families);
    m_fontPopup->setFixedWidth(174);
    m_fontPopup->setToolTip(tr("Font family"));
    m_fontPopup->setFocusPolicy(Qt::NoFocus);

    m_sizeField = numericField(tr("Font size"), 44, this);
    auto* sizeUp = stepButton(Qt::UpArrow, tr("Adjust font size"), this);
    auto* sizeDown = stepButton(Qt::DownArrow, tr("Adjust font size"), this);

    m_weightPopup = new QComboBox(this);
    for (int weight = 100; weight <= 900; weight += 100)
        m_weightPopup->addItem(QString::number(weight));
    m_weightPopup->setCurrentText(QStringLiteral("400"));
    m_weightPopup->setFixedWidth(68);
    m_weightPopup->setToolTip(tr("Font weight"));
    m_weightPopup->setFocusPolicy(Qt::NoFocus);

    m_bold = styleButton(QStringLiteral("B"), tr("Bold, italic, underline"), this);
    m_italic = styleButton(QStringLiteral("I"), tr("Bold, italic, underline"), this);
    m_underline = styleButton(QStringLiteral("U"), tr("Bold, italic, underline"), this);
    QFont boldFont = m_bold->font();
    boldFont.setBold(true);
    m_bold->setFont(boldFont);
    QFont italicFont = m_italic->font();
    italicFont.setItalic(true);
    m_italic->setFont(italicFont);
    QFont underlineFont = m_underline->font();
    underlineFont.setUnderline(true);
    m_underline->setFont(underlineFont);

    m_colorButton = new QPushButton(tr("Color"), this);
    m_colorButton->setFixedWidth(92);
    m_colorButton->setToolTip(tr("Text color"));
    m_colorButton->setFocusPolicy(Qt::NoFocus);

    m_trackingField = numericField(tr("Tracking"), 40, this);
    auto* trackingUp = stepButton(Qt::UpArrow, tr("Adjust tracking"), this);
    auto* trackingDown = stepButton(Qt::DownArrow, tr("Adjust tracking"), this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    const auto add = [row](QWidget* widget, int gap) {
        if (gap)
            row->addSpacing(gap);
        row->addWidget(widget);
    };
    add(m_fontPopup, 0);
    add(m_sizeField, 5);
    add(stepper(sizeUp, sizeDown, this), 2);
    add(m_weightPopup, 7);
    add(m_bold, 7);
    add(m_italic, 1);
    add(m_underline, 1);
    add(m_colorButton, 5);
    add(m_trackingField, 7);
    add(stepper(trackingUp, trackingDown, this), 2);
    row->addStretch();

    connect(m_fontPopup, &QComboBox::activated, this, [this](int index) {
        const QString title = index >= 0 ? m_fontPopup->itemText(index) : kSystem;
        m_selectedFontTitle = title;
        send(RichTextInlineStyleCommand::fontName(title == kSystem ? std::nullopt
                                                                   : std::optional(title)));
    });
    connect(m_sizeField, &QLineEdit::editingFinished, this, [this] {
        if (!m_sizeField->isModified())
            return;
        m_sizeField->setModified(false);
        // Text that is not a number puts the shown size back.
        commitSize(parsedNumber(m_sizeField->text()).value_or(m_size));
    });
    connect(sizeUp, &QToolButton::clicked, this, [this] { commitSize(m_size + 1); });
    connect(sizeDown, &QToolButton::clicked, this, [this] { commitSize(m_size - 1); });
    connect(m_weightPopup, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        const double weight = m_weightPopup->itemText(index).toDouble(&ok);
        send(RichTextInlineStyleCommand::fontWeight(ok ? weight : 400));
    });
    connect(m_bold, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::fontWeight(on ? 700 : 400)); });
    connect(m_italic, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::italic(on)); });
    connect(m_underline, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::underline(on)); });
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        if (!m_isUpdatingControls && onChooseColor)
            onChooseColor();
    });
    connect(m_trackingField, &QLineEdit::editingFinished, this, [this] {
        if (!m_trackingField->isModified())
            return;
        m_trackingField->setModified(false);
        commitTracking(parsedNumber(m_trackingField->text()).value_or(m_tracking));
    });
    connect(trackingUp, &QToolButton::clicked, this, [this] { commitTracking(m_tracking + 1); });
    connect(trackingDown, &QToolButton::clicked, this, [this] { commitTracking(m_tracking - 1); });
}

QStringList RichTextIslandToolbar::fontFamilies(const QStringList& installed)
{
    QStringList names;
    for (const QString& name : installed) {
        if (!name.trimmed().isEmpty() && name.compare(kSystem, Qt::CaseInsensitive) != 0)
            names.append(name);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    names.prepend(kSystem);
    return names;
}

std::optional<double> RichTextIslandToolbar::parsedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double RichTextIslandToolbar::clampedFontSize(double value)
{
    return std::clamp(value, kMinimumFontSize, kMaximumFontSize);
}

double RichTextIslandToolbar::clampedTracking(double value)
{
    return std::clamp(value, kMinimumTracking, kMaximumTracking);
}

void RichTextIslandToolbar::showStyle(const RichTextResolvedStyle& style)
{
    m_isUpdatingControls = true;
    selectFont(style.fontName);
    m_size = style.fontSize;
    // Only what differs is set, so a keystroke that keeps the style repaints nothing here.
    showFieldText(m_sizeField, wholeNumber(style.fontSize));
    const QString weightTitle = wholeNumber(style.fontWeight);
    const int weightIndex = m_weightPopup->findText(weightTitle);
    m_weightPopup->setCurrentIndex(std::max(weightIndex, 0));
    m_bold->setChecked(style.fontWeight >= 650);
    m_italic->setChecked(style.isItalic);
    m_underline->setChecked(style.isUnderlined);
    const QColor color =
        ColorParsing::fromHex(style.colorHex).value_or(palette().color(QPalette::Text));
    if (!m_swatchColor || *m_swatchColor != color || m_colorButton->icon().isNull()) {
        m_colorButton->setIcon(swatch(color));
        m_swatchColor = color;
    }
    m_tracking = style.letterSpacing;
    showFieldText(m_trackingField, wholeNumber(style.letterSpacing));
    m_isUpdatingControls = false;
}

void RichTextIslandToolbar::showFieldText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void RichTextIslandToolbar::send(const RichTextInlineStyleCommand& command)
{
    if (!m_isUpdatingControls && onCommand)
        onCommand(command);
}

void RichTextIslandToolbar::selectFont(const std::optional<QString>& name)
{
    QString title = kSystem;
    if (name && !name->isEmpty()) {
        for (const QString& family : m_families) {
            if (family.compare(*name, Qt::CaseInsensitive) == 0) {
                title = family;
                break;
            }
        }
    }
    m_selectedFontTitle = title;
    m_fontPopup->setCurrentIndex(std::max(m_fontPopup->findText(title), 0));
}

void RichTextIslandToolbar::commitSize(double value)
{
    if (m_isUpdatingControls)
        return;
    m_size = clampedFontSize(value);
    m_sizeField->setText(wholeNumber(m_size));
    send(RichTextInlineStyleCommand::fontSize(m_size));
}

void RichTextIslandToolbar::commitTracking(double value)
{
    if (m_isUpdatingControls)
        return;
    m_tracking = clampedTracking(value);
    m_trackingField->setText(wholeNumber(m_tracking));
    send(RichTextInlineStyleCommand::letterSpacing(m_tracking));
}

void RichTextIslandToolbar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
