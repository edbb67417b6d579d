/*
 * Exercises rich-text formatting in two layers. The first tests call the rules for editability,
 * numbers and hex colours directly and compare return values. The later ones build a project
 * envelope, open it in a TextWindow, drive the real inspector widgets with keys, clicks, emitted
 * signals or accessibility calls, and read the result back from the slide, the undo stack and the
 * widgets. Setup of the envelope comes before the window is built. Pending events are then run
 * through settle() so that the widgets have caught up, and an undo event is ended before grouped
 * steps are counted.
 */
#include "BrelvoMac/Inspector/RichTextBlockFormattingPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorDisclosureGroup.h"
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/Inspector/RichTextFormattingRules.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/ProjectMutationsText.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Inspector/InspectorTestWindow.h"

namespace {

using Kind = RichTextNumericRules::FormatterKind;

// Only the lock and the rotation are set, so a different verdict between two rows of the table can
// come from nothing else.
RichTextBlock blockWith(bool locked, double rotation)
{
    RichTextBlock block;
    block.isLocked = locked;
    block.rotationDegrees = rotation;
    return block;
}

} // namespace

TEST(RichTextFormattingRules, LockingAndRotationDecideCanvasEditingAndTheNote)
{
    const QString unlock = u"Unlock this rich text block to edit typography."_qs;
    const QString rotated = u"Canvas editing is available after resetting rotation."_qs;
    struct Case
    {
        bool locked;
        double rotation;
        bool canEdit;
        std::optional<QString> note;
    };
    // The rotation tolerance is exclusive at the top: 0.0005 either way still counts as upright,
    // while 0.001 is already rotated. NaN has to land on the refusing side, which a check like
    // "magnitude at least 0.001" would miss, because comparisons with NaN are false.
    const QList<Case> cases = {
        {false, 0, true, std::nullopt},
        {false, 0.0005, true, std::nullopt},
        {false, -0.0005, true, std::nullopt},
        {false, 0.001, false, rotated},
        {false, -90, false, rotated},
        {false, std::nan(""), false, rotated},
        {true, 0, false, unlock},
        {true, 45, false, unlock}, // locking wins
    };
    for (const Case& c : cases) {
        const RichTextBlock block = blockWith(c.locked, c.rotation);
        // Both answers are asked of the same block because they have to agree: each row that can
        // be edited expects no note, and each refused row expects one.
        EXPECT_EQ(RichTextFormattingRules::canEditOnCanvas(block), c.canEdit)
            << c.locked << " " << c.rotation;
        EXPECT_EQ(RichTextFormattingRules::unavailableNote(block), c.note)
            << c.locked << " " << c.rotation;
    }
}

TEST(RichTextFormattingRules, PanelStateFollowsEditingAndMixedStyles)
{
    // The arguments are whether the block is being edited on the canvas, whether it can be, and
    // which attributes are mixed. Empty braces mean that nothing is mixed.
    const auto idle = RichTextFormattingRules::panelState(false, true, {});
    EXPECT_EQ(idle.editButtonTitle, u"Edit on Canvas"_qs);
    EXPECT_EQ(idle.editButtonHelp, u"Edit this rich text block directly on the canvas."_qs);
    EXPECT_TRUE(idle.editButtonEnabled && idle.typographyEnabled);
    EXPECT_FALSE(idle.showsEditingBadge || idle.showsPauseNote || idle.showsMixedNote);

    // A single mixed attribute is enough to bring up the mixed note. The typography controls go
    // off during canvas editing even though the block itself is editable.
    const auto editing = RichTextFormattingRules::panelState(true, true, {.letterSpacing = true});
    EXPECT_EQ(editing.editButtonTitle, u"Editing on Canvas"_qs);
    EXPECT_TRUE(editing.showsEditingBadge && editing.showsPauseNote && editing.showsMixedNote);
    EXPECT_FALSE(editing.typographyEnabled);

    const auto refused = RichTextFormattingRules::panelState(false, false, {});
    EXPECT_FALSE(refused.editButtonEnabled);
    EXPECT_EQ(refused.editButtonHelp,
              u"Canvas editing requires an unlocked, non-rotated rich text block."_qs);
}

