#include "rendering/TextEffectRenderer.h"

#include <QPainter>

#include "rendering/SystemColors.h"

namespace TextEffectRenderer {

std::optional<QColor> foregroundColor(const AttributedString& string)
{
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
    case TextEffect::hardShadow:
    case TextEffect::outline:
    case TextEffect::neon:
    case TextEffect::neonElectric:
    case TextEffect::sticker:
    case TextEffect::editorialHighlight:
    case TextEffect::duotoneOffset:
    case TextEffect::letterpress:
    case TextEffect::luxuryFoil:
    case TextEffect::paperCut:
    case TextEffect::cinemaTitle:
    case TextEffect::inkStamp:
    case TextEffect::frostedGlass:
    case TextEffect::gradientGlow:
    case TextEffect::chromeLiquid:
    case TextEffect::holographic:
    case TextEffect::glassNeon:
    case TextEffect::editorialMarker:
        return &drawPlain;
    }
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
    const AttributedTextLayout layout(string, rect.width());
    const TextEffectDrawing drawing{painter,
                                    string,
                                    layout,
                                    rect,
                                    fontSize,
                                    yDirection,
                                    foregroundColor(string).value_or(SystemColors::label()),
                                    backdropImage,
                                    canvasSize,
                                    backdropDrawRect};
    painter.save();
    routine(effect)(drawing);
    painter.restore();
}

} // namespace TextEffectRenderer
