/*
 * Checks the inspector's slider arithmetic, its text formatters and the widgets built on them. The
 * pure functions run through tables of inputs and expected results, while the widgets are driven
 * with synthetic mouse, key and dialog events. In the undo tests a lambda on the edit signal plays
 * the owner: it records the value, registers an undo action and ends the event. Edits that the
 * widget did not group would therefore each become an undo step of their own, and the undo count
 * shows whether the grouping worked.
 */
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "BrelvoMac/Inspector/FontFamilyList.h"
#include "BrelvoMac/Inspector/FontFamilyPicker.h"
#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/InspectorSliderMath.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/LegacyTextColorFieldRules.h"
#include "model/UndoManager.h"

using namespace InspectorSliderMath;

TEST(InspectorSliderMath, PositionsQuantiseOnAGridAnchoredAtZeroThenClamp)
{
    struct Case
    {
        double x, width, lo, hi, step, expected;
    };
    // A step of 0 means no grid, so such a value is only clamped. The third case shows the anchor:
    // a grid counted from lo would leave 0.05 where it is, while one counted from zero moves it to
    // 0.1. In the last case half of the track gives -180 + 0.5 * 360 = 0.
    const Case cases[] = {
        {200, 200, 0, 1, 0.4, 1},    // 1.2 after rounding, clamped
        {100, 200, 0, 1, 0.4, 0.4},  // 0.5 / 0.4 = 1.25 rounds to 1
        {0, 200, 0.05, 1, 0.1, 0.1}, // 0.05 / 0.1 = 0.5 rounds away from zero
        {-50, 200, -1, 1, 0, -1},    // left of the track
        {500, 200, -1, 1, 0, 1},     // right of the track
        {0.3, 0.5, 0, 10, 0, 3},     // narrower than 1: the position is the fraction
        {120, 200, 2, 2, 0.5, 2},    // an empty range writes lo
        {50, 100, -180, 180, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(valueForPosition(c.x, c.width, c.lo, c.hi, c.step), c.expected, 1e-12)
            << c.x << " of " << c.width;
}

// Each result is fed back in as the next start, so a binary rounding error would grow from press
// to press. A step must therefore return the very double that the decimal literal stands for, and
// the comparison allows no tolerance.
TEST(InspectorSliderMath, KeyStepsLandExactlyOnTheDecimalsOfTheGrid)
{
    struct Case
    {
        double start, step;
        int steps, presses;
        double lo, hi, expected;
    };
    // After start and step come the grid steps per press and the number of presses. In the first
    // case a press moves -10 * 0.01 = -0.1, so 1 goes through 0.9 and 0.8 to 0.7.
    const Case cases[] = {
        {1, 0.01, -10, 3, 0, 1, 0.7}, // three Page Downs on an opacity
        {0, 0.1, 1, 3, 0, 1, 0.3},    // 0.30000000000000004 by plain sums
        {0, 0.15, 1, 3, 0, 1, 0.45},  // a step that is no power of ten
        {0, 0.05, 1, 7, 0, 1, 0.35},  {0.18, 0.01, 1, 1, 0, 1, 0.19}, {-1, 0.1, 1, 3, -1, 1, -0.7},
        {0, 2.5, 1, 3, 0, 100, 7.5},  {0, 1, 1, 3, -180, 180, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.step << " x" << c.presses);
        double v = c.start;
        for (int i = 0; i < c.presses; ++i)
            v = steppedValue(v, c.steps, c.lo, c.hi, c.step);
        EXPECT_EQ(v, c.expected); // exactly: a reader hears the number as it stands
    }
    // Snapping also repairs a value that already carries an error, and a step of 0 returns the
    // value untouched.
    EXPECT_EQ(snapped(0.7000000000000001, 0.01), 0.7);
    EXPECT_EQ(snapped(0.333, 0.1), 0.3);
    EXPECT_EQ(snapped(0.333, 0), 0.333);
    // A drag must be as exact as a key: 70 of 100 pixels gives 0.7 itself, not a neighbouring
    // double.
    EXPECT_EQ(valueForPosition(70, 100, 0, 1, 0.01), 0.7);
}

TEST(InspectorSliderMath, DrawingClampsTheValueAndKeepsTheThumbInside)
{
    EXPECT_EQ(drawnFraction(5, 0, 1), 1);
    EXPECT_EQ(drawnFraction(-5, 0, 1), 0);
    EXPECT_EQ(drawnFraction(0.25, 0, 1), 0.25);
    // A range of no length and a NaN value both give the fraction 0, so the thumb has a defined
    // place even then.
    EXPECT_EQ(drawnFraction(0.5, 1, 1), 0);
    EXPECT_EQ(drawnFraction(std::nan(""), 0, 1), 0);
    // The thumb's centre keeps 7 pixels from either end: on a track of 200 it travels 186 pixels,
    // from 7 to 193.
    EXPECT_EQ(thumbCenterX(200, 0), 7);
    EXPECT_EQ(thumbCenterX(200, 1), 193);
    EXPECT_EQ(thumbCenterX(10, 0), 3); // narrower than a thumb: w - 7
    // The fill reaches to the thumb's centre: 7 at the left end and 7 + 0.5 * 186 = 100 halfway.
    EXPECT_EQ(fillWidth(200, 0), 7);
    EXPECT_EQ(fillWidth(200, 0.5), 100);
}

// The percentage is rounded after multiplying by 100, so 0.125 becomes 12.5 and then 13, and
// -0.005 becomes -0.5 and then -1. The signed integer rounds the value itself and takes its sign
// from the result, which is why -0.4 shows as a bare 0. NaN reads as 0, and values beyond the
// 64-bit range stop at its limits.
TEST(InspectorFormatters, RoundHalfAwayFromZeroAndSaturate)
{
    struct Case
    {
        double value;
        const char* percent;
        const char* signedInteger;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, "0%", "0"},
        {0.125, "13%", "0"},
        {-0.005, "-1%", "0"},
        {0.5, "50%", "+1"},
        {-0.5, "-50%", "-1"},
        {0.4, "40%", "0"},
        {-0.4, "-40%", "0"},
        {1.2, "120%", "+1"},
        {12, "1200%", "+12"},
        {std::nan(""), "0%", "0"},
        {1e300, "9223372036854775807%", "+9223372036854775807"},
        {-inf, "-9223372036854775808%", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inspectorPercent(c.value), QString::fromLatin1(c.percent)) << c.value;
        EXPECT_EQ(inspectorSignedInteger(c.value), QString::fromLatin1(c.signedInteger)) << c.value;
    }
}

// Surrounding whitespace and one leading # are dropped, and then exactly six hex digits must
// remain, in either case. If they don't, the fallback is read, and white is used when that is no
// colour either. "+FF880" and "-00001" have the right length but start with a sign, which a plain
// number parser would accept.
TEST(LegacyTextColorFieldRules, ReadsSixDigitHexOnlyAndFallsBack)
{
    struct Case
    {
        const char* text;
        const char* fallback;
        QColor well;
    };
    const QColor orange(255, 136, 0);
    const QColor blue(0, 0, 255);
    const Case cases[] = {
        {"ff8800", "", orange},         {"#ff8800", "", orange},     {"  #FF8800\n", "", orange},
        {"##FF8800", "#0000FF", blue},  {"#FFF", "#0000FF", blue},   {"#FF880080", "#0000FF", blue},
        {"#GG8800", "#0000FF", blue},   {"+FF880", "#0000FF", blue}, {"-00001", "#0000FF", blue},
        {"#GG8800", "nope", Qt::white}, {"", "", Qt::white},
    };
    for (const Case& c : cases) {
        const QColor well = LegacyTextColorFieldRules::wellColor(QString::fromLatin1(c.text),
                                                                 QString::fromLatin1(c.fallback));
        // Comparing through rgb() looks at the 8-bit channels only, not at how each QColor was
        // built.
        EXPECT_EQ(well.rgb(), c.well.rgb()) << c.text;
    }
    // Blank text shows the fallback. Other text is shown trimmed even when it is no usable colour,
    // as with the three-digit #abc.
    EXPECT_EQ(LegacyTextColorFieldRules::displayedText(u" \n"_qs, u"#123456"_qs), u"#123456"_qs);
    EXPECT_EQ(LegacyTextColorFieldRules::displayedText(u" #abc "_qs, u"#123456"_qs), u"#abc"_qs);
    // A valid colour is stored as # and upper-case hex; an invalid QColor stores the second
    // argument instead.
    EXPECT_EQ(LegacyTextColorFieldRules::storedText(orange, {}), u"#FF8800"_qs);
    EXPECT_EQ(LegacyTextColorFieldRules::storedText(QColor(), u"#010203"_qs), u"#010203"_qs);
}

TEST(FontFamilyList, SortsIgnoringCaseStablyAndStoresTrimmedNames)
{
    // "avenir" and "Avenir" are equal when case is ignored, so a stable sort leaves them in the
    // order they came in.
    const QStringList sorted =
        FontFamilyList::sorted({u"Zilla"_qs, u"avenir"_qs, u"Beta"_qs, u"Avenir"_qs, u"alpha"_qs});
    EXPECT_EQ(sorted,
              (QStringList{u"alpha"_qs, u"avenir"_qs, u"Avenir"_qs, u"Beta"_qs, u"Zilla"_qs}));
    // No stored font has the empty tag, and a name of blanks is stored as no font at all.
    EXPECT_EQ(FontFamilyList::selectionTag(std::nullopt), QString());
    EXPECT_EQ(FontFamilyList::storedFontName(u"  "_qs), std::nullopt);
    EXPECT_EQ(FontFamilyList::storedFontName(u" Inter\n"_qs), u"Inter"_qs);
    // Qt adds the foundry in square brackets when several foundries supply a family of the same
    // name; the list must not show that suffix.
    for (const QString& family : FontFamilyList::availableFamilies())
        EXPECT_FALSE(family.contains(u" [")) << family.toStdString();
}

// The track holds an undo group open from press to release. The owner's registrations all land in
// it, although the owner ends the event after each value, and the level must be back at 0 after
// the release.
TEST(InspectorSlider, ADragIsOneUndoGroupAndDoubleClickOnTheTitleResets)
{
    UndoManager undo;
    InspectorSlider slider(u"Opacity"_qs, 0, 1, 0.01, 1);
    slider.resize(220, 60);
    slider.setUndoManager(&undo);
    slider.show();
    QList<double> written;
    QObject::connect(&slider, &InspectorSlider::valueEdited, [&](double value) {
        written.append(value);
        undo.registerUndo([] {});
        undo.setActionName(u"Edit Shape"_qs);
        undo.endEvent(); // each value is its own event
    });
    InspectorSliderTrack* track = slider.track();
    const int w = track->width();
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(w / 2, 11));
    QTest::mouseMove(track, QPoint(w / 4, 11));
    // The far right edge gives the upper end of the range, so the last value is exactly 1 whatever
    // the track's width.
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(w, 11));
    // With fewer than two writes, a single undo step would say nothing about grouping.
    ASSERT_GE(written.size(), 2);
    EXPECT_EQ(written.last(), 1);
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Edit Shape"_qs);
    EXPECT_EQ(undo.groupingLevel(), 0);

    written.clear();
    auto* title = slider.findChild<QLabel*>(u"inspectorSliderTitle"_qs);
    // The value label is tried first, to show that a double click there does not reset; the one on
    // the title then writes the reset value, 1.
    QTest::mouseDClick(slider.findChild<QLabel*>(u"inspectorSliderValue"_qs), Qt::LeftButton);
    EXPECT_TRUE(written.isEmpty());
    QTest::mouseDClick(title, Qt::LeftButton);
    EXPECT_EQ(written, QList<double>{1});
}

