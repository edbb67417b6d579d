#pragma once

#include <QString>

#include <optional>

#include "model/JsonCoding.h"

// A stylised film look from the creative-effect catalog with its own strength controls.
struct CreativeEffect
{
    QString id;
    double amount = 0;
    double exposure = 0;
    double contrast = 0;
    double grain = 0;
    double halation = 0;
    double print = 0;
    double motion = 0;

    // The strengths an effect starts with when the user picks it.
    static CreativeEffect freshlySelected(const QString& id);

    bool operator==(const CreativeEffect&) const = default;
};

// What the look-type picker shows, read in this order of precedence.
enum class ImageLookState { creativeEffect, noLook, colorPreset };

// The photographic treatment of one image. A look holds a colour preset or a creative effect,
// never both: with an effect the preset is "original" at intensity 0. make(), the JSON reader and
// the selection operations keep that rule; plain field assignment does not check it.
// Default-constructed, it is the neutral look.
struct ImageLook
{
    QString filterPreset = originalFilterPreset();
    double filterIntensity = 0;
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
    double temperature = 0;
    double fade = 0;
    double vignette = 0;
    double grainAmount = 0;
    double grainSize = 10;
    double grainRoughness = 50;
    double blurRadius = 0;
    std::optional<CreativeEffect> creativeEffect;

    // The preset id that means "no colour preset".
    static QString originalFilterPreset() { return QStringLiteral("original"); }
    static ImageLook neutral() { return ImageLook{}; }
    static ImageLook make(QString filterPreset, double filterIntensity, double brightness,
                          double contrast, double saturation, double temperature, double fade,
                          double vignette, double grainAmount, double grainSize,
                          double grainRoughness, double blurRadius,
                          std::optional<CreativeEffect> creativeEffect);

    bool isNeutral() const { return *this == ImageLook{}; }
    ImageLookState state() const;

    void selectFilterPreset(const QString& presetId);
    ImageLook selectingFilterPreset(const QString& presetId) const;
    // No id removes the effect; the current id keeps the effect and its adjustments.
    void selectCreativeEffect(const std::optional<QString>& effectId);
    ImageLook selectingCreativeEffect(const std::optional<QString>& effectId) const;

    bool operator==(const ImageLook&) const = default;
};

template <> struct JsonCodec<CreativeEffect>
{
    static CreativeEffect decode(const JsonNode& node);
    static QJsonValue encode(const CreativeEffect& effect);
};

template <> struct JsonCodec<ImageLook>
{
    static ImageLook decode(const JsonNode& node);
    static QJsonValue encode(const ImageLook& look);
};