TEST(RichTextNumericRules, FormatsClampsAndRefusesWhatIsNotAFiniteNumber)
{
    // Decimals keep at least one place and at most two: 1 becomes 1.0, 1.25 stays whole and 1.333
    // is cut to 1.33.
    EXPECT_EQ(RichTextNumericRules::formatted(1, Kind::decimal), u"1.0"_qs);
    EXPECT_EQ(RichTextNumericRules::formatted(1.25, Kind::decimal), u"1.25"_qs);
    EXPECT_EQ(RichTextNumericRules::formatted(1.2, Kind::decimal), u"1.2"_qs);
    EXPECT_EQ(RichTextNumericRules::formatted(1.333, Kind::decimal), u"1.33"_qs);
    // Rounded to two places, -0.001 is a negative zero, and its minus sign must not reach the
    // field.
    EXPECT_EQ(RichTextNumericRules::formatted(-0.001, Kind::decimal), u"0.0"_qs);
    EXPECT_EQ(RichTextNumericRules::formatted(450, Kind::integer), u"450"_qs);
    // A half rounds up here. Rounding halves to the even neighbour would give 64.
    EXPECT_EQ(RichTextNumericRules::formatted(64.5, Kind::fontSize), u"65"_qs);

    const RichTextNumericRules::Range size{12, 320};
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // Finiteness is decided before clamping. 400 is a number and comes back as the bound 320, but
    // 1e999 overflows a double and is refused instead of turning into 320. Spaces around the
    // number are dropped, while a trailing unit makes the whole text invalid.
    for (const Case& c : QList<Case>{{" 48 ", 48},
                                     {"400", 320},
                                     {"2", 12},
                                     {"-5.5", 12},
                                     {"nan", std::nullopt},
                                     {"inf", std::nullopt},
                                     {"-inf", std::nullopt},
                                     {"1e999", std::nullopt},
                                     {"", std::nullopt},
                                     {"12px", std::nullopt}})
        EXPECT_EQ(RichTextNumericRules::parsed(QString::fromLatin1(c.text), size), c.value)
            << c.text;

    // NaN passes through an ordinary clamp, since neither comparison with a bound is true, so it
    // needs its own answer: the lower bound.
    EXPECT_EQ(RichTextNumericRules::clamped(std::nan(""), size), 12);
    // The arguments are the value, the direction, the step size and the range. 320 + 1 would be
    // 321 and is held at 320.
    EXPECT_EQ(RichTextNumericRules::stepped(320, 1, 1, size), 320);
    EXPECT_EQ(RichTextNumericRules::stepped(12, -1, 1, size), 12);
    // A stored size under the range steps onto its bound, never further away.
    EXPECT_EQ(RichTextNumericRules::stepped(8, 1, 1, size), 12);
    // A step adds to the value as it stands: 450 + 100 gives 550, with no snapping to a multiple
    // of 100.
    EXPECT_EQ(RichTextNumericRules::stepped(450, 1, 100, {100, 900}), 550);
}

