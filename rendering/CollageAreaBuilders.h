#pragma once

#include <QList>
#include <QStringView>

#include <optional>
#include <span>

#include "rendering/CollageLayout.h"

// The layout builders behind CollagePresetRegistry::areas. Each returns a new list whose i-th area
// hosts the slide's i-th cell, in the units of the canvas (top-left origin, y down). A canvas too
// small for its gaps gives zero or negative sizes, returned as computed.
namespace CollageAreaBuilders {

// Nearest integer, halves away from zero.
double roundedLength(double value);

// A plain cell: z-index 0, no rotation, no frame.
CollageArea plainArea(double x, double y, double width, double height);

// A hand-made ribbon layout: its id, its gap as a share of the ribbon's width (rounded, and at
// least 10), and its cells for a ribbon W wide and H high with gap g.
struct RibbonLayout
{
    const char16_t* id;
    double gapFactor;
    QList<CollageArea> (*build)(double W, double H, double g);
};
// The cells of the layout in `layouts` named `preset`; none when no layout has that id.
std::optional<QList<CollageArea>> ribbonLayoutAreas(std::span<const RibbonLayout> layouts,
                                                    QStringView preset, double width,
                                                    double height);

QList<CollageArea> buildCollage4Areas(QStringView preset, double width, double height);
QList<CollageArea> buildRibbonStoryAreas(double width, double height);
QList<CollageArea> buildGridAreas(qint64 columns, qint64 rows, double width, double height,
                                  double gap);
QList<CollageArea> buildTriptychLadderAreas(double width, double height, double gap);

// Hand-made ribbon strips; ids it does not know go on to buildEditorialRibbonGridAreas.
QList<CollageArea> buildEditorialRibbonAreas(QStringView preset, double width, double height);
// Many-cell ribbon layouts; ids it does not know get the "ribbon-story" layout.
QList<CollageArea> buildEditorialRibbonGridAreas(QStringView preset, double width, double height);

} // namespace CollageAreaBuilders
