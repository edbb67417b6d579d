/*
 * Keeps a row of formatting controls in step with a text style and turns user actions into inline
 * style commands. showStyle and showToggles carry state in; clicks, pop-up choices, typed numbers
 * and arrow keys carry changes out through send, which calls onCommand. m_size and m_tracking hold
 * the current values unrounded while the fields show whole numbers, and the commit methods clamp,
 * store, show and then send. m_isUpdatingControls is raised while a style is being shown, so that
 * showing it sends no command back. The controls are placed by hand on one row or two at every
 * resize.
 */
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandToolbar.h"

#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "BrelvoMac/ApplicationStyle.h"
#include "rendering/ColorParsing.h"
#include "rendering/TextFonts.h"

namespace {

// The pop-up title that stands for no font name. fontFamilies drops an installed family of this
// name, so the title cannot also mean a real font.
const QString kSystem = QStringLiteral("System");

// Rounds halves away from zero, so 12.5 shows as "13" and -2.5 as "-3". Going through an integer
// also makes -0.4 show as "0", not "-0".
QString wholeNumber(double value)
{
    return QString::number(std::llround(value));
}

// Paints the colour as a rounded square with a nearly opaque white outline, for the colour
// button's icon.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    // A new pixmap's contents are undefined until filled; transparency keeps the corners outside
    // the rounded square see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by one point on each side, so the outline, which straddles the path's edge, is not cut
    // off by the pixmap.
    path.addRoundedRect(QRectF(1, 1, 12, 12), 3, 3);
    painter.fillPath(path, color);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawPath(path);
    return QIcon(pixmap);
}

