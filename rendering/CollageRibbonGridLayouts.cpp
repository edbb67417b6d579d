#include <utility>

#include "rendering/CollageAreaBuilders.h"

// The ribbon layouts with many cells: hand-made column-and-row strips, equal grids and the
// offset ladder. This is the end of the chain of ribbon builders.
namespace CollageAreaBuilders {

namespace {

const auto r = roundedLength;
const auto cell = plainArea;

const RibbonLayout kGridLayouts[] = {
    {u"tile-totem", 0.014,
     [](double W, double H, double g) { return buildGridAreas(3, 3, W, H, g); }},
    {u"quad-flicker", 0.014,
     [](double W, double H, double g) { return buildGridAreas(4, 3, W, H, g); }},
    {u"soft-grid-4x4", 0.013,
     [](double W, double H, double g) { return buildGridAreas(4, 4, W, H, g); }},
    {u"triptych-ladder", 0.014,
     [](double W, double H, double g) { return buildTriptychLadderAreas(W, H, g); }},
    {u"mirror-market", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - 2 * g) / 3);
         const double B = r(0.18 * H);
         const double x2 = 2 * (A + g);
         const double lastWidth = W - 2 * A - 2 * g;
         return {cell(0, 0, A, B),
                 cell(A + g, 0, A, B),
                 cell(x2, 0, lastWidth, B),
                 cell(0, B + g, A, H - B - g),
                 cell(A + g, B + g, A, H - B - g),
                 cell(x2, B + g, lastWidth, H - B - g)};
     }},
    {u"portal-columns", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.34 * W);
         const double B = r(0.28 * H);
         const double C = r((W - A - 2 * g) / 2);
         const double D = r(0.42 * H);
         const double E = r(0.22 * H);
         const double F = r(0.64 * H);
         const double x2 = A + C + 2 * g;
         const double rightWidth = W - A - C - 2 * g;
         return {cell(0, 0, A, B),
                 cell(0, B + g, A, H - B - g),
                 cell(A + g, 0, C, D),
                 cell(A + g, D + g, C, H - D - g),
                 cell(x2, 0, rightWidth, D),
                 cell(x2, D + g, rightWidth, E),
                 cell(x2, F + 2 * g, rightWidth, H - F - 2 * g)};
     }},
    {u"soft-gridline", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - g) / 2);
         const double B = r((H - 2 * g) / 3);
         const double lowHeight = H - 2 * B - 2 * g;
         return {cell(0, 0, A, B),
                 cell(A + g, 0, W - A - g, B),
                 cell(0, B + g, A, B),
                 cell(A + g, B + g, W - A - g, B),
                 cell(0, 2 * (B + g), A, lowHeight),
                 cell(A + g, 2 * (B + g), W - A - g, lowHeight)};
     }},
    {u"pixel-parade", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.3 * W);
         const double B = r(0.22 * H);
         const double C = r(0.17 * H);
         const double D = r(0.39 * H);
         const double E = r(0.63 * H);
         const double F = r((W - A - 2 * g) / 2);
         const double G = r(0.22 * W);
         // Cells 6 and 7 lie across the foot of the left column, over the lower part of cell 2.
         return {cell(0, 0, A, B),
                 cell(0, B + g, A, C),
                 cell(0, D + 2 * g, A, H - D - 2 * g),
                 cell(A + g, 0, W - A - g, E),
                 cell(A + g, E + g, F, H - E - g),
                 cell(A + F + 2 * g, E + g, W - A - F - 2 * g, H - E - g),
                 cell(0, H - C, G, C),
                 cell(G + g, H - C, A - G - g, C)};
     }},
    {u"offset-arcade", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.3 * W);
         const double B = r(0.24 * H);
         const double C = r(0.18 * H);
         const double D = r(0.42 * H);
         const double E = r(0.23 * W);
         const double F = r(0.58 * H);
         const double G = r(0.34 * H);
         const double x2 = A + E + 2 * g;
         const double rightWidth = W - A - E - 2 * g;
         return {cell(0, 0, A, B),
                 cell(0, B + g, A, C),
                 cell(0, D + 2 * g, A, H - D - 2 * g),
                 cell(A + g, 0, E, F),
                 cell(A + g, F + g, E, H - F - g),
                 cell(x2, 0, rightWidth, B),
                 cell(x2, B + g, rightWidth, G),
                 cell(x2, F + 2 * g, rightWidth, H - F - 2 * g)};
     }},
    {u"center-runway", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.24 * W);
         const double B = r(0.19 * H);
         const double C = r(0.18 * H);
         const double D = r(0.63 * H);
         const double centreWidth = W - 2 * A - 2 * g;
         const double lowY = B + C + 2 * g;
         const double lowHeight = H - B - C - 2 * g;
         return {cell(0, 0, A, B),
                 cell(0, B + g, A, C),
                 cell(0, lowY, A, lowHeight),
                 cell(A + g, 0, centreWidth, D),
                 cell(A + g, D + g, centreWidth, H - D - g),
                 cell(W - A, 0, A, B),
                 cell(W - A, B + g, A, C),
                 cell(W - A, lowY, A, lowHeight)};
     }},
    {u"banner-pop", 0.014,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - 3 * g) / 4);
         const double B = r(0.16 * H);
         const double C = r(0.5 * H);
         const double lastWidth = W - 3 * A - 3 * g;
         const double lowY = B + C + 2 * g;
         const double lowHeight = H - B - C - 2 * g;
         return {cell(0, 0, A, B),
                 cell(A + g, 0, A, B),
                 cell(2 * (A + g), 0, A, B),
                 cell(3 * (A + g), 0, lastWidth, B),
                 cell(0, B + g, W, C),
                 cell(0, lowY, A, lowHeight),
                 cell(A + g, lowY, A, lowHeight),
                 cell(2 * (A + g), lowY, A, lowHeight),
                 cell(3 * (A + g), lowY, lastWidth, lowHeight)};
     }},
};

} // namespace

QList<CollageArea> buildEditorialRibbonGridAreas(QStringView preset, double width, double height)
{
    if (auto areas = ribbonLayoutAreas(kGridLayouts, preset, width, height))
        return std::move(*areas);
    return buildRibbonStoryAreas(width, height);
}

} // namespace CollageAreaBuilders
