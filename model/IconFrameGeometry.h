#pragma once

#include "model/UnitRect.h"

struct Project;

// Icon frames store width against the slide's width and height against its height; these keep
// them square in pixels at the project's export resolution (a size below 1 pixel counts as 1).
namespace IconFrameGeometry {

inline constexpr double minimumSizeRatio = 0.03;

// The largest width fraction whose square still fits the slide's height.
double maximumSizeRatio(const Project& project);
// The icon size, as a fraction of the slide's width, that a frame stands for.
double sizeRatio(const UnitRect& frame, const Project& project);
// The height fraction that makes an icon of that width fraction square in pixels.
double heightRatio(double sizeRatio, const Project& project);
// A square frame of that size about the rectangle's centre, kept inside the slide.
UnitRect squareFrame(const UnitRect& centeredAt, double sizeRatio, const Project& project);
UnitRect squareFrame(const UnitRect& frame, const Project& project);

} // namespace IconFrameGeometry
