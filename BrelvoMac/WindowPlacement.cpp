/*
 * Computes window rectangles from plain sizes and areas, without touching a window. logicalArea()
 * turns device pixels into the units the other functions expect, so it comes first. The placing
 * functions compute a wished position and pass it through keptInside(), which moves but never
 * resizes.
 */
#include "BrelvoMac/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

QRect logicalArea(const QRect& availableDevicePixels, double scale)
{
    // A scale of zero or less counts as 1. At 1.5, a left edge of 100 becomes 67 (66.67 rounded
    // up) and a width of 1001 becomes 667 (667.33 rounded down).
    const double factor = scale > 0 ? scale : 1.0;
    const int left = int(std::ceil(availableDevicePixels.left() / factor));
    const int top = int(std::ceil(availableDevicePixels.top() / factor));
    const int width = int(std::floor(availableDevicePixels.width() / factor));
    const int height = int(std::floor(availableDevicePixels.height() / factor));
    return QRect(left, top, std::max(width, 1), std::max(height, 1));
}

QRect keptInside(const QRect& rect, const QRect& area)
{
    QRect result = rect;
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    // Left and top are corrected last so that they win: a rectangle larger than the area keeps its
    // top left corner visible and runs over on the right and bottom.
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    return result;
}

QRect fitted(const QSize& preferred, const QSize& minimum, const QRect& area)
{
    const int roomWidth = std::max(area.width() - kDecorationWidth, 1);
    const int roomHeight = std::max(area.height() - kDecorationHeight, 1);
    // The outer limit lets the room beat the minimum. In an area 800 wide the room is 784: a
    // preferred 1200 with a minimum of 900 ends at 784.
    const int width =
        std::min(std::max(std::min(preferred.width(), roomWidth), minimum.width()), roomWidth);
    const int height =
        std::min(std::max(std::min(preferred.height(), roomHeight), minimum.height()), roomHeight);
    QRect result(0, 0, width, height);
    result.moveCenter(area.center());
    return keptInside(result, area);
}

QRect cascaded(const QRect& previous, const QSize& size, const QRect& area)
{
    QRect result(previous.topLeft() + QPoint(kCascadeStep, kCascadeStep), size);
    // The bottom keeps half the decoration height, 24, clear. Passing either edge restarts the
    // cascade 14 right of and below the area's corner.
    if (result.right() > area.right() || result.bottom() > area.bottom() - kDecorationHeight / 2)
        result.moveTopLeft(area.topLeft() + QPoint(kCascadeStep / 2, kCascadeStep / 2));
    return keptInside(result, area);
}

QRect centred(const QRect& anchor, const QSize& size, const QRect& area)
{
    // The window manager's frame takes room below the top left corner too; kept inside the
    // area with it, a tall sheet's bottom edge stays on the screen.
    QRect frame(QPoint(0, 0), size + QSize(kDecorationWidth, kDecorationHeight));
    frame.moveCenter(anchor.center());
    return QRect(keptInside(frame, area).topLeft(), size);
}

QRect avoidingStack(const QRect& proposed, const QList<QRect>& taken, const QRect& area)
{
    QRect result = proposed;
    // Only the corners are compared; windows of different sizes at one corner still count as
    // stacked.
    const auto isTaken = [&taken](const QRect& rect) {
        return std::any_of(taken.cbegin(), taken.cend(), [&rect](const QRect& other) {
            return other.topLeft() == rect.topLeft();
        });
    };
    // Every step lands somewhere new until the cascade wraps; stop there.
    for (qsizetype attempt = 0; attempt <= taken.size() && isTaken(result); ++attempt)
        result = cascaded(result, proposed.size(), area);
    // With n taken rectangles at most n + 1 steps are made, so on a crowded screen the result may
    // still share a corner.
    return result;
}

} // namespace WindowPlacement
