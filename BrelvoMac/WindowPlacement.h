#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where windows go on a screen, as pure functions of the screen's available rectangle in
// device pixels and its scale factor. Results are in the device-independent pixels Qt places
// windows in, and always lie inside the screen as far as their size allows.
namespace WindowPlacement {

// Room left for the window manager's title bar and borders around a frame.
inline constexpr int kDecorationWidth = 16;
inline constexpr int kDecorationHeight = 48;
// How far each further window moves right and down.
inline constexpr int kCascadeStep = 28;

// The available rectangle in device-independent pixels.
QRect logicalArea(const QRect& availableDevicePixels, double scale);

// The preferred size shrunk to fit the area with room for decorations, never below `minimum`
// (as long as the area holds that), centred in the area.
QRect fitted(const QSize& preferred, const QSize& minimum, const QRect& area);

// `size` placed one cascade step right and below `previous`; back to the area's top left
// corner when it would leave the area.
QRect cascaded(const QRect& previous, const QSize& size, const QRect& area);

// `size` centred over `anchor` with its frame, moved inside the area with it; the top left
// corner is where the frame goes (QWidget::move).
QRect centred(const QRect& anchor, const QSize& size, const QRect& area);

// `proposed`, moved along the cascade until no rectangle of `taken` has the same top left.
QRect avoidingStack(const QRect& proposed, const QList<QRect>& taken, const QRect& area);

// The rectangle moved (not resized) so that as much of it as possible lies inside the area.
QRect keptInside(const QRect& rect, const QRect& area);

} // namespace WindowPlacement
