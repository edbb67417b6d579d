#pragma once

#include "model/CanvasComponent.h"

// Small components for the component tests: every object is valid for the project validator.
namespace ComponentFixtures {

inline TextBlock textBlock(const QString& id, const QString& text)
{
    TextBlock block;
    block.id = id;
    block.text = text;
    return block;
}

inline IconOverlay icon(const QString& id, IconOverlayProvider provider, const QString& symbol)
{
    IconOverlay overlay;
    overlay.id = id;
    overlay.provider = provider;
    overlay.symbolName = symbol;
    return overlay;
}

inline ShapeOverlay shape(const QString& id)
{
    ShapeOverlay overlay;
    overlay.id = id;
    return overlay;
}

inline MediaOverlay media(const QString& id)
{
    MediaOverlay overlay;
    overlay.id = id;
    overlay.assetId = QStringLiteral("asset-1");
    overlay.frame = UnitRect{0.1, 0.1, 0.3, 0.3};
    return overlay;
}

inline CanvasComponent component(const QString& id, const QString& name,
                                 QList<CanvasComponentObject> objects)
{
    return CanvasComponent{id, name, std::move(objects), std::nullopt};
}

// One text block "text-1" with the given text.
inline CanvasComponent textComponent(const QString& id, const QString& name,
                                     const QString& text = QStringLiteral("Hello"))
{
    return component(id, name, {CanvasComponentObject(textBlock(QStringLiteral("text-1"), text))});
}

} // namespace ComponentFixtures