TEST(RichTextColorControlState, TypingCommittingAndOutsideChanges)
{
    // One state object runs through the whole test, so each group of checks starts from what the
    // group before it left behind. Moving a group changes what the later ones see.
    RichTextColorControlState state;
    state.appeared(u"#ff0000"_qs);
    EXPECT_EQ(state.displayedHex, u"#FF0000"_qs);
    EXPECT_EQ(state.draftHex, u"#FF0000"_qs);

    // An unfocused field stores nothing while it changes.
    EXPECT_EQ(state.draftEdited(u"#00ff00"_qs), std::nullopt);

    // Whatever was put into the field before it had focus, the draft matches the displayed colour
    // once focus arrives.
    state.focusGained();
    EXPECT_EQ(state.draftHex, u"#FF0000"_qs);
    // A returned value is the colour to store, trimmed and in upper case; no value means there is
    // nothing to store. The draft keeps the spaces and lower case so that the text does not change
    // under the person typing.
    EXPECT_EQ(state.draftEdited(u" #a1b2c3 "_qs), u"#A1B2C3"_qs);
    EXPECT_EQ(state.draftHex, u" #a1b2c3 "_qs); // stays as typed
    EXPECT_EQ(state.displayedHex, u"#A1B2C3"_qs);
    // Return is the point where the draft takes on the canonical form too. The argument is the
    // colour currently stored.
    EXPECT_EQ(state.returnPressed(u"#A1B2C3"_qs), u"#A1B2C3"_qs);
    EXPECT_EQ(state.draftHex, u"#A1B2C3"_qs);

    // A change from elsewhere while typing moves the well, not the text being typed.
    EXPECT_EQ(state.draftEdited(u"#12"_qs), std::nullopt);
    state.colorHexChanged(u"#00FF00"_qs);
    EXPECT_EQ(state.displayedHex, u"#00FF00"_qs);
    EXPECT_EQ(state.draftHex, u"#12"_qs);

    // The short and signed forms never store; leaving puts the stored colour back.
    for (const QString& bad : {u"#abc"_qs, u"+12345"_qs, u"-12345"_qs, u"#GGGGGG"_qs}) {
        // The signed samples are six characters long and would pass as base-16 numbers, so
        // checking the length and parsing is not enough: each character has to be a hex digit.
        state.focusGained();
        EXPECT_EQ(state.draftEdited(bad), std::nullopt) << bad.toStdString();
        // Leaving the field stores nothing here, and the draft falls back to the stored colour
        // passed in, not to the text that was refused.
        EXPECT_EQ(state.focusLost(u"#00FF00"_qs), std::nullopt) << bad.toStdString();
        EXPECT_EQ(state.draftHex, u"#00FF00"_qs);
    }
    state.focusGained();
    state.draftEdited(u"nonsense"_qs);
    // Here the stored colour cannot be read either, so the fallback has a fallback of its own:
    // white.
    EXPECT_EQ(state.focusLost(u"not a colour"_qs), std::nullopt);
    EXPECT_EQ(state.draftHex, u"#FFFFFF"_qs);

    state.colorHexChanged(u"garbage"_qs);
    EXPECT_EQ(state.displayedHex, u"#FFFFFF"_qs);
    EXPECT_EQ(state.wellColor(), QColor(Qt::white));
    // A default-constructed QColor is invalid, and choosing it must store nothing.
    EXPECT_EQ(state.wellChose(QColor()), std::nullopt);
    // The channels become two hex digits each: 255 is FF, 128 is 80 and 0 is 00. With the field
    // unfocused, the draft follows the well.
    EXPECT_EQ(state.wellChose(QColor(255, 128, 0)), u"#FF8000"_qs);
    EXPECT_EQ(state.draftHex, u"#FF8000"_qs);
}

namespace {

// Opens an envelope with the text section requested and looks widgets up anew on each call, so a
// test can ask again after an edit instead of relying on an older pointer.
struct TextWindow : InspectorWindow
{
    explicit TextWindow(const ProjectEnvelope& envelope)
        : InspectorWindow(envelope)
    {
        // The qualification is needed because section() declared below hides the base class's
        // function of the same name.
        InspectorWindow::section(u"text"_qs, InspectorSectionKind::textBlocks);
        settle();
    }
    // Runs the events already waiting, so that posted updates reach the widgets before a test
    // reads them.
    static void settle() { QApplication::processEvents(); }
    InspectorSectionWidget* section() const
    {
        return window->inspectorView()->visibleSection(InspectorSectionKind::textBlocks);
    }
    RichTextBlockFormattingPanel* panel() const
    {
        return section()->findChild<RichTextBlockFormattingPanel*>();
    }
    // Matches either the accessible name or the shown text, and skips widgets hidden within the
    // section. Null means no visible match, which lets a test assert absence as well. Widget must
    // have a text() function, so a QComboBox cannot be looked up this way.
    template <typename Widget> Widget* visibleNamed(const QString& accessibleName) const
    {
        for (Widget* widget : section()->findChildren<Widget*>()) {
            if (widget->isVisibleTo(section()) &&
                (widget->accessibleName() == accessibleName || widget->text() == accessibleName))
                return widget;
        }
        return nullptr;
    }
    // Visibility is asked relative to the section, so the answer does not depend on the window
    // being on screen.
    InspectorSlider* slider(const QString& title) const
    {
        for (InspectorSlider* row : section()->findChildren<InspectorSlider*>()) {
            if (row->title() == title && row->isVisibleTo(section()))
                return row;
        }
        return nullptr;
    }
};

// Has to equal the id that envelopeWithSlides gives its first slide, because the append calls find
// their target by it while the tests read slides[0].
const QString kSlide = u"slide-1"_qs;

// All blocks go onto the one slide, so a test can address them by index from 0 to count - 1.
ProjectEnvelope envelopeWithRichText(int count)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    for (int i = 0; i < count; ++i)
        ProjectMutations::appendRichTextBlock(kSlide, envelope);
    return envelope;
}

} // namespace

