/*
 * Shows the layout presets as a column of clickable cards and reports which one the user picks.
 * The column builds a row for each entry of the preset card list and turns a row's click into
 * presetChosen, without moving its own highlight. The highlight moves when the owner calls
 * setSelection(), which updates the rows and then the Tab stop. Arrow keys are caught by an event
 * filter on the rows, so focus can travel without choosing anything. A row paints its own
 * background and recomputes its text colours whenever its selected state or the palette changes.
 */
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

// The plain format keeps Qt from detecting markup, so a "<b>" in a text appears literally.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Clicks anywhere on the card reach the card.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Only the text role of the label's own palette changes. The label then holds this colour itself
// and no longer inherits it, so a later palette change of the parent has to be followed by another
// call.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A card is one choice of several: a radio button, checked while it is the slide's layout, whose
// press and toggle both choose it as a click does.
class LayoutPresetRowAccessible : public QAccessibleWidget
{
public:
    explicit LayoutPresetRowAccessible(LayoutPresetRow* row)
        : QAccessibleWidget(row, QAccessible::RadioButton)
    {}

    // The row keeps its selection in its own flag, not in the button's checked state, so both bits
    // are filled in here from isSelected().
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = row()->isSelected();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    // Press and toggle end in click(), so they emit the same clicked signal as the mouse. A
    // disabled row swallows both; other actions go to the base class.
    void doAction(const QString& name) override
    {
        if (name == pressAction() || name == toggleAction()) {
            if (row()->isEnabled())
                row()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    LayoutPresetRow* row() const { return static_cast<LayoutPresetRow*>(widget()); }
};

// Null for any other class tells Qt to go on looking for an interface elsewhere.
QAccessibleInterface* layoutPresetRowFactory(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<LayoutPresetRow*>(object))
        return new LayoutPresetRowAccessible(row);
    return nullptr;
}

} // namespace

LayoutPresetRow::LayoutPresetRow(const LayoutPresetCardContent& content, QWidget* parent)
    : QAbstractButton(parent)
    , m_preset(content.preset)
    , m_symbolName(content.symbolName)
{
    // A local static runs its initializer once, so the factory is installed with the first row and
    // not again for each further one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(layoutPresetRowFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("layoutPresetRow-") + rawValue(content.preset));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(content.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_symbol = plainLabel({}, this);
    m_symbol->setFixedWidth(20);
    m_symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    // The title gives way in a narrow column; the structure badge beside it stays whole.
    auto* title = new ElidedLabel(content.title, this);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignored drops the title's width from the layout's calculation: a long title cannot widen the
    // card, and the stretch of 1 below gives it whatever the badge leaves.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    m_structure = plainLabel(content.structureLabel, this);
    QFont structureFont = InspectorControlPalette::caption2Font(font());
    structureFont.setWeight(QFont::DemiBold);
    m_structure->setFont(structureFont);
    heading->addWidget(title, 1);
    heading->addSpacing(4);
    heading->addWidget(m_structure);
    texts->addLayout(heading);
    m_description = plainLabel(content.description, this);
    m_description->setWordWrap(true);
    m_description->setFont(InspectorControlPalette::captionFont(font()));
    // Two lines at most: the label is held to two line heights.
    m_description->setMaximumHeight(m_description->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    // Comes last because updateColors() writes to the symbol, structure and description labels,
    // which must exist by then.
    updateColors();
}

// An unchanged value returns early, so a refresh causes neither a repaint nor an accessibility
// event. The event says only which state bit changed; its new value is read through state(), so
// m_selected has to be set before the event goes out.
void LayoutPresetRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateColors();
    update();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QSize LayoutPresetRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(240, 52);
}

void LayoutPresetRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel outline on pixel centres: it covers 0 to 1 from the
    // edge, and is neither blurred nor cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QPalette& pal = palette();
    const QColor surface = InspectorControlPalette::controlBackground(pal);
    painter.fillPath(path, m_selected ? InspectorControlPalette::accent(pal, 0.12) : surface);
    painter.setPen(QPen(m_selected ? InspectorControlPalette::accent(pal, 0.55)
                                   : InspectorControlPalette::secondary(pal, 0.12),
                        1));
    painter.drawPath(path);
    if (hasFocus()) {
        QPainterPath ring;
        // Inset by 1 with a pen of 2, the ring covers 0 to 2 pixels from the edge and stays inside
        // the widget, drawn over the outline.
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7.5, 7.5);
        painter.setPen(QPen(InspectorControlPalette::focusRing(pal, surface), 2));
        painter.drawPath(ring);
    }
}

