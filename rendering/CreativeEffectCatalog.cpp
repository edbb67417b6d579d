#include "rendering/CreativeEffectCatalog.h"

#include <QHash>

#include <algorithm>

namespace {

const EnumRawEntry<CreativeEffectCategory> kCategories[] = {
    {CreativeEffectCategory::film, "film"},
    {CreativeEffectCategory::blackAndWhiteFilm, "blackAndWhiteFilm"},
    {CreativeEffectCategory::social, "social"},
    {CreativeEffectCategory::night, "night"},
    {CreativeEffectCategory::editorial, "editorial"},
    {CreativeEffectCategory::retro, "retro"},
    {CreativeEffectCategory::optical, "optical"},
};

const EnumRawEntry<CreativeEffectRenderFamily> kFamilies[] = {
    {CreativeEffectRenderFamily::standard, "standard"},
    {CreativeEffectRenderFamily::filmLegend, "filmLegend"},
    {CreativeEffectRenderFamily::analogHeat, "analogHeat"},
    {CreativeEffectRenderFamily::nightChrome, "nightChrome"},
    {CreativeEffectRenderFamily::softViral, "softViral"},
    {CreativeEffectRenderFamily::editorialMatte, "editorialMatte"},
    {CreativeEffectRenderFamily::neoFlash, "neoFlash"},
    {CreativeEffectRenderFamily::dreamVHS, "dreamVHS"},
};

const EnumRawEntry<CreativeEffectRenderFamily> kFamilyLabels[] = {
    {CreativeEffectRenderFamily::standard, "Standard"},
    {CreativeEffectRenderFamily::filmLegend, "Film Legend"},
    {CreativeEffectRenderFamily::analogHeat, "Analog Heat"},
    {CreativeEffectRenderFamily::nightChrome, "Night Chrome"},
    {CreativeEffectRenderFamily::softViral, "Soft Viral"},
    {CreativeEffectRenderFamily::editorialMatte, "Editorial Matte"},
    {CreativeEffectRenderFamily::neoFlash, "Neo Flash"},
    {CreativeEffectRenderFamily::dreamVHS, "Dream VHS"},
};

using C = CreativeEffectCategory;

struct Row
{
    const char* id;
    const char* name;
    C category;
    double brightness, contrast, saturation, temperature;
    RGBColor fadeColor;
    double fadeOpacity;
    RGBColor glowColor;
    double glowRadius, glowOpacity;
    RGBColor leakColor;
    double leakOpacity;
    UnitPoint2D leakCenter;
    double leakRadius, vignette, chromaticOffset, grainAmount, grainSize, grainRoughness;
};

// clang-format off
const Row kRows[] = {
    {"analog-heat", "Analog Heat", C::film, 1.05, 1.06, 0.98, 34.0,
     {1.0, 0.78, 0.52}, 0.09, {1.0, 0.56, 0.26}, 0.028, 0.18,
     {1.0, 0.38, 0.12}, 0.15, {0.06, 0.82}, 0.72, 0.14, 0.45, 68.0, 18.0, 72.0},
    {"soft-viral", "Soft Viral", C::social, 1.16, 1.03, 1.12, 16.0,
     {1.0, 0.88, 0.96}, 0.055, {1.0, 0.88, 0.98}, 0.034, 0.23,
     {0.68, 0.86, 1.0}, 0.1, {0.82, 0.18}, 0.62, 0.06, 0.15, 34.0, 9.0, 42.0},
    {"night-chrome", "Night Chrome", C::night, 1.0, 1.17, 0.96, -18.0,
     {0.42, 0.58, 1.0}, 0.04, {0.28, 0.62, 1.0}, 0.024, 0.2,
     {0.48, 0.18, 1.0}, 0.09, {0.88, 0.55}, 0.58, 0.14, 0.55, 28.0, 7.0, 34.0},
    {"editorial-matte", "Editorial Matte", C::editorial, 1.03, 0.94, 0.78, 8.0,
     {0.93, 0.89, 0.78}, 0.14, {0.92, 0.88, 0.76}, 0.016, 0.07,
     {0.96, 0.88, 0.7}, 0.06, {0.5, 1.05}, 0.78, 0.09, 0.0, 48.0, 8.0, 52.0},
    {"neo-flash", "Neo Flash", C::optical, 1.13, 1.15, 1.1, -10.0,
     {0.92, 0.97, 1.0}, 0.04, {0.88, 0.96, 1.0}, 0.018, 0.22,
     {1.0, 1.0, 1.0}, 0.16, {0.18, 0.22}, 0.46, 0.07, 0.7, 32.0, 7.0, 40.0},
    {"dream-vhs", "Dream VHS", C::retro, 1.03, 0.94, 1.12, -14.0,
     {0.68, 0.62, 1.0}, 0.09, {0.72, 0.36, 1.0}, 0.038, 0.18,
     {1.0, 0.24, 0.58}, 0.13, {0.74, 0.72}, 0.68, 0.16, 0.95, 58.0, 16.0, 76.0},
    {"portra-400", "Portra 400", C::film, 1.04, 0.96, 0.92, 10.0,
     {1.0, 0.88, 0.76}, 0.035, {1.0, 0.72, 0.48}, 0.014, 0.07,
     {1.0, 0.8, 0.58}, 0.025, {0.18, 0.86}, 0.74, 0.045, 0.0, 24.0, 4.0, 18.0},
    {"kodak-gold-200", "Kodak Gold 200", C::film, 1.03, 1.08, 1.12, 24.0,
     {1.0, 0.82, 0.48}, 0.045, {1.0, 0.68, 0.3}, 0.012, 0.06,
     {1.0, 0.62, 0.22}, 0.035, {0.1, 0.76}, 0.66, 0.08, 0.0, 28.0, 5.0, 24.0},
    {"ektar-100", "Ektar 100", C::film, 1.01, 1.16, 1.28, 4.0,
     {1.0, 0.94, 0.86}, 0.015, {1.0, 0.84, 0.66}, 0.008, 0.035,
     {0.94, 0.38, 0.18}, 0.018, {0.06, 0.86}, 0.54, 0.06, 0.0, 12.0, 2.0, 10.0},
    {"fujifilm-pro-400h", "Fujifilm Pro 400H", C::film, 1.08, 0.92, 0.82, -8.0,
     {0.86, 0.98, 0.94}, 0.052, {0.82, 0.98, 0.92}, 0.018, 0.08,
     {0.7, 0.92, 1.0}, 0.028, {0.82, 0.2}, 0.7, 0.035, 0.0, 20.0, 4.0, 16.0},
    {"vision3-500t", "Vision3 500T", C::film, 1.01, 1.04, 1.02, -18.0,
     {0.66, 0.78, 1.0}, 0.035, {1.0, 0.36, 0.18}, 0.026, 0.16,
     {0.16, 0.6, 1.0}, 0.045, {0.88, 0.6}, 0.64, 0.08, 0.2, 34.0, 6.0, 28.0},
    {"hp5-plus-400", "HP5 Plus 400", C::blackAndWhiteFilm, 1.02, 1.04, 0.0, 0.0,
     {0.92, 0.92, 0.88}, 0.03, {1.0, 1.0, 0.94}, 0.012, 0.045,
     {0.92, 0.92, 0.88}, 0.012, {0.5, 0.95}, 0.78, 0.07, 0.0, 42.0, 7.0, 38.0},
    {"tri-x-400", "Tri-X 400", C::blackAndWhiteFilm, 1.0, 1.18, 0.0, 0.0,
     {0.94, 0.93, 0.88}, 0.02, {1.0, 1.0, 0.94}, 0.01, 0.035,
     {0.88, 0.88, 0.84}, 0.01, {0.48, 0.96}, 0.72, 0.12, 0.0, 48.0, 6.0, 46.0},
    {"delta-3200", "Delta 3200", C::blackAndWhiteFilm, 0.98, 1.24, 0.0, 0.0,
     {0.9, 0.9, 0.86}, 0.018, {1.0, 0.98, 0.9}, 0.02, 0.075,
     {0.84, 0.84, 0.8}, 0.012, {0.5, 0.88}, 0.82, 0.16, 0.0, 64.0, 9.0, 54.0},
    {"t-max-100", "T-Max 100", C::blackAndWhiteFilm, 1.02, 1.12, 0.0, 0.0,
     {0.96, 0.96, 0.94}, 0.01, {1.0, 1.0, 0.96}, 0.006, 0.02,
     {0.96, 0.96, 0.94}, 0.004, {0.5, 0.98}, 0.74, 0.035, 0.0, 16.0, 3.0, 14.0},
    {"neopan-acros-100", "Neopan Acros 100", C::blackAndWhiteFilm, 1.03, 1.02, 0.0, 0.0,
     {0.94, 0.95, 0.96}, 0.018, {0.96, 0.98, 1.0}, 0.008, 0.026,
     {0.9, 0.94, 1.0}, 0.006, {0.5, 0.92}, 0.82, 0.045, 0.0, 14.0, 3.0, 12.0},
};
// clang-format on

QList<CreativeEffectDefinition> buildDefinitions()
{
    QList<CreativeEffectDefinition> definitions;
    for (const Row& row : kRows) {
        definitions.append(
            {QLatin1String(row.id), QLatin1String(row.name), row.category,    row.brightness,
             row.contrast,          row.saturation,          row.temperature, row.fadeColor,
             row.fadeOpacity,       row.glowColor,           row.glowRadius,  row.glowOpacity,
             row.leakColor,         row.leakOpacity,         row.leakCenter,  row.leakRadius,
             row.vignette,          row.chromaticOffset,     row.grainAmount, row.grainSize,
             row.grainRoughness});
    }
    return definitions;
}

const QHash<QString, CreativeEffectDefinition>& definitionsByID()
{
    static const QHash<QString, CreativeEffectDefinition> byID = [] {
        QHash<QString, CreativeEffectDefinition> table;
        for (const CreativeEffectDefinition& definition : CreativeEffectCatalog::allDefinitions())
            table.insert(definition.id, definition);
        return table;
    }();
    return byID;
}

const CreativeEffectDefinition* find(QStringView id)
{
    const auto& table = definitionsByID();
    const auto found = table.constFind(id.toString());
    return found == table.cend() ? nullptr : &*found;
}

// Not-a-number counts as the low end.
double clamped(double value, double low, double high)
{
    if (!(value > low))
        return low;
    return value > high ? high : value;
}

} // namespace

