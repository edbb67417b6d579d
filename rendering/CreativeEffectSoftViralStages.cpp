#include <algorithm>
#include <cmath>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kSoftViralCurve{{0.026, 1.032, -0.02, 0.006},
                               {0.018, 1.012, -0.016, 0.004},
                               {0.024, 1.022, -0.018, 0.006},
                               0.034,
                               1.01,
                               1.1};

const GlowLayerRow kPastelGlows[] = {
    {0.12, +1, 0.18, 0.7, {1.0, 0.72, 0.9}, 0.075},
    {0.94, -1, 0.84, 0.64, {0.62, 0.82, 1.0}, 0.065},
};

const EdgeShadeRow kCleanEdges{0.5, 0.52, 0.4, 0.86, {0.1, 0.06, 0.12}, 0.085, 0.1};

} // namespace

CreativeImage imageByApplyingSoftViralCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kSoftViralCurve, intensity);
}

CreativeImage imageByApplyingSkinSoftBloom(const CreativeImage& image, const RGBColor& color,
                                           double radius, double opacity)
{
    return imageByScreeningBlurredCopy(image, false, radius, color, std::min(opacity, 0.3),
                                       BlendMode::softLight, std::min(opacity, 0.2));
}

CreativeImage imageByApplyingSoftPastelWash(const CreativeImage& image, double texture,
                                            double motion, double mediaTime)
{
    const double sway = std::sin(mediaTime * 0.42) * 0.012 * motion;
    return imageByApplyingGlowLayers(image, kPastelGlows, texture, sway);
}

CreativeImage imageByApplyingSoftCleanEdges(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kCleanEdges, amount);
}

} // namespace CreativeEffectRenderer
