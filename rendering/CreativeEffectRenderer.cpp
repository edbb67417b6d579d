#include "rendering/CreativeEffectRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rendering/AnalogFilmGrain.h"
#include "rendering/CreativeEffectStages.h"
#include "rendering/FilmLegendProfile.h"
#include "rendering/RenderingLogging.h"

namespace {

using namespace CreativeEffectRenderer;

// 0...100 control as a fraction of the strength t.
double scaledControl(double value, double t)
{
    const double clamped = value > 0 ? std::min(value, 100.0) : 0.0;
    return clamped * t / 100;
}

struct Context
{
    const CreativeEffect& effect;
    const CreativeEffectDefinition& d;
    CreativeEffectPipelineControls controls;
    double D = 0;
    double mediaTime = 0;
};

CreativeImage exposure(const Context& c, const CreativeImage& image)
{
    return imageByApplyingEffectExposure(c.effect, image, c.controls.amount);
}

CreativeImage contrast(const Context& c, const CreativeImage& image)
{
    return imageByApplyingEffectContrast(c.effect, image, c.controls.amount);
}

CreativeImage colorLayer(const CreativeImage& image, RGBColor color, double alpha, BlendMode mode)
{
    return imageByCompositing(FilterLayer::constant(layerColor(color, alpha)), image, mode);
}

CreativeImage standardSequence(const Context& c, CreativeImage image)
{
    const double t = c.controls.amount;
    const double h = c.controls.halation;
    const double p = c.controls.texture;
    const double m = c.controls.motion;
    image = exposure(c, image);
    image = imageByApplyingColorGrade(c.d, image, c.controls.intensity);
    if (h > 0)
        image = imageByApplyingGlow(c.d, image, h);
    if (p > 0) {
        const double drift = std::sin(0.6 * c.mediaTime) * 0.015 * m;
        const double alpha = clamp01(p * c.d.leakOpacity);
        image = imageByCompositing(
            FilterLayer::radialGradient(image.point(c.d.leakCenter.x + drift, c.d.leakCenter.y), 0,
                                        c.d.leakRadius * c.D, layerColor(c.d.leakColor, alpha),
                                        layerColor(c.d.leakColor, 0)),
            image, BlendMode::screen);
    }
    image = contrast(c, image);
    if (c.d.chromaticOffset > 0)
        image = imageByApplyingChromaticOffset(t * c.d.chromaticOffset, image);
    if (c.d.vignette > 0) {
        const double intensity = t * c.d.vignette * 1.9;
        const double radius = 0.72 * c.D;
        image =
            image.applying([=](FilterImage& band) { Filters::vignette(band, intensity, radius); });
    }
    return image;
}

CreativeImage filmLegendSequence(const Context& c, const FilmLegendProfile& f, CreativeImage image)
{
    const double t = c.controls.amount;
    const double h = c.controls.halation;
    image = exposure(c, image);
    image = imageByApplyingMonochromeMix(f, image);
    image = imageByApplyingFilmLegendCurve(f, image, c.controls.intensity);
    image = imageByApplyingFilmLegendPrint(f, image, c.controls.intensity, c.controls.texture);
    image = contrast(c, image);
    if (h > 0) {
        const double q = h * f.halationOpacity;
        image = imageByApplyingHighlightHalation(image, f.halationColor,
                                                 c.D * f.halationRadius * (1.45 + 3.8 * h),
                                                 std::min(2.35 * q, 0.32));
        image =
            imageByApplyingGateBloom(image, f.halationColor, c.D * f.halationRadius * (2.2 + 4 * h),
                                     std::min(3.1 * q, 0.28));
    }
    return imageByApplyingFilmLegendVignette(f, image, t);
}

// One glow of a family's halation: its radius (of the longer side) and opacity grow with the
// halation control.
struct GlowStage
{
    CreativeImage (*draw)(const CreativeImage&, const RGBColor&, double radius, double opacity);
    RGBColor color;
    double radius;
    double radiusPerHalation;
    double opacityPerHalation;
};

// The family looks share one order: exposure, the family's curve, the look's grade at
// gradeShare of the strength, a tint, the halation glows when its control is on, the moving texture
// and a still one when the print control is on, contrast, colour fringes, then the edges. A missing
// stage leaves the picture as it is.
struct FamilySequence
{
    using Stage = CreativeImage (*)(const Context&, CreativeImage);
    CreativeImage (*curve)(const CreativeImage&, double intensity);
    double gradeShare;
    Stage tint;
    std::array<GlowStage, 3> halation; // in order, up to the first without draw
    CreativeImage (*movingTexture)(const CreativeImage&, double texture, double motion,
                                   double mediaTime);
    CreativeImage (*stillTexture)(const CreativeImage&, double texture);
    Stage fringes;
    CreativeImage (*edges)(const CreativeImage&, double amount);
};

CreativeImage familySequence(const FamilySequence& f, const Context& c, CreativeImage image)
{
    const double t = c.controls.amount;
    const double p = c.controls.texture;
    image = exposure(c, image);
    image = f.curve(image, c.controls.intensity);
    image = imageByApplyingColorGrade(c.d, image, std::min(f.gradeShare * t, 1.0));
    if (f.tint)
        image = f.tint(c, image);
    if (const double h = c.controls.halation; h > 0) {
        for (const GlowStage& glow : f.halation) {
            if (!glow.draw)
                break;
            image = glow.draw(image, glow.color, (glow.radius + glow.radiusPerHalation * h) * c.D,
                              glow.opacityPerHalation * h);
        }
    }
    if (p > 0) {
        image = f.movingTexture(image, p, c.controls.motion, c.mediaTime);
        if (f.stillTexture)
            image = f.stillTexture(image, p);
    }
    image = contrast(c, image);
    if (f.fringes)
        image = f.fringes(c, image);
    return f.edges ? f.edges(image, t) : image;
}

// Fringes grown by the stronger of halation and texture.
CreativeImage reachFringes(const Context& c, const CreativeImage& image, double base,
                           double perReach)
{
    const double reach = std::max(c.controls.halation, c.controls.texture);
    return imageByApplyingChromaticOffset(c.controls.amount * (base + perReach * reach), image);
}

const FamilySequence kAnalogHeat{
    imageByApplyingAnalogHeatToneCurve,
    0.6,
    nullptr,
    {{{imageByApplyingHighlightHalation, {1.0, 0.48, 0.18}, 0.012, 0.024, 0.24},
      {imageByApplyingGateBloom, {1.0, 0.74, 0.45}, 0.018, 0, 0.1}}},
    imageByApplyingAnalogHeatLeaks,
    imageByApplyingFinePaperWash,
    nullptr,
    imageByApplyingWarmEdgeDensity,
};

const FamilySequence kNightChrome{
    imageByApplyingNightChromeCurve,
    0.48,
    [](const Context& c, CreativeImage image) {
        const double t = c.controls.amount;
        image = colorLayer(image, {0, 0.03, 0.11}, std::min(0.085 * t, 0.12), BlendMode::multiply);
        return imageByApplyingBlueEdgeDensity(image, t);
    },
    {{{imageByApplyingHighlightHalation, {0.08, 0.72, 1.0}, 0.014, 0.028, 0.4},
      {imageByApplyingHighlightHalation, {0.72, 0.12, 1.0}, 0.022, 0.038, 0.2},
      {imageByApplyingGateBloom, {0.18, 0.48, 1.0}, 0.022, 0, 0.12}}},
    imageByApplyingNightChromeOptics,
    imageByApplyingFineScanlineWash,
    [](const Context& c, CreativeImage image) {
        return imageByApplyingChromaticOffset(c.controls.amount * (c.controls.halation + 0.25),
                                              image);
    },
    nullptr,
};

const FamilySequence kSoftViral{
    imageByApplyingSoftViralCurve,
    0.72,
    [](const Context& c, CreativeImage image) {
        return colorLayer(image, {1.0, 0.9, 0.97}, 0.052 * c.controls.amount, BlendMode::screen);
    },
    {{{imageByApplyingSkinSoftBloom, {1.0, 0.82, 0.92}, 0.018, 0.028, 0.15},
      {imageByApplyingHighlightHalation, {1.0, 0.78, 0.94}, 0.026, 0, 0.12}}},
    imageByApplyingSoftPastelWash,
    nullptr,
    nullptr,
    imageByApplyingSoftCleanEdges,
};

const FamilySequence kEditorialMatte{
    imageByApplyingEditorialMatteCurve,
    0.78,
    [](const Context& c, CreativeImage image) {
        return colorLayer(image, {0.88, 0.84, 0.74}, 0.11 * c.controls.amount,
                          BlendMode::sourceOver);
    },
    {{{imageByApplyingGateBloom, {0.92, 0.86, 0.72}, 0.012, 0, 0.055}}},
    imageByApplyingEditorialPaperTexture,
    nullptr,
    nullptr,
    imageByApplyingEditorialEdgeDensity,
};

const FamilySequence kNeoFlash{
    imageByApplyingNeoFlashCurve,
    0.72,
    nullptr,
    {{{imageByApplyingGateBloom, {0.86, 0.98, 1.0}, 0.014, 0, 0.16},
      {imageByApplyingHighlightHalation, {0.76, 0.98, 1.0}, 0.012, 0.018, 0.2}}},
    imageByApplyingNeoFlashOptics,
    nullptr,
    [](const Context& c, CreativeImage image) { return reachFringes(c, image, 0.35, 0.85); },
    imageByApplyingNeoFlashEdgeDensity,
};

const FamilySequence kDreamVHS{
    imageByApplyingDreamVHSCurve,
    0.72,
    nullptr,
    {{{imageByApplyingHighlightHalation, {0.74, 0.32, 1.0}, 0.024, 0.038, 0.16}}},
    imageByApplyingDreamVHSOptics,
    imageByApplyingVHSTexture,
    [](const Context& c, CreativeImage image) { return reachFringes(c, image, 0.45, 1.25); },
    imageByApplyingDreamVHSEdgeFade,
};

} // namespace

