#include <cmath>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kNeoFlashCurve{{0.01, 1.02, 0.018, -0.004},
                              {0.014, 1.045, 0.018, -0.004},
                              {0.02, 1.07, 0.018, -0.004},
                              0.018,
                              1.12,
                              1.06};

const GlowLayerRow kNeoFlashGlows[] = {
    {0.18, +1, 0.24, 0.52, {1.0, 1.0, 1.0}, 0.16},
    {0.78, -1, 0.64, 0.5, {0.24, 0.88, 1.0}, 0.1},
    {0.04, +1, 0.86, 0.44, {1.0, 0.28, 0.72}, 0.055},
};

const EdgeShadeRow kNeoFlashEdges{0.5, 0.48, 0.44, 0.92, {0.05, 0.06, 0.12}, 0.14, 0.18};

} // namespace

CreativeImage imageByApplyingNeoFlashCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kNeoFlashCurve, intensity);
}

CreativeImage imageByApplyingNeoFlashOptics(const CreativeImage& image, double texture,
                                            double motion, double mediaTime)
{
    const double sway = std::sin(mediaTime * 0.62) * 0.014 * motion;
    return imageByApplyingGlowLayers(image, kNeoFlashGlows, texture, sway);
}

CreativeImage imageByApplyingNeoFlashEdgeDensity(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kNeoFlashEdges, amount);
}

} // namespace CreativeEffectRenderer
