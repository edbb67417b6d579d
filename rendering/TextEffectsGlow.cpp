/*
 * Paints the glowing, glassy and metallic text styles by stacking translucent layers, so a later
 * call covers an earlier one and reordering the calls changes the picture. The path runs from
 * blurred glows and offset copies, through the text itself, to faint highlights on top. Some
 * styles lay a masked gradient over the body, and one uses the gradient instead of a body. Lengths
 * are fractions of the font size, many with a floor that keeps the effect visible on small text.
 * Nothing is remembered between calls; the drawing passed in supplies the painter, rectangle, size
 * and fill.
 */
#include <QPainter>

#include <algorithm>

#include "rendering/SystemColors.h"
#include "rendering/TextEffectLayers.h"
#include "rendering/TextEffectRenderer.h"

using namespace TextEffectLayers;

// Gradients are set out between the text rectangle's edges as the export sees them, y up: minY
// is the bottom of the text on the slide, so a gradient from minY to maxY rises. The canvas
// draws them the same way.
namespace TextEffectRenderer {

// The halo goes from wide and faint to narrow and strong, so light gathers toward the letter
// edges. At font size 20 the blurs are 8.4, 5 and 2.2; at size 4 all three meet the floor of 2 and
// differ just in alpha. The body takes the boosted fill, matching the halo.
void drawNeon(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QColor glow = boostedForGlow(d.fillColor);
    drawGlow(d, withAlpha(glow, 0.36), std::max(0.42 * fs, 2.0));
    drawGlow(d, withAlpha(glow, 0.58), std::max(0.25 * fs, 2.0));
    drawGlow(d, withAlpha(glow, 0.88), std::max(0.11 * fs, 2.0));
    drawBody(d, glow);
    drawOver(d, withAlpha(white(), 0.34), downward(d, 0, -0.01 * fs));
}

// The cyan and pink copies move by equal and opposite amounts, so the body on top leaves a cyan
// fringe on one side and a pink one on the other. At font size 100 the shift is 3.5 sideways and
// 0.42 vertically; below about 43 the sideways shift stays at 1.5.
void drawRetroChromatic(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const double s = std::max(0.035 * fs, 1.5);
    const double blur = std::max(0.2 * fs, 2.0);
    const QColor pink = SystemColors::systemPink();
    const QColor cyan = SystemColors::systemCyan();
    drawGlow(d, withAlpha(pink, 0.18), blur);
    drawGlow(d, withAlpha(cyan, 0.2), blur);
    drawCopy(d, withAlpha(cyan, 0.82), downward(d, -s, -0.12 * s));
    drawCopy(d, withAlpha(pink, 0.76), downward(d, s, 0.12 * s));
    drawBody(d, d.fillColor);
    drawOver(d, withAlpha(white(), 0.16), downward(d, 0, -0.012 * fs));
}

void drawGradientGlow(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QRectF& r = d.rect;
    const QColor magenta = calibrated(1.0, 0.18, 0.68);
    const QColor violet = calibrated(0.5, 0.28, 1.0);
    const QColor electricBlue = calibrated(0.05, 0.82, 1.0);
    // A light fill would barely stand out as the last stop, so it is swapped for a fixed warm
    // yellow. Other fills end the gradient in their own boosted colour.
    const QColor end =
        isLightColor(d.fillColor) ? calibrated(1.0, 0.78, 0.24) : boostedForGlow(d.fillColor);
    drawGlow(d, withAlpha(magenta, 0.26), std::max(0.32 * fs, 2.0));
    drawGlow(d, withAlpha(electricBlue, 0.24), std::max(0.28 * fs, 2.0));
    drawCopy(d, withAlpha(black(), 0.22), downward(d, 0.018 * fs, 0.028 * fs));
    // Colours and locations pair up by index, so both lists must keep the same length and order.
    // No drawBody call comes before this one: the gradient is the body, and colour glyphs need the
    // explicit picture mode here.
    drawGradientMaskedText(d, {magenta, violet, electricBlue, end}, {0, 0.38, 0.72, 1.0},
                           QPointF(r.left(), aboveBottom(d, 0)),
                           QPointF(r.right(), aboveBottom(d, 1)), {}, ColourGlyphs::picture);
    drawOver(d, withAlpha(white(), 0.22), downward(d, -0.004 * fs, -0.016 * fs));
}

void drawGlassNeon(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QColor cyan = SystemColors::systemCyan();
    const QColor pink = SystemColors::systemPink();
    // This widens the shared plate, so the margins add up: at font size 100 the text gets 28 + 5 =
    // 33 on the left and right, and 11 + 3 = 14 above and below.
    const QRectF plate =
        frostedGlassPlateRect(d.rect, fs).adjusted(-0.05 * fs, -0.03 * fs, 0.05 * fs, 0.03 * fs);
    const double radius = std::max(0.18 * fs, 10.0);
    // With a backdrop image the blur already fills the plate, so a thinner tint is enough; without
    // one the tint has to carry the plate alone.
    const double tintAlpha = d.backdropImage ? 0.22 : 0.34;

    // The blurred backdrop has to go down before the tint, the border and the text, since it would
    // otherwise paint over them.
    drawBlurredBackdrop(d, roundedRect(plate, radius), std::max(0.16 * fs, 8.0));

    const QPainterPath body = roundedRect(plate.translated(downward(d, 0, 0.014 * fs)), radius);
    drawShadowed(
        d.painter, body.boundingRect().adjusted(-2, -2, 2, 2),
        Shadow{withAlpha(cyan, 0.22), downward(d, 0, 0.018 * fs), 0.18 * fs},
        [&](QPainter& painter) { painter.fillPath(body, calibratedWhite(0.05, tintAlpha)); });
    d.painter.strokePath(roundedRect(plate, radius),
                         QPen(withAlpha(cyan, 0.58), std::max(0.018 * fs, 1.0)));

    drawGlow(d, withAlpha(cyan, 0.46), std::max(0.3 * fs, 2.0));
    drawGlow(d, withAlpha(pink, 0.32), std::max(0.2 * fs, 2.0));
    // The alpha requested for the text is at least 0.86, so a fill at 0.5 is raised to 0.86 while
    // an opaque one stays at 1. The stroked copy and the body share this colour.
    const QColor core =
        withAlpha(boostedForGlow(d.fillColor), std::max(double(d.fillColor.alphaF()), 0.86));
    drawCopy(
        d,
        Copy{core, {}, std::nullopt, Stroke{withAlpha(white(), 0.52), std::max(0.018 * fs, 0.9)}});
    drawBody(d, core);
    drawOver(d, withAlpha(white(), 0.3), downward(d, 0, -0.014 * fs));
}

// The fill moves 76% of the way to gold, keeping a trace of its own hue: pure blue (0, 0, 1)
// becomes about (0.76, 0.59, 0.42). The light overlay and the brown one are shifted in opposite
// directions, which makes the letters look raised.
void drawLuxuryFoil(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QColor gold = calibrated(1.0, 0.78, 0.24);
    const QColor foil = blended(d.fillColor, gold, 0.76);
    const QColor umber = calibrated(0.23, 0.13, 0.02);
    drawGlow(d, withAlpha(foil, 0.2), std::max(0.18 * fs, 2.0));
    drawCopy(d, withAlpha(umber, 0.38), downward(d, 0.026 * fs, 0.034 * fs));
    drawCopy(d, Copy{foil,
                     {},
                     std::nullopt,
                     Stroke{calibrated(0.54, 0.34, 0.08, 0.92), std::max(0.032 * fs, 1.2)}});
    drawBody(d, foil);
    drawOver(d, withAlpha(white(), 0.34), downward(d, -0.006 * fs, -0.024 * fs));
    drawOver(d, calibrated(0.7, 0.4, 0.08, 0.32), downward(d, 0.008 * fs, 0.025 * fs));
}

// The greys are fixed and the fill colour is not consulted here. The main gradient alternates
// dark, bright, mid, bright and dark to suggest reflections, and a second, translucent gradient
// adds sheen to the lower part. The grey body must come first, because both gradients rely on it
// for colour glyphs.
void drawChromeLiquid(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QRectF& r = d.rect;
    drawGlow(d, withAlpha(white(), 0.22), std::max(0.16 * fs, 2.0));
    drawCopy(d, withAlpha(black(), 0.52), downward(d, 0.03 * fs, 0.04 * fs));
    drawCopy(d, withAlpha(black(), 0.24), downward(d, 0.012 * fs, 0.02 * fs));
    drawCopy(d, Copy{calibratedWhite(0.82),
                     {},
                     std::nullopt,
                     Stroke{calibratedWhite(0.03, 0.74), std::max(0.032 * fs, 1.4)}});
    drawBody(d, calibratedWhite(0.82));
    // Over the body, the chrome and its sheen leave colour glyphs as they are.
    drawGradientMaskedText(d,
                           {calibratedWhite(0.03), calibratedWhite(0.98), calibratedWhite(0.28),
                            calibratedWhite(0.96), calibratedWhite(0.12)},
                           {0, 0.18, 0.46, 0.68, 1.0}, QPointF(r.left(), aboveBottom(d, 0.1)),
                           QPointF(r.right(), aboveBottom(d, 0.95)));
    drawGradientMaskedText(
        d, {withAlpha(white(), 0.05), withAlpha(white(), 0.58), withAlpha(white(), 0.1)},
        {0, 0.42, 1.0}, QPointF(r.left(), aboveBottom(d, 0)),
        QPointF(r.right(), aboveBottom(d, 0.42)), downward(d, -0.004 * fs, -0.018 * fs));
    drawOver(d, withAlpha(white(), 0.4), downward(d, -0.01 * fs, -0.03 * fs));
    drawOver(d, withAlpha(black(), 0.22), downward(d, 0.01 * fs, 0.022 * fs));
}

// Like the chrome style, this uses its own palette instead of the fill. The aqua and pink overlays
// go on before the main gradient, which covers them wherever they overlap the letters, so they
// show mainly as fringes. That gradient starts and ends in pink; the pale one after it is a
// translucent sheen.
void drawHolographic(const TextEffectDrawing& d)
{
    const double fs = d.fontSize;
    const QRectF& r = d.rect;
    const QColor pink = calibrated(1.0, 0.35, 0.78);
    const QColor lavender = calibrated(0.72, 0.58, 1.0);
    const QColor aqua = calibrated(0.28, 0.96, 1.0);
    const QColor mint = calibrated(0.64, 1.0, 0.7);
    const double s = std::max(0.018 * fs, 1.0);
    const double blur = std::max(0.26 * fs, 2.0);
    drawGlow(d, withAlpha(pink, 0.28), blur);
    drawGlow(d, withAlpha(aqua, 0.26), blur);
    drawGlow(d, withAlpha(mint, 0.14), std::max(0.36 * fs, 2.0));
    drawCopy(d, Copy{withAlpha(lavender, 0.78),
                     {},
                     std::nullopt,
                     Stroke{withAlpha(white(), 0.8), std::max(0.038 * fs, 1.6)}});
    drawBody(d, withAlpha(lavender, 0.78));
    drawOver(d, withAlpha(aqua, 0.45), downward(d, -s, -0.25 * s));
    drawOver(d, withAlpha(pink, 0.38), downward(d, s, 0.25 * s));
    // From the upper left of the text to its lower right.
    drawGradientMaskedText(d, {pink, lavender, aqua, mint, pink}, {0, 0.25, 0.52, 0.76, 1.0},
                           QPointF(r.left(), aboveBottom(d, 1)),
                           QPointF(r.right(), aboveBottom(d, 0)));
    drawGradientMaskedText(
        d, {withAlpha(white(), 0.1), withAlpha(white(), 0.36), withAlpha(white(), 0.06)},
        {0, 0.5, 1.0}, QPointF(r.left(), aboveBottom(d, 0)),
        QPointF(r.right(), aboveBottom(d, 0.55)), downward(d, -0.003 * fs, -0.02 * fs));
    drawOver(d, withAlpha(white(), 0.24), downward(d, 0, -0.018 * fs));
}

} // namespace TextEffectRenderer
