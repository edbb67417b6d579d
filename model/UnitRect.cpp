/*
 * Resizes a fractional frame about its centre within the unit square, and converts frames to and
 * from a JSON object.
 */
#include "model/UnitRect.h"

#include <algorithm>

namespace {

double clampedSize(double size)
{
    if (size <= 0.01)
        size = 0.01;
    return std::min(size, 1.0);
}

// Keeps the centre where the edges allow: first never below 0, then never past 1 - size.
double placedOrigin(double oldOrigin, double oldSize, double newSize)
{
    // Width 0.5 at 0.5 resized to 0.8 gives 0.5 + 0.25 - 0.4 = 0.35, which the upper limit of 0.2
    // then pulls back.
    double origin = oldOrigin + oldSize * 0.5 - newSize * 0.5;
    if (origin <= 0)
        origin = 0;
    // clampedSize keeps newSize at 1 or less, so this limit cannot fall below 0.
    return std::min(origin, 1 - newSize);
}

} // namespace

UnitRect UnitRect::resizedAroundCenter(double newWidth, double newHeight) const
{
    const double w = clampedSize(newWidth);
    const double h = clampedSize(newHeight);
    return UnitRect{placedOrigin(x, width, w), placedOrigin(y, height, h), w, h};
}

UnitRect JsonCodec<UnitRect>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return UnitRect{reader.required<double>("x"), reader.required<double>("y"),
                    reader.required<double>("width"), reader.required<double>("height")};
}

QJsonValue JsonCodec<UnitRect>::encode(const UnitRect& rect)
{
    JsonObjectWriter writer;
    writer.set("x", rect.x);
    writer.set("y", rect.y);
    writer.set("width", rect.width);
    writer.set("height", rect.height);
    return writer.object();
}
