/*
 * Turns a corner drag into one scale factor for a text block's width and font size. The drag is
 * first rotated into the block's own axes, then read as a factor, limited and applied, with the
 * text measured again at the new size. If snapping moves an edge, the snapped box is turned back
 * into a factor and goes through the same limiting and scaling once more.
 */
#include "canvas/CanvasTextResizeEngine.h"

#include <algorithm>
#include <cmath>

namespace {

struct Scaled
{
    // The frame's height is raised to the minimum ratio, while heightPoints keeps the height as
    // measured; snapping uses the latter.
    UnitRect frame;
    double fontSize;
    double heightPoints;
};

} // namespace

namespace CanvasTextResizeEngine {

TextResizeResult resize(const UnitRect& frame, const TextBlock& textBlock, TextResizeCorner corner,
                        QSizeF translation, QSizeF canvasSize, double visualRotationDegrees,
                        double m, bool snapEnabled, const CanvasSnapLines& lines,
                        const CanvasTextHeightMeasure& measuredTextHeight)
{
    const double W = canvasSize.width();
    const double H = canvasSize.height();
    const double H1 = std::max(H, 1.0);
    const double x0 = frame.x;
    const double y0 = frame.y;
    const double w0 = frame.width;
    const double F = textBlock.style.fontSize;

    const double wp0 = std::max(w0 * W, 1.0);
    // The starting height is measured from the text; the stored frame height is not consulted.
    const double hp0 = std::max(measuredTextHeight(textBlock, wp0), 1.0);
    const double h0 = hp0 / H1;

    const double theta = visualRotationDegrees * M_PI / 180;
    const double tx = translation.width();
    const double ty = translation.height();
    // This turns the drag by minus theta. At 90 degrees a drag of (0, 10) becomes dx 10 and dy 0,
    // a pure change of width.
    const double dx = std::cos(theta) * tx + std::sin(theta) * ty;
    const double dy = std::cos(theta) * ty - std::sin(theta) * tx;

    const double horizontalSign = movesLeftEdge(corner) ? -1 : 1;
    const double verticalSign = movesTopEdge(corner) ? -1 : 1;
    // With a width of 200 and dx 20, a right corner gives 1.1 and a left corner 0.9.
    const double sx = (wp0 + horizontalSign * dx) / wp0;
    const double sy = (hp0 + verticalSign * dy) / hp0;
    // The axis with the larger movement decides, and a tie goes to the width.
    const double raw = std::abs(dx) < std::abs(dy) ? sy : sx;

    const double F1 = F >= 1 ? F : 1;
    const double wr = std::max(w0, m);
    // Font size 24 and width 0.4 with m 0.05 give a lower limit of 0.5 (font 12) and an upper
    // limit of 2.5 (full canvas width).
    const double lower = std::max(kMinimumFontSize / F1, m / wr);
    const double upper = std::min(kMaximumFontSize / F1, 1 / wr);
    const auto limited = [&](double s) {
        // The limits can cross: font size 6 at width 0.8 gives 2 and 1.25. The upper one then
        // wins, and the font is raised to its minimum below.
        return lower > upper ? upper : std::min(std::max(s, lower), upper);
    };

    const auto scaled = [&](double s) {
        double font = F * s;
        if (font <= kMinimumFontSize)
            font = kMinimumFontSize;
        else if (font > kMaximumFontSize)
            font = kMaximumFontSize;
        const double w = std::min(std::max(s * w0, m), 1.0);
        const double wp = std::max(w * W, 1.0);
        TextBlock resized = textBlock;
        resized.style.fontSize = font;
        const double hp = measuredTextHeight(resized, wp);
        const double h = hp / H1;
        // A moving left or top edge is placed from the new size, so the opposite edge holds still
        // until the clamp below has to push the block back inside the canvas.
        double x = movesLeftEdge(corner) ? x0 + w0 - w : x0;
        double y = movesTopEdge(corner) ? y0 + h0 - h : y0;
        x = std::min(std::max(x, 0.0), std::max(1 - w, 0.0));
        y = std::min(std::max(y, 0.0), std::max(1 - h, 0.0));
        return Scaled{UnitRect{x, y, w, std::max(h, kMinimumHeightRatio)}, font, hp};
    };

    const Scaled plain = scaled(limited(raw));
    const TextResizeResult unsnapped{plain.frame, plain.fontSize, {}};
    if (visualRotationDegrees != 0 || !snapEnabled)
        return unsnapped;

    CanvasEdges edges;
    edges.minX = plain.frame.x * W;
    edges.minY = plain.frame.y * H;
    edges.maxX = edges.minX + std::max(plain.frame.width * W, 1.0);
    edges.maxY = edges.minY + std::max(plain.heightPoints, 1.0);
    const double minW = wp0 * lower;
    const double minH = hp0 * lower;
    const CanvasEdgeSnap snap = snapMovingEdges(edges, corner, minW, minH, canvasSize, lines);
    if (snap.guides.isEmpty())
        return unsnapped;

    const double sw = std::max(snap.edges.maxX - snap.edges.minX, minW) / wp0;
    const double sh = std::max(snap.edges.maxY - snap.edges.minY, minH) / hp0;
    double s2 = sw;
    // One factor has to serve both axes, so when both snap, the drag's larger movement picks
    // which.
    if (snap.hasVertical() && snap.hasHorizontal())
        s2 = std::abs(dx) < std::abs(dy) ? sh : sw;
    else if (snap.hasHorizontal())
        s2 = sh;
    // The text is measured again because line breaks can change with the factor; the height can't
    // simply be multiplied.
    const Scaled snapped = scaled(limited(s2));
    return {snapped.frame, snapped.fontSize, snap.guides};
}

} // namespace CanvasTextResizeEngine
