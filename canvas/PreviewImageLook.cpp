/*
 * Alters a QImage in place in a fixed order: tone, blur and fade on the pixels, then tints and
 * vignette, then grain, and last a creative effect that runs its own tone, overlays and grain over
 * the result. Preset and user settings are first merged into one set of numbers. Overlay geometry
 * is in points, and a scale taken from the image and box widths maps it to pixels. Grain comes
 * from a generator seeded by the box size and settings, so redrawing with the same input repeats
 * the same dots.
 */
#include "canvas/PreviewImageLook.h"

#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "rendering/AlphaImageBlur.h"
#include "rendering/ImageFilterCatalog.h"

namespace {

// NaN fails every comparison, so it lands on the lower bound like a value not above it.
double clamped(double value, double low, double high)
{
    if (!(value > low))
        return low;
    return std::min(value, high);
}

// Rounded half away from zero as an unsigned integer; what is not above 0 gives 0.
quint64 roundedUnsigned(double value)
{
    if (!(value > 0))
        return 0;
    // The cap keeps llround within the 64-bit range, even for an infinite value.
    return quint64(std::llround(std::min(value, 1e18)));
}

QColor withOpacity(double red, double green, double blue, double opacity)
{
    return QColor::fromRgbF(float(clamped(red, 0, 1)), float(clamped(green, 0, 1)),
                            float(clamped(blue, 0, 1)), float(clamped(opacity, 0, 1)));
}

// Pixels per point, taken from the widths alone: 2160 pixels across a box of 1080 points give 2.
// The same factor is used vertically, so image and box should share their proportions. An empty
// box falls back to 1.
double scaleOf(const QImage& content, QSizeF boxSize)
{
    const double scale = boxSize.width() > 0 ? double(content.width()) / boxSize.width() : 1;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// Brightness shift, contrast about middle grey and saturation on unpremultiplied colour.
void adjustTone(QImage& image, double shift, double contrast, double saturation)
{
    if (shift == 0 && contrast == 1 && saturation == 1)
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The tone curve of an opaque channel value, looked up instead of computed per pixel.
    float tone[256];
    // Values are left unclamped here: with shift 0.1 and contrast 1.5, 204 becomes (0.8 + 0.1 -
    // 0.5) x 1.5 + 0.5 = 1.1. Saturation works on that overshoot, and channel() limits it at the
    // end.
    for (int v = 0; v < 256; ++v)
        tone[v] = float((v / 255.0 + shift - 0.5) * contrast + 0.5);
    const float s = float(saturation);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int a = qAlpha(pixel);
            // Clear pixels have no colour to adjust, and the division by alpha below would fail on
            // them.
            if (a == 0)
                continue;
            float r, g, b;
            if (a == 255) {
                r = tone[qRed(pixel)];
                g = tone[qGreen(pixel)];
                b = tone[qBlue(pixel)];
            } else {
                // Dividing by alpha recovers the real colour: a stored red of 64 at alpha 128 is
                // 0.5. The table cannot serve here because it assumes alpha 255.
                const float inverse = 1.0f / float(a);
                r = float((qRed(pixel) * inverse + shift - 0.5) * contrast + 0.5);
                g = float((qGreen(pixel) * inverse + shift - 0.5) * contrast + 0.5);
                b = float((qBlue(pixel) * inverse + shift - 0.5) * contrast + 0.5);
            }
            if (s != 1) {
                // The weights add up to 1, so a grey pixel keeps its value at any saturation.
                // Factor 0 gives the luma itself, and factors above 1 push the channels away from
                // it.
                const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
                r = luma + (r - luma) * s;
                g = luma + (g - luma) * s;
                b = luma + (b - luma) * s;
            }
            // Clamping to 1 before multiplying by alpha keeps each channel no larger than alpha,
            // as premultiplied pixels require.
            const float scale = float(a);
            auto channel = [scale](float value) {
                return int(std::clamp(value, 0.0f, 1.0f) * scale + 0.5f);
            };
            line[x] = qRgba(channel(r), channel(g), channel(b), a);
        }
    }
}