CreativeEffectPipelineControls CreativeEffectPipelineControls::make(const CreativeEffect& effect)
{
    const double t = effect.amount > 0 ? std::min(effect.amount, 100.0) / 100 : 0.0;
    return {t, t, scaledControl(effect.halation, t), scaledControl(effect.print, t),
            scaledControl(effect.motion, t)};
}

namespace CreativeEffectRenderer {

CreativeImage pipeline(const CreativeEffect& effect, QSize extent, double mediaTime)
{
    const CreativeImage source(extent);
    const std::optional<CreativeEffectDefinition> definition =
        CreativeEffectCatalog::definition(effect.id);
    if (!definition)
        return source;
    const Context c{effect, *definition, CreativeEffectPipelineControls::make(effect),
                    source.longerSide(), mediaTime};
    if (!(c.controls.amount > 0))
        return source;

    using F = CreativeEffectRenderFamily;
    switch (CreativeEffectCatalog::renderFamily(effect.id).value_or(F::standard)) {
    case F::filmLegend:
        if (const auto profile = FilmLegendProfile::profile(effect.id))
            return filmLegendSequence(c, *profile, source);
        return standardSequence(c, source);
    case F::analogHeat:
        return familySequence(kAnalogHeat, c, source);
    case F::nightChrome:
        return familySequence(kNightChrome, c, source);
    case F::softViral:
        return familySequence(kSoftViral, c, source);
    case F::editorialMatte:
        return familySequence(kEditorialMatte, c, source);
    case F::neoFlash:
        return familySequence(kNeoFlash, c, source);
    case F::dreamVHS:
        return familySequence(kDreamVHS, c, source);
    case F::standard:
        break;
    }
    return standardSequence(c, source);
}

QImage imageByApplying(const std::optional<CreativeEffect>& effect, const QImage& image,
                       double mediaTime)
{
    if (!effect || image.isNull())
        return image;
    const CreativeImage chain = pipeline(*effect, image.size(), mediaTime);
    if (chain.operationCount() == 0)
        return image;
    const double t = CreativeEffectPipelineControls::make(*effect).amount;
    QImage rendered = chain.render(image, t);
    if (rendered.isNull())
        qCInfo(lcRendering) << "Creative look skipped, no memory for" << image.size();
    return rendered.isNull() ? image : rendered;
}

QImage imageByApplyingCreativeEffect(const std::optional<CreativeEffect>& effect,
                                     const QImage& image, const QString& seedKey, double mediaTime,
                                     AnalogFilmGrain::GrainMemory* grainMemory)
{
    if (!effect)
        return image;
    const std::optional<CreativeEffectDefinition> definition =
        CreativeEffectCatalog::definition(effect->id);
    if (!definition)
        return image; // an unknown look leaves the panel untouched: no pipeline, no grain
    const QImage result = imageByApplying(effect, image, mediaTime);
    const auto fraction = [](double value) {
        return value > 0 ? std::min(value, 100.0) / 100 : 0.0;
    };
    const double grain = fraction(effect->amount) * fraction(effect->grain);
    if (!(grain > 0))
        return result;
    const AnalogGrainStyle style = definition->category == CreativeEffectCategory::blackAndWhiteFilm
                                       ? AnalogGrainStyle::blackAndWhiteFilm
                                       : AnalogGrainStyle::colorFilm;
    const QString grainKey = seedKey + QStringLiteral("-creative-") + effect->id;
    if (grainMemory)
        return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            definition->grainAmount * grain, definition->grainSize, definition->grainRoughness,
            result, grainKey, style, *grainMemory);
    return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
        definition->grainAmount * grain, definition->grainSize, definition->grainRoughness, result,
        grainKey, style);
}

} // namespace CreativeEffectRenderer
