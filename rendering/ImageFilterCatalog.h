#pragma once

#include <QHash>
#include <QString>

// The eight colour adjustments of one colour preset, blended into a look at its intensity.
struct ImageFilterDefinition
{
    double brightness = 1;  // factor, 1 = unchanged
    double contrast = 1;    // factor, 1 = unchanged
    double saturation = 1;  // factor, 1 = unchanged, 0 = grey
    double sepia = 0;       // 0...1
    double grayscale = 0;   // 0...1, the share of saturation removed
    double temperature = 0; // -100...100, positive warms
    double fade = 0;        // 0...100
    double vignette = 0;    // 0...100

    bool operator==(const ImageFilterDefinition&) const = default;
};

// The twenty colour presets by id, built once on first use and read-only afterwards.
namespace ImageFilterCatalog {

const QHash<QString, ImageFilterDefinition>& definitions();
// The preset with exactly this id (case-sensitive, untrimmed), else the neutral "original".
ImageFilterDefinition definition(const QString& presetId);

} // namespace ImageFilterCatalog