// Scales colour along with alpha, as premultiplied pixels need. An opacity of 1 or more, or NaN,
// leaves the image alone.
void fadeTo(QImage& image, double opacity)
{
    if (!(opacity < 1))
        return;
    // Opacity in 256ths, so the loop needs only integer arithmetic. The strongest fade, 0.444,
    // gives 114, and a channel of 255 becomes 255 x 114 >> 8 = 113.
    const int factor = int(std::round(clamped(opacity, 0, 1) * 256));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p) * factor >> 8, qGreen(p) * factor >> 8, qBlue(p) * factor >> 8,
                            qAlpha(p) * factor >> 8);
        }
    }
}

// Mode and opacity are confined to this one fill, so callers can chain fills without resetting the
// painter. The size is in points, as callers have already scaled the painter.
void fillBox(QPainter& painter, QSizeF size, const QBrush& brush, QPainter::CompositionMode mode,
             double opacity = 1)
{
    painter.save();
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.fillRect(QRectF(QPointF(0, 0), size), brush);
    painter.restore();
}

void drawVignette(QPainter& painter, QSizeF size, double amount)
{
    const double v = PreviewImageLookOverlays::vignetteOpacity(amount);
    if (!(v > 0))
        return;
    // The gradient stays clear up to 0.46 of its reach, about 285 points from the centre. As the
    // reach does not follow the box, a larger box darkens more towards its corners.
    QRadialGradient gradient(QPointF(size.width() / 2, size.height() / 2),
                             PreviewImageLookOverlays::kVignetteReach);
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.46, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.76, withOpacity(0, 0, 0, v * 0.34));
    gradient.setColorAt(1, withOpacity(0, 0, 0, v));
    fillBox(painter, size, gradient, QPainter::CompositionMode_Multiply);
}

void drawGrain(QImage& content, QSizeF size, double scale, double amount, double grainSize,
               double roughness)
{
    if (!(amount > 0))
        return;
    // The dots are gathered on a layer of their own, where they cover one another normally, and
    // the finished layer is then blended once in overlay mode.
    QImage dots(content.size(), QImage::Format_ARGB32_Premultiplied);
    dots.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is read below.
        QPainter painter(&dots);
        painter.scale(scale, scale);
        PreviewGrainOverlay::drawDots(painter, size, amount, grainSize, roughness);
    }
    QPainter painter(&content);
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.drawImage(0, 0, dots);
}

// Uses one colour at three opacities, so only the strength falls off towards the rim. With opacity
// 0.42 and a middle share of 0.38, the middle stop has about 0.16. A reach that is zero, negative
// or NaN draws nothing.
void drawRadialGlow(QPainter& painter, QSizeF size, QPointF centre, double reach, QColor colour,
                    double opacity, double middleLocation, double middleShare)
{
    if (!(reach > 0))
        return;
    QRadialGradient gradient(centre, reach);
    QColor inner = colour;
    inner.setAlphaF(float(opacity));
    QColor middle = colour;
    middle.setAlphaF(float(opacity * middleShare));
    QColor outer = colour;
    outer.setAlphaF(0);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(middleLocation, middle);
    gradient.setColorAt(1, outer);
    fillBox(painter, size, gradient, QPainter::CompositionMode_Screen);
}

} // namespace

PreviewEffectiveImageLook PreviewEffectiveImageLook::of(const ImageLook& look)
{
    const ImageFilterDefinition d = ImageFilterCatalog::definition(look.filterPreset);
    const double t = clamped(look.filterIntensity / 100, 0, 1);
    // Intensity moves each preset factor from neutral 1 to its full value, and the user's own
    // factor is then added as a difference from 1. A preset contrast of 1.2 at intensity 50 gives
    // 1.1; with a user contrast of 1.1 the result is 1.1 + 1.1 - 1 = 1.2.
    const double pb = 1 + (d.brightness - 1) * t;
    const double pc = 1 + (d.contrast - 1) * t;
    const double ps = 1 + (d.saturation - 1) * t;
    const double g = t * d.grayscale;
    PreviewEffectiveImageLook e;
    // The sum is kept as a factor of at least 0.05 and then turned into a shift, which therefore
    // never falls below -0.95. With a neutral preset, a user value of 18 gives a shift of 0.1.
    e.brightness = std::max(pb + clamped(look.brightness / 180, -1, 1), 0.05) - 1;
    e.contrast = std::max(pc + look.contrast - 1, 0.05);
    // The preset's grey share scales the combined saturation, so a full share gives grey however
    // high the user's saturation is.
    const double k = g > 0 ? 1 - std::min(g, 1.0) : 1;
    e.saturation = std::max((ps + look.saturation - 1) * k, 0.0);
    e.sepia = clamped(t * d.sepia, 0, 1);
    e.temperature = std::clamp(t * d.temperature + look.temperature, -100.0, 100.0);
    // NaN passes through std::clamp because its comparisons are false, so it is caught here.
    if (!std::isfinite(e.temperature))
        e.temperature = 0;
    e.vignette = clamped(t * d.vignette + look.vignette, 0, 100);
    const double f = t * d.fade + look.fade;
    // A fade of 90 gives 1 - 90 / 180 = 0.5, and the limit of 100 keeps the picture at 0.444 or
    // more.
    e.fadeOpacity = f > 0 ? clamped(1 - std::min(f, 100.0) / 180, 0, 1) : 1;
    return e;
}

