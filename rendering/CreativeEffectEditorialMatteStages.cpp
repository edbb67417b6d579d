#include <algorithm>
#include <cmath>
#include <numbers>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kEditorialMatteCurve{{0.038, 0.93, 0.028, -0.005},
                                    {0.036, 0.918, 0.028, -0.005},
                                    {0.032, 0.88, 0.024, -0.005},
                                    0.004,
                                    0.93,
                                    0.76};

const StripeWashRow kPaperFibres{
    {0.94, 0.88, 0.74}, 0.015, {0.28, 0.24, 0.18}, 0.012, 0.004, 2.2, 0.1, -std::numbers::pi / 11};

const EdgeShadeRow kEditorialEdges{0.5, 0.5, 0.42, 0.92, {0.12, 0.1, 0.07}, 0.14, 0.16};

} // namespace

CreativeImage imageByApplyingEditorialMatteCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kEditorialMatteCurve, intensity);
}

CreativeImage imageByApplyingEditorialPaperTexture(const CreativeImage& image, double texture,
                                                   double motion, double mediaTime)
{
    const double drift = std::sin(mediaTime * 0.18) * 0.006 * motion;
    // The paper light falls from just above the top edge.
    const GlowLayerRow paperLight[] = {{0.48, +1, 1.05, 0.82, {0.94, 0.88, 0.7}, 0.052}};
    CreativeImage result = image;
    const double lightAlpha = clamp01(texture * 0.052);
    if (lightAlpha > 0) {
        const double d = image.longerSide();
        const GlowLayerRow& row = paperLight[0];
        result = imageByCompositing(FilterLayer::radialGradient(image.point(row.x + drift, row.y),
                                                                0, row.radius * d,
                                                                layerColor(row.color, lightAlpha),
                                                                layerColor(row.color, 0)),
                                    result, BlendMode::softLight);
    }
    return imageByApplyingStripeWash(result, kPaperFibres, texture);
}

CreativeImage imageByApplyingEditorialEdgeDensity(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kEditorialEdges, amount);
}

} // namespace CreativeEffectRenderer
