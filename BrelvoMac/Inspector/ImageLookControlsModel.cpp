/*
 * Holds the rules behind the look editor as functions without state of their own, apart from
 * option lists built once. The kind of a look is derived by mode(), and the choosing functions
 * return a changed copy for a new kind, preset or effect. Slider specs name the field they edit
 * through a member pointer, so value() and settingValue() serve every slider with the same code.
 * An effect slider works even on a look without an effect, because editedEffect() supplies a fresh
 * one. The remaining functions turn values, effects and categories into text and symbol names for
 * display.
 */
#include "BrelvoMac/Inspector/ImageLookControlsModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "BrelvoMac/Inspector/InspectorFormatters.h"

namespace {

// Uses the same translation context as the ImageLookControls class, so both draw on one set of
// translations. A text with no translation comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("ImageLookControls", text);
}

QString fallbackPresetId()
{
    return QStringLiteral("clarendon");
}

// The fallback matters because first() must not be called on an empty list.
QString firstEffectId()
{
    const QList<CreativeEffectDefinition>& all = CreativeEffectCatalog::allDefinitions();
    return all.isEmpty() ? QStringLiteral("analog-heat") : all.first().id;
}

QString firstColorPresetId()
{
    const QList<ImageLookPresetOption>& options = ImageLookControlsModel::colorPresetOptions();
    return options.isEmpty() ? fallbackPresetId() : options.first().id;
}

// A stored value of a damaged file must not print hundreds of digits.
double printable(double value)
{
    // NaN compares false with everything, so it has to be caught before the clamp, which could not
    // bring it into range.
    if (std::isnan(value))
        return 0;
    // Keeps at most 19 digits before the decimal point; an infinite value ends up at the limit
    // with its sign kept.
    constexpr double limit = 9.2e18;
    return std::clamp(value, -limit, limit);
}

QString oneDecimal(double value)
{
    return QString::number(printable(value), 'f', 1);
}

// Filled by position, so the order must match the members of ImageLookSliderSpec. Several
// neighbours are doubles, and swapping them would still compile. Here the effect pointer is null;
// effectSlider does the reverse, so exactly one target is set.
ImageLookSliderSpec lookSlider(const QString& title, double ImageLook::*field, double lo, double hi,
                               double step, ImageLookValueText text, double reset)
{
    return {title, field, nullptr, lo, hi, step, text, reset};
}

ImageLookSliderSpec effectSlider(const QString& title, double CreativeEffect::*field, double lo,
                                 double hi, double step, ImageLookValueText text, double reset)
{
    return {title, nullptr, field, lo, hi, step, text, reset};
}

// Shared by both kinds of look. These are fields of the look itself, not of its effect, so the
// specs are the same in the classic and the creative column.
QList<ImageLookSliderSpec> commonFineTuneSliders()
{
    using V = ImageLookValueText;
    return {
        lookSlider(tr("Saturation"), &ImageLook::saturation, 0, 2, 0.01, V::multiplier, 1),
        lookSlider(tr("Temperature"), &ImageLook::temperature, -100, 100, 1, V::signedInteger, 0),
        lookSlider(tr("Fade"), &ImageLook::fade, 0, 100, 1, V::percent, 0),
        lookSlider(tr("Vignette"), &ImageLook::vignette, 0, 100, 1, V::percent, 0),
    };
}

ImageLookSliderSpec blurSlider()
{
    return lookSlider(tr("Blur"), &ImageLook::blurRadius, 0, 24, 0.5, ImageLookValueText::pixels,
                      0);
}

} // namespace

// The editor builds the segments' object names from these strings, for example
// "imageLookMode-colorPreset", so changing one also changes the name a widget is found by.
QString rawValue(ImageLookMode mode)
{
    switch (mode) {
    case ImageLookMode::none:
        return QStringLiteral("none");
    case ImageLookMode::colorPreset:
        return QStringLiteral("colorPreset");
    case ImageLookMode::creativeEffect:
        return QStringLiteral("creativeEffect");
    }
    return {};
}

