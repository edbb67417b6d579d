#pragma once

#include "model/JsonCoding.h"

// Where an image sits inside its frame and how far it is zoomed beyond aspect fill.
// Stores any numbers; drawing clamps the focus and the validator checks the ranges.
struct CropSettings
{
    double focusX = 0.5;
    double focusY = 0.5;
    double zoom = 1.0;

    bool operator==(const CropSettings&) const = default;
};

template <>
struct JsonCodec<CropSettings>
{
    static CropSettings decode(const JsonNode& node);
    static QJsonValue encode(const CropSettings& crop);
};
