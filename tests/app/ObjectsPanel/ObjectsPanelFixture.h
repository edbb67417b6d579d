#pragma once

#include "model/Slide.h"

// A slide with a text block "a", a shape "b" and an icon "c", drawn back to front a, b, c.
inline Slide threeObjectSlide(const QString& slideId = QStringLiteral("slide-1"))
{
    Slide slide;
    slide.id = slideId;
    slide.title = QStringLiteral("Slide 1");
    TextBlock text;
    text.id = QStringLiteral("a");
    text.text = QStringLiteral("Hello\nworld");
    slide.textBlocks.append(text);
    ShapeOverlay shape;
    shape.id = QStringLiteral("b");
    shape.kind = ShapeOverlayKind::star;
    slide.shapeOverlays.append(shape);
    IconOverlay icon;
    icon.id = QStringLiteral("c");
    icon.symbolName = QString();
    icon.provider = IconOverlayProvider::emoji;
    slide.iconOverlays.append(icon);
    slide.canvasObjectOrder = {{CanvasObjectReferenceKind::textBlock, QStringLiteral("a")},
                               {CanvasObjectReferenceKind::shapeOverlay, QStringLiteral("b")},
                               {CanvasObjectReferenceKind::iconOverlay, QStringLiteral("c")}};
    return slide;
}
