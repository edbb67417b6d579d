#include <QTransform>

#include <algorithm>
#include <cmath>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

// NaN counts as the low end.
double clampedControl(double value, double low, double high)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, low, high);
}

void scaleAll(float* pixels, int count, float factor)
{
    for (int i = 0; i < count * 4; ++i)
        pixels[i] *= factor;
}

std::array<float, 4> towards(const std::array<double, 4>& full, double intensity)
{
    const std::array<double, 4> neutral{0, 1, 0, 0};
    std::array<float, 4> result{};
    for (int i = 0; i < 4; ++i)
        result[size_t(i)] =
            float(neutral[size_t(i)] + (full[size_t(i)] - neutral[size_t(i)]) * intensity);
    return result;
}

} // namespace

double clamp01(double value)
{
    if (!(value > 0))
        return 0;
    return value > 1 ? 1 : value;
}

LinearColor layerColor(const RGBColor& color, double alpha)
{
    return Filters::colorFromSRGB(clamp01(color.red), clamp01(color.green), clamp01(color.blue),
                                  alpha);
}

CreativeImage imageByApplyingEffectExposure(const CreativeEffect& effect,
                                            const CreativeImage& image, double amount)
{
    const double e = clampedControl(effect.exposure, -100, 100);
    if (e == 0)
        return image;
    const double ev = double(float(e / 50 * amount)); // the filter takes a single-precision value
    return image.applying([ev](FilterImage& band) { Filters::exposure(band, ev); });
}

CreativeImage imageByApplyingEffectContrast(const CreativeEffect& effect,
                                            const CreativeImage& image, double amount)
{
    const double c = clampedControl(effect.contrast, -100, 100);
    if (c == 0)
        return image;
    const double contrast = std::max(1 + (c / 100) * 0.45 * amount, 0.35);
    ColourOperation operation;
    operation.contrast = contrast;
    return image.applying(operation);
}

CreativeImage imageByCompositing(const FilterLayer& foreground, const CreativeImage& background,
                                 BlendMode mode)
{
    return background.applying(
        [foreground, mode](FilterImage& band) { Filters::composite(band, foreground, mode); });
}

CreativeImage imageBySettingOpacity(const CreativeImage& image, double opacity)
{
    const auto a = float(clamp01(opacity));
    return image.applying([a](FilterImage& band) {
        Filters::forEachRow(band,
                            [a](int, int count, float* pixels) { scaleAll(pixels, count, a); });
    });
}

void setOpacity(FilterImage& image, double opacity)
{
    const auto a = float(clamp01(opacity));
    Filters::forEachRow(image, [a](int, int count, float* pixels) { scaleAll(pixels, count, a); });
}

FilterLayer smoothPrintWash(const QRectF& rect, QSize pictureSize, const RGBColor& color,
                            double alpha)
{
    const QRectF area = rect.normalized();
    if (area.isEmpty())
        return FilterLayer();
    const QPointF start = Filters::fromImageSpace(area.topLeft(), pictureSize);   // minX, minY
    const QPointF end = Filters::fromImageSpace(area.bottomRight(), pictureSize); // maxX, maxY
    const LinearColor strong = layerColor(color, clamp01(alpha));
    // In picture coordinates the rectangle is flipped top to bottom.
    const QRectF crop(area.left(), pictureSize.height() - area.bottom(), area.width(),
                      area.height());
    return FilterLayer::linearGradient(start, end, strong, layerColor(color, 0)).croppedTo(crop);
}

CreativeImage imageByApplyingCurve(const CreativeImage& image, const CurveRow& row,
                                   double intensity, bool withColorControls)
{
    if (intensity == 0)
        return image;
    ColorPolynomial polynomial;
    polynomial.red = towards(row.red, intensity);
    polynomial.green = towards(row.green, intensity);
    polynomial.blue = towards(row.blue, intensity);
    const double brightness = row.brightness * intensity;
    const double contrast = 1 + (row.contrast - 1) * intensity;
    const double saturation = 1 + (row.saturation - 1) * intensity;
    ColourOperation operation;
    operation.polynomial = polynomial;
    if (withColorControls) {
        operation.saturation = saturation;
        operation.brightness = brightness;
        operation.contrast = contrast;
    }
    return image.applying(operation);
}

CreativeImage imageByApplyingGlowLayers(const CreativeImage& image,
                                        std::span<const GlowLayerRow> rows, double texture,
                                        double sway)
{
    CreativeImage result = image;
    const double d = image.longerSide();
    for (const GlowLayerRow& row : rows) {
        const double alpha = clamp01(texture * row.alpha);
        if (alpha == 0)
            continue; // a transparent screen changes nothing
        const QPointF centre = image.point(row.x + row.swayDirection * sway, row.y);
        result = imageByCompositing(FilterLayer::radialGradient(centre, 0, row.radius * d,
                                                                layerColor(row.color, alpha),
                                                                layerColor(row.color, 0)),
                                    result, BlendMode::screen);
    }
    return result;
}

CreativeImage imageByApplyingStripeWash(const CreativeImage& image, const StripeWashRow& row,
                                        double texture)
{
    const double lightAlpha = texture * row.lightAlpha;
    const double darkAlpha = texture * row.darkAlpha;
    if (lightAlpha == 0 && darkAlpha == 0)
        return image;
    const double width = std::max(row.width * image.longerSide(), row.minWidth);
    const QTransform tilt =
        Filters::fromImageSpace(QTransform().rotateRadians(row.tilt), image.extent());
    return imageByCompositing(
        FilterLayer::stripes(image.point(0.5, 0.5), layerColor(row.light, lightAlpha),
                             layerColor(row.dark, darkAlpha), width, row.sharpness, tilt),
        image, BlendMode::softLight);
}

CreativeImage imageByApplyingEdgeShade(const CreativeImage& image, const EdgeShadeRow& row,
                                       double amount)
{
    const double alpha = std::min(amount * row.alphaPerAmount, row.alphaCap);
    if (alpha == 0)
        return image;
    const double d = image.longerSide();
    return imageByCompositing(FilterLayer::radialGradient(
                                  image.point(row.x, row.y), row.innerRadius * d,
                                  row.outerRadius * d, LinearColor{}, layerColor(row.color, alpha)),
                              image, BlendMode::multiply);
}

} // namespace CreativeEffectRenderer
