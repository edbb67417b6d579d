#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

#include "rendering/TextEffectRenderer.h"

class QPainter;
class QPaintDevice;

// The pieces every text effect recipe is stacked from: copies of the text in one colour, with
// a glow or as an outline, and layers that are painted apart and composited as a whole.
namespace TextEffectLayers {

QColor withAlpha(const QColor& color, double alpha);
// Colours given by components: there is one RGB space here, so calibrated means sRGB.
QColor calibrated(double red, double green, double blue, double alpha = 1);
QColor calibratedWhite(double white, double alpha = 1);
QColor white();
QColor black();

// An offset whose vertical part is multiplied by the drawing's y direction, so that a positive
// dy moves down on the slide in every orientation.
QPointF downward(const TextEffectDrawing& drawing, double dx, double dy);

// A soft copy of what it is attached to, moved by `offset` and blurred by `blur`. Offset and
// blur are device pixels, as for every drop shadow of the renderer.
struct Shadow
{
    QColor color;
    QPointF offset;
    double blur = 0;
};

// Draws the outlines of the glyphs without filling them. The width is a percentage of each
// run's font size; the line is centred on the outline, so half of it lies outside.
struct Stroke
{
    QColor color;
    double width = 0;
};

// How a copy shows the glyphs of colour fonts (emoji), which keep their own colours whatever
// the copy's and have no outline: a stroke always rings their picture's edge.
enum class ColourGlyphs {
    silhouette, // their shape in the copy's colour: shadows, extrusions, glows
    picture,    // themselves, at the alpha of the copy's colour: the body of the text
    omitted,    // left out: highlights and sheens over the body would veil them
};

// One layer of a recipe: the whole string with its own attributes, every run in `foreground`.
struct Copy
{
    QColor foreground;
    QPointF offset;
    std::optional<Shadow> shadow;
    std::optional<Stroke> stroke;
    ColourGlyphs colourGlyphs = ColourGlyphs::silhouette;
};

void drawCopy(const TextEffectDrawing& drawing, const Copy& copy);
void drawCopy(const TextEffectDrawing& drawing, const QColor& color, QPointF offset = {},
              ColourGlyphs colourGlyphs = ColourGlyphs::silhouette);
// The body of the text: a copy in `color` at the text rectangle, colour glyphs as themselves.
void drawBody(const TextEffectDrawing& drawing, const QColor& color);
// A copy over the body, which leaves colour glyphs out.
void drawOver(const TextEffectDrawing& drawing, const QColor& color, QPointF offset);
// A copy in `color` with a shadow of the same colour around it: a soft glow of the text.
void drawGlow(const TextEffectDrawing& drawing, const QColor& color, double blur);

// A gradient from start to end with one stop per colour, the colours taken in sRGB; absent
// when the lists are empty, differ in length or hold a location that is not finite.
std::optional<QLinearGradient> linearGradient(const QList<QColor>& colors,
                                              const QList<double>& locations, QPointF start,
                                              QPointF end);

// Draws a copy at `offset` in white, then the gradient through it, so that the gradient shows
// only where the text is. Where no layer can be made, the text is drawn in the first colour.
// As the body, the colour glyphs are drawn as themselves over it; otherwise they are left out.
void drawGradientMaskedText(const TextEffectDrawing& drawing, const QList<QColor>& colors,
                            const QList<double>& locations, QPointF start, QPointF end,
                            QPointF offset = {}, ColourGlyphs colourGlyphs = ColourGlyphs::omitted);

// The painter's y of the text rectangle at `fraction` of its height above its bottom edge on
// the slide. Gradients are set out in the export's y-up space, where minY + f × h is this.
double aboveBottom(const TextEffectDrawing& drawing, double fraction);

// A transparency layer over part of a painter: painted apart at device resolution, then
// composited onto the painter in one piece (with a shadow, when one is given). The layer's
// painter has the target's transform, so it draws in the same user space.
class Layer
{
public:
    Layer(QPainter& target, const QRectF& userBounds);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // False when the bounds miss the device or the image cannot be allocated.
    bool isValid() const { return m_valid; }
    QPainter& painter() { return *m_painter; }
    // Ends the layer's painting and gives its pixels, to be worked on before compositing.
    QImage& finishedImage();
    // How many of the layer's pixels one unit of the painter's user space spans.
    double pixelsPerUnit() const { return m_pixelsPerUnit; }
    void composite(const std::optional<Shadow>& shadow = std::nullopt);

private:
    QPainter& m_target;
    QRect m_deviceBounds;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    double m_pixelsPerUnit = 1;
    bool m_valid = false;
};

// Paints `paint` with a shadow under it, the way a shadow set on a graphics state falls under
// everything drawn until it is unset.
void drawShadowed(QPainter& painter, const QRectF& userBounds, const Shadow& shadow,
                  const std::function<void(QPainter&)>& paint);

// The backdrop image blurred by `blurRadius` and drawn at its rectangle (the canvas when none
// is given), showing only inside `clip`. Needs both the image and the canvas size; skipped
// when the blur fails.
void drawBlurredBackdrop(const TextEffectDrawing& drawing, const QPainterPath& clip,
                         double blurRadius);

QPainterPath roundedRect(const QRectF& rect, double radius);

// The size of a device in the painter's untransformed coordinates.
QSizeF logicalDeviceSize(const QPaintDevice& device);

// The same drawing aimed at another painter, such as a layer's.
TextEffectDrawing onPainter(const TextEffectDrawing& drawing, QPainter& painter);

// Where a copy at `offset` may put ink: the text's glyphs with room for antialiasing,
// underlines and a stroke of `strokeWidth` percent of the largest font.
QRectF copyBounds(const TextEffectDrawing& drawing, QPointF offset, double strokeWidth = 0);

} // namespace TextEffectLayers
