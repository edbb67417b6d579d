/*
 * Draws a styled string in a chosen effect by preparing one description of the job and handing it
 * to the routine for that effect. The first draw overload lays the string out at the rectangle's
 * width and passes it to the second, which replaces broken numbers, measures the glyph runs and
 * fills a TextEffectDrawing. The dispatch table then picks the routine, which runs between a save
 * and a restore of the painter. Nothing is kept between calls.
 */
#include "rendering/TextEffectRenderer.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

#include "rendering/ColourFontGlyphs.h"
#include "rendering/SystemColors.h"

namespace TextEffectRenderer {

std::optional<QColor> foregroundColor(const AttributedString& string)
{
    // An empty string has no character at index 0 to ask. The absent result, like an unset colour,
    // makes draw fall back to the label colour.
    if (string.length() == 0)
        return std::nullopt;
    return string.attributesAt(0).foregroundColor;
}

// The one dispatch table: an effect gets its own routine by changing its line here.
TextEffectRoutine routine(TextEffect effect)
{
    switch (effect) {
    case TextEffect::none:
        return &drawPlain;
    case TextEffect::softShadow:
        return &drawSoftShadow;
    case TextEffect::hardShadow:
        return &drawHardShadow;
    case TextEffect::outline:
        return &drawOutline;
    case TextEffect::neon:
        return &drawNeon;
    case TextEffect::neonElectric:
        return &drawRetroChromatic;
    case TextEffect::sticker:
        return &drawSticker;
    case TextEffect::editorialHighlight:
        return &drawHighlightPlate;
    case TextEffect::duotoneOffset:
        return &drawDuotoneOffset;
    case TextEffect::letterpress:
        return &drawLetterpress;
    case TextEffect::luxuryFoil:
        return &drawLuxuryFoil;
    case TextEffect::paperCut:
        return &drawPaperCut;
    case TextEffect::cinemaTitle:
        return &drawCinemaTitle;
    case TextEffect::inkStamp:
        return &drawInkStamp;
    case TextEffect::frostedGlass:
        return &drawFrostedGlass;
    case TextEffect::gradientGlow:
        return &drawGradientGlow;
    case TextEffect::chromeLiquid:
        return &drawChromeLiquid;
    case TextEffect::holographic:
        return &drawHolographic;
    case TextEffect::glassNeon:
        return &drawGlassNeon;
    case TextEffect::editorialMarker:
        return &drawEditorialMarker;
    }
    // Reached only by a value outside the cases above, so the result is never null and draw can
    // call it unchecked.
    return &drawPlain;
}

void drawPlain(const TextEffectDrawing& drawing)
{
    drawing.layout.draw(drawing.painter, drawing.rect.topLeft());
}

void draw(QPainter& painter, const AttributedString& string, TextEffect effect, const QRectF& rect,
          double fontSize, double yDirection, const QImage* backdropImage,
          std::optional<QSizeF> canvasSize, std::optional<QRectF> backdropDrawRect)
{
    // Checked here as well as in the other overload, because the width goes into the layout before
    // that one runs.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return;
    // The temporary layout lives until this whole call returns, so the reference kept in the
    // drawing stays valid while the routine runs.
    draw(painter, string, AttributedTextLayout(string, rect.width()), effect, rect, fontSize,
         yDirection, backdropImage, canvasSize, backdropDrawRect);
}

void draw(QPainter& painter, const AttributedString& string, const AttributedTextLayout& layout,
          TextEffect effect, const QRectF& rect, double fontSize, double yDirection,
          const QImage* backdropImage, std::optional<QSizeF> canvasSize,
          std::optional<QRectF> backdropDrawRect)
{
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return;
    // Every size of an effect is a factor of the font size; a broken one leaves the floors.
    if (!std::isfinite(fontSize) || fontSize < 0)
        fontSize = 0;
    if (!std::isfinite(yDirection))
        yDirection = 1;
    QRectF inkRect = rect;
    double largestFontSize = fontSize;
    QList<bool> colourRuns;
    const QList<QGlyphRun>& runs = layout.glyphRuns();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QRawFont font = runs[i].rawFont();
        // Run bounds are relative to the layout's origin, hence the shift. With rect x 10 to 110,
        // a run spanning -2 to 106 becomes 8 to 116, and inkRect widens to that.
        inkRect |= runs[i].boundingRect().translated(rect.topLeft());
        largestFontSize = std::max(largestFontSize, font.pixelSize());
        if (ColourFontGlyphs::isColourFont(font)) {
            // The first colour run gives the list its full length; later ones only set their flag.
            // Three runs with the second in a colour font give false, true, false.
            colourRuns.resize(runs.size(), false);
            colourRuns[i] = true;
        }
    }
    const TextEffectDrawing drawing{painter,
                                    string,
                                    layout,
                                    rect,
                                    fontSize,
                                    yDirection,
                                    foregroundColor(string).value_or(SystemColors::label()),
                                    backdropImage,
                                    canvasSize,
                                    backdropDrawRect,
                                    inkRect,
                                    largestFontSize,
                                    colourRuns};
    // The early returns lie above this save, so it is always paired with the restore, and the
    // hints set here do not reach the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    routine(effect)(drawing);
    painter.restore();
}

} // namespace TextEffectRenderer