TEST(RichTextBlockFormattingPanel, ShowsMixedStylesWritesClampedSizesAndPausesWhileEditing)
{
    ProjectEnvelope envelope = envelopeWithRichText(1);
    // This refers to the test's own envelope, and the text and run are filled in before the window
    // is built from it. Later results are read through text.slide(); from here only the id is used
    // again.
    RichTextBlock& stored = envelope.state.project.slides[0].richTextBlocks[0];
    stored.text = u"Big sale today"_qs;
    // The run gives "Big" size 96 and leaves the other 11 characters at the base size, which makes
    // the size mixed and brings up the note.
    stored.runs = {{{0, 3}, {.fontSize = 96}}};
    TextWindow text(envelope);
    RichTextBlockFormattingPanel* panel = text.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->mixedNote()->isVisibleTo(panel));
    EXPECT_FALSE(panel->editingBadge()->isVisibleTo(panel));
    EXPECT_FALSE(panel->advancedTypography()->isExpanded());

    // A typed size beyond the range is stored at the bound, over the whole text.
    QLineEdit* size = panel->sizeControl()->field()->textField();
    // Selecting everything first makes the typed digits replace the old number instead of being
    // added to it.
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, u"400"_qs);
    QTest::keyClick(size, Qt::Key_Return);
    TextWindow::settle();
    const RichTextBlock& sized = text.slide().richTextBlocks[0];
    // The effective size is read instead of baseStyle, because a size that a run overrides is
    // written as a run over the whole text and the base can keep its old number.
    EXPECT_FALSE(RichTextTypographyValues::of(sized).mixedState().fontSize);
    EXPECT_EQ(RichTextTypographyValues::of(sized).fontSize.value, 320);
    EXPECT_EQ(text.undo().undoActionName(), u"Edit Rich Text Block"_qs);
    EXPECT_EQ(size->text(), u"320"_qs);
    EXPECT_FALSE(text.panel()->mixedNote()->isVisibleTo(panel));

    // A valid hex typed into the colour field is stored canonical; a short one never is.
    QLineEdit* hex = panel->colorControl()->hexField();
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, u" #a1b2c3 "_qs);
    QTest::keyClick(hex, Qt::Key_Return);
    TextWindow::settle();
    EXPECT_EQ(text.slide().richTextBlocks[0].baseStyle.colorHex, u"#A1B2C3"_qs);
    // Taken after the valid colour was stored, as the mark that the refused colour and then the
    // dialog are measured against.
    const qsizetype steps = text.undo().undoCount();
    hex->selectAll();
    QTest::keyClicks(hex, u"#abc"_qs);
    // Moving focus to the size field makes the colour field lose it, and that is what puts the
    // stored colour back in place of #abc.
    size->setFocus();
    TextWindow::settle();
    EXPECT_EQ(text.undo().undoCount(), steps);
    EXPECT_EQ(hex->text(), u"#A1B2C3"_qs);

    // Every colour dragged through in the dialog is one undo step; Cancel puts the start back.
    RichTextColorControl* color = panel->colorControl();
    color->openColorDialog();
    ASSERT_TRUE(color->colorDialog());
    color->colorDialog()->setCurrentColor(QColor(255, 136, 0));
    color->colorDialog()->setCurrentColor(QColor(0, 0, 255));
    TextWindow::settle();
    // The second of the two colours is already in the document before the dialog is accepted, so
    // the drag previews live.
    EXPECT_EQ(text.slide().richTextBlocks[0].baseStyle.colorHex, u"#0000FF"_qs);
    EXPECT_EQ(hex->text(), u"#0000FF"_qs);
    color->colorDialog()->accept();
    // The undo event is ended before counting, so that both colour changes have settled into their
    // single step.
    text.undo().endEvent();
    EXPECT_EQ(text.undo().undoCount(), steps + 1);
    color->openColorDialog();
    color->colorDialog()->setCurrentColor(QColor(0, 255, 0));
    // Rejecting has to undo the live preview: green was set a moment ago, yet the blue that the
    // dialog opened with is what stays stored.
    color->colorDialog()->reject();
    text.undo().endEvent();
    TextWindow::settle();
    EXPECT_EQ(text.slide().richTextBlocks[0].baseStyle.colorHex, u"#0000FF"_qs);
    EXPECT_EQ(hex->text(), u"#0000FF"_qs);

    QTest::mouseClick(panel->editButton(), Qt::LeftButton);
    TextWindow::settle();
    EXPECT_EQ(text.window->state().editingRichTextBlockId, stored.id);
    EXPECT_EQ(panel->editButton()->text(), u"Editing on Canvas"_qs);
    EXPECT_TRUE(panel->editingBadge()->isVisibleTo(panel));
    EXPECT_TRUE(panel->pauseNote()->isVisibleTo(panel));
    EXPECT_FALSE(panel->typography()->isEnabled());
}

