#include <algorithm>
#include <cmath>
#include <numbers>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kAnalogHeatCurve{
    {0.014, 1.052, -0.04, 0.018}, {0.01, 1.006, -0.028, 0.012}, {0.006, 0.962, -0.034, 0.014}};

const GlowLayerRow kAnalogHeatLeaks[] = {
    {0.03, +1, 0.82, 0.78, {1.0, 0.3, 0.1}, 0.16},
    {0.98, -1, 0.22, 0.52, {1.0, 0.72, 0.28}, 0.1},
};

const EdgeShadeRow kWarmEdges{0.5, 0.48, 0.34, 0.82, {0.2, 0.05, 0}, 0.18, 0.22};

const StripeWashRow kFinePaper{
    {1.0, 0.92, 0.76}, 0.017, {0.25, 0.12, 0.04}, 0.013, 0.003, 1.5, 0.18, std::numbers::pi / 18};

const RGBColor kWarmTint{1.0, 0.58, 0.28};
const RGBColor kCoolTint{0.28, 0.48, 1.0};

} // namespace

CreativeImage imageByApplyingAnalogHeatToneCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kAnalogHeatCurve, intensity, false);
}

CreativeImage imageByApplyingColorGrade(const CreativeEffectDefinition& definition,
                                        const CreativeImage& image, double intensity)
{
    CreativeImage result = image;
    const double b = 1 + (definition.brightness - 1) * intensity;
    const double c = 1 + (definition.contrast - 1) * intensity;
    const double s = 1 + (definition.saturation - 1) * intensity;
    if (b != 1 || c != 1 || s != 1) {
        ColourOperation operation;
        operation.saturation = std::max(s, 0.0);
        operation.brightness = (b - 1) * 0.28;
        operation.contrast = c;
        result = result.applying(operation);
    }
    if (intensity > 0 && definition.temperature != 0) {
        const double alpha = std::min(std::abs(definition.temperature) / 420, 0.2) * intensity;
        const RGBColor& tint = definition.temperature > 0 ? kWarmTint : kCoolTint;
        result = imageByCompositing(FilterLayer::constant(layerColor(tint, alpha)), result,
                                    BlendMode::softLight);
    }
    if (intensity > 0 && definition.fadeOpacity > 0) {
        const double alpha = clamp01(definition.fadeOpacity * intensity);
        result = imageByCompositing(FilterLayer::constant(layerColor(definition.fadeColor, alpha)),
                                    result, BlendMode::sourceOver);
    }
    return result;
}

CreativeImage imageByApplyingAnalogHeatLeaks(const CreativeImage& image, double texture,
                                             double motion, double mediaTime)
{
    const double sway = std::sin(mediaTime * 0.55) * 0.018 * motion;
    CreativeImage result = imageByApplyingGlowLayers(image, kAnalogHeatLeaks, texture, sway);
    if (std::min(texture * 0.12, 0.12) == 0)
        return result;
    return imageByCompositing(linearWarmLeak(image.extent(), texture), result, BlendMode::screen);
}

FilterLayer linearWarmLeak(QSize extent, double texture)
{
    const RGBColor warm{1.0, 0.48, 0.18};
    const double middle = extent.height() / 2.0; // the vertical middle is the same either way up
    const double end = 0.38 * extent.width();
    // Transparent beyond its end, which the crop (a pixel to spare) only makes cheaper.
    return FilterLayer::linearGradient(QPointF(0, middle), QPointF(end, middle),
                                       layerColor(warm, std::min(texture * 0.12, 0.12)),
                                       layerColor(warm, 0))
        .croppedTo(QRectF(0, 0, end + 1, extent.height()));
}

CreativeImage imageByApplyingFinePaperWash(const CreativeImage& image, double texture)
{
    return imageByApplyingStripeWash(image, kFinePaper, texture);
}

CreativeImage imageByApplyingWarmEdgeDensity(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kWarmEdges, amount);
}

} // namespace CreativeEffectRenderer
