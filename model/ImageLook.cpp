/*
 * Builds, changes and stores an image's look while keeping a colour preset and a creative effect
 * from being active together. make and the JSON reader enforce this on values from outside, and
 * the two select methods enforce it on user choices. Choosing something new starts again from the
 * neutral look, so earlier adjustments such as brightness are dropped; choosing the current item
 * again keeps them. The selecting variants run the same logic on a copy and leave the original
 * alone.
 */
#include "model/ImageLook.h"

CreativeEffect CreativeEffect::freshlySelected(const QString& id)
{
    // Values follow the field order: amount 100, exposure 0, contrast 0, grain 50, halation 50,
    // print 50, motion 0. Reordering the struct would silently shift them, since all but the id
    // are doubles.
    return CreativeEffect{id, 100, 0, 0, 50, 50, 50, 0};
}

ImageLook ImageLook::make(QString filterPreset, double filterIntensity, double brightness,
                          double contrast, double saturation, double temperature, double fade,
                          double vignette, double grainAmount, double grainSize,
                          double grainRoughness, double blurRadius,
                          std::optional<CreativeEffect> creativeEffect)
{
    ImageLook look{std::move(filterPreset),
                   filterIntensity,
                   brightness,
                   contrast,
                   saturation,
                   temperature,
                   fade,
                   vignette,
                   grainAmount,
                   grainSize,
                   grainRoughness,
                   blurRadius,
                   std::move(creativeEffect)};
    // The effect wins over the preset passed in: "x" at 80 with an effect becomes "original" at 0.
    if (look.creativeEffect) {
        look.filterPreset = originalFilterPreset();
        look.filterIntensity = 0;
    }
    return look;
}

ImageLookState ImageLook::state() const
{
    // Tested first because a look with an effect also carries the "original" preset and would
    // otherwise be reported as noLook.
    if (creativeEffect)
        return ImageLookState::creativeEffect;
    if (filterPreset == originalFilterPreset())
        return ImageLookState::noLook;
    // Intensity plays no part, so a preset turned down to 0 still counts as a colour preset.
    return ImageLookState::colorPreset;
}

void ImageLook::selectFilterPreset(const QString& presetId)
{
    // The current preset keeps its intensity and adjustments. With an effect set this shortcut is
    // skipped, so choosing "original" then still removes the effect.
    if (presetId == filterPreset && !creativeEffect)
        return;
    // The new look is built aside and assigned last, so presetId may refer to this object's own
    // filterPreset without changing midway.
    ImageLook look;
    look.filterPreset = presetId;
    look.filterIntensity = presetId == originalFilterPreset() ? 0 : 100;
    *this = look;
}

ImageLook ImageLook::selectingFilterPreset(const QString& presetId) const
{
    ImageLook copy = *this;
    copy.selectFilterPreset(presetId);
    return copy;
}

void ImageLook::selectCreativeEffect(const std::optional<QString>& effectId)
{
    // The effect's strengths stay as adjusted; only the preset is put back, in case the fields
    // were assigned directly.
    if (effectId && creativeEffect && creativeEffect->id == *effectId) {
        filterPreset = originalFilterPreset();
        filterIntensity = 0;
        return;
    }
    // Without an id this stays neutral, so removing the effect also resets brightness, grain and
    // the other adjustments.
    ImageLook look;
    if (effectId)
        look.creativeEffect = CreativeEffect::freshlySelected(*effectId);
    *this = look;
}

ImageLook ImageLook::selectingCreativeEffect(const std::optional<QString>& effectId) const
{
    ImageLook copy = *this;
    copy.selectCreativeEffect(effectId);
    return copy;
}

CreativeEffect JsonCodec<CreativeEffect>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // Every key is required here, unlike in ImageLook, where absent keys take neutral values. The
    // braces evaluate left to right, in field order.
    return CreativeEffect{reader.required<QString>("id"),      reader.required<double>("amount"),
                          reader.required<double>("exposure"), reader.required<double>("contrast"),
                          reader.required<double>("grain"),    reader.required<double>("halation"),
                          reader.required<double>("print"),    reader.required<double>("motion")};
}

QJsonValue JsonCodec<CreativeEffect>::encode(const CreativeEffect& effect)
{
    JsonObjectWriter writer;
    writer.set("id", effect.id);
    writer.set("amount", effect.amount);
    writer.set("exposure", effect.exposure);
    writer.set("contrast", effect.contrast);
    writer.set("grain", effect.grain);
    writer.set("halation", effect.halation);
    writer.set("print", effect.print);
    writer.set("motion", effect.motion);
    return writer.object();
}

ImageLook JsonCodec<ImageLook>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    // Neutral is not zero throughout: a missing contrast or saturation reads as 1 and a missing
    // grainSize as 10.
    const ImageLook neutral;
    ImageLook look;
    // With an effect the preset keys are not read at all, so a stale or mistyped value there
    // cannot fail the read.
    look.creativeEffect = reader.optional<CreativeEffect>("creativeEffect");
    if (!look.creativeEffect) {
        look.filterPreset = reader.valueOr("filterPreset", neutral.filterPreset);
        look.filterIntensity = reader.valueOr("filterIntensity", neutral.filterIntensity);
    }
    look.brightness = reader.valueOr("brightness", neutral.brightness);
    look.contrast = reader.valueOr("contrast", neutral.contrast);
    look.saturation = reader.valueOr("saturation", neutral.saturation);
    look.temperature = reader.valueOr("temperature", neutral.temperature);
    look.fade = reader.valueOr("fade", neutral.fade);
    look.vignette = reader.valueOr("vignette", neutral.vignette);
    look.grainAmount = reader.valueOr("grainAmount", neutral.grainAmount);
    look.grainSize = reader.valueOr("grainSize", neutral.grainSize);
    look.grainRoughness = reader.valueOr("grainRoughness", neutral.grainRoughness);
    look.blurRadius = reader.valueOr("blurRadius", neutral.blurRadius);
    return look;
}

QJsonValue JsonCodec<ImageLook>::encode(const ImageLook& look)
{
    JsonObjectWriter writer;
    // The preset keys are written even beside an effect; the reader then ignores them.
    writer.set("filterPreset", look.filterPreset);
    writer.set("filterIntensity", look.filterIntensity);
    writer.set("brightness", look.brightness);
    writer.set("contrast", look.contrast);
    writer.set("saturation", look.saturation);
    writer.set("temperature", look.temperature);
    writer.set("fade", look.fade);
    writer.set("vignette", look.vignette);
    writer.set("grainAmount", look.grainAmount);
    writer.set("grainSize", look.grainSize);
    writer.set("grainRoughness", look.grainRoughness);
    writer.set("blurRadius", look.blurRadius);
    writer.setOptional("creativeEffect", look.creativeEffect);
    return writer.object();
}
