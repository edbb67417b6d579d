/*
 * Turns a loosely shaped icon frame into one that is square in pixels. One number, the width
 * fraction, drives the work: sizeRatio derives it from a frame, squareFrame floors and caps it,
 * and heightRatio gives the matching height fraction. Both squareFrame forms keep the centre
 * unless that would push the icon over a slide edge.
 */
#include "model/IconFrameGeometry.h"

#include <algorithm>

#include "model/Project.h"

namespace {

double flooredSize(double size)
{
    return size <= IconFrameGeometry::minimumSizeRatio ? IconFrameGeometry::minimumSizeRatio : size;
}

double aspect(const ExportResolution& resolution)
{
    const double width = resolution.width < 1 ? 1.0 : double(resolution.width);
    const double height = resolution.height < 1 ? 1.0 : double(resolution.height);
    return width / height;
}

double placedOrigin(double origin, double size)
{
    if (origin <= 0)
        origin = 0;
    // A size of 0.24 allows origins from 0 to 0.76, so 0.9 becomes 0.76.
    const double limit = std::max(0.0, 1 - size);
    return std::min(origin, limit);
}

} // namespace

double IconFrameGeometry::maximumSizeRatio(const Project& project)
{
    // At 1920 x 1080 this gives 0.5625; a portrait slide is capped at 1, its full width.
    return std::min(1.0, 1 / aspect(project.resolution));
}

double IconFrameGeometry::heightRatio(double sizeRatio, const Project& project)
{
    const double height = flooredSize(sizeRatio) * aspect(project.resolution);
    return height > 1 ? 1.0 : height;
}

double IconFrameGeometry::sizeRatio(const UnitRect& frame, const Project& project)
{
    const double heightInWidthUnits = frame.height / aspect(project.resolution);
    const double size = flooredSize(std::max(heightInWidthUnits, frame.width));
    return std::min(size, maximumSizeRatio(project));
}

UnitRect IconFrameGeometry::squareFrame(const UnitRect& centeredAt, double sizeRatio,
                                        const Project& project)
{
    // The cap comes after the floor, so it wins on a slide too wide for the minimum size.
    const double width = std::min(flooredSize(sizeRatio), maximumSizeRatio(project));
    const double height = heightRatio(width, project);
    const double x = placedOrigin(centeredAt.x + centeredAt.width * 0.5 - width * 0.5, width);
    const double y = placedOrigin(centeredAt.y + centeredAt.height * 0.5 - height * 0.5, height);
    return UnitRect{x, y, width, height};
}

UnitRect IconFrameGeometry::squareFrame(const UnitRect& frame, const Project& project)
{
    return squareFrame(frame, sizeRatio(frame, project), project);
}