// A small button that steps a field by one. An arrow shows no text, so a reader hears its name.
QToolButton* stepButton(Qt::ArrowType arrow, const QString& toolTip, const QString& name,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding the button down repeats its clicked signal, and each repeat sends one more command.
    button->setAutoRepeat(true);
    // Two of these stacked fill the 24 points of kRowHeight, and 18 is the width layoutControls
    // gives the stepper.
    button->setFixedSize(18, 12);
    button->setToolTip(toolTip);
    button->setAccessibleName(name);
    // A click here leaves focus in the text or in the number field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Stacks the two buttons without gaps. Adding them to the layout makes the box their parent, so
// layoutControls has one widget to place instead of two.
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

// The fixed width must agree with the width layoutControls passes for the field, 44 for size and
// 40 for tracking, because a fixed width overrides what setGeometry asks for.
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

// Being checkable, the button flips its own state on a click, and its clicked signal carries the
// new state to the handlers in the constructor.
QToolButton* styleButton(const QString& title, const QString& accessibleName,
                         const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setCheckable(true);
    button->setFixedWidth(26);
    button->setToolTip(toolTip);
    button->setAccessibleName(accessibleName);
    // Reached by Tab from inside the bar; a click leaves focus in the text.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Draws the pop-ups and the number fields as if they had no focus: the bar shows no focus ring
// on them, only the field's caret and what readers announce tell where focus is.
class NoFocusRingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // The option is const and belongs to the caller, so the focus flag is cleared on a copy and
    // the base style draws from that copy.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // This element is nothing but the focus rectangle, so leaving it out loses no other
        // drawing.
        if (element == PE_FrameFocusRect)
            return;
        if (option && (option->state & State_HasFocus)) {
            // Each copy as its own type, so the style still sees the frame's fields.
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
                return drawWithoutFocus(element, QStyleOptionFrame(*frame), painter, widget);
            return drawWithoutFocus(element, QStyleOption(*option), painter, widget);
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // The combo box is handled here because its frame is drawn as a complex control and does not
    // come only through drawPrimitive. Other complex controls keep their focus state.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        if (option && (option->state & State_HasFocus)) {
            if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                QStyleOptionComboBox copy(*combo);
                copy.state &= ~State_HasFocus;
                return QProxyStyle::drawComplexControl(control, &copy, painter, widget);
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // Takes the option by value as its full type. A plain QStyleOption copy of a frame would lose
    // the line widths the base style reads.
    template <typename Option>
    void drawWithoutFocus(PrimitiveElement element, Option copy, QPainter* painter,
                          const QWidget* widget) const
    {
        copy.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    }
};

} // namespace

// Creates the controls, gives four of them the ring-free style and wires the signals. Positions
// are not set here; the first resize event does that. m_families is filled before the body runs
// because the font pop-up is loaded from it.
RichTextIslandToolbar::RichTextIslandToolbar(QWidget* parent)
    : QFrame(parent)
    , m_families(fontFamilies(QFontDatabase::families()))
{
    setObjectName(QStringLiteral("richTextIslandToolbar"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Clicks on the bar must not take focus from the text.
    setFocusPolicy(Qt::NoFocus);

    m_fontPopup = new QComboBox(this);
    m_fontPopup->addItems(m_families);
    m_fontPopup->setMinimumWidth(0);
    // Keeps the pop-up's size hint from growing with the longest family name.
    m_fontPopup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontPopup->setToolTip(tr("Font family"));
    m_fontPopup->setAccessibleName(tr("Font family"));
    m_fontPopup->setFocusPolicy(Qt::TabFocus);

    m_sizeField = numericField(tr("Font size"), 44, this);
    auto* sizeUp = stepButton(Qt::UpArrow, tr("Adjust font size"), tr("Increase font size"), this);
    auto* sizeDown =
        stepButton(Qt::DownArrow, tr("Adjust font size"), tr("Decrease font size"), this);

    m_weightPopup = new QComboBox(this);
    // Gives the nine items "100" to "900". shownWeight returns just these values, so showStyle
    // finds an item for whatever weight it is given.
    for (int weight = 100; weight <= 900; weight += 100)
        m_weightPopup->addItem(QString::number(weight));
    m_weightPopup->setCurrentText(QStringLiteral("400"));
    m_weightPopup->setToolTip(tr("Font weight"));
    m_weightPopup->setAccessibleName(tr("Font weight"));
    m_weightPopup->setFocusPolicy(Qt::TabFocus);

    const QString styleTip = tr("Bold, italic, underline");
    m_bold = styleButton(QStringLiteral("B"), tr("Bold"), styleTip, this);
    m_italic = styleButton(QStringLiteral("I"), tr("Italic"), styleTip, this);
    m_underline = styleButton(QStringLiteral("U"), tr("Underline"), styleTip, this);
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
    m_colorButton->setToolTip(tr("Text color"));
    m_colorButton->setAccessibleName(tr("Text color"));
    m_colorButton->setFocusPolicy(Qt::TabFocus);

    m_trackingField = numericField(tr("Tracking"), 40, this);
    auto* trackingUp =
        stepButton(Qt::UpArrow, tr("Adjust tracking"), tr("Increase tracking"), this);
    auto* trackingDown =
        stepButton(Qt::DownArrow, tr("Adjust tracking"), tr("Decrease tracking"), this);

    // The pop-ups and the number fields draw no focus ring.
    auto* noRing = new NoFocusRingStyle(ApplicationStyle::create());
    // setStyle does not take ownership, so the bar becomes the style's parent and frees it. The
    // proxy in turn owns the base style it was constructed with.
    noRing->setParent(this);
    for (QWidget* control :
         {static_cast<QWidget*>(m_fontPopup), static_cast<QWidget*>(m_sizeField),
          static_cast<QWidget*>(m_weightPopup), static_cast<QWidget*>(m_trackingField)})
        control->setStyle(noRing);
    // Up and Down in a number field step it, as its stepper does.
    m_sizeField->installEventFilter(this);
    m_trackingField->installEventFilter(this);

    m_sizeStepper = stepper(sizeUp, sizeDown, this);
    m_trackingStepper = stepper(trackingUp, trackingDown, this);

    // activated comes from a user's choice and not from setCurrentIndex, so selectFont does not
    // trigger this. "System" is sent as an empty optional, other titles as the family name. The
    // title is stored before sending, so a handler that reads selectedFontTitle sees the new one.
    connect(m_fontPopup, &QComboBox::activated, this, [this](int index) {
        const QString title = index >= 0 ? m_fontPopup->itemText(index) : kSystem;
        m_selectedFontTitle = title;
        send(RichTextInlineStyleCommand::fontName(title == kSystem ? std::nullopt
                                                                   : std::optional(title)));
    });
    // editingFinished also comes when the field merely loses focus, and again after Return. The
    // modified flag, set by typing and cleared here, limits this to one commit for each edit.
    connect(m_sizeField, &QLineEdit::editingFinished, this, [this] {
        if (!m_sizeField->isModified())
            return;
        m_sizeField->setModified(false);
        // Text that is not a number puts the shown size back.
        commitSize(parsedNumber(m_sizeField->text()).value_or(m_size));
    });
    // Steps from the stored m_size, which may have a fraction the field does not show: 12.4 reads
    // "12" and goes to 13.4, shown as "13".
    connect(sizeUp, &QToolButton::clicked, this, [this] { commitSize(m_size + 1); });
    connect(sizeDown, &QToolButton::clicked, this, [this] { commitSize(m_size - 1); });
    connect(m_weightPopup, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        const double weight = m_weightPopup->itemText(index).toDouble(&ok);
        send(RichTextInlineStyleCommand::fontWeight(ok ? weight : 400));
    });
    // Bold is sent as a weight and has no command of its own. Turning it off sends 400, so a
    // weight such as 300 held before bold is not restored.
    connect(m_bold, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::fontWeight(on ? 700 : 400)); });
    connect(m_italic, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::italic(on)); });
    connect(m_underline, &QToolButton::clicked, this,
            [this](bool on) { send(RichTextInlineStyleCommand::underline(on)); });
    // The callback is tested first because calling an empty std::function throws.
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