namespace PreviewGrainOverlay {

// The number of dots grows with area and amount, within 120 to 700 to bound the drawing cost. At
// amount 50 the density is 0.00053: a box of 1080 x 1080 gets 618 dots, while one of 300 x 300
// would get 47 and is raised to 120.
qint64 sampleCount(QSizeF size, double amount)
{
    const double area = std::max(size.width() * size.height(), 1.0);
    const double density = clamped(amount, 0, 100) / 100 * 0.00042 + 0.00032;
    const double count = std::floor(area * density);
    if (!(count > 120))
        return 120;
    return qint64(std::min(count, 700.0));
}

// Inputs are rounded first, so amounts 40.2 and 40.4 share a seed and keep the dots in place. The
// products may wrap, which is well defined for unsigned integers.
quint64 seed(QSizeF size, double amount, double grainSize, double roughness)
{
    const quint64 s = (roundedUnsigned(size.width()) * 1000003ULL) ^
                      (roundedUnsigned(size.height()) * 97003ULL) ^
                      (roundedUnsigned(amount) * 10007ULL) ^
                      (roundedUnsigned(grainSize) * 1009ULL) ^ (roundedUnsigned(roughness) * 97ULL);
    return s == 0 ? 1 : s;
}

double baseAlpha(double amount)
{
    const double a = clamped(amount, 0, 100) / 100;
    return std::min(std::pow(a, 0.82) * 0.2 + 0.04, 0.28);
}

// A grain size of 42 gives 1.7 points; growth stops at 3.2, reached at size 105.
double dotDiameter(double grainSize)
{
    const double d = grainSize / 42 + 0.7;
    return std::isfinite(d) ? std::clamp(d, 0.65, 3.2) : 0.65;
}

void drawDots(QPainter& painter, QSizeF size, double amount, double grainSize, double roughness)
{
    if (!(amount > 0))
        return;
    const qint64 n = sampleCount(size, amount);
    const double b = baseAlpha(amount);
    const double q = clamped(roughness, 0, 100) / 100 * 0.52 + 0.34;
    const double d = dotDiameter(grainSize);
    quint64 state = seed(size, amount, grainSize, roughness);
    auto next = [&state] {
        // A linear congruential step modulo 2^64. The result uses the upper 32 bits, as the low
        // bits of such a generator repeat in short cycles, and covers 0 to 1 with both ends
        // included.
        state = state * 6364136223846793005ULL + 1;
        return double(state >> 32) / 4294967295.0;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qint64 i = 0; i < n; ++i) {
        // Each dot takes four numbers in a fixed order: x, y, white or black, alpha. Adding,
        // dropping or reordering a draw changes the whole pattern.
        const double x = next() * size.width();
        const double y = next() * size.height();
        const bool white = next() > 0.5;
        // At roughness 0 the alpha varies between 0.58 and 0.92 of the base, at 100 between 0.58
        // and 1.44.
        const double alpha = b * (q * next() + 0.58);
        painter.setBrush(white ? withOpacity(1, 1, 1, alpha) : withOpacity(0, 0, 0, alpha));
        painter.drawEllipse(QRectF(x, y, d, d));
    }
    painter.restore();
}

} // namespace PreviewGrainOverlay