// A reader finds the number the Size field shows in its range, and setting it edits the text.
TEST(RichTextBlockFormattingPanel, TheSizeFieldTellsReadersItsShownValue)
{
    ProjectEnvelope envelope = envelopeWithRichText(1);
    envelope.state.project.slides[0].richTextBlocks[0].baseStyle.fontSize = 64;
    TextWindow text(envelope);
    RichTextNumericField* field = text.panel()->sizeControl()->field();
    ASSERT_EQ(field->textField()->text(), u"64"_qs);
    // The interface is asked of the numeric field as a whole, not of the line edit inside it,
    // since the range and value belong to the field.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(node);
    QAccessibleValueInterface* value = node->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 64);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 12);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 320);

    // An assistive tool sets the value without typing, so this path has to clamp by itself: 500
    // ends as 320 in the block, in the reported value and in the visible text.
    value->setCurrentValue(500.0); // clamped, as typing is
    TextWindow::settle();
    EXPECT_EQ(RichTextTypographyValues::of(text.slide().richTextBlocks[0]).fontSize.value, 320);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 320);
    EXPECT_EQ(field->textField()->text(), u"320"_qs);
}

TEST(RichTextBlockFormattingPanel, ALockedBlockDisablesThePanelAndSaysWhy)
{
    ProjectEnvelope envelope = envelopeWithRichText(1);
    envelope.state.project.slides[0].richTextBlocks[0].isLocked = true;
    // Both reasons for refusing hold at once, so the test can tell which note wins and what
    // remains once the lock is gone.
    envelope.state.project.slides[0].richTextBlocks[0].rotationDegrees = 30;
    TextWindow text(envelope);
    EXPECT_FALSE(text.panel()->isEnabled());
    EXPECT_TRUE(text.visibleNamed<QLabel>(u"Unlock this rich text block to edit typography."_qs));
    EXPECT_FALSE(
        text.visibleNamed<QLabel>(u"Canvas editing is available after resetting rotation."_qs));
    QCheckBox* locked = text.visibleNamed<QCheckBox>(u"Locked"_qs);
    ASSERT_TRUE(locked);
    // The checkbox must stay usable while the panel is disabled, or a locked block could not be
    // unlocked from here.
    EXPECT_TRUE(locked->isEnabled() && locked->isChecked());
    locked->click();
    TextWindow::settle();
    EXPECT_FALSE(text.slide().richTextBlocks[0].isLocked);
    EXPECT_TRUE(text.panel()->isEnabled());
    EXPECT_FALSE(text.panel()->editButton()->isEnabled()); // still rotated
    EXPECT_TRUE(
        text.visibleNamed<QLabel>(u"Canvas editing is available after resetting rotation."_qs));
}

