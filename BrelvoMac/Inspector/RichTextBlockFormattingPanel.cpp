/*
 * Builds the controls that format a whole rich text block and reports what the user does with them
 * as signals. Values come down through setInputs, which hands each one to its control; edits go
 * back up, from field to row to panel, as the edited signals. The numeric, colour and alignment
 * setters raise no edit signal, so a refresh is not mistaken for an edit. A numeric field keeps
 * its old value until the owner answers with setValue, while the colour control takes the new
 * colour at once. Both protect a half-typed text from being lost or stored twice.
 */
#include "BrelvoMac/Inspector/RichTextBlockFormattingPanel.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "BrelvoMac/Inspector/ColorWellSession.h"
#include "BrelvoMac/Inspector/FontFamilyPicker.h"
#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorDisclosureGroup.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

// The fixed-pitch face at the body size, so digits line up while they change.
QFont monospacedBodyFont(const QFont& body)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Size is the one thing taken from the body font; family and weight stay those of the system's
    // fixed face.
    font.setPointSizeF(body.pointSizeF());
    return font;
}

void makeCaption(QLabel* label)
{
    // Plain text stops QLabel from guessing the format, so a title with angle brackets shows as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(InspectorControlPalette::captionFont(label->font()));
    // The palette's secondary text role follows the light and dark appearances.
    label->setForegroundRole(QPalette::PlaceholderText);
}

QLabel* captionNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    makeCaption(label);
    // Wrapping lets a long note grow downwards instead of demanding its full width from the
    // column.
    label->setWordWrap(true);
    return label;
}

// "Text Editing" on an accent-tinted capsule.
class EditingBadge final : public QLabel
{
public:
    EditingBadge(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        QFont badgeFont = InspectorControlPalette::captionFont(font());
        badgeFont.setWeight(QFont::DemiBold);
        setFont(badgeFont);
        // The side margins leave room for the capsule's round ends. They count in both the size
        // hint and contentsRect, so the text painted below stays clear of the curve.
        setContentsMargins(7, 3, 7, 3);
        // In a narrow inspector the badge gives way to the button beside it, eliding its text.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // QLabel would ask for the whole text as its least width. Here it is one ellipsis plus the
    // margins: an ellipsis 10 wide gives 10 + 7 + 7 = 24, so the layout can squeeze the badge that
    // far.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return QSize(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left() +
                         margins.right(),
                     sizeHint().height());
    }

protected:
    // Replaces QLabel's own painting altogether, because the label would clip a text that is too
    // long where this one elides it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the smoothed edge inside the widget. A badge 20 high gives a
        // capsule 19 high with a radius of 9.5, which makes the ends full half circles.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(path, InspectorControlPalette::accent(palette(), 0.14));
        painter.setPen(InspectorControlPalette::accent(palette()));
        painter.drawText(contentsRect(), Qt::AlignCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

} // namespace

// -- RichTextInspectorLabel ------------------------------------------------------------------

RichTextInspectorLabel::RichTextInspectorLabel(const QString& title, QWidget* parent)
    : QLabel(title, parent)
{
    makeCaption(this);
}

// -- RichTextNumericField --------------------------------------------------------------------