// Gives 24 + 16 = 40 from a width of 443 up, and 48 + 8 + 16 = 72 below it. layoutControls
// compares with the same constant, so height and row count change together.
int RichTextIslandToolbar::heightForWidth(int width) const
{
    return width >= kOneRowMinimumWidth ? kRowHeight + 2 * kInset
                                        : 2 * kRowHeight + kRowGap + 2 * kInset;
}

QSize RichTextIslandToolbar::sizeHint() const
{
    return QSize(int(kRegularWidth), kRowHeight + 2 * kInset);
}

// The width of 90 + 144 + 16 = 250 is the narrowest font pop-up, the rest of the first row and
// both insets.
QSize RichTextIslandToolbar::minimumSizeHint() const
{
    return QSize(kTwoRowMinimumWidth, kRowHeight + 2 * kInset);
}

void RichTextIslandToolbar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutControls();
}

// Walks the controls from left to right with a running x. As the bar narrows, the font pop-up
// shrinks from 174 to 120, then the colour button from 92 to 34, then the font pop-up again to 90.
// Widths and gaps are literals here, so changing one also means changing kRowWidth, firstRest or
// the second row's sum.
void RichTextIslandToolbar::layoutControls()
{
    // The regular row of 569 points, centred; a narrower bar first gives up the font pop-up's
    // and the colour button's width, then wraps the style controls onto a second row.
    constexpr int kFixedWidth = kRowWidth - kFontWidth - kColorWidth;
    constexpr int kKeptFontWidth = 120;
    const int w = width();
    const int inner = std::max(w - 2 * kInset, 0);
    const bool oneRow = w >= kOneRowMinimumWidth;
    int fontWidth = kFontWidth;
    int colorWidth = kColorWidth;
    if (oneRow && inner < kRowWidth) {
        // What the two flexible controls share. At a width of 500, inner is 484 and spare is 484 -
        // 303 = 181, so the colour button gets 61 and the font pop-up 120.
        const int spare = inner - kFixedWidth;
        // The family's name matters more than the colour button's title.
        colorWidth = std::clamp(spare - kKeptFontWidth, kMinimumColorWidth, kColorWidth);
        fontWidth = std::max(spare - colorWidth, kMinimumFontWidth);
    }
    // Below 76 points the title is dropped and the button shows its swatch alone.
    const bool colorTitled = colorWidth >= kColorTitledWidth;
    m_colorButton->setText(colorTitled ? tr("Color") : QString());

    int x = 0;
    int y = 0;
    // Places one widget after a gap and moves x past it, so the order of the calls is the order on
    // screen.
    const auto place = [&x, &y](QWidget* widget, int gap, int width) {
        x += gap;
        widget->setGeometry(x, y, width, kRowHeight);
        x += width;
    };
    if (oneRow) {
        // Centres the row but keeps the inset: at 586 wide, (586 - 569) / 2 gives 8.
        x = std::max((w - (kFixedWidth + fontWidth + colorWidth)) / 2, kInset);
        y = std::max((height() - kRowHeight) / 2, kInset);
        place(m_fontPopup, 0, fontWidth);
    } else {
        // Family, size and weight above; bold, italic, underline, colour and tracking below.
        const int firstRest = 5 + 44 + 2 + 18 + 7 + 68;
        x = kInset;
        y = kInset;
        // The pop-up takes what the first row has left: at a width of 300, inner is 284 and it
        // gets 140.
        place(m_fontPopup, 0, std::max(inner - firstRest, kMinimumFontWidth));
    }
    place(m_sizeField, 5, 44);
    place(m_sizeStepper, 2, 18);
    place(m_weightPopup, 7, 68);
    if (oneRow) {
        place(m_bold, 7, 26);
    } else {
        x = kInset;
        y = kInset + kRowHeight + kRowGap;
        // The second row has its own space, so the colour width is worked out again. The 80 is
        // three buttons of 26 with two gaps of 1; at a width of 250 the button gets 234 - 152 = 82
        // and keeps its title.
        colorWidth =
            std::clamp(inner - (80 + 5 + 7 + 40 + 2 + 18), kMinimumColorWidth, kColorWidth);
        m_colorButton->setText(colorWidth >= kColorTitledWidth ? tr("Color") : QString());
        place(m_bold, 0, 26);
    }
    place(m_italic, 1, 26);
    place(m_underline, 1, 26);
    place(m_colorButton, 5, colorWidth);
    place(m_trackingField, 7, 40);
    place(m_trackingStepper, 2, 18);
}