// updateColors() sets palettes on the child labels only, so it does not send this card another
// palette change.
void LayoutPresetRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateColors();
    QAbstractButton::changeEvent(event);
}

// Text contrast is measured against what lies behind the text. For a selected card that is the
// accent at 0.12 over the control background, the same mix paintEvent() fills; change the two
// together.
void LayoutPresetRow::updateColors()
{
    const QPalette& pal = palette();
    const QColor card = InspectorControlPalette::controlBackground(pal);
    const QColor surface =
        m_selected ? InterfaceContrast::over(InspectorControlPalette::accent(pal, 0.12), card)
                   : card;
    const QColor secondary = InspectorControlPalette::secondaryText(pal, surface);
    // The chosen card's structure badge is in the accent, as strong as text needs.
    const QColor emphasis =
        m_selected ? InterfaceContrast::atLeast(InspectorControlPalette::accent(pal), surface,
                                                pal.color(QPalette::WindowText),
                                                InterfaceContrast::kTextMinimum)
                   : secondary;
    m_symbol->setPixmap(symbolIcon(m_symbolName).pixmap(15, 15));
    setTextColor(m_structure, emphasis);
    setTextColor(m_description, secondary);
}

LayoutPresetSelector::LayoutPresetSelector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("layoutPresetSelector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_heading = new QLabel(tr("Layout Preset"), this);
    m_heading->setTextFormat(Qt::PlainText);
    QFont headingFont = InspectorControlPalette::captionFont(font());
    headingFont.setWeight(QFont::DemiBold);
    m_heading->setFont(headingFont);
    updateHeadingColor();
    layout->addWidget(m_heading);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(6);
    for (const LayoutPresetCardContent& content : LayoutPresetCards::allCards()) {
        auto* row = new LayoutPresetRow(content, this);
        // m_selection still has its initial value here, so the cover card starts highlighted until
        // the owner calls setSelection().
        row->setSelected(content.preset == m_selection);
        // The preset is captured by value because content refers into a temporary list that is
        // gone after the loop.
        connect(row, &QAbstractButton::clicked, this,
                [this, preset = content.preset] { emit presetChosen(preset); });
        row->installEventFilter(this);
        cards->addWidget(row);
        m_rows.append(row);
    }
    layout->addLayout(cards);
    // Needs the filled m_rows, as it sets the focus policy row by row.
    updateTabStop();
}

void LayoutPresetSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateHeadingColor();
    QWidget::changeEvent(event);
}

void LayoutPresetSelector::updateHeadingColor()
{
    // The heading sits on the section's card.
    const QPalette& pal = palette();
    setTextColor(m_heading, InspectorControlPalette::secondaryText(
                                pal, InspectorControlPalette::controlBackground(pal)));
}

// Strong focus accepts Tab and click, click focus leaves the row out of the Tab chain. The card
// matching m_selection is therefore the one Tab reaches, while the others still take focus by
// mouse or from the arrow keys.
void LayoutPresetSelector::updateTabStop()
{
    for (LayoutPresetRow* row : m_rows)
        row->setFocusPolicy(row->preset() == m_selection ? Qt::StrongFocus : Qt::ClickFocus);
}

// Moves the focus by one card per arrow key and consumes the key. The target is clamped, so with
// four rows Down on index 3 stays at 3 and does not wrap to 0. Other keys return false and reach
// the button, which handles Space itself.
bool LayoutPresetSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out because macOS sets it on ordinary arrow keys; without this
    // they would count as modified and be ignored.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int step = 0;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    else if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    const qsizetype index = m_rows.indexOf(static_cast<LayoutPresetRow*>(watched));
    if (step == 0 || index < 0)
        return false;
    // Only the focus moves: Space or Return chooses, as a click does.
    const qsizetype next = std::clamp<qsizetype>(index + step, 0, m_rows.size() - 1);
    m_rows.at(next)->setFocus(Qt::OtherFocusReason);
    return true;
}

// m_selection is stored first because updateTabStop() reads it. Rows whose state stays the same
// return early from setSelected(). No signal is emitted, so an owner can call this in answer to
// presetChosen without a loop.
void LayoutPresetSelector::setSelection(SlideLayoutPreset preset)
{
    m_selection = preset;
    for (LayoutPresetRow* row : m_rows)
        row->setSelected(row->preset() == preset);
    updateTabStop();
}

// Null when no card has this preset.
LayoutPresetRow* LayoutPresetSelector::row(SlideLayoutPreset preset) const
{
    for (LayoutPresetRow* row : m_rows) {
        if (row->preset() == preset)
            return row;
    }
    return nullptr;
}