RichTextNumericField::RichTextNumericField(RichTextNumericRules::Range range, double step,
                                           RichTextNumericRules::FormatterKind kind,
                                           QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_range(range)
    , m_step(step)
    , m_kind(kind)
{
    // Strong focus takes Tab and clicks but not the wheel. With the spin box's usual wheel focus,
    // scrolling over the field would focus it and so get past the test in wheelEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setFont(monospacedBodyFont(font()));
    setKeyboardTracking(false);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setFixedWidth(96);
    // textEdited comes from the user's typing and not from setText, so showValue can rewrite the
    // text without marking it as a draft.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typing = true; });
    // editingFinished comes with Return and again when the focus leaves. The second one finds
    // m_typing cleared and commits nothing.
    connect(this, &QAbstractSpinBox::editingFinished, this, &RichTextNumericField::commitText);
    showValue();
}

// Takes the owner's value without emitting valueEdited. A draft in progress keeps its text while
// m_value moves on underneath: with 24 shown and 36 typed, a refresh to 30 leaves "36" standing,
// and the commit then compares 36 with 30.
void RichTextNumericField::setValue(double value)
{
    // The step arrows follow the value; the same value repaints nothing.
    const bool changed = value != m_value;
    m_value = value;
    if (!m_typing)
        showValue();
    if (changed) {
        update();
        // The base class knows nothing of m_value, so assistive tools have to be told of the
        // change from here.
        QAccessibleValueChangeEvent told(this, m_value);
        QAccessible::updateAccessibility(&told);
    }
}

// Applies a value as if the user had entered it, dropping any draft. m_value is not assigned here:
// the request goes out as valueEdited and the field changes when the owner calls setValue.
void RichTextNumericField::edit(double value)
{
    m_typing = false;
    const double next = RichTextNumericRules::clamped(value, m_range);
    if (next != m_value)
        emit valueEdited(next);
    // Runs after the signal, so it shows the new value if the owner has already answered;
    // otherwise the field returns to the current one.
    showValue();
}

// Counts from m_value, not from a text still being typed, which is dropped. The count may exceed
// one: Qt passes 10 for Page Up and -10 for Page Down.
void RichTextNumericField::stepBy(int steps)
{
    m_typing = false;
    const double next = RichTextNumericRules::stepped(m_value, steps, m_step, m_range);
    if (next != m_value)
        emit valueEdited(next);
    showValue();
}

QValidator::State RichTextNumericField::validate(QString& input, int&) const
{
    // Digits, one sign and one point only, so "nan" and "inf" cannot even be typed.
    for (const QChar c : input) {
        // This looks at single characters, not their order, so "1-2" gets past the loop and is
        // left to the parser. An exponent or a comma is refused as it is typed.
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    }
    // Intermediate rather than Invalid, since Invalid refuses the keystroke: a lone minus sign has
    // to be allowed on the way to -20.
    return RichTextNumericRules::parsed(input, m_range) ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
}

// Qt calls this when editing ends on a text that is not acceptable. Putting back the current
// value's text means a half-typed number is discarded rather than left in the field.
void RichTextNumericField::fixup(QString& input) const
{
    input = RichTextNumericRules::formatted(m_value, m_kind);
}

QAbstractSpinBox::StepEnabled RichTextNumericField::stepEnabled() const
{
    // A stored value may lie outside the range, so the arrows judge it as clamped: 400 in a range
    // of 12 to 320 counts as 320, which turns the up arrow off and leaves the down arrow on.
    const double shown = RichTextNumericRules::clamped(m_value, m_range);
    StepEnabled enabled = StepNone;
    if (shown < m_range.hi)
        enabled |= StepUpEnabled;
    if (shown > m_range.lo)
        enabled |= StepDownEnabled;
    return enabled;
}

// An ignored wheel event travels on to the parent widgets, so the column keeps scrolling when the
// pointer crosses a field without the keyboard focus.
void RichTextNumericField::wheelEvent(QWheelEvent* event)
{
    // Scrolling the column over a field must not change it.
    if (hasFocus())
        QAbstractSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void RichTextNumericField::commitText()
{
    // Leaving a field untouched must not store anything. Without this test, a value that the
    // formatter rounds for display would be parsed back from its text and sent out as an edit.
    if (!m_typing)
        return;
    // Cleared before the signal, because setValue leaves the text alone while this is set, and the
    // owner may call it from within the signal.
    m_typing = false;
    const std::optional<double> typed = RichTextNumericRules::parsed(text(), m_range);
    if (typed && *typed != m_value)
        emit valueEdited(*typed);
    showValue();
}

// Setting the text moves the caret to the end and clears the line's undo history, so a text that
// is already right is left untouched.
void RichTextNumericField::showValue()
{
    const QString text = RichTextNumericRules::formatted(m_value, m_kind);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

// -- RichTextNumericControl ------------------------------------------------------------------

RichTextNumericControl::RichTextNumericControl(const QString& title,
                                               RichTextNumericRules::Range range, double step,
                                               RichTextNumericRules::FormatterKind kind,
                                               QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* label = new RichTextInspectorLabel(title, this);
    // The same fixed width as the Effect label in the panel, so the fields start on one line: 104
    // for the label plus 10 of spacing puts them at 114.
    label->setFixedWidth(104);
    m_field = new RichTextNumericField(range, step, kind, this);
    m_field->setAccessibleName(title);
    m_field->textField()->setPlaceholderText(title);
    m_field->textField()->setAccessibleName(title);
    // The buddy link ties the label to its field for keyboard mnemonics and for assistive tools.
    label->setBuddy(m_field);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addStretch(1);
    connect(m_field, &RichTextNumericField::valueEdited, this,
            &RichTextNumericControl::valueEdited);
}

// -- RichTextColorControl --------------------------------------------------------------------

RichTextColorControl::RichTextColorControl(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_session(new ColorWellSession(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new RichTextInspectorLabel(title, this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_well = makeColorWell(title, this);
    m_well->setToolTip(title);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("colorText"));
    m_field->setPlaceholderText(QStringLiteral("#RRGGBB"));
    m_field->setAccessibleName(title);
    m_field->setFont(monospacedBodyFont(font()));
    // QLineEdit has no signal for gaining the focus, so eventFilter watches the field for it.
    m_field->installEventFilter(this);
    row->addWidget(m_well);
    row->addWidget(m_field, 1);
    layout->addLayout(row);

    // The state object decides whether an event yields a colour to commit and returns nothing
    // otherwise. Return, typing and loss of focus all pass that answer to store.
    connect(m_field, &QLineEdit::returnPressed, this,
            [this] { store(m_state.returnPressed(m_colorHex)); });
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& text) { store(m_state.draftEdited(text)); });
    connect(m_well, &QToolButton::clicked, this, &RichTextColorControl::openColorDialog);
    showState();
}

RichTextColorControl::~RichTextColorControl() = default;

void RichTextColorControl::setColorHex(const QString& colorHex)
{
    // The first colour is the starting point and later ones are changes, so the state is told of
    // them through different calls. Nothing is emitted in either case.
    m_colorHex = colorHex;
    if (!m_hasAppeared) {
        m_hasAppeared = true;
        m_state.appeared(colorHex);
    } else {
        m_state.colorHexChanged(colorHex);
    }
    showState();
}

// Sees the field's focus events before the field does and lets them through, so the line edit
// still handles them itself. Leaving the field commits a pending draft just as Return does.
bool RichTextColorControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn) {
            m_state.focusGained();
            showState();
        } else if (event->type() == QEvent::FocusOut) {
            store(m_state.focusLost(m_colorHex));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An empty answer still refreshes the display, since the state may have changed its draft without
// having a colour to commit.
void RichTextColorControl::store(const std::optional<QString>& hex)
{
    // Committing the colour already shown writes nothing: it would fold a mixed text into one
    // colour.
    if (hex && RichTextColorControlState::normalizedHex(m_colorHex) != *hex) {
        // Set before the signal, so the control already holds the new colour if the owner calls
        // back. It also makes Return followed by loss of focus emit once: the second time the
        // colours match.
        m_colorHex = *hex;
        emit colorHexEdited(*hex);
    }
    showState();
}

void RichTextColorControl::showState()
{
    if (m_field->text() != m_state.draftHex) {
        // Keep the caret where the user is typing.
        const int caret = m_field->cursorPosition();
        // setText raises no textEdited, so this does not come back through store. It does move the
        // caret to the end, hence the restore, cut to the new length: a caret at 7 in a draft of 4
        // characters goes to 4.
        m_field->setText(m_state.draftHex);
        if (m_field->hasFocus())
            m_field->setCursorPosition(std::min<int>(caret, int(m_state.draftHex.size())));
    }
    showColorWellSwatch(m_well, m_state.wellColor());
}

// The starting colour is copied into the closing callback when the dialog opens, since m_colorHex
// follows each choice made meanwhile. Opening on #112233 and choosing #445566 emits the latter;
// cancelling then emits #112233 again.
void RichTextColorControl::openColorDialog()
{
    m_session->open(
        m_state.wellColor(), m_well->accessibleName(), m_undoManager,
        [this](const QColor& color) { chooseColor(color); },
        [this, start = m_colorHex](bool accepted) {
            // Cancel puts back the colour the session started from.
            if (!accepted && m_colorHex != start) {
                // Goes round store on purpose of exactness: the starting text is put back as it
                // was written, with no normalised form in its place.
                m_colorHex = start;
                emit colorHexEdited(start);
                m_state.colorHexChanged(start);
                showState();
            }
        });
}

QColorDialog* RichTextColorControl::colorDialog() const
{
    return m_session->dialog();
}

// Takes the same way as a typed colour, so choosing the colour already shown emits nothing.
void RichTextColorControl::chooseColor(const QColor& color)
{
    store(m_state.wellChose(color));
}

// -- RichTextAlignmentControl ----------------------------------------------------------------

RichTextAlignmentControl::RichTextAlignmentControl(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new RichTextInspectorLabel(tr("Alignment"), this));
    m_segments = new QWidget(this);
    m_segments->setToolTip(tr("Text alignment"));
    m_segments->setAccessibleName(tr("Alignment"));
    auto* row = new QHBoxLayout(m_segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    // At most one segment is checked. None is until setAlignment or a click, and alignment()
    // returns no value until then.
    m_group->setExclusive(true);
    const QList<std::tuple<QString, QString, TextAlignment>> segments = {
        {tr("Left"), QStringLiteral("text.alignleft"), TextAlignment::leading},
        {tr("Center"), QStringLiteral("text.aligncenter"), TextAlignment::center},
        {tr("Right"), QStringLiteral("text.alignright"), TextAlignment::trailing},
        {tr("Justify"), QStringLiteral("text.justify"), TextAlignment::justified},
    };
    for (const auto& [title, symbol, alignment] : segments) {
        auto* button = new QToolButton(m_segments);
        button->setText(title);
        button->setIcon(symbolIcon(symbol));
        button->setAccessibleName(title);
        button->setToolTip(tr("Text alignment"));
        button->setCheckable(true);
        // The titles come and go with the width (resizeEvent); the least width is always the
        // icon's, so dropping or showing them never changes what the column must give.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setMinimumWidth(button->sizeHint().width());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button);
        // The enum value serves as the button id, so an id from the group's signals casts straight
        // back to an alignment.
        m_group->addButton(button, int(alignment));
    }
    layout->addWidget(m_segments);
    // idClicked answers the user and not setChecked, so setAlignment emits no edit. The idToggled
    // connection below answers both, which keeps the tint right after a refresh too.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit alignmentEdited(TextAlignment(id)); });
    connect(m_group, &QButtonGroup::idToggled, this, [this] { updateSegmentPalettes(); });
    updateSegmentPalettes();
}

void RichTextAlignmentControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tint is worked out from this control's palette, so a switch between light and dark has
    // to redo it.
    if (event->type() == QEvent::PaletteChange)
        updateSegmentPalettes();
}

void RichTextAlignmentControl::updateSegmentPalettes()
{
    InspectorControlPalette::tintCheckedSegments(m_group->buttons(), palette());
}

void RichTextAlignmentControl::setAlignment(TextAlignment alignment)
{
    // The exclusive group unchecks the previous segment by itself. A value with no segment leaves
    // the current choice as it is.
    if (QAbstractButton* button = m_group->button(int(alignment)))
        button->setChecked(true);
}

std::optional<TextAlignment> RichTextAlignmentControl::alignment() const
{
    const int id = m_group->checkedId();
    // The group reports -1 when no segment is checked.
    return id < 0 ? std::nullopt : std::optional<TextAlignment>(TextAlignment(id));
}

QToolButton* RichTextAlignmentControl::segment(TextAlignment alignment) const
{
    // Null when no segment stands for the alignment, as the cast passes a null button through.
    return qobject_cast<QToolButton*>(m_group->button(int(alignment)));
}

void RichTextAlignmentControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Switching the style lays the row out again, which may resize this control at once.
    if (m_fitting)
        return;
    // Set before measuring, because the measuring itself switches styles and could bring a nested
    // resize back in here.
    m_fitting = true;
    // A narrow column keeps the icons and drops the titles rather than clipping them.
    int needed = 0;
    // Adds up the widths with titles, whatever is shown now; measuring the icons alone would make
    // the titles look as if they fit. Hints of 70, 80, 75 and 85 need 310, so a width of 300 shows
    // icons and 320 shows titles.
    for (QAbstractButton* button : m_group->buttons()) {
        auto* tool = static_cast<QToolButton*>(button);
        const Qt::ToolButtonStyle style = tool->toolButtonStyle();
        if (style == Qt::ToolButtonTextBesideIcon) {
            needed += tool->sizeHint().width();
            continue;
        }
        // A size hint depends on the current style, so an icon-only button wears its title just
        // long enough to be measured.
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        needed += tool->sizeHint().width();
        tool->setToolButtonStyle(style);
    }
    const Qt::ToolButtonStyle style =
        needed <= event->size().width() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QAbstractButton* button : m_group->buttons()) {
        auto* tool = static_cast<QToolButton*>(button);
        // Buttons already in the right style are skipped, so a resize that changes nothing starts
        // no new layout.
        if (tool->toolButtonStyle() != style)
            tool->setToolButtonStyle(style);
    }
    m_fitting = false;
}