namespace PreviewImageLookOverlays {

// The strength ignores the sign, which the caller uses to pick the tint. The cap of 0.24 is
// reached at 62.4 either way.
double temperatureOpacity(double temperature)
{
    return std::isfinite(temperature) ? std::min(std::abs(temperature) / 260, 0.24) : 0;
}

double sepiaOpacity(double sepia)
{
    return sepia > 0 ? std::min(sepia, 1.0) * 0.28 : 0;
}

double vignetteOpacity(double amount)
{
    return amount > 0 ? std::min(amount, 100.0) / 100 * 0.82 : 0;
}

} // namespace PreviewImageLookOverlays

namespace PreviewImageLookDrawing {

void apply(QImage& content, QSizeF boxSize, const ImageLook& look)
{
    if (content.isNull())
        return;
    const PreviewEffectiveImageLook e = PreviewEffectiveImageLook::of(look);
    const double scale = scaleOf(content, boxSize);
    adjustTone(content, e.brightness, e.contrast, e.saturation);
    // The radius is in points and the blur works on pixels, so a radius of 4 at scale 2 becomes 8.
    if (look.blurRadius > 0 && std::isfinite(look.blurRadius))
        content = AlphaImageBlur::gaussianBlurred(std::move(content), look.blurRadius * scale);
    fadeTo(content, e.fadeOpacity);
    {
        // This painter must end before drawGrain opens its own, since an image takes only one
        // active painter at a time.
        QPainter painter(&content);
        painter.scale(scale, scale);
        if (const double opacity = PreviewImageLookOverlays::temperatureOpacity(e.temperature);
            opacity > 0)
            fillBox(painter, boxSize,
                    e.temperature < 0 ? QColor(70, 130, 255) : QColor(255, 154, 78),
                    e.temperature < 0 ? QPainter::CompositionMode_Multiply
                                      : QPainter::CompositionMode_SoftLight,
                    opacity);
        if (const double opacity = PreviewImageLookOverlays::sepiaOpacity(e.sepia); opacity > 0)
            fillBox(painter, boxSize, QColor(112, 66, 20), QPainter::CompositionMode_SoftLight,
                    opacity);
        drawVignette(painter, boxSize, e.vignette);
    }
    drawGrain(content, boxSize, scale, look.grainAmount, look.grainSize, look.grainRoughness);
    applyCreativeEffect(content, boxSize, CreativeEffectCatalog::previewStyle(look.creativeEffect));
}

// Does nothing without a style. After apply's own steps it works on a picture that already carries
// the tints, vignette and grain, so its tone change alters those too.
void applyCreativeEffect(QImage& content, QSizeF boxSize,
                         const std::optional<CreativeEffectPreviewStyle>& style)
{
    if (!style || content.isNull())
        return;
    const CreativeEffectPreviewStyle& c = *style;
    const double scale = scaleOf(content, boxSize);
    // The style's brightness is a factor around 1, while adjustTone expects a shift: 1.08 becomes
    // 0.08.
    adjustTone(content, c.brightness - 1, c.contrast, c.saturation);
    {
        QPainter painter(&content);
        painter.scale(scale, scale);
        fillBox(painter, boxSize, withOpacity(c.fadeRed, c.fadeGreen, c.fadeBlue, 1),
                QPainter::CompositionMode_SourceOver, clamped(c.fadeOpacity, 0, 1));
        const double w = boxSize.width();
        const double h = boxSize.height();
        if (c.glowOpacity > 0)
            drawRadialGlow(painter, boxSize, QPointF(w / 2, h / 2), std::max(w, h) * 0.78,
                           withOpacity(c.glowRed, c.glowGreen, c.glowBlue, 1),
                           clamped(c.glowOpacity, 0, 0.42), 0.42, 0.38);
        // The leak's centre is a fraction of the box and its radius a fraction of the longer side,
        // so it keeps its place when the box is resized. The cap of 0.46 limits its strength
        // whatever the style asks for.
        if (c.leakOpacity > 0)
            drawRadialGlow(painter, boxSize, QPointF(c.leakCenterX * w, c.leakCenterY * h),
                           c.leakRadius * std::max(w, h),
                           withOpacity(c.leakRed, c.leakGreen, c.leakBlue, 1),
                           clamped(c.leakOpacity, 0, 0.46), 0.48, 0.32);
        drawVignette(painter, boxSize, c.vignette);
    }
    drawGrain(content, boxSize, scale, c.grainAmount, c.grainSize, c.grainRoughness);
}

} // namespace PreviewImageLookDrawing