TEST(TextBlocksInspectorSection, MultiSelectionRowsEditEveryTextBlockInOneStep)
{
    ProjectEnvelope envelope = envelopeWithRichText(2);
    // A plain text block joins the two rich ones, so the edit has to reach both lists on the
    // slide.
    const QString plain = *ProjectMutations::appendTextBlock(kSlide, envelope);
    TextWindow text(envelope);
    const QString first = text.slide().richTextBlocks[0].id;
    const QString second = text.slide().richTextBlocks[1].id;
    // The shown block is the first rich-text block; the selection also holds a plain block.
    text.window->editState()->setCanvasObjectSelectionSet(
        {CanvasSelection::object(CanvasObjectReferenceKind::richTextBlock, kSlide, first),
         CanvasSelection::object(CanvasObjectReferenceKind::textBlock, kSlide, plain),
         CanvasSelection::object(CanvasObjectReferenceKind::richTextBlock, kSlide, second)});
    TextWindow::settle();

    InspectorSlider* opacity = text.slider(u"Opacity"_qs);
    ASSERT_TRUE(opacity);
    const qsizetype before = text.undo().undoCount();
    // Emitting the signal stands in for moving the slider and fixes the value at exactly 0.4, with
    // no pixel positions involved.
    emit opacity->valueEdited(0.4);
    text.undo().endEvent();
    TextWindow::settle();
    for (const RichTextBlock& block : text.slide().richTextBlocks)
        EXPECT_DOUBLE_EQ(block.opacity, 0.4);
    EXPECT_DOUBLE_EQ(text.slide().textBlocks[0].opacity, 0.4);
    // Three blocks changed, but the count rises by one. The step is named after the rich text
    // block shown in the inspector, although a plain block changed with it.
    EXPECT_EQ(text.undo().undoCount(), before + 1);
    EXPECT_EQ(text.undo().undoActionName(), u"Edit Rich Text Block"_qs);
    EXPECT_EQ(text.slider(u"Opacity"_qs)->displayValue(), u"40%"_qs);

    QCheckBox* locked = text.visibleNamed<QCheckBox>(u"Locked"_qs);
    ASSERT_TRUE(locked);
    locked->click();
    text.undo().endEvent();
    TextWindow::settle();
    EXPECT_TRUE(text.slide().textBlocks[0].isLocked);
    EXPECT_TRUE(text.slide().richTextBlocks[1].isLocked);
    EXPECT_EQ(text.undo().undoCount(), before + 2);

    // The first undo takes back the lock and the second the opacity, so all blocks return to their
    // starting state together.
    text.window->undo();
    text.window->undo();
    TextWindow::settle();
    EXPECT_DOUBLE_EQ(text.slide().textBlocks[0].opacity, 1);
    EXPECT_DOUBLE_EQ(text.slide().richTextBlocks[1].opacity, 1);
    EXPECT_FALSE(text.slide().richTextBlocks[0].isLocked);
}

TEST(TextBlocksInspectorSection, TheTextBlockMenuShowsARightToLeftNameInItsOwnDirection)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ProjectMutations::appendTextBlock(kSlide, envelope);
    ProjectMutations::appendTextBlock(kSlide, envelope);
    QList<TextBlock>& blocks = envelope.state.project.slides[0].textBlocks;
    // The name mixes Hebrew, digits, a percent sign and Latin letters, which a left-to-right row
    // could put in the wrong order without an isolate.
    const QString hebrew = u"מבצע 50% Brelvo"_qs;
    blocks[0].objectName = hebrew;
    blocks[1].objectName = u"Sale 50%"_qs;
    TextWindow text(envelope);
    QComboBox* picker = nullptr;
    // The combo box is searched for by its accessible name alone, since QComboBox has no text()
    // for visibleNamed to compare.
    for (QComboBox* combo : text.section()->findChildren<QComboBox*>()) {
        if (combo->accessibleName() == u"Text Block"_qs)
            picker = combo;
    }
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->count(), 2);
    // The menu lays its rows out left to right: the name sits in a right-to-left isolate.
    EXPECT_EQ(picker->itemText(0), QChar(0x2067) + hebrew + QChar(0x2069));
    // A left-to-right name is passed through unchanged, with no direction marks around it.
    EXPECT_EQ(picker->itemText(1), u"Sale 50%"_qs);
    // A reader hears the name without the marks.
    picker->setCurrentIndex(0);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(picker);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->text(QAccessible::Value), hebrew);
}