QString rawValue(CreativeEffectCategory category)
{
    return enumToRaw(kCategories, category);
}

std::optional<CreativeEffectCategory> creativeEffectCategoryFromRawValue(QStringView raw)
{
    return enumFromRaw(kCategories, raw);
}

QList<CreativeEffectCategory> allCreativeEffectCategories()
{
    return enumAllCases(kCategories);
}

QString rawValue(CreativeEffectRenderFamily family)
{
    return enumToRaw(kFamilies, family);
}

std::optional<CreativeEffectRenderFamily> creativeEffectRenderFamilyFromRawValue(QStringView raw)
{
    return enumFromRaw(kFamilies, raw);
}

QList<CreativeEffectRenderFamily> allCreativeEffectRenderFamilies()
{
    return enumAllCases(kFamilies);
}

QString label(CreativeEffectRenderFamily family)
{
    return enumToRaw(kFamilyLabels, family);
}

namespace CreativeEffectCatalog {

const QList<CreativeEffectDefinition>& allDefinitions()
{
    static const QList<CreativeEffectDefinition> definitions = buildDefinitions();
    return definitions;
}

std::optional<CreativeEffectDefinition> definition(QStringView id)
{
    if (const CreativeEffectDefinition* found = find(id))
        return *found;
    return std::nullopt;
}

std::optional<CreativeEffectRenderFamily> renderFamily(QStringView id)
{
    const CreativeEffectDefinition* found = find(id);
    if (!found)
        return std::nullopt;
    using F = CreativeEffectRenderFamily;
    static const std::pair<const char16_t*, F> kNamed[] = {
        {u"analog-heat", F::analogHeat}, {u"night-chrome", F::nightChrome},
        {u"soft-viral", F::softViral},   {u"editorial-matte", F::editorialMatte},
        {u"neo-flash", F::neoFlash},     {u"dream-vhs", F::dreamVHS},
    };
    for (const auto& [named, family] : kNamed) {
        if (id == QStringView(named))
            return family;
    }
    if (found->category == C::film || found->category == C::blackAndWhiteFilm)
        return F::filmLegend;
    return F::standard;
}

std::optional<CreativeEffectPreviewStyle> previewStyle(const std::optional<CreativeEffect>& effect)
{
    if (!effect || !(effect->amount > 0))
        return std::nullopt;
    const CreativeEffectDefinition* d = find(effect->id);
    if (!d)
        return std::nullopt;
    const double t = std::min(effect->amount, 100.0) / 100;
    const double e = clamped(effect->exposure, -100, 100);
    const double c = clamped(effect->contrast, -100, 100);
    const double g = clamped(effect->grain, 0, 100);
    const double h = clamped(effect->halation, 0, 100);
    const double p = clamped(effect->print, 0, 100);

    CreativeEffectPreviewStyle style;
    style.brightness = std::max(1 + (d->brightness - 1) * t + t * (e / 50) * 0.16, 0.05);
    style.contrast = (1 + (d->contrast - 1) * t) * std::max(1 + t * (c / 100) * 0.45, 0.35);
    style.saturation = 1 + (d->saturation - 1) * t;
    style.fadeRed = d->fadeColor.red;
    style.fadeGreen = d->fadeColor.green;
    style.fadeBlue = d->fadeColor.blue;
    style.fadeOpacity = std::min(d->fadeOpacity * t * 1.35, 0.34);
    style.glowRed = d->glowColor.red;
    style.glowGreen = d->glowColor.green;
    style.glowBlue = d->glowColor.blue;
    style.glowOpacity = std::min(d->glowOpacity * (h * t / 100) * 1.6, 0.42);
    style.leakRed = d->leakColor.red;
    style.leakGreen = d->leakColor.green;
    style.leakBlue = d->leakColor.blue;
    style.leakOpacity = std::min(d->leakOpacity * (p * t / 100) * 1.75, 0.46);
    style.leakCenterX = d->leakCenter.x;
    style.leakCenterY = d->leakCenter.y;
    style.leakRadius = d->leakRadius;
    style.vignette = std::min(d->vignette * t * 130, 100.0);
    style.grainAmount = std::min(d->grainAmount * (g * t / 100) * 1.35, 100.0);
    style.grainSize = d->grainSize;
    style.grainRoughness = d->grainRoughness;
    return style;
}

} // namespace CreativeEffectCatalog
