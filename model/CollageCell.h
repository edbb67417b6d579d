#pragma once

#include <QString>

#include <optional>

#include "model/CropSettings.h"
#include "model/ImageLook.h"
#include "model/JsonCoding.h"
#include "model/UnitRect.h"

// One image cell of a slide's collage. Values are stored as given; the validator and the editing
// operations enforce their ranges.
struct CollageCell
{
    QString id;
    std::optional<QString> assetId; // absent = empty cell
    UnitRect frame;
    CropSettings crop;
    double rotationDegrees = 0;
    double overlay = 0; // fraction of black laid over the image; clamped when drawn
    ImageLook imageLook;

    bool operator==(const CollageCell&) const = default;
};

template <> struct JsonCodec<CollageCell>
{
    static CollageCell decode(const JsonNode& node);
    static QJsonValue encode(const CollageCell& cell);
};