// A step goes to a multiple of the grid and does not simply add: 0.995 moves up to 1.00, not
// 1.005. Clamping comes last, so 0.8 on a grid of 0.4 reaches 1.2 and ends at 1. With a step of 0
// a key still moves the value, here from 10 to 12 in a range of 200.
TEST(InspectorSliderMath, KeyStepsMoveToTheNextGridValueOnTheirSideThenClamp)
{
    const struct
    {
        double value;
        int steps;
        double lo, hi, step;
        double expected;
    } cases[] = {
        {0.5, 1, 0, 1, 0.01, 0.51},    {0.5, -10, 0, 1, 0.01, 0.40}, {0.995, 1, 0, 1, 0.01, 1},
        {0.05, 1, 0.05, 1, 0.1, 0.1}, // off the grid: the nearer multiple on that side
        {0.1, -1, 0.05, 1, 0.1, 0.05}, {0.8, 1, 0, 1, 0.4, 1},       {10, 1, 0, 200, 0, 12},
        {10, -10, 0, 200, 0, 0},       {-3, 1, 0, 1, 0.1, 0.1}, // outside the range: from the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.steps << " step " << c.step);
        EXPECT_NEAR(steppedValue(c.value, c.steps, c.lo, c.hi, c.step), c.expected, 1e-12);
    }
}