// -- RichTextBlockFormattingPanel ------------------------------------------------------------

RichTextBlockFormattingPanel::RichTextBlockFormattingPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("richTextBlockFormattingPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    m_editButton = new QPushButton(tr("Edit on Canvas"), this);
    m_editButton->setObjectName(QStringLiteral("editOnCanvasButton"));
    // Styles m_editButton, so it has to come after the button is made.
    applyProminentStyle();
    header->addWidget(m_editButton);
    header->addSpacing(6);
    header->addStretch(1);
    m_badge = new EditingBadge(tr("Text Editing"), this);
    header->addWidget(m_badge);
    layout->addLayout(header);
    connect(m_editButton, &QPushButton::clicked, this,
            &RichTextBlockFormattingPanel::startCanvasEditing);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // One parent for all the typography controls, so setInputs can enable or disable them
    // together. The edit button stays outside and is enabled on its own terms.
    m_typography = new QWidget(this);
    auto* typography = new QVBoxLayout(m_typography);
    typography->setContentsMargins(0, 0, 0, 0);
    typography->setSpacing(8);
    m_pauseNote = captionNote(
        tr("The bar on the canvas styles the selected text: font, size, weight, bold, italic, "
           "underline, color and tracking. Click beside the text to finish editing, then change "
           "the whole block here."),
        m_typography);
    typography->addWidget(m_pauseNote);
    auto* heading = new QLabel(tr("Typography"), m_typography);
    makeCaption(heading);
    // Starts from the caption font that makeCaption has just set, so the heading differs from the
    // other captions in weight alone.
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    typography->addWidget(heading);
    m_mixedNote = captionNote(tr("Mixed inline styles"), m_typography);
    typography->addWidget(m_mixedNote);

    auto* fontStack = new QVBoxLayout;
    fontStack->setSpacing(5);
    fontStack->addWidget(new RichTextInspectorLabel(tr("Font"), m_typography));
    m_font = new FontFamilyPicker(tr("Font"), m_typography);
    // The caption label above already names the picker, so its own title would say it twice.
    m_font->setTitleVisible(false);
    fontStack->addWidget(m_font);
    typography->addLayout(fontStack);
    connect(m_font, &FontFamilyPicker::fontNameEdited, this,
            &RichTextBlockFormattingPanel::fontNameEdited);

    using Kind = RichTextNumericRules::FormatterKind;
    m_size = new RichTextNumericControl(tr("Size"), {12, 320}, 1, Kind::fontSize, m_typography);
    typography->addWidget(m_size);
    connect(m_size, &RichTextNumericControl::valueEdited, this,
            &RichTextBlockFormattingPanel::fontSizeEdited);
    m_color = new RichTextColorControl(tr("Color"), m_typography);
    typography->addWidget(m_color);
    connect(m_color, &RichTextColorControl::colorHexEdited, this,
            &RichTextBlockFormattingPanel::colorHexEdited);
    m_alignment = new RichTextAlignmentControl(m_typography);
    typography->addWidget(m_alignment);
    connect(m_alignment, &RichTextAlignmentControl::alignmentEdited, this,
            &RichTextBlockFormattingPanel::alignmentEdited);

    m_advanced = new InspectorDisclosureGroup(tr("Advanced Typography"), false, m_typography);
    QVBoxLayout* advanced = m_advanced->contentLayout();
    // Unindented, so its fields line up with the Size field above.
    advanced->setContentsMargins(0, 0, 0, 0);
    m_weight = new RichTextNumericControl(tr("Weight"), {100, 900}, 100, Kind::integer, m_advanced);
    advanced->addWidget(m_weight);
    connect(m_weight, &RichTextNumericControl::valueEdited, this,
            &RichTextBlockFormattingPanel::fontWeightEdited);
    m_lineHeight =
        new RichTextNumericControl(tr("Line Height"), {0.6, 2.4}, 0.05, Kind::decimal, m_advanced);
    advanced->addWidget(m_lineHeight);
    connect(m_lineHeight, &RichTextNumericControl::valueEdited, this,
            &RichTextBlockFormattingPanel::lineHeightEdited);
    m_tracking =
        new RichTextNumericControl(tr("Tracking"), {-20, 80}, 1, Kind::integer, m_advanced);
    advanced->addWidget(m_tracking);
    connect(m_tracking, &RichTextNumericControl::valueEdited, this,
            &RichTextBlockFormattingPanel::letterSpacingEdited);
    auto* effectRow = new QHBoxLayout;
    effectRow->setSpacing(10);
    auto* effectLabel = new RichTextInspectorLabel(tr("Effect"), m_advanced);
    // Matches the label width in RichTextNumericControl, which this row does not use.
    effectLabel->setFixedWidth(104);
    m_effect = new InspectorComboBox(m_advanced);
    m_effect->setAccessibleName(tr("Effect"));
    // Each item carries its enum value as data, so neither the order of the list nor a translated
    // name affects which effect is sent or found.
    for (TextEffect effect : allTextEffects())
        m_effect->addItem(displayName(effect), int(effect));
    effectLabel->setBuddy(m_effect);
    effectRow->addWidget(effectLabel);
    effectRow->addWidget(m_effect, 1);
    advanced->addLayout(effectRow);
    // activated follows a choice by the user and not setCurrentIndex, so the refresh in setInputs
    // sends no effect back.
    connect(m_effect, &QComboBox::activated, this, [this](int index) {
        emit effectEdited(TextEffect(m_effect->itemData(index).toInt()));
    });
    typography->addWidget(m_advanced);
    layout->addWidget(m_typography);
}

