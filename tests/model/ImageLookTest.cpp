/*
 * Checks the rules that keep an image look consistent, both when it is read from JSON and when it
 * is edited. A look carries either a colour preset or a creative effect, beside a set of
 * adjustments, and decoding, construction and selection must all keep the first two apart. The
 * helpers supply a sample effect and an adjusted look that the tests start from. Selection comes
 * in two forms, one changing the look in place and one returning a changed copy.
 */
#include "model/ImageLook.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

// Nearly all values differ from one another and from those of a freshly selected effect, so
// swapped or defaulted fields show up in the comparison.
const char* const kEffect = R"({"id": "analog-heat", "amount": 80, "exposure": -5, "contrast": 3,
    "grain": 40, "halation": 20, "print": 60, "motion": 10})";

// The other keys are pasted in front of the effect, so the text passed must end with a comma to
// keep the JSON well formed.
QByteArray lookWithEffect(const char* otherKeys)
{
    return QByteArray("{") + otherKeys + R"("creativeEffect": )" + kEffect + "}";
}

ImageLook adjustedLook()
{
    ImageLook look;
    look.filterPreset = QStringLiteral("clarendon");
    look.filterIntensity = 70;
    look.brightness = 20;
    look.grainAmount = 30;
    return look;
}

} // namespace

TEST(ImageLook, ReadsMissingKeysAsNeutral)
{
    const ImageLook empty = decodeJson<ImageLook>(parsed("{}")).value();
    EXPECT_EQ(empty, ImageLook::neutral());
    EXPECT_TRUE(empty.isNeutral());
    // Neutral is not zero throughout: contrast rests at 1, grain size at 10 and roughness at 50,
    // so a missing key cannot simply be read as 0.
    EXPECT_EQ(empty.contrast, 1);
    EXPECT_EQ(empty.grainSize, 10);
    EXPECT_EQ(empty.grainRoughness, 50);

    // The intensity default on reading is 0 whatever the preset.
    const ImageLook preset =
        decodeJson<ImageLook>(parsed(R"({"filterPreset": "clarendon"})")).value();
    EXPECT_EQ(preset.filterPreset, QStringLiteral("clarendon"));
    EXPECT_EQ(preset.filterIntensity, 0);

    const ImageLook nulls =
        decodeJson<ImageLook>(parsed(R"({"contrast": null, "creativeEffect": null})")).value();
    EXPECT_EQ(nulls, ImageLook::neutral());
}

TEST(ImageLook, AnEffectOverridesThePresetKeysWithoutReadingThem)
{
    const char* const others[] = {
        R"("filterPreset": "clarendon", "filterIntensity": 80, )",
        R"("filterPreset": 7, "filterIntensity": "high", )", // mistyped but never read
    };
    for (const char* keys : others) {
        SCOPED_TRACE(keys);
        // Both inputs must give the same look. The second one shows that the preset keys are
        // skipped when an effect is present, since their types would otherwise fail the decoding.
        const auto look = decodeJson<ImageLook>(parsed(lookWithEffect(keys)));
        ASSERT_TRUE(look.hasValue()) << qPrintable(look.error().description());
        EXPECT_EQ(look.value().filterPreset, QStringLiteral("original"));
        EXPECT_EQ(look.value().filterIntensity, 0);
        EXPECT_EQ(look.value().creativeEffect,
                  (CreativeEffect{QStringLiteral("analog-heat"), 80, -5, 3, 40, 20, 60, 10}));
        EXPECT_EQ(look.value().state(), ImageLookState::creativeEffect);
    }
}

TEST(ImageLook, RejectsIncompleteEffectsAndMistypedKeys)
{
    // Missing keys are forgiven at the top level but not inside an effect: the first entry fails
    // only for lack of "motion". Values are not converted either, so "80" and true are no numbers.
    const char* const broken[] = {
        R"({"creativeEffect": {"id": "analog-heat", "amount": 80, "exposure": 0, "contrast": 0,
            "grain": 40, "halation": 20, "print": 60}})",
        R"({"creativeEffect": {"id": 3, "amount": 80, "exposure": 0, "contrast": 0,
            "grain": 40, "halation": 20, "print": 60, "motion": 0}})",
        R"({"filterIntensity": "80"})",
        R"({"grainSize": true})",
        R"({"creativeEffect": "analog-heat"})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<ImageLook>(parsed(json)).hasValue());
    }
}

TEST(ImageLook, RoundTripsAndWritesTheEffectOnlyWhenPresent)
{
    const ImageLook plain = adjustedLook();
    const QJsonObject plainJson = encodeJson(plain).toObject();
    // The twelve keys are the preset, its intensity and ten adjustments; the effect would be the
    // thirteenth and is left out when there is none.
    EXPECT_EQ(plainJson.size(), 12);
    EXPECT_FALSE(plainJson.contains(QStringLiteral("creativeEffect")));
    EXPECT_EQ(decodeJson<ImageLook>(plainJson).value(), plain);

    const ImageLook withEffect = plain.selectingCreativeEffect(QStringLiteral("analog-heat"));
    const QJsonObject effectJson = encodeJson(withEffect).toObject();
    EXPECT_EQ(effectJson.value(QStringLiteral("creativeEffect")).toObject().size(), 8);
    EXPECT_EQ(decodeJson<ImageLook>(effectJson).value(), withEffect);
}