// Inverts rawValue by trying each listed mode, so the two cannot drift apart. The match is exact
// and case-sensitive: "ColorPreset" or an empty string gives nullopt.
std::optional<ImageLookMode> imageLookModeFromRawValue(QStringView raw)
{
    for (ImageLookMode mode : allImageLookModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

// The order here is the order of the segments. A new mode must be listed too, or it gets no button
// and setLook would look up a null one.
QList<ImageLookMode> allImageLookModes()
{
    return {ImageLookMode::none, ImageLookMode::colorPreset, ImageLookMode::creativeEffect};
}

namespace ImageLookControlsModel {

// The list is built on the first call and its labels are translated then, so a translator
// installed later does not change them. The order is also the picker's order.
const QList<ImageLookPresetOption>& filterPresetOptions()
{
    static const QList<ImageLookPresetOption> options = {
        {QStringLiteral("original"), tr("Original")},
        {QStringLiteral("aden"), tr("Aden")},
        {QStringLiteral("amaro"), tr("Amaro")},
        {QStringLiteral("atelier"), tr("Atelier")},
        {QStringLiteral("chrome-note"), tr("Chrome Note")},
        {QStringLiteral("citrine"), tr("Citrine")},
        {QStringLiteral("clarendon"), tr("Clarendon")},
        {QStringLiteral("crema"), tr("Crema")},
        {QStringLiteral("gingham"), tr("Gingham")},
        {QStringLiteral("juno"), tr("Juno")},
        {QStringLiteral("lark"), tr("Lark")},
        {QStringLiteral("lo-fi"), tr("Lo-Fi")},
        {QStringLiteral("ludwig"), tr("Ludwig")},
        {QStringLiteral("moon"), tr("Moon")},
        {QStringLiteral("perpetua"), tr("Perpetua")},
        {QStringLiteral("reyes"), tr("Reyes")},
        {QStringLiteral("sierra"), tr("Sierra")},
        {QStringLiteral("slumber"), tr("Slumber")},
        {QStringLiteral("valencia"), tr("Valencia")},
        {QStringLiteral("x-pro-ii"), tr("X-Pro II")},
    };
    return options;
}

const QList<ImageLookPresetOption>& colorPresetOptions()
{
    // Filters once and keeps the order. If the dropped id is "original", 19 of the 20 entries
    // remain and "aden" comes first, which makes it the default preset.
    static const QList<ImageLookPresetOption> options = [] {
        QList<ImageLookPresetOption> listed;
        for (const ImageLookPresetOption& option : filterPresetOptions()) {
            if (option.id != ImageLook::originalFilterPreset())
                listed.append(option);
        }
        return listed;
    }();
    return options;
}

// The effect is tested first and wins: a look with both an effect and the preset "juno" counts as
// creativeEffect. Without an effect, any preset id other than the original one, even an unlisted
// one, counts as colorPreset.
ImageLookMode mode(const ImageLook& look)
{
    if (look.creativeEffect)
        return ImageLookMode::creativeEffect;
    if (look.filterPreset == ImageLook::originalFilterPreset())
        return ImageLookMode::none;
    return ImageLookMode::colorPreset;
}

// Since mode() tests the effect first, the look returned for none or colorPreset must carry no
// effect to be read back as that kind. A value outside the enum returns the look unchanged.
ImageLook choosingMode(const ImageLook& look, ImageLookMode mode)
{
    switch (mode) {
    case ImageLookMode::none:
        return look.selectingFilterPreset(ImageLook::originalFilterPreset());
    case ImageLookMode::colorPreset:
        return look.selectingFilterPreset(firstColorPresetId());
    case ImageLookMode::creativeEffect:
        return look.selectingCreativeEffect(firstEffectId());
    }
    return look;
}

// Display only: the first preset stands in for the original one, but the look is not changed until
// the user picks something.
QString colorPresetSelection(const ImageLook& look)
{
    return look.filterPreset == ImageLook::originalFilterPreset() ? firstColorPresetId()
                                                                  : look.filterPreset;
}

ImageLook choosingColorPreset(const ImageLook& look, const QString& presetId)
{
    return look.selectingFilterPreset(presetId);
}

QString effectSelection(const ImageLook& look)
{
    return look.creativeEffect ? look.creativeEffect->id : noEffectTag.toString();
}

// The tag is turned back into "no effect" here so that it is never stored as an effect id.
ImageLook choosingEffect(const ImageLook& look, const QString& tag)
{
    if (tag == noEffectTag)
        return look.selectingCreativeEffect(std::nullopt);
    return look.selectingCreativeEffect(tag);
}

// Returns a copy, so changing it does not touch the look until settingValue stores it back.
CreativeEffect editedEffect(const ImageLook& look)
{
    return look.creativeEffect ? *look.creativeEffect
                               : CreativeEffect::freshlySelected(firstEffectId());
}

// With no effect in the look, an effect slider reads the values of a freshly selected one. A spec
// with neither pointer set reads 0.
double value(const ImageLook& look, const ImageLookSliderSpec& spec)
{
    if (spec.lookField)
        return look.*spec.lookField;
    if (spec.effectField)
        return editedEffect(look).*spec.effectField;
    return 0;
}

// Writing an effect field puts the whole effect back into the copy. On a look without one, setting
// Grain to 70 therefore adds a fresh first effect with grain 70, and mode() then answers
// creativeEffect. A look field changes alone, and a spec with no target returns an equal copy.
ImageLook settingValue(const ImageLook& look, const ImageLookSliderSpec& spec, double value)
{
    ImageLook edited = look;
    if (spec.lookField) {
        edited.*spec.lookField = value;
    } else if (spec.effectField) {
        CreativeEffect effect = editedEffect(look);
        effect.*spec.effectField = value;
        edited.creativeEffect = effect;
    }
    return edited;
}

// Formats only; the stored value keeps its precision. A multiplier of 1.5 reads "1.5x" and a blur
// of 2.5 reads "2.5 px".
QString valueText(ImageLookValueText form, double value)
{
    switch (form) {
    case ImageLookValueText::percent:
        return QString::number(inspectorRoundedInteger(value)) + u'%';
    case ImageLookValueText::signedInteger:
        return inspectorSignedInteger(value);
    case ImageLookValueText::integer:
        return QString::number(inspectorRoundedInteger(value));
    case ImageLookValueText::multiplier:
        return oneDecimal(value) + u'x';
    case ImageLookValueText::pixels:
        return oneDecimal(value) + QStringLiteral(" px");
    case ImageLookValueText::exposure: {
        // Fifty slider units make one EV: 25 reads "+0.5 EV", -100 reads "-2.0 EV" and 0 reads
        // "0.0 EV". The plus is added by hand because number formatting writes only the minus.
        const double ev = printable(value) / 50;
        return (ev > 0 ? QStringLiteral("+") : QString()) + oneDecimal(ev) + QStringLiteral(" EV");
    }
    }
    return {};
}

QList<ImageLookSliderSpec> classicAdjustmentSliders()
{
    using V = ImageLookValueText;
    QList<ImageLookSliderSpec> sliders = {
        lookSlider(tr("Intensity"), &ImageLook::filterIntensity, 0, 100, 1, V::percent, 0),
        // The ends are the stored look's limits, so a drag never makes a document unsaveable.
        lookSlider(tr("Brightness"), &ImageLook::brightness, -100, 100, 1, V::signedInteger, 0),
        lookSlider(tr("Contrast"), &ImageLook::contrast, 0, 2, 0.01, V::multiplier, 1),
    };
    sliders.append(commonFineTuneSliders());
    return sliders;
}

QList<ImageLookSliderSpec> textureSliders()
{
    using V = ImageLookValueText;
    return {
        lookSlider(tr("Grain"), &ImageLook::grainAmount, 0, 100, 1, V::percent, 0),
        lookSlider(tr("Grain Size"), &ImageLook::grainSize, 1, 100, 1, V::integer, 10),
        lookSlider(tr("Grain Roughness"), &ImageLook::grainRoughness, 0, 100, 1, V::integer, 50),
        blurSlider(),
    };
}

// Contrast here is the effect's own, centred on 0 from -100 to 100, unlike the classic multiplier
// from 0 to 2 centred on 1.
QList<ImageLookSliderSpec> effectAdjustmentSliders()
{
    using V = ImageLookValueText;
    return {
        effectSlider(tr("Amount"), &CreativeEffect::amount, 0, 100, 1, V::percent, 100),
        effectSlider(tr("Exposure"), &CreativeEffect::exposure, -100, 100, 1, V::exposure, 0),
        effectSlider(tr("Contrast"), &CreativeEffect::contrast, -100, 100, 1, V::integer, 0),
    };
}

QList<ImageLookSliderSpec> analogSliders()
{
    using V = ImageLookValueText;
    return {
        effectSlider(tr("Grain"), &CreativeEffect::grain, 0, 100, 1, V::percent, 50),
        effectSlider(tr("Halation"), &CreativeEffect::halation, 0, 100, 1, V::percent, 50),
        effectSlider(tr("Print"), &CreativeEffect::print, 0, 100, 1, V::percent, 50),
        effectSlider(tr("Motion"), &CreativeEffect::motion, 0, 100, 1, V::percent, 0),
    };
}

// Blur is appended here because the creative column has no Texture group to hold it.
QList<ImageLookSliderSpec> fineTuneSliders()
{
    QList<ImageLookSliderSpec> sliders = commonFineTuneSliders();
    sliders.append(blurSlider());
    return sliders;
}

// Empty in two cases: the look has no effect, or the catalog does not know its id. The caller must
// check before reading the fields.
std::optional<EffectSummary> effectSummary(const ImageLook& look)
{
    if (!look.creativeEffect)
        return std::nullopt;
    const auto definition = CreativeEffectCatalog::definition(look.creativeEffect->id);
    if (!definition)
        return std::nullopt;
    return EffectSummary{definition->name, categoryLabel(definition->category),
                         categorySymbolName(definition->category)};
}

QString categoryLabel(CreativeEffectCategory category)
{
    switch (category) {
    case CreativeEffectCategory::film:
        return tr("Film");
    case CreativeEffectCategory::blackAndWhiteFilm:
        return tr("B&W Film");
    case CreativeEffectCategory::social:
        return tr("Social");
    case CreativeEffectCategory::night:
        return tr("Night");
    case CreativeEffectCategory::editorial:
        return tr("Editorial");
    case CreativeEffectCategory::retro:
        return tr("Retro");
    case CreativeEffectCategory::optical:
        return tr("Optical");
    }
    return {};
}

// Each name is passed to symbolIcon by the editor, so it must be one that function can resolve. It
// is an identifier and is not translated.
QString categorySymbolName(CreativeEffectCategory category)
{
    switch (category) {
    case CreativeEffectCategory::film:
        return QStringLiteral("camera.filters");
    case CreativeEffectCategory::blackAndWhiteFilm:
        return QStringLiteral("circle.lefthalf.filled");
    case CreativeEffectCategory::social:
        return QStringLiteral("sparkles");
    case CreativeEffectCategory::night:
        return QStringLiteral("moon.stars");
    case CreativeEffectCategory::editorial:
        return QStringLiteral("newspaper");
    case CreativeEffectCategory::retro:
        return QStringLiteral("tv");
    case CreativeEffectCategory::optical:
        return QStringLiteral("sun.max");
    }
    return {};
}

} // namespace ImageLookControlsModel
