#pragma once

#include <QColor>
#include <QImage>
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
};

using TextEffectRoutine = void (*)(const TextEffectDrawing& drawing);

// Draws styled text dressed in one of the text effects.
namespace TextEffectRenderer {

void draw(QPainter& painter, const AttributedString& string, TextEffect effect, const QRectF& rect,
          double fontSize, double yDirection, const QImage* backdropImage = nullptr,
          std::optional<QSizeF> canvasSize = std::nullopt,
          std::optional<QRectF> backdropDrawRect = std::nullopt);

// The routine that draws an effect; effects without a routine of their own draw as `none`.
TextEffectRoutine routine(TextEffect effect);

// The string drawn unchanged, every run in its own colours.
void drawPlain(const TextEffectDrawing& drawing);

// The foreground colour at index 0, when the string is not empty and sets one.
std::optional<QColor> foregroundColor(const AttributedString& string);

} // namespace TextEffectRenderer