TEST(ImageLook, MakeNeverHoldsAPresetBesideAnEffect)
{
    // The preset and its intensity of 70 give way to the effect, while the adjustments passed
    // alongside are kept.
    const ImageLook look =
        ImageLook::make(QStringLiteral("clarendon"), 70, 5, 1.2, 0.8, 10, 3, 4, 5, 6, 7, 8,
                        CreativeEffect::freshlySelected(QStringLiteral("analog-heat")));
    EXPECT_EQ(look.filterPreset, QStringLiteral("original"));
    EXPECT_EQ(look.filterIntensity, 0);
    EXPECT_EQ(look.brightness, 5);
    EXPECT_EQ(look.blurRadius, 8);

    const ImageLook presetOnly =
        ImageLook::make(QStringLiteral("clarendon"), 70, 0, 1, 1, 0, 0, 0, 0, 10, 50, 0, {});
    EXPECT_EQ(presetOnly.filterIntensity, 70);
    EXPECT_EQ(presetOnly.state(), ImageLookState::colorPreset);
}

TEST(ImageLook, SelectingAPresetResetsTheAdjustmentsUnlessNothingChanges)
{
    ImageLook reselected = adjustedLook();
    // Choosing the preset already in use, with no effect active, must not wipe the user's
    // intensity of 70 or the other adjustments.
    reselected.selectFilterPreset(QStringLiteral("clarendon"));
    EXPECT_EQ(reselected, adjustedLook());

    // A new preset starts at intensity 100, unlike the 0 assumed when the key is missing in JSON,
    // and the brightness of 20 and grain of 30 go back to their defaults.
    const ImageLook other = adjustedLook().selectingFilterPreset(QStringLiteral("juno"));
    ImageLook expected;
    expected.filterPreset = QStringLiteral("juno");
    expected.filterIntensity = 100;
    EXPECT_EQ(other, expected);

    const ImageLook original = adjustedLook().selectingFilterPreset(QStringLiteral("original"));
    EXPECT_EQ(original, ImageLook::neutral());
    EXPECT_EQ(original.state(), ImageLookState::noLook);

    // Re-selecting the current preset while an effect is active drops the effect.
    ImageLook withEffect =
        ImageLook::neutral().selectingCreativeEffect(QStringLiteral("analog-heat"));
    // The preset name is already "original" here, so comparing names alone would wrongly see no
    // change; the active effect has to count as well. The brightness is reset along with it.
    withEffect.brightness = 12;
    EXPECT_EQ(withEffect.selectingFilterPreset(QStringLiteral("original")), ImageLook::neutral());
}

TEST(ImageLook, SelectingAnEffectKeepsItsControlsOnlyWhenReselected)
{
    ImageLook look = adjustedLook();
    const ImageLook before = look;
    const ImageLook copy = look.selectingCreativeEffect(QStringLiteral("analog-heat"));
    EXPECT_EQ(look, before); // the copying form leaves the receiver alone

    look.selectCreativeEffect(QStringLiteral("analog-heat"));
    ImageLook fresh;
    // A fresh effect starts with amount 100, the three middle strengths at 50 and the rest at 0.
    // The adjustments and preset of the earlier look are gone.
    fresh.creativeEffect = CreativeEffect{QStringLiteral("analog-heat"), 100, 0, 0, 50, 50, 50, 0};
    EXPECT_EQ(look, fresh);
    EXPECT_EQ(copy, fresh);

    look.creativeEffect->amount = 40;
    look.creativeEffect->exposure = -10;
    look.brightness = 15;
    look.filterPreset = QStringLiteral("clarendon"); // a stray plain assignment
    // Selecting the same effect again keeps its controls and the brightness, yet still puts the
    // preset back to "original", so the rule is restored even after a direct write to the field.
    look.selectCreativeEffect(QStringLiteral("analog-heat"));
    EXPECT_EQ(look.creativeEffect->amount, 40);
    EXPECT_EQ(look.creativeEffect->exposure, -10);
    EXPECT_EQ(look.brightness, 15);
    EXPECT_EQ(look.filterPreset, QStringLiteral("original"));

    // A different id counts as a new choice: the controls start afresh and the brightness of 15 is
    // dropped.
    look.selectCreativeEffect(QStringLiteral("noir-print"));
    EXPECT_EQ(look.creativeEffect, CreativeEffect::freshlySelected(QStringLiteral("noir-print")));
    EXPECT_EQ(look.brightness, 0);

    // Selecting no effect clears the whole look, not just the effect.
    look.selectCreativeEffect(std::nullopt);
    EXPECT_EQ(look, ImageLook::neutral());
}