TEST(InspectorSlider, KeysStepTheValueAndABurstOfThemIsOneUndoStep)
{
    UndoManager undo;
    InspectorSlider slider(u"Opacity"_qs, 0, 1, 0.01, 1);
    slider.resize(220, 60);
    slider.setUndoManager(&undo);
    slider.show();
    slider.activateWindow();
    // Only a widget in the active window gets keyboard focus, and the key handling below depends
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&slider));
    // The owner as an inspector is: each value is one edit in its own event, then a redraw.
    QList<double> written;
    QObject::connect(&slider, &InspectorSlider::valueEdited, [&](double value) {
        written.append(value);
        // This runs inside the slider's own signal, so setValue must not emit valueEdited again;
        // the number of writes checked below would otherwise be too high.
        slider.setValue(value, inspectorPercent(value));
        undo.registerUndo([] {});
        undo.setActionName(u"Edit Shape"_qs);
        undo.endEvent();
    });
    slider.setValue(0.5, u"50%"_qs);
    InspectorSliderTrack* track = slider.track();
    EXPECT_EQ(track->focusPolicy(), Qt::StrongFocus);
    track->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(track->hasFocus());

    // Each key starts from the value the one before it left. The arrows move one step of 0.01 and
    // the page keys ten. Of the ten keys, Page Up at 1 and Left at 0 change nothing, which leaves
    // eight writes.
    const struct
    {
        Qt::Key key;
        double expected;
    } keys[] = {{Qt::Key_Right, 0.51}, {Qt::Key_Up, 0.52},     {Qt::Key_Left, 0.51},
                {Qt::Key_Down, 0.50},  {Qt::Key_PageUp, 0.60}, {Qt::Key_PageDown, 0.50},
                {Qt::Key_End, 1},      {Qt::Key_PageUp, 1},    {Qt::Key_Home, 0},
                {Qt::Key_Left, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        QTest::keyClick(track, k.key);
        EXPECT_NEAR(slider.value(), k.expected, 1e-12);
    }
    // A key at an end writes nothing.
    EXPECT_EQ(written.size(), 8);
    EXPECT_TRUE(track->isInKeyBurst());
    EXPECT_EQ(undo.undoCount(), 1);

    // Leaving the slider ends the burst; the next key starts a new step.
    track->clearFocus();
    EXPECT_FALSE(track->isInKeyBurst());
    EXPECT_EQ(undo.groupingLevel(), 0);
    track->setFocus(Qt::TabFocusReason);
    QTest::keyClick(track, Qt::Key_Right);
    QTest::keyClick(track, Qt::Key_Right);
    EXPECT_EQ(undo.undoCount(), 2);
    // So does a pause: the burst ends once its time has passed, however late the timer runs.
    EXPECT_TRUE(track->isInKeyBurst());
    // Waiting for the state instead of a fixed time keeps the test independent of the burst's
    // length; the 60000 ms are only the limit for giving up.
    ASSERT_TRUE(QTest::qWaitFor([track] { return !track->isInKeyBurst(); }, 60000));
    QTest::keyClick(track, Qt::Key_Right);
    EXPECT_EQ(undo.undoCount(), 3);
    // An undo in the middle of a burst closes its group; the keys after it are a step of their
    // own, and no grouping is left open.
    undo.undo();
    // The undo took the count from 3 to 2, and this key brings it back to 3 as a new step.
    QTest::keyClick(track, Qt::Key_Right);
    track->clearFocus();
    EXPECT_EQ(undo.undoCount(), 3);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoActionName(), u"Edit Shape"_qs);

    // A screen reader finds a slider with the label's text as its value.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(track);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Opacity"_qs);
    EXPECT_EQ(accessible->text(QAccessible::Value), slider.displayValue());
    EXPECT_TRUE(accessible->state().focusable);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), slider.value());
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), 1);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 0.01);
    // A value set by the reader is one edit, on the grid.
    const qsizetype before = undo.undoCount();
    // 0.804 is 80.4 steps of 0.01, which rounds to 80 and so to 0.8.
    value->setCurrentValue(0.804);
    EXPECT_DOUBLE_EQ(slider.value(), 0.8);
    EXPECT_EQ(accessible->text(QAccessible::Value), u"80%"_qs);
    EXPECT_EQ(undo.undoCount(), before + 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

// The track is drawn from cached pieces; each repaint must still show the value it holds.
TEST(InspectorSliderTrack, PaintsTheFillUpToTheKnobAtTheValueAfterEveryChange)
{
    InspectorSliderTrack track;
    track.resize(200, int(kTrackHeight));
    track.setRange(0, 1);
    const QColor base = InspectorControlPalette::controlBackground(track.palette());
    // The fill is the accent over the window: clearly bluer than the grey rest of the track.
    const auto isAccent = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 40; };
    // The values go up and down before they reach both ends, so a piece kept from the previous
    // paint would show up in the samples.
    for (const double value : {0.25, 0.75, 0.5, 0.0, 1.0}) {
        track.setValue(value);
        const QImage image = track.grab().toImage();
        const int centre = int(thumbCenterX(200, value));
        SCOPED_TRACE(value);
        EXPECT_EQ(QColor(image.pixel(centre, 11)).rgb(), base.rgb());
        // Twelve pixels from the centre is clear of the knob. At 0 the centre is 7 and at 1 it is
        // 193, so one of the two samples would fall outside the 200-pixel image and is left out.
        if (centre - 12 > 0)
            EXPECT_TRUE(isAccent(image.pixel(centre - 12, 11)));
        if (centre + 12 < 200)
            EXPECT_FALSE(isAccent(image.pixel(centre + 12, 11)));
    }
}

