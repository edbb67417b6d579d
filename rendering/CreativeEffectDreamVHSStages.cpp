#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kDreamVHSCurve{{0.02, 0.97, 0.015, 0.004},
                              {0.018, 0.92, 0.012, 0.004},
                              {0.034, 1.03, 0.02, 0.006},
                              0.012,
                              0.92,
                              1.02};

const GlowLayerRow kDreamVHSGlows[] = {
    {0.76, +1, 0.74, 0.7, {0.88, 0.36, 1.0}, 0.13},
    {0.16, -1, 0.24, 0.58, {0.28, 0.7, 1.0}, 0.085},
    {0.94, -1, 0.12, 0.44, {1.0, 0.3, 0.64}, 0.055},
};

const EdgeShadeRow kDreamVHSEdges{0.5, 0.47, 0.36, 0.86, {0.06, 0.02, 0.16}, 0.19, 0.22};

} // namespace

CreativeImage imageByApplyingDreamVHSCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kDreamVHSCurve, intensity);
}

CreativeImage imageByApplyingDreamVHSOptics(const CreativeImage& image, double texture,
                                            double motion, double mediaTime)
{
    const double sway = std::sin(mediaTime * 0.48) * 0.018 * motion;
    return imageByApplyingGlowLayers(image, kDreamVHSGlows, texture, sway);
}

CreativeImage imageByApplyingVHSTexture(const CreativeImage& image, double texture)
{
    if (texture == 0)
        return image; // every layer would be transparent
    const double d = image.longerSide();
    const QPointF middle = image.point(0.5, 0.5);
    // A quarter turn about the image space's origin makes the scanlines horizontal.
    const QTransform quarterTurn =
        Filters::fromImageSpace(QTransform().rotateRadians(std::numbers::pi / 2), image.extent());
    CreativeImage result = imageByCompositing(
        FilterLayer::stripes(middle, layerColor({0.9, 0.8, 1.0}, texture * 0.036),
                             layerColor({0.03, 0.02, 0.08}, texture * 0.03),
                             std::max(d * 0.0034, 1.2), 0.42, quarterTurn),
        image, BlendMode::sourceOver);
    result = imageByCompositing(FilterLayer::stripes(middle,
                                                     layerColor({1.0, 0.72, 0.92}, texture * 0.022),
                                                     layerColor({0.02, 0.02, 0.1}, texture * 0.018),
                                                     std::max(d * 0.052, 8.0), 0.12),
                                result, BlendMode::softLight);
    return imageByCompositing(
        FilterLayer::linearGradient(image.point(0.5, 0.28), image.point(0.5, 0.56),
                                    layerColor({1.0, 0.18, 0.62}, texture * 0.052),
                                    layerColor({0.18, 0.42, 1.0}, 0)),
        result, BlendMode::screen);
}

CreativeImage imageByApplyingDreamVHSEdgeFade(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kDreamVHSEdges, amount);
}

CreativeImage imageByApplyingGlow(const CreativeEffectDefinition& definition,
                                  const CreativeImage& image, double glow)
{
    const double g = definition.glowOpacity * glow;
    return imageByScreeningBlurredCopy(image, false, definition.glowRadius * image.longerSide(),
                                       definition.glowColor, g, BlendMode::softLight,
                                       std::min(1.7 * g, 0.36));
}

} // namespace CreativeEffectRenderer
