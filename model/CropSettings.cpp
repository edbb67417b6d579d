/*
 * Converts a crop to and from a JSON object with three number keys, each read as required, so the
 * struct's defaults do not stand in when decoding.
 */
#include "model/CropSettings.h"

CropSettings JsonCodec<CropSettings>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return CropSettings{reader.required<double>("focusX"), reader.required<double>("focusY"),
                        reader.required<double>("zoom")};
}

QJsonValue JsonCodec<CropSettings>::encode(const CropSettings& crop)
{
    JsonObjectWriter writer;
    writer.set("focusX", crop.focusX);
    writer.set("focusY", crop.focusY);
    writer.set("zoom", crop.zoom);
    return writer.object();
}