// Typing writes at every keystroke, valid colour or not, and each keystroke is its own undo step.
// The colours picked while the dialog is open share one group, so two keystrokes and two picked
// colours make 2 + 1 = 3 steps.
TEST(LegacyTextColorField, TypingStoresTheTextAsTypedAndTheDialogSessionIsOneStep)
{
    UndoManager undo;
    LegacyTextColorField field(u"Fill"_qs);
    field.setUndoManager(&undo);
    field.setColorHex(u"#FFB000"_qs, u"#FFFFFF"_qs);
    QStringList written;
    QObject::connect(&field, &LegacyTextColorField::colorHexEdited, [&](const QString& hex) {
        written.append(hex);
        undo.registerUndo([] {});
        undo.endEvent();
    });
    // QLineEdit::clear() emits textChanged but not textEdited. Nothing is written for it, so the
    // list below starts with "z".
    field.textField()->clear();
    QTest::keyClicks(field.textField(), u"zz"_qs);
    EXPECT_EQ(written, (QStringList{u"z"_qs, u"zz"_qs}));
    // "zz" is no colour, so the well shows the fallback, white.
    EXPECT_EQ(field.wellColor().rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(undo.undoCount(), 2);

    written.clear();
    // The call returns while the dialog is still open, which lets the test drive it from here.
    field.openColorDialog();
    ASSERT_TRUE(field.colorDialog());
    // The stored text has six hex digits and so no place for an alpha value.
    EXPECT_FALSE(field.colorDialog()->testOption(QColorDialog::ShowAlphaChannel));
    field.colorDialog()->setCurrentColor(QColor(255, 136, 0));
    field.colorDialog()->setCurrentColor(QColor(0, 0, 255));
    field.colorDialog()->accept();
    EXPECT_EQ(written, (QStringList{u"#FF8800"_qs, u"#0000FF"_qs}));
    EXPECT_EQ(undo.undoCount(), 3);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(FontFamilyPicker, SystemStoresNothingAndAnUnknownNameSelectsNoEntry)
{
    FontFamilyPicker picker(u"Font"_qs);
    picker.setFontName(std::nullopt);
    EXPECT_EQ(picker.comboBox()->currentText(), u"System"_qs);
    picker.setFontName(u" Not Installed "_qs);
    // An index of -1 leaves the box without a selection. Showing System here would claim that no
    // font is stored.
    EXPECT_EQ(picker.comboBox()->currentIndex(), -1);
    // The outer optional tells whether the signal arrived, the inner one is the name it carried,
    // with std::nullopt for System.
    std::optional<std::optional<QString>> stored;
    QObject::connect(&picker, &FontFamilyPicker::fontNameEdited,
                     [&](const std::optional<QString>& name) { stored = name; });
    // QComboBox emits activated only when the user chooses an entry, so the test emits it in the
    // user's place.
    emit picker.comboBox()->activated(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, std::nullopt);
    // Installed fonts differ between machines, so a named entry is checked only where the list is
    // long enough.
    if (picker.comboBox()->count() > 2) {
        emit picker.comboBox()->activated(2);
        EXPECT_EQ(*stored, picker.comboBox()->itemText(2));
    }
}

// Qt passes a wheel event that a widget leaves unaccepted on to its parent. That is how the column
// can scroll while the pointer is over the menu.
TEST(InspectorComboBox, TheWheelScrollsTheColumnUntilTheMenuHasFocus)
{
    InspectorComboBox combo;
    combo.addItems({u"One"_qs, u"Two"_qs, u"Three"_qs});
    combo.show();
    const auto wheel = [&] {
        // An angle of -120 is one notch down, which would move a plain QComboBox to its next
        // entry.
        QWheelEvent event(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the event can live on the stack and
        // its accepted flag can be read right after.
        QCoreApplication::sendEvent(&combo, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel());
    EXPECT_EQ(combo.currentIndex(), 0);
}
