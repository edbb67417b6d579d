#include "rendering/CollageAreaBuilders.h"

#include <algorithm>
#include <cmath>

namespace CollageAreaBuilders {

namespace {

struct FreeBox
{
    double fx, fy, fw, fh, rotationDegrees;
};

const FreeBox kPolaroidBoxes[] = {
    {0.04, 0.04, 0.48, 0.38, -4},
    {0.46, 0.08, 0.46, 0.36, 3},
    {0.08, 0.48, 0.42, 0.36, 2},
    {0.5, 0.5, 0.42, 0.36, -3},
};

const FreeBox kMoodboardBoxes[] = {
    {0.02, 0, 0.58, 0.46, 0},
    {0.64, 0.06, 0.34, 0.34, 0},
    {0, 0.52, 0.4, 0.38, 0},
    {0.44, 0.48, 0.54, 0.44, 0},
};

QList<CollageArea> freeBoxAreas(const FreeBox (&boxes)[4], double margin, double width,
                                double height)
{
    const double innerWidth = width - 2 * margin;
    const double innerHeight = height - 2 * margin;
    QList<CollageArea> areas;
    for (const FreeBox& box : boxes) {
        CollageArea area = plainArea(margin + box.fx * innerWidth, margin + box.fy * innerHeight,
                                     box.fw * innerWidth, box.fh * innerHeight);
        area.rotationDegrees = box.rotationDegrees;
        areas.append(area);
    }
    return areas;
}

CollageArea card(double x, double y, double width, double height)
{
    CollageArea area = plainArea(x, y, width, height);
    area.zIndex = 2;
    area.frameStyle = CollageFrameStyle::bordered;
    return area;
}

} // namespace

double roundedLength(double value)
{
    return std::round(value);
}

CollageArea plainArea(double x, double y, double width, double height)
{
    CollageArea area;
    area.rect = QRectF(x, y, width, height);
    return area;
}

std::optional<QList<CollageArea>> ribbonLayoutAreas(std::span<const RibbonLayout> layouts,
                                                    QStringView preset, double width, double height)
{
    for (const RibbonLayout& layout : layouts) {
        if (preset == QStringView(layout.id)) {
            const double gap = std::max(roundedLength(layout.gapFactor * width), 10.0);
            return layout.build(width, height, gap);
        }
    }
    return std::nullopt;
}

QList<CollageArea> buildCollage4Areas(QStringView preset, double width, double height)
{
    const double m = std::min(width, height);
    const double g = preset == u"window-grid" ? std::max(roundedLength(0.035 * m), 18.0)
                                              : std::max(roundedLength(0.018 * m), 8.0);
    const bool framedBoard = preset == u"polaroid-stack" || preset == u"moodboard";
    const double p = framedBoard ? roundedLength(0.055 * m) : 0;

    if (preset == u"polaroid-stack")
        return freeBoxAreas(kPolaroidBoxes, p, width, height);
    if (preset == u"moodboard")
        return freeBoxAreas(kMoodboardBoxes, p, width, height);

    if (preset == u"hero-top") {
        const double c3 = (width - 2 * g) / 3;
        const double yb = 0.58 * height + g / 2;
        const double hb = 0.42 * height - g / 2;
        return {plainArea(0, 0, width, 0.58 * height - g / 2), plainArea(0, yb, c3, hb),
                plainArea(c3 + g, yb, c3, hb), plainArea(2 * (c3 + g), yb, c3, hb)};
    }
    if (preset == u"film-strip") {
        const double s = (height - 3 * g) / 4;
        QList<CollageArea> areas;
        for (int i = 0; i < 4; ++i)
            areas.append(plainArea(0, i * (s + g), width, s));
        return areas;
    }
    const double cw = (width - g) / 2;
    if (preset == u"masonry-4") {
        return {plainArea(0, 0, cw, 0.58 * height - g / 2),
                plainArea(cw + g, 0, cw, 0.38 * height - g / 2),
                plainArea(0, 0.58 * height + g / 2, cw, 0.42 * height - g / 2),
                plainArea(cw + g, 0.38 * height + g / 2, cw, 0.62 * height - g / 2)};
    }
    // The classic grid, also for "window-grid" (with its own gap) and any other id.
    const double ch = (height - g) / 2;
    return {plainArea(0, 0, cw, ch), plainArea(cw + g, 0, cw, ch), plainArea(0, ch + g, cw, ch),
            plainArea(cw + g, ch + g, cw, ch)};
}

QList<CollageArea> buildRibbonStoryAreas(double width, double height)
{
    const double mx = 0.03 * width;
    const double my = 0.08 * height;
    const double g = std::max(roundedLength(0.028 * height), 10.0); // height-based, unlike the rest
    const double cw = (width - 2 * mx - 4 * g) / 5;
    const double ch = height - 2 * my;

    QList<CollageArea> areas;
    for (int i = 0; i < 5; ++i)
        areas.append(plainArea(mx + i * (cw + g), my, cw, ch));
    const auto columnLeft = [&](int i) { return mx + i * (cw + g); };
    areas.append(card(columnLeft(0) + 0.48 * cw, my + 0.02 * height, 0.78 * cw, 0.42 * height));
    areas.append(card(columnLeft(1) + 0.84 * cw, my + 0.14 * height, 0.86 * cw, 0.46 * height));
    areas.append(card(columnLeft(4) - 0.26 * cw, my + 0.12 * height, 0.82 * cw, 0.42 * height));
    return areas;
}

QList<CollageArea> buildGridAreas(qint64 columns, qint64 rows, double width, double height,
                                  double gap)
{
    if (columns <= 0 || rows <= 0)
        return {};
    const double c = roundedLength((width - double(columns - 1) * gap) / double(columns));
    const double h = roundedLength((height - double(rows - 1) * gap) / double(rows));
    QList<CollageArea> areas;
    for (qint64 i = 0; i < rows; ++i) {
        const double y = double(i) * (h + gap);
        const double cellHeight = i == rows - 1 ? height - y : h;
        for (qint64 j = 0; j < columns; ++j) {
            const double x = double(j) * (c + gap);
            const double cellWidth = j == columns - 1 ? width - x : c;
            areas.append(plainArea(x, y, cellWidth, cellHeight));
        }
    }
    return areas;
}

QList<CollageArea> buildTriptychLadderAreas(double width, double height, double gap)
{
    const double g = gap;
    const double c = roundedLength((width - 2 * g) / 3);
    const double b = roundedLength(0.18 * height);
    const double t = roundedLength(0.28 * height);
    const double r = width - 2 * c - 2 * g;
    const double x1 = c + g;
    const double x2 = 2 * (c + g);
    const double lowY = 2 * (b + g);
    const double lowHeight = height - 2 * b - 2 * g;
    return {
        plainArea(0, 0, c, b),
        plainArea(x1, 0, c, b),
        plainArea(x2, 0, r, b),
        plainArea(0, b + g, c, b),
        plainArea(x1, b + g, c, t),
        plainArea(x2, b + g, r, b),
        plainArea(0, lowY, c, lowHeight),
        plainArea(x1, b + t + 2 * g, c, height - b - t - 2 * g),
        plainArea(x2, lowY, r, lowHeight),
    };
}

} // namespace CollageAreaBuilders
