#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/ImageLook.h"
#include "rendering/CreativeEffectCatalog.h"

// The kind of look the look editor shows; never stored, always read from the look.
enum class ImageLookMode { none, colorPreset, creativeEffect };
QString rawValue(ImageLookMode mode);
std::optional<ImageLookMode> imageLookModeFromRawValue(QStringView raw);
QList<ImageLookMode> allImageLookModes();

struct ImageLookPresetOption
{
    QString id;
    QString label;
    bool operator==(const ImageLookPresetOption&) const = default;
};

// How a look slider writes its value text.
enum class ImageLookValueText { percent, signedInteger, integer, multiplier, pixels, exposure };

// One slider of the look editor: a field of the look, or of its creative effect.
struct ImageLookSliderSpec
{
    QString title;
    double ImageLook::*lookField = nullptr;
    double CreativeEffect::*effectField = nullptr;
    double lo = 0;
    double hi = 1;
    double step = 0;
    ImageLookValueText valueText = ImageLookValueText::percent;
    double resetValue = 0;
};

// The decisions of the look editor. Every edit starts from a copy of the shown look and hands
// back the whole new look; nothing is clamped here, only the sliders limit what a drag makes.
namespace ImageLookControlsModel {

inline constexpr QStringView noEffectTag = u"__none";

// The colour presets with "original"; the picker lists them without it.
const QList<ImageLookPresetOption>& filterPresetOptions();
const QList<ImageLookPresetOption>& colorPresetOptions();

ImageLookMode mode(const ImageLook& look);
// Switching kind starts the new kind fresh: "original", "aden" or "analog-heat".
ImageLook choosingMode(const ImageLook& look, ImageLookMode mode);

// The preset the picker shows: the stored one, or the first listed for "original".
QString colorPresetSelection(const ImageLook& look);
ImageLook choosingColorPreset(const ImageLook& look, const QString& presetId);

// The effect's id, or the no-effect tag.
QString effectSelection(const ImageLook& look);
ImageLook choosingEffect(const ImageLook& look, const QString& tag);
// The effect the effect sliders edit: the look's, or a fresh one of the first catalog look.
CreativeEffect editedEffect(const ImageLook& look);

double value(const ImageLook& look, const ImageLookSliderSpec& spec);
ImageLook settingValue(const ImageLook& look, const ImageLookSliderSpec& spec, double value);
QString valueText(ImageLookValueText form, double value);

// Sliders by group, in the order they are shown.
QList<ImageLookSliderSpec> classicAdjustmentSliders(); // Intensity ... Vignette
QList<ImageLookSliderSpec> textureSliders();           // Grain ... Blur
QList<ImageLookSliderSpec> effectAdjustmentSliders();  // Amount, Exposure, Contrast
QList<ImageLookSliderSpec> analogSliders();            // Grain, Halation, Print, Motion
QList<ImageLookSliderSpec> fineTuneSliders();          // Saturation ... Vignette, Blur

struct EffectSummary
{
    QString name;
    QString categoryLabel;
    QString symbolName;
};
// Shown only for an effect the catalog knows.
std::optional<EffectSummary> effectSummary(const ImageLook& look);
QString categoryLabel(CreativeEffectCategory category);
QString categorySymbolName(CreativeEffectCategory category);

} // namespace ImageLookControlsModel