// Builds the list that both the pop-up and selectFont use, so a title found in one is found in the
// other.
QStringList RichTextIslandToolbar::fontFamilies(const QStringList& installed)
{
    // Folded by family as the inspector lists them, so a "[foundry]" suffix is never stored.
    QStringList names;
    QSet<QString> seen;
    for (const QString& listed : installed) {
        const QString name = TextFonts::familyWithoutFoundry(listed);
        // The trimmed name serves the blank test alone; a kept name goes in as it is. Duplicates
        // are matched with case, unlike "System".
        if (name.trimmed().isEmpty() || name.compare(kSystem, Qt::CaseInsensitive) == 0 ||
            seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so names the collator treats as equal keep their installed order.
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    // Added after sorting so that it stays at index 0, where selectFont falls back to.
    names.prepend(kSystem);
    return names;
}

int RichTextIslandToolbar::shownWeight(double weight)
{
    // The nearest of the hundreds the pop-up lists; what is not a number shows as regular.
    if (!std::isfinite(weight))
        return 400;
    // 449 gives 400 and 450 gives 500. The clamp comes after the rounding, so 0 shows as 100 and
    // 1000 as 900.
    return int(std::clamp<double>(std::round(weight / 100), 1, 9)) * 100;
}

std::optional<double> RichTextIslandToolbar::parsedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// std::clamp lets NaN through, so typed text has to pass parsedNumber first.
double RichTextIslandToolbar::clampedFontSize(double value)
{
    return std::clamp(value, kMinimumFontSize, kMaximumFontSize);
}

double RichTextIslandToolbar::clampedTracking(double value)
{
    return std::clamp(value, kMinimumTracking, kMaximumTracking);
}

// Sets the controls from the style and records its exact size and tracking, unclamped, as the
// start of later steps.
void RichTextIslandToolbar::showStyle(const RichTextResolvedStyle& style)
{
    m_isUpdatingControls = true;
    selectFont(style.fontName);
    m_size = style.fontSize;
    // Only what differs is set, so a keystroke that keeps the style repaints nothing here.
    showFieldText(m_sizeField, wholeNumber(style.fontSize));
    m_weightPopup->setCurrentIndex(
        m_weightPopup->findText(QString::number(shownWeight(style.fontWeight))));
    // 650 is also where shownWeight starts to give 700, so B lights up just when the pop-up reads
    // 700 or more.
    m_bold->setChecked(style.fontWeight >= 650);
    m_italic->setChecked(style.isItalic);
    m_underline->setChecked(style.isUnderlined);
    // A colour that cannot be read falls back to the palette's text colour.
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

// Sets the same three buttons as showStyle, so it must run after it for its states to stay.
void RichTextIslandToolbar::showToggles(bool bold, bool italic, bool underlined)
{
    m_isUpdatingControls = true;
    m_bold->setChecked(bold);
    m_italic->setChecked(italic);
    m_underline->setChecked(underlined);
    m_isUpdatingControls = false;
}

// setText moves the caret to the end and clears the selection, undo history and modified flag, so
// an equal text is left alone.
void RichTextIslandToolbar::showFieldText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

// The common way out for style commands; it does nothing while controls are being updated or when
// no handler is set.
void RichTextIslandToolbar::send(const RichTextInlineStyleCommand& command)
{
    if (!m_isUpdatingControls && onCommand)
        onCommand(command);
}

// Matches without case and takes the first hit. A missing, empty or uninstalled name shows
// "System", but no command is sent, so the text keeps its font.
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

// Text and stored value are set before sending, so a handler that answers with showStyle has the
// last word. Typing 500 stores, shows and sends 320; typing 12.5 sends 12.5 but shows "13".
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

// Goes through click so that the button flips and its handler sends the command, exactly as with
// the mouse. A disabled button ignores it.
void RichTextIslandToolbar::toggle(StyleToggle which)
{
    if (m_isUpdatingControls)
        return;
    QToolButton* button = which == StyleToggle::bold     ? m_bold
                          : which == StyleToggle::italic ? m_italic
                                                         : m_underline;
    button->click();
}

// The order here is the Tab order. The stepper buttons are left out because they take no focus.
QList<QWidget*> RichTextIslandToolbar::focusableControls() const
{
    return {m_fontPopup, m_sizeField, m_weightPopup, m_bold,
            m_italic,    m_underline, m_colorButton, m_trackingField};
}

// Qt hands a child's Tab up to its parent, which is how it arrives here.
bool RichTextIslandToolbar::focusNextPrevChild(bool next)
{
    // The bar is one stop of its own: F6 leaves it, Tab goes round its controls.
    const QList<QWidget*> controls = focusableControls();
    const qsizetype at = controls.indexOf(focusWidget());
    if (at < 0)
        return QFrame::focusNextPrevChild(next);
    const qsizetype count = controls.size();
    for (qsizetype step = 1; step < count; ++step) {
        // Going back adds count - step instead of subtracting, which keeps the index from turning
        // negative: from 0 with 8 controls, the first step back gives 7. Disabled and hidden
        // controls are passed over.
        QWidget* candidate = controls.at((at + (next ? step : count - step)) % count);
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // With no other control to go to, Tab is still consumed and focus stays where it is.
    return true;
}

bool RichTextIslandToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == m_sizeField || watched == m_trackingField)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Up ? 1 : key->key() == Qt::Key_Down ? -1 : 0;
        // With Shift or another modifier the key goes on to the field. The keypad flag is let
        // through because macOS sets it on arrow keys.
        if (step && !(key->modifiers() & ~Qt::KeypadModifier)) {
            // What is typed and not yet committed is the start of the step.
            auto* field = static_cast<QLineEdit*>(watched);
            const bool isSize = field == m_sizeField;
            // With 48 stored and "30" typed, Up commits 31. Text that is not a number steps from
            // the stored value.
            const double shown = parsedNumber(field->text()).value_or(isSize ? m_size : m_tracking);
            // Stops a later editingFinished from committing the same text a second time.
            field->setModified(false);
            if (isSize)
                commitSize(shown + step);
            else
                commitTracking(shown + step);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void RichTextIslandToolbar::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler ignores the press, which would pass it on to the parent.
    event->accept();
}
