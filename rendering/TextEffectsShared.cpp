/*
 * Holds the colour and image helpers used by the text effects, together with the simpler effects.
 * The colour helpers decide contrast and tint, and they pass invalid colours through or treat them
 * as not light. The blur helper pads an image, blurs it and crops it back, returning nothing on
 * failure. The effects stack shadows, plates and strokes first and the text last or nearly so,
 * with sizes scaled from the font size.
 */
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "rendering/AlphaImageBlur.h"
#include "rendering/SystemColors.h"
#include "rendering/TextEffectLayers.h"
#include "rendering/TextEffectRenderer.h"

using namespace TextEffectLayers;

namespace {

// Wider blurs add nothing visible to a backdrop but cost a lot.
constexpr double kMaximumBackdropSigma = 512;

// The image grown by `pad` on every side, each new pixel repeating its nearest edge pixel.
QImage edgeExtended(const QImage& image, int pad)
{
    // The image must be non-empty and hold 32-bit pixels, because rows are read as QRgb and
    // clamping to w - 1 or h - 1 needs at least one pixel. With width 3 and pad 1, target columns
    // 0 to 4 read source columns 0, 0, 1, 2, 2. A failed allocation comes back as a null image for
    // the caller to test.
    const int w = image.width();
    const int h = image.height();
    QImage result(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    for (int y = 0; y < result.height(); ++y) {
        const auto* source =
            reinterpret_cast<const QRgb*>(image.constScanLine(std::clamp(y - pad, 0, h - 1)));
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            target[x] = source[std::clamp(x - pad, 0, w - 1)];
    }
    return result;
}

} // namespace

namespace TextEffectRenderer {

// The margin grows with the font: at size 100 it is 28 on the left and right and 11 above and
// below. Both glass effects start from this rectangle, so a change here moves both.
QRectF frostedGlassPlateRect(const QRectF& rect, double fontSize)
{
    const double dx = 0.28 * fontSize;
    const double dy = 0.11 * fontSize;
    return rect.adjusted(-dx, -dy, dx, dy);
}

// Each colour channel is scaled and lifted, then capped at 1; alpha is kept. A channel of 0
// becomes 0.08, so even black gives some light, 0.5 becomes 0.67, and from about 0.78 upward the
// result is 1.
QColor boostedForGlow(const QColor& color)
{
    if (!color.isValid())
        return color;
    const QColor rgb = color.toRgb();
    const auto boost = [](float c) { return std::min(c * 1.18f + 0.08f, 1.0f); };
    return QColor::fromRgbF(boost(rgb.redF()), boost(rgb.greenF()), boost(rgb.blueF()),
                            rgb.alphaF());
}

// Weighs the channels by perceived brightness, ignoring alpha. Pure green scores 0.7152 and counts
// as light, while pure red at 0.2126 and mid grey at 0.5 do not. An invalid colour is not light,
// so callers take their dark-fill branch.
bool isLightColor(const QColor& color)
{
    if (!color.isValid())
        return false;
    const QColor rgb = color.toRgb();
    return 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF() > 0.62;
}

QColor blended(const QColor& color, const QColor& other, double fraction)
{
    if (!color.isValid() || !other.isValid())
        return color;
    // NaN needs its own test because std::clamp would let it through; it counts as no mixing.
    const double t = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    const QColor a = color.toRgb();
    const QColor b = other.toRgb();
    const auto mix = [t](float own, float theirs) { return float((1 - t) * own + t * theirs); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

// Fills the whole clip, or the whole device when nothing is clipped, so callers limit the area by
// setting a clip first. A gradient that cannot be built draws nothing.
void drawLinearGradient(QPainter& painter, const QList<QColor>& colors,
                        const QList<double>& locations, QPointF start, QPointF end)
{
    const std::optional<QLinearGradient> gradient = linearGradient(colors, locations, start, end);
    if (!gradient || !painter.isActive() || !painter.device())
        return;
    QRectF area;
    if (painter.hasClipping()) {
        area = painter.clipBoundingRect();
    } else {
        bool invertible = false;
        // fillRect works in the painter's coordinates, so the device rectangle is mapped back
        // through the transform. At a scale of 2, a 200 by 100 device becomes 100 by 50. A
        // transform that flattens everything has no inverse, and then nothing is drawn.
        const QTransform toUser = painter.combinedTransform().inverted(&invertible);
        if (!invertible)
            return;
        area = toUser.mapRect(QRectF(QPointF(), logicalDeviceSize(*painter.device())));
    }
    painter.fillRect(area, *gradient);
}

// The radius serves directly as the Gaussian's sigma. Negative values clamp to 0 and return the
// image unblurred but converted to premultiplied ARGB, the format edgeExtended reads. A null
// image, a radius that is not finite or a failed allocation gives nullopt.
std::optional<QImage> blurredImage(const QImage& image, double blurRadius)
{
    if (image.isNull() || !std::isfinite(blurRadius))
        return std::nullopt;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double sigma = std::clamp(blurRadius, 0.0, kMaximumBackdropSigma);
    if (source.isNull())
        return std::nullopt;
    if (sigma == 0)
        return source;
    // Continuing the edges outward keeps the border of the result from fading to transparent.
    const int pad = int(std::ceil(3 * sigma)) + 1;
    // Three sigmas hold nearly all of a Gaussian's weight. For sigma 8 the pad is 25, so a 100 by
    // 50 image is blurred at 150 by 100 and then cropped back by the same pad.
    QImage extended = edgeExtended(source, pad);
    if (extended.isNull())
        return std::nullopt;
    const QImage blurred = AlphaImageBlur::gaussianBlurred(std::move(extended), sigma);
    if (blurred.isNull())
        return std::nullopt;
    QImage result = blurred.copy(pad, pad, source.width(), source.height());
    if (result.isNull())
        return std::nullopt;
    // The padded image was created from scratch, so the pixel ratio and resolution must be carried
    // over from the source or the result could be drawn at another size.
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.setDotsPerMeterX(source.dotsPerMeterX());
    result.setDotsPerMeterY(source.dotsPerMeterY());
    return result;
}

// One copy carries both fill and shadow, so no separate body follows; that is why it asks for
// colour glyphs as pictures itself.
void drawSoftShadow(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    drawCopy(d, Copy{d.fillColor,
                     {},
                     Shadow{withAlpha(black(), 0.3), downward(d, 0.018 * fs, 0.045 * fs),
                            std::max(0.11 * fs, 4.0)},
                     std::nullopt,
                     ColourGlyphs::picture});
}

// The offset is equal on both axes: 8.5 at font size 100, but 3 at size 20, where the fraction
// would give just 1.7.
void drawHardShadow(const TextEffectDrawing& d)
{
    const double offset = std::max(0.085 * d.fontSize, 3.0);
    drawCopy(d, withAlpha(black(), 0.66), downward(d, offset, offset));
    drawBody(d, d.fillColor);
}

// At font size 100 the stroke is 7 wide, so 3.5 shows around the letters.
void drawOutline(const TextEffectDrawing& d)
{
    const double width = std::max(0.07 * d.fontSize, 2.0);
    // The fill on top hides the inner half of the stroke.
    drawCopy(d, Copy{d.fillColor, {}, std::nullopt, Stroke{withAlpha(black(), 0.92), width}});
    drawBody(d, d.fillColor);
}

void drawHighlightPlate(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    // The plate takes the opposite lightness to the text, so the letters stay readable on any
    // background.
    const QColor plateColor =
        isLightColor(d.fillColor) ? withAlpha(black(), 0.42) : calibratedWhite(1, 0.58);
    const QRectF plate = d.rect.adjusted(-0.24 * fs, -0.08 * fs, 0.24 * fs, 0.08 * fs);
    d.painter.fillPath(roundedRect(plate, std::max(0.16 * fs, 6.0)), plateColor);
    drawBody(d, d.fillColor);
}

// The accent and a weaker dark copy are shifted in opposite directions: at font size 100 by 7 and
// 2.45, against 1.54 and 0.84. Both go under the body, which leaves just their edges visible.
void drawDuotoneOffset(const TextEffectDrawing& d)
{
    const double offset = std::max(0.07 * d.fontSize, 3.0);
    const QColor accent =
        isLightColor(d.fillColor) ? SystemColors::systemPink() : SystemColors::systemCyan();
    drawCopy(d, withAlpha(accent, 0.88), downward(d, offset, 0.35 * offset));
    drawCopy(d, withAlpha(black(), 0.22), downward(d, -0.22 * offset, -0.12 * offset));
    drawBody(d, d.fillColor);
}

// A pale copy on one side and a dark one on the other suggest pressed edges. The text's alpha is
// lowered slightly but held at 0.72 or more: 1 becomes 0.92, while 0.5 gives 0.46 and is raised to
// 0.72.
void drawLetterpress(const TextEffectDrawing& d)
{
    const double s = std::max(0.014 * d.fontSize, 0.7);
    drawCopy(d, withAlpha(white(), 0.2), downward(d, -0.45 * s, -s));
    drawCopy(d, withAlpha(black(), 0.24), downward(d, 0.55 * s, s));
    drawBody(d, withAlpha(d.fillColor, std::max(d.fillColor.alphaF() * 0.92, 0.72)));
    drawOver(d, withAlpha(white(), 0.08), downward(d, 0, -0.35 * s));
}

// Layers run from blurred backdrop to tinted plate, border, glow and text, and each would hide the
// earlier ones if moved ahead. The tint is weaker when a backdrop image exists, since the blur
// then provides part of the glass.
void drawFrostedGlass(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QRectF plate = frostedGlassPlateRect(d.rect, fs);
    const double radius = std::max(0.14 * fs, 8.0);
    const double tintAlpha = d.backdropImage ? 0.18 : 0.3;

    drawBlurredBackdrop(d, roundedRect(plate, radius), std::max(0.13 * fs, 6.0));

    const QPainterPath body = roundedRect(plate.translated(downward(d, 0, 0.012 * fs)), radius);
    drawShadowed(d.painter, body.boundingRect().adjusted(-2, -2, 2, 2),
                 Shadow{withAlpha(black(), 0.18), downward(d, 0, 0.026 * fs), 0.1 * fs},
                 [&](QPainter& painter) { painter.fillPath(body, calibratedWhite(1, tintAlpha)); });
    d.painter.strokePath(roundedRect(plate, radius),
                         QPen(withAlpha(white(), 0.58), std::max(0.018 * fs, 1.0)));

    drawGlow(d, withAlpha(white(), 0.2), std::max(0.08 * fs, 2.0));
    drawBody(d, withAlpha(d.fillColor, std::max(d.fillColor.alphaF() * 0.88, 0.78)));
    drawOver(d, withAlpha(white(), 0.22), downward(d, 0, -0.012 * fs));
}

} // namespace TextEffectRenderer
