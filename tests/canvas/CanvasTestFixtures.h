/*
 * Builds canvas objects, slides and a preset registry from literal values, so that a geometry test
 * names only the frame, rotation or depth it is about. Shapes go into slideWith, and areas go into
 * registryWithAreas, whose "test" preset is the one collageSlide selects by id. Nothing here ties
 * the number of cells to the number of areas, so a test that uses both keeps them in step.
 */
#pragma once

#include <QList>
#include <QRectF>

#include "model/Slide.h"
#include "rendering/CollagePresetRegistry.h"

// Small slides for the geometry tests, in a 1000 by 1000 point canvas unless a test says else.
namespace CanvasTestFixtures {

inline ShapeOverlay shape(const QString& id, UnitRect frame, double rotation = 0)
{
    ShapeOverlay s;
    s.id = id;
    s.kind = ShapeOverlayKind::rectangle;
    s.frame = frame;
    s.rotationDegrees = rotation;
    return s;
}

inline MediaOverlay media(const QString& id, UnitRect frame,
                          MediaOverlayKind kind = MediaOverlayKind::image)
{
    MediaOverlay m;
    m.id = id;
    // The asset id follows from the overlay id: "m1" refers to "asset-m1". No Asset is made here.
    m.assetId = QStringLiteral("asset-") + id;
    m.kind = kind;
    m.frame = frame;
    return m;
}

inline IconOverlay icon(const QString& id, UnitRect frame)
{
    IconOverlay i;
    i.id = id;
    i.frame = frame;
    return i;
}

inline Slide slideWith(QList<ShapeOverlay> shapes, const QString& id = QStringLiteral("s1"))
{
    Slide slide;
    slide.id = id;
    slide.shapeOverlays = std::move(shapes);
    // Runs last, because it has to find the shapes already in the slide.
    slide.normalizeCanvasObjectOrder();
    return slide;
}

inline CollageArea area(QRectF rect, double z, double rotation = 0)
{
    CollageArea a;
    a.rect = rect;
    a.zIndex = z;
    a.rotationDegrees = rotation;
    return a;
}

// A registry with one four-cell preset "test" whose areas are given.
inline CollagePresetRegistry registryWithAreas(QList<CollageArea> areas)
{
    CollagePresetDefinition definition;
    definition.id = QStringLiteral("test");
    definition.label = QStringLiteral("Test");
    definition.layouts = {CollageLayoutID::collage4};
    definition.cellCount = areas.size();
    QHash<QString, CollagePresetRegistry::AreaBuilder> builders;
    // The builder keeps its own copy of the areas and ignores the canvas size, so the rectangles
    // come back as given.
    builders.insert(definition.id, [areas](const QSizeF&) { return areas; });
    return CollagePresetRegistry({definition}, builders);
}

inline Slide collageSlide(int cellCount, const QString& id = QStringLiteral("s1"))
{
    Slide slide;
    slide.id = id;
    slide.layout = SlideLayout::collage;
    slide.collagePreset = QStringLiteral("test");
    for (int i = 0; i < cellCount; ++i) {
        CollageCell cell;
        // Ids count from 1: two cells are c1 and c2.
        cell.id = QStringLiteral("c%1").arg(i + 1);
        slide.cells.append(cell);
    }
    return slide;
}

} // namespace CanvasTestFixtures
