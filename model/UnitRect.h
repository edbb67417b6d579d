#pragma once

#include "model/JsonCoding.h"

// A frame in slide units: x and width are fractions of the slide's width, y and height of its
// height, y measured downward from the top.
struct UnitRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // A copy with a new size about the same centre, moved back inside the slide where needed.
    UnitRect resizedAroundCenter(double newWidth, double newHeight) const;

    bool operator==(const UnitRect&) const = default; // exact: used to detect change
};

template <>
struct JsonCodec<UnitRect>
{
    static UnitRect decode(const JsonNode& node);
    static QJsonValue encode(const UnitRect& rect);
};
