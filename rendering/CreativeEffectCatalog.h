#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/ImageLook.h"

enum class CreativeEffectCategory {
    film,
    blackAndWhiteFilm,
    social,
    night,
    editorial,
    retro,
    optical
};
QString rawValue(CreativeEffectCategory category);
std::optional<CreativeEffectCategory> creativeEffectCategoryFromRawValue(QStringView raw);
QList<CreativeEffectCategory> allCreativeEffectCategories();

// Which image pipeline draws a look.
enum class CreativeEffectRenderFamily {
    standard,
    filmLegend,
    analogHeat,
    nightChrome,
    softViral,
    editorialMatte,
    neoFlash,
    dreamVHS
};
QString rawValue(CreativeEffectRenderFamily family);
std::optional<CreativeEffectRenderFamily> creativeEffectRenderFamilyFromRawValue(QStringView raw);
QList<CreativeEffectRenderFamily> allCreativeEffectRenderFamilies();
QString label(CreativeEffectRenderFamily family);

// sRGB components, nominally 0...1.
struct RGBColor
{
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const RGBColor&) const = default;
};

// A position as fractions of an image's width and height.
struct UnitPoint2D
{
    double x = 0;
    double y = 0;

    bool operator==(const UnitPoint2D&) const = default;
};

struct CreativeEffectDefinition
{
    QString id;
    QString name;
    CreativeEffectCategory category = CreativeEffectCategory::film;
    double brightness = 1;
    double contrast = 1;
    double saturation = 1;
    double temperature = 0; // positive warms, negative cools
    RGBColor fadeColor;
    double fadeOpacity = 0;
    RGBColor glowColor;
    double glowRadius = 0; // fraction of the longer image side
    double glowOpacity = 0;
    RGBColor leakColor;
    double leakOpacity = 0;
    UnitPoint2D leakCenter; // y measured from the lower edge
    double leakRadius = 0;  // fraction of the longer image side
    double vignette = 0;
    double chromaticOffset = 0;
    double grainAmount = 0; // 0...100, for the grain laid after the pipeline
    double grainSize = 0;
    double grainRoughness = 0;

    bool operator==(const CreativeEffectDefinition&) const = default;
};

// A cheap approximation of a look that the interface draws with plain colour overlays.
struct CreativeEffectPreviewStyle
{
    double brightness = 1;
    double contrast = 1;
    double saturation = 1;
    double fadeRed = 0;
    double fadeGreen = 0;
    double fadeBlue = 0;
    double fadeOpacity = 0;
    double glowRed = 0;
    double glowGreen = 0;
    double glowBlue = 0;
    double glowOpacity = 0;
    double leakRed = 0;
    double leakGreen = 0;
    double leakBlue = 0;
    double leakOpacity = 0;
    double leakCenterX = 0;
    double leakCenterY = 0;
    double leakRadius = 0;
    double vignette = 0;
    double grainAmount = 0;
    double grainSize = 0;
    double grainRoughness = 0;

    bool operator==(const CreativeEffectPreviewStyle&) const = default;
};

// The sixteen creative looks. Constant data, safe from any thread.
namespace CreativeEffectCatalog {

// In the order pickers list them; the first is the look chosen when switching to creative looks.
const QList<CreativeEffectDefinition>& allDefinitions();
// Exact, case-sensitive match.
std::optional<CreativeEffectDefinition> definition(QStringView id);
std::optional<CreativeEffectRenderFamily> renderFamily(QStringView id);
std::optional<CreativeEffectPreviewStyle> previewStyle(const std::optional<CreativeEffect>& effect);

} // namespace CreativeEffectCatalog
