/*
 * Tests the layout preset cards, the image look controls with the model behind them, and the texts
 * for safe-zone margins. The model's functions take a look and return the changed one, so the
 * tests feed one result into the next call and compare whole values. The controls emit a complete
 * look for an edit, and the test hands it back through setLook, as an owner would.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>
#include <limits>

#include "BrelvoMac/Inspector/ImageLookControls.h"
#include "BrelvoMac/Inspector/ImageLookControlsModel.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LayoutPresetSelector.h"
#include "BrelvoMac/Inspector/SafeZoneMetrics.h"

using namespace ImageLookControlsModel;

TEST(LayoutPresetCards, StructureLabelsAreFixedPerPreset)
{
    EXPECT_EQ(LayoutPresetCards::structureLabel(SlideLayoutPreset::editorialRibbon),
              QStringLiteral("8 cells \u00B7 4 panels"));
    EXPECT_EQ(LayoutPresetCards::structureLabel(SlideLayoutPreset::splitFocus), u"3 panels"_qs);
    EXPECT_EQ(LayoutPresetCards::structureLabel(SlideLayoutPreset::collage2x2), u"4 cells"_qs);
    EXPECT_EQ(LayoutPresetCards::structureLabel(SlideLayoutPreset::caption), u"1 panel"_qs);
    const QList<LayoutPresetCardContent> cards = LayoutPresetCards::allCards();
    // The size is asserted first because first() and last() need a list that is not empty.
    ASSERT_EQ(cards.size(), 8);
    EXPECT_EQ(cards.first().title, u"Cover"_qs);
    EXPECT_EQ(cards.last().symbolName, u"text.bubble"_qs);
}

TEST(LayoutPresetSelector, HighlightsOneCardAndAnyClickInTheCardChoosesIt)
{
    LayoutPresetSelector selector;
    selector.resize(300, 700);
    selector.show();
    selector.setSelection(SlideLayoutPreset::editorial);
    int highlighted = 0;
    // Counting over all presets catches a second card left highlighted, which a look at the
    // selected row alone would miss.
    for (SlideLayoutPreset preset : allSlideLayoutPresets())
        highlighted += selector.row(preset)->isSelected() ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(selector.row(SlideLayoutPreset::editorial)->isSelected());

    QList<SlideLayoutPreset> chosen;
    QObject::connect(&selector, &LayoutPresetSelector::presetChosen,
                     [&](SlideLayoutPreset preset) { chosen.append(preset); });
    LayoutPresetRow* caption = selector.row(SlideLayoutPreset::caption);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(3, 3)); // in the inset margin
    // This card is already the selected one, yet its click is reported too: the signal stands for
    // a choice, not for a change.
    QTest::mouseClick(selector.row(SlideLayoutPreset::editorial), Qt::LeftButton);
    EXPECT_EQ(chosen,
              (QList<SlideLayoutPreset>{SlideLayoutPreset::caption, SlideLayoutPreset::editorial}));
}

// The mode is derived from the look: a creative effect or a filter preset other than the original
// decides it, and without either it is none. Switching to another mode starts afresh, so the
// brightness of 40 is back to 0 after colorPreset is chosen. Choosing none when the mode is
// already none returns the look unchanged, adjustments included.
TEST(ImageLookControlsModel, ModesSwitchToFreshLooks)
{
    ImageLook tuned;
    tuned.brightness = 40; // "original" with adjustments is still no look
    EXPECT_EQ(mode(tuned), ImageLookMode::none);

    const ImageLook preset = choosingMode(tuned, ImageLookMode::colorPreset);
    EXPECT_EQ(preset.filterPreset, u"aden"_qs);
    EXPECT_EQ(preset.filterIntensity, 100);
    EXPECT_EQ(preset.brightness, 0);

    const ImageLook effect = choosingMode(preset, ImageLookMode::creativeEffect);
    ASSERT_TRUE(effect.creativeEffect);
    EXPECT_EQ(*effect.creativeEffect, CreativeEffect::freshlySelected(u"analog-heat"_qs));
    EXPECT_EQ(effect.filterPreset, ImageLook::originalFilterPreset());
    EXPECT_EQ(effect.filterIntensity, 0);

    EXPECT_EQ(choosingMode(effect, ImageLookMode::none), ImageLook::neutral());
    EXPECT_EQ(choosingMode(tuned, ImageLookMode::none), tuned);

    ImageLook moon = ImageLook::neutral().selectingFilterPreset(u"moon"_qs);
    moon.fade = 30;
    // Choosing the mode again goes back to the first preset, even from moon with a fade of 30.
    // Choosing the preset that is already set must not lose such values.
    EXPECT_EQ(choosingMode(moon, ImageLookMode::colorPreset).filterPreset, u"aden"_qs);
    EXPECT_EQ(choosingColorPreset(moon, u"moon"_qs), moon); // the current preset keeps its values

    ImageLook unknown = ImageLook::neutral();
    unknown.filterPreset = u"not-listed"_qs;
    // A preset name that is not in the list still counts as a colour preset.
    EXPECT_EQ(mode(unknown), ImageLookMode::colorPreset);
    // A look without a preset still gives the picker an entry, the first option, while the effect
    // picker has a tag of its own for no effect.
    EXPECT_EQ(colorPresetSelection(ImageLook::neutral()), u"aden"_qs);
    EXPECT_EQ(effectSelection(ImageLook::neutral()), noEffectTag.toString());
    EXPECT_EQ(colorPresetOptions().size(), 19);
    EXPECT_EQ(colorPresetOptions().first().id, u"aden"_qs);
}

TEST(ImageLookControlsModel, EffectSlidersStartAFreshEffectAndValuesPassUnclamped)
{
    const ImageLookSliderSpec exposure = effectAdjustmentSliders()[1];
    // The neutral look has no effect to change, so a fresh analog-heat is created first and then
    // one value is set: exposure becomes 25 and grain keeps its starting 50.
    const ImageLook edited = settingValue(ImageLook::neutral(), exposure, 25);
    ASSERT_TRUE(edited.creativeEffect);
    EXPECT_EQ(edited.creativeEffect->id, u"analog-heat"_qs);
    EXPECT_EQ(edited.creativeEffect->exposure, 25);
    EXPECT_EQ(edited.creativeEffect->grain, 50);
    const ImageLookSliderSpec brightness = classicAdjustmentSliders()[1];
    // The model stores the number as given and applies no range of its own.
    EXPECT_EQ(settingValue(ImageLook::neutral(), brightness, 999).brightness, 999);
    EXPECT_EQ(classicAdjustmentSliders()[0].resetValue, 0); // Intensity resets to 0, not 100
}

TEST(ImageLookControlsModel, ValueTexts)
{
    using V = ImageLookValueText;
    struct Case
    {
        V form;
        double value;
        const char* text;
    };
    // Percent takes a number already in percent, unlike inspectorPercent, which takes a fraction.
    // Exposure is value / 50 with one decimal, so 25 gives +0.5 and -100 gives -2.0. A value of -1
    // is -0.02 and keeps its minus after rounding, while 0 has no sign. NaN reads as 0, and huge
    // values stop at 9.2e18.
    const Case cases[] = {
        {V::percent, 75.5, "76%"},
        {V::signedInteger, 20, "+20"},
        {V::integer, -20, "-20"},
        {V::integer, 20, "20"},
        {V::multiplier, 1, "1.0x"},
        {V::pixels, 2.5, "2.5 px"},
        {V::exposure, 25, "+0.5 EV"},
        {V::exposure, 50, "+1.0 EV"},
        {V::exposure, 0, "0.0 EV"},
        {V::exposure, -1, "-0.0 EV"},
        {V::exposure, -100, "-2.0 EV"},
        {V::multiplier, std::numeric_limits<double>::quiet_NaN(), "0.0x"},
        {V::pixels, 1e300, "9200000000000000000.0 px"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.form, c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(ImageLookControls, ShowsTheControlsOfTheModeAndEmitsWholeLooks)
{
    ImageLookControls controls;
    controls.resize(300, 900);
    controls.show();
    QList<ImageLook> edits;
    QObject::connect(&controls, &ImageLookControls::lookEdited,
                     [&](const ImageLook& look) { edits.append(look); });

    controls.setLook(ImageLook::neutral());
    // visibleSlider returns null for a slider that the current mode does not show.
    EXPECT_EQ(controls.visibleSlider(u"Brightness"_qs), nullptr);
    EXPECT_FALSE(controls.colorPresetPicker()->isVisible());

    controls.modeButton(ImageLookMode::colorPreset)->click();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.last().filterPreset, u"aden"_qs);
    controls.setLook(edits.last());
    EXPECT_EQ(controls.colorPresetPicker()->currentData().toString(), u"aden"_qs);
    InspectorSlider* intensity = controls.visibleSlider(u"Intensity"_qs);
    ASSERT_TRUE(intensity);
    EXPECT_EQ(intensity->displayValue(), u"100%"_qs);
    // Choosing the preset set the intensity to 100, but a reset takes it to 0.
    intensity->reset();
    EXPECT_EQ(edits.last().filterIntensity, 0);

    ImageLook unknownEffect = ImageLook::neutral();
    // An effect id that is not in the list leaves the picker without a selection, but the mode and
    // its sliders must still appear.
    unknownEffect.creativeEffect = CreativeEffect::freshlySelected(u"gone"_qs);
    controls.setLook(unknownEffect);
    EXPECT_EQ(controls.shownMode(), ImageLookMode::creativeEffect);
    EXPECT_EQ(controls.effectPicker()->currentIndex(), -1);
    InspectorSlider* exposure = controls.visibleSlider(u"Exposure"_qs);
    ASSERT_TRUE(exposure);
    EXPECT_EQ(exposure->displayValue(), u"0.0 EV"_qs);
}

TEST(SafeZoneMetrics, MarginsAndAreaRoundEachOnTheirOwn)
{
    // Pixels and percentage are rounded separately: 168.75 becomes 169, and 12.5% becomes 13%.
    EXPECT_EQ(SafeZoneMetrics::metric(168.75, 0.125), u"169 px (13%)"_qs);
    EXPECT_EQ(SafeZoneMetrics::metric(std::numeric_limits<double>::infinity(), 0),
              u"9223372036854775807 px (0%)"_qs);
    const SafeZoneMetrics square{
        SafeZonePreset::square, CanvasFormat::portraitFourFive, {1080, 1350}};
    // The top margin is 108 of 1350, or 8%, and the left one 54 of 1080, or 5%. The area loses a
    // margin on both sides: 1080 - 2 * 54 = 972 and 1350 - 2 * 108 = 1134.
    EXPECT_EQ(square.top(), u"108 px (8%)"_qs);
    EXPECT_EQ(square.left(), u"54 px (5%)"_qs);
    EXPECT_EQ(square.safeArea(), u"972x1134 px"_qs);
    const SafeZoneMetrics cover{
        SafeZonePreset::reelCoverPortrait, CanvasFormat::portraitFourFive, {1080, 1350}};
    for (const QString& edge : {cover.top(), cover.right(), cover.bottom(), cover.left()})
        EXPECT_EQ(edge, u"0 px (0%)"_qs);
    EXPECT_EQ(cover.safeArea(), u"1080x1350 px"_qs);
    EXPECT_EQ(displayName(SafeZonePreset::landscapeThreeTwo), u"Wide Landscape 3:2"_qs);
    EXPECT_EQ(displayName(SafeZonePreset::landscapeSixteenNine), u"Landscape 16:9"_qs);
}
