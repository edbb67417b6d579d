#include <algorithm>
#include <cmath>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

// A grey copy in which only the bright parts stay light: no saturation, contrast 2.2 and
// brightness -0.18 in the colour-controls formula, held to 0...1 so that dark parts add nothing
// (rather than darken) when the blurred copy is screened back.
void highlightMask(float* pixels, int count)
{
    constexpr float kContrast = 2.2f;
    constexpr float kBrightness = -0.18f;
    for (int i = 0; i < count; ++i) {
        float* p = pixels + 4 * i;
        const float a = p[3];
        if (!(a > 0)) {
            std::fill_n(p, 4, 0.0f);
            continue;
        }
        const float luma = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / a;
        const float grey = std::clamp((luma + kBrightness - 0.5f) * kContrast + 0.5f, 0.0f, 1.0f);
        p[0] = p[1] = p[2] = grey * a;
    }
}

} // namespace

CreativeImage imageByScreeningBlurredCopy(const CreativeImage& image, bool highlightsOnly,
                                          double radius, const RGBColor& tint, double tintAlpha,
                                          BlendMode tintBlend, double layerOpacity)
{
    const double opacity = clamp01(layerOpacity);
    if (opacity == 0)
        return image; // a transparent layer screened changes nothing
    BlurredLayerOperation operation;
    if (highlightsOnly)
        operation.prepare = highlightMask;
    operation.radius = std::max(radius, 0.0);
    const LinearColor color = layerColor(tint, clamp01(tintAlpha));
    operation.finish = [color, tintBlend, opacity](FilterImage& layer) {
        Filters::composite(layer, FilterLayer::constant(color), tintBlend);
        setOpacity(layer, opacity);
    };
    operation.blend = BlendMode::screen;
    return image.applying(std::move(operation));
}

CreativeImage imageByApplyingMonochromeMix(const FilmLegendProfile& profile,
                                           const CreativeImage& image)
{
    if (!profile.monochromeMix)
        return image;
    const auto [wr, wg, wb] = *profile.monochromeMix;
    ColorMatrix mix;
    mix.red = mix.green = mix.blue = {float(wr), float(wg), float(wb), 0};
    return image.applying([mix](FilterImage& band) { Filters::colorMatrix(band, mix); });
}

CreativeImage imageByApplyingFilmLegendCurve(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double intensity)
{
    const CurveRow row{profile.redCurve,   profile.greenCurve, profile.blueCurve,
                       profile.brightness, profile.contrast,   profile.saturation};
    return imageByApplyingCurve(image, row, intensity);
}

CreativeImage imageByApplyingFilmLegendPrint(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double intensity,
                                             double texture)
{
    const auto printPass = [&](const CreativeImage& input, double paper, double shadow,
                               double highlight) {
        CreativeImage result = input;
        const struct
        {
            RGBColor color;
            double alpha;
            BlendMode blend;
        } layers[] = {
            {profile.paperColor, clamp01(paper), BlendMode::sourceOver},
            {profile.shadowColor, clamp01(shadow), BlendMode::multiply},
            {profile.highlightColor, clamp01(highlight), BlendMode::softLight},
        };
        for (const auto& layer : layers) {
            if (layer.alpha > 0) // a transparent layer changes nothing in any of the three blends
                result =
                    imageByCompositing(FilterLayer::constant(layerColor(layer.color, layer.alpha)),
                                       result, layer.blend);
        }
        return result;
    };
    const CreativeImage first =
        printPass(image, profile.paperOpacity * intensity, profile.shadowOpacity * intensity,
                  profile.highlightOpacity * intensity);
    if (!(texture > 0))
        return first;
    const double s = std::min(texture * 1.15, 1.25);
    const CreativeImage second =
        printPass(first, profile.paperOpacity * s * 1.25, profile.shadowOpacity * s * 0.92,
                  profile.highlightOpacity * s * 0.82);
    return imageByApplyingFilmBaseTexture(profile, second, texture);
}

CreativeImage imageByApplyingFilmBaseTexture(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double texture)
{
    const double d = image.longerSide();
    CreativeImage result = image;
    // A pool of colour fading to nothing at the radius; a transparent one changes nothing.
    const auto pool = [&](QPointF centre, double radius, const RGBColor& color, double alpha,
                          BlendMode mode) {
        if (alpha > 0)
            result = imageByCompositing(FilterLayer::radialGradient(centre, 0, radius,
                                                                    layerColor(color, alpha),
                                                                    layerColor(color, 0)),
                                        result, mode);
    };
    pool(image.point(0.8, 0.22), 1.15 * d, profile.shadowColor, clamp01(texture * 0.028),
         BlendMode::multiply);
    pool(image.point(0.24, 0.86), 0.82 * d, profile.paperColor, clamp01(texture * 0.052),
         BlendMode::softLight);
    const double sweepAlpha = clamp01(texture * 0.03);
    if (sweepAlpha > 0)
        result =
            imageByCompositing(smoothPrintWash(QRectF(QPointF(0, 0), QSizeF(image.extent())),
                                               image.extent(), profile.highlightColor, sweepAlpha),
                               result, BlendMode::softLight);
    return result;
}

CreativeImage imageByApplyingHighlightHalation(const CreativeImage& image, const RGBColor& color,
                                               double radius, double opacity)
{
    return imageByScreeningBlurredCopy(image, true, radius, color, std::min(opacity, 0.48),
                                       BlendMode::sourceAtop, std::min(opacity, 0.34));
}

CreativeImage imageByApplyingGateBloom(const CreativeImage& image, const RGBColor& color,
                                       double radius, double opacity)
{
    return imageByScreeningBlurredCopy(image, false, radius, color, opacity, BlendMode::softLight,
                                       std::min(opacity, 0.22));
}

CreativeImage imageByApplyingFilmLegendVignette(const FilmLegendProfile& profile,
                                                const CreativeImage& image, double amount)
{
    const EdgeShadeRow row{0.5, 0.5, 0.45, 0.94, profile.vignetteColor, 1, 1};
    return imageByApplyingEdgeShade(image, row, clamp01(profile.vignetteOpacity * amount));
}

} // namespace CreativeEffectRenderer