// Sets what is shown and enabled first, then the values. The values are passed on even while the
// typography is disabled, so the controls are up to date when it is enabled again.
void RichTextBlockFormattingPanel::setInputs(const Inputs& inputs)
{
    const RichTextFormattingRules::PanelState state = RichTextFormattingRules::panelState(
        inputs.isEditingOnCanvas, inputs.canEditOnCanvas, inputs.mixedTypography);
    m_editButton->setText(state.editButtonTitle);
    m_editButton->setToolTip(state.editButtonHelp);
    m_editButton->setEnabled(state.editButtonEnabled);
    m_badge->setVisible(state.showsEditingBadge);
    m_pauseNote->setVisible(state.showsPauseNote);
    m_mixedNote->setVisible(state.showsMixedNote);
    m_typography->setEnabled(state.typographyEnabled);

    m_font->setFontName(inputs.fontName);
    m_size->setValue(inputs.fontSize);
    m_color->setColorHex(inputs.colorHex);
    m_alignment->setAlignment(inputs.alignment);
    m_weight->setValue(inputs.fontWeight);
    m_lineHeight->setValue(inputs.lineHeight);
    m_tracking->setValue(inputs.letterSpacing);
    // An effect missing from the list gives -1, which leaves the box with no selection.
    m_effect->setCurrentIndex(m_effect->findData(int(inputs.effect)));
}

void RichTextBlockFormattingPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The button's style sheet and icon hold fixed colours taken from the palette, so they do not
    // follow a change of appearance until they are rebuilt.
    if (event->type() == QEvent::PaletteChange)
        applyProminentStyle();
}

void RichTextBlockFormattingPanel::applyProminentStyle()
{
    // The accent fill with the highlighted text colour, drawn flat so the text keeps its
    // contrast; a disabled button keeps the plain look.
    const QPalette& pal = palette();
    // Both colours come from the active group, so the button keeps its accent when the window is
    // in the background.
    const QColor accent = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor text = pal.color(QPalette::Active, QPalette::HighlightedText);
    // The third colour serves both the border and the pressed fill. darker(120) divides the
    // brightness by 1.2, so 240 becomes 200; lighter(110) multiplies it by 1.1, so 200 becomes
    // 220.
    m_editButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 5px; padding: 4px 10px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:pressed { background: %3; }"
                       "QPushButton:disabled { background: %5; color: %6; border-color: %7; }")
            .arg(accent.name(), text.name(), accent.darker(120).name(), accent.lighter(110).name(),
                 pal.color(QPalette::Button).name(),
                 pal.color(QPalette::Disabled, QPalette::ButtonText).name(),
                 pal.color(QPalette::Mid).name()));
    // A style sheet's text colour does not reach the icon, so the pencil is drawn in that colour
    // here, with a second pixmap for the disabled state. The pixel ratio is passed along for
    // screens with a high density.
    QIcon pencil;
    pencil.addPixmap(symbolPixmap(QStringLiteral("pencil"), text, 16, devicePixelRatioF()));
    pencil.addPixmap(symbolPixmap(QStringLiteral("pencil"),
                                  pal.color(QPalette::Disabled, QPalette::ButtonText), 16,
                                  devicePixelRatioF()),
                     QIcon::Disabled);
    m_editButton->setIcon(pencil);
}

void RichTextBlockFormattingPanel::setUndoManager(UndoManager* undoManager)
{
    // The colour control alone needs it: it hands the undo manager to its dialog session at the
    // moment the dialog opens.
    m_color->setUndoManager(undoManager);
}
