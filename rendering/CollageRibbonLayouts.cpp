#include <utility>

#include "rendering/CollageAreaBuilders.h"

// Hand-made strips of bands and columns laid across a whole ribbon. Every length is a whole
// number; the last cell of a row or column takes what remains, so the strip reaches every edge.
namespace CollageAreaBuilders {

namespace {

const auto r = roundedLength;
const auto cell = plainArea;

// Their gaps grow with the whole ribbon.
const RibbonLayout kRibbonLayouts[] = {
    {u"twin-peaks", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - g) / 2);
         const double B = r(0.31 * H);
         return {cell(0, 0, A, B), cell(A + g, 0, W - A - g, B), cell(0, B + g, W, H - B - g)};
     }},
    {u"cloudline-duo", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.58 * H);
         const double B = r((W - g) / 2);
         return {cell(0, 0, W, A), cell(0, A + g, B, H - A - g),
                 cell(B + g, A + g, W - B - g, H - A - g)};
     }},
    {u"halo-split", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.58 * W);
         const double B = r(0.33 * H);
         return {cell(0, 0, A, H), cell(A + g, 0, W - A - g, B),
                 cell(A + g, B + g, W - A - g, H - B - g)};
     }},
    {u"triple-crown", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - 2 * g) / 3);
         const double B = r(0.19 * H);
         return {cell(0, 0, A, B), cell(A + g, 0, A, B), cell(2 * (A + g), 0, W - 2 * A - 2 * g, B),
                 cell(0, B + g, W, H - B - g)};
     }},
    {u"topline-pivot", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.21 * H);
         const double B = r(0.31 * W);
         const double C = r(0.4 * (H - A - 2 * g));
         return {cell(0, 0, W, A), cell(0, A + g, B, C),
                 cell(0, A + C + 2 * g, B, H - A - C - 2 * g),
                 cell(B + g, A + g, W - B - g, H - A - g)};
     }},
    {u"quad-echo", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - g) / 2);
         const double B = r((H - g) / 2);
         return {cell(0, 0, A, B), cell(A + g, 0, W - A - g, B), cell(0, B + g, A, H - B - g),
                 cell(A + g, B + g, W - A - g, H - B - g)};
     }},
    {u"sky-drop", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.32 * W);
         const double B = r(0.22 * H);
         const double C = r(0.16 * H);
         return {cell(0, 0, A, B), cell(0, B + g, A, C),
                 cell(0, B + C + 2 * g, A, H - B - C - 2 * g), cell(A + g, 0, W - A - g, H)};
     }},
    {u"big-bloom-rail", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.72 * W);
         const double B = r(0.75 * H);
         const double C = r((H - g) / 2);
         return {cell(0, 0, A, B), cell(0, B + g, A, H - B - g), cell(A + g, 0, W - A - g, C),
                 cell(A + g, C + g, W - A - g, H - C - g)};
     }},
    {u"stage-dive", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.32 * W);
         const double B = r(0.62 * H);
         const double C = r((W - 2 * g) / 3);
         return {cell(0, 0, A, B), cell(A + g, 0, W - A - g, B), cell(0, B + g, C, H - B - g),
                 cell(C + g, B + g, W - C - g, H - B - g)};
     }},
    {u"moon-tower", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.76 * W);
         const double B = r((H - 2 * g) / 3);
         return {cell(0, 0, A, H), cell(A + g, 0, W - A - g, B), cell(A + g, B + g, W - A - g, B),
                 cell(A + g, 2 * (B + g), W - A - g, H - 2 * B - 2 * g)};
     }},
    {u"sidekick-spotlight", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.34 * W);
         const double B = r(0.18 * H);
         return {cell(0, 0, A, B), cell(A + g, 0, W - A - g, B), cell(0, B + g, A, H - B - g),
                 cell(A + g, B + g, W - A - g, H - B - g)};
     }},
    {u"split-ladder", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.66 * W);
         const double B = r(0.33 * H);
         const double C = r((H - 2 * g) / 3);
         return {cell(0, 0, A, B), cell(0, B + g, A, H - B - g), cell(A + g, 0, W - A - g, C),
                 cell(A + g, C + g, W - A - g, C),
                 cell(A + g, 2 * (C + g), W - A - g, H - 2 * C - 2 * g)};
     }},
    {u"billboard-diptych", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.57 * H);
         const double B = r(0.32 * W);
         const double C = r(0.14 * W);
         const double D = r((H - A - 2 * g) / 2);
         return {cell(0, 0, W, A), cell(0, A + g, B, H - A - g), cell(B + g, A + g, C, D),
                 cell(B + g, A + D + 2 * g, C, H - A - D - 2 * g),
                 cell(B + C + 2 * g, A + g, W - B - C - 2 * g, H - A - g)};
     }},
    {u"marquee-pocket", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.56 * H);
         const double B = r(0.28 * W);
         const double C = r(0.56 * (H - A - 2 * g));
         return {cell(0, 0, W, A), cell(0, A + g, B, H - A - g),
                 cell(B + g, A + g, W - 2 * B - 2 * g, C),
                 cell(B + g, A + C + 2 * g, W - 2 * B - 2 * g, H - A - C - 2 * g),
                 cell(W - B, A + g, B, H - A - g)};
     }},
    {u"comet-rail", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.26 * W);
         const double B = r(0.22 * H);
         const double C = r(0.17 * H);
         const double D = r(0.39 * H);
         const double E = r(0.44 * H);
         // The third left cell is placed from H directly, so its gap may differ from g by one.
         return {cell(0, 0, A, B), cell(0, B + g, A, C), cell(0, D + 2 * g, A, H - D - 2 * g),
                 cell(A + g, 0, W - A - g, E), cell(A + g, E + g, W - A - g, H - E - g)};
     }},
    {u"tall-drop", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.69 * W);
         const double B = r(0.6 * H);
         const double C = r(0.18 * H);
         const double D = r(0.15 * H);
         return {cell(0, 0, A, B), cell(0, B + g, A, H - B - g), cell(A + g, 0, W - A - g, C),
                 cell(A + g, C + g, W - A - g, D),
                 cell(A + g, C + D + 2 * g, W - A - g, H - C - D - 2 * g)};
     }},
    {u"layer-cake", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r(0.22 * H);
         const double B = r((W - g) / 2);
         const double C = r((H - A - 2 * g) / 2);
         return {cell(0, 0, W, A), cell(0, A + g, B, C), cell(B + g, A + g, W - B - g, C),
                 cell(0, A + C + 2 * g, B, H - A - C - 2 * g),
                 cell(B + g, A + C + 2 * g, W - B - g, H - A - C - 2 * g)};
     }},
    {u"duo-matrix", 0.016,
     [](double W, double H, double g) -> QList<CollageArea> {
         const double A = r((W - g) / 2);
         const double B = r(0.19 * H);
         return {cell(0, 0, A, B), cell(A + g, 0, W - A - g, B), cell(0, B + g, A, B),
                 cell(A + g, B + g, W - A - g, B), cell(0, 2 * (B + g), W, H - 2 * B - 2 * g)};
     }},
};

} // namespace

QList<CollageArea> buildEditorialRibbonAreas(QStringView preset, double width, double height)
{
    if (auto areas = ribbonLayoutAreas(kRibbonLayouts, preset, width, height))
        return std::move(*areas);
    return buildEditorialRibbonGridAreas(preset, width, height);
}

} // namespace CollageAreaBuilders
