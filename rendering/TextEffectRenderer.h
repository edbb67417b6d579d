#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

#include "model/TextBlock.h"
#include "rendering/AttributedString.h"
#include "rendering/AttributedTextLayout.h"

class QPainter;

// Everything one effect routine draws from. The layout is the string laid out at rect's width;
// draw copies with layout.draw(painter, rect.topLeft() + offset, colour).
struct TextEffectDrawing
{
    QPainter& painter;
    const AttributedString& string;
    const AttributedTextLayout& layout;
    QRectF rect;
    double fontSize = 0;
    // +1 where y grows downwards (our painters), -1 where it grows upwards: vertical offsets
    // written "× y" are multiplied by it so that they move down on the slide in both.
    double yDirection = 1;
    // The foreground colour of the first character, else the label colour.
    QColor fillColor;
    const QImage* backdropImage = nullptr; // what lies under the text, for the glass effects
    std::optional<QSizeF> canvasSize;
    std::optional<QRectF> backdropDrawRect; // where the backdrop is drawn; absent: the canvas
    // Where the glyphs of an unshifted copy lie (rect included), and the largest font size of
    // the runs: layers are sized from them.
    QRectF inkRect;
    double largestFontSize = 0;
    // One flag per run of layout.glyphRuns(), set where the run is in a colour font (emoji);
    // empty when no run is, and then every copy is drawn by the layout itself.
    QList<bool> colourRuns;
};

using TextEffectRoutine = void (*)(const TextEffectDrawing& drawing);

// Draws styled text dressed in one of the text effects. Routines keep no state; each layer of
// an effect draws the whole string with its own attributes, recoloured where the recipe says.
namespace TextEffectRenderer {

void draw(QPainter& painter, const AttributedString& string, TextEffect effect, const QRectF& rect,
          double fontSize, double yDirection, const QImage* backdropImage = nullptr,
          std::optional<QSizeF> canvasSize = std::nullopt,
          std::optional<QRectF> backdropDrawRect = std::nullopt);
// The same, over the string already laid out for rect's width, for callers that measured it.
void draw(QPainter& painter, const AttributedString& string, const AttributedTextLayout& layout,
          TextEffect effect, const QRectF& rect, double fontSize, double yDirection,
          const QImage* backdropImage = nullptr, std::optional<QSizeF> canvasSize = std::nullopt,
          std::optional<QRectF> backdropDrawRect = std::nullopt);

// The routine that draws an effect.
TextEffectRoutine routine(TextEffect effect);

// The string drawn unchanged, every run in its own colours.
void drawPlain(const TextEffectDrawing& drawing);

// The foreground colour at index 0, when the string is not empty and sets one.
std::optional<QColor> foregroundColor(const AttributedString& string);

// Effects drawn from the shared pieces alone.
void drawSoftShadow(const TextEffectDrawing& drawing);
void drawHardShadow(const TextEffectDrawing& drawing);
void drawOutline(const TextEffectDrawing& drawing);
void drawHighlightPlate(const TextEffectDrawing& drawing);
void drawDuotoneOffset(const TextEffectDrawing& drawing);
void drawLetterpress(const TextEffectDrawing& drawing);
void drawFrostedGlass(const TextEffectDrawing& drawing);

// Glow, metallic and holographic effects. Chrome and holographic ignore the fill colour.
void drawNeon(const TextEffectDrawing& drawing);
void drawRetroChromatic(const TextEffectDrawing& drawing); // "neon-electric"
void drawGradientGlow(const TextEffectDrawing& drawing);
void drawGlassNeon(const TextEffectDrawing& drawing);
void drawLuxuryFoil(const TextEffectDrawing& drawing);
void drawChromeLiquid(const TextEffectDrawing& drawing);
void drawHolographic(const TextEffectDrawing& drawing);

// Print and paper effects. The ink stamp ignores the y direction: its offsets are in the
// painter's own coordinates, its distress pattern is set out from the text's bottom edge.
void drawSticker(const TextEffectDrawing& drawing);
void drawPaperCut(const TextEffectDrawing& drawing);
void drawCinemaTitle(const TextEffectDrawing& drawing);
void drawInkStamp(const TextEffectDrawing& drawing);
void drawEditorialMarker(const TextEffectDrawing& drawing);
// The stripes and specks the ink stamp wears away, painted in translucent black with the
// painter's composition mode; the same for the same rectangle and font size on every draw. Set
// out in the export's y-up space: the first stripe lies 0.65 pitch above the rectangle's bottom.
void drawInkDistress(QPainter& painter, const QRectF& rect, double fontSize);
// The three hand-drawn strokes and the tip behind the editorial marker's text.
void drawMarkerBand(QPainter& painter, const QRectF& rect, double fontSize, const QColor& color,
                    double yDirection);

// The frosted-glass plate: the text rectangle grown by 0.28 fs left and right and 0.11 fs
// above and below.
QRectF frostedGlassPlateRect(const QRectF& rect, double fontSize);

// Red, green and blue each raised to min(c × 1.18 + 0.08, 1), alpha kept.
QColor boostedForGlow(const QColor& color);
// Relative luminance 0.2126 r + 0.7152 g + 0.0722 b above 0.62; an invalid colour is dark.
bool isLightColor(const QColor& color);
// Each component (alpha too) moved from `color` towards `other` by fraction clamped to 0...1;
// `color` itself when either is invalid.
QColor blended(const QColor& color, const QColor& other, double fraction);

// Fills the painter's clip (or its whole device) with a linear gradient from start to end in
// user space, extended before the start and after the end. Draws nothing when the lists are
// empty, differ in length or hold a location that is not finite.
void drawLinearGradient(QPainter& painter, const QList<QColor>& colors,
                        const QList<double>& locations, QPointF start, QPointF end);

// A Gaussian blur (sigma = radius) of the image with its edge pixels continued outward, cropped
// back to the image; absent for a null image or a radius that is not finite.
std::optional<QImage> blurredImage(const QImage& image, double blurRadius);

} // namespace TextEffectRenderer
