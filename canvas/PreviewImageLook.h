#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>

#include <optional>

#include "model/ImageLook.h"
#include "rendering/CreativeEffectCatalog.h"

// The edit canvas follows every look edit at once with a cheap approximation of the export's
// filter pipeline: per-pixel tone and colour factors, then a few translucent overlays. The
// export renders the real look; this only stands in for it while editing.

// The look's colour preset at its intensity folded into the user's own adjustments.
struct PreviewEffectiveImageLook
{
    double brightness = 0; // shift added to each channel
    double contrast = 1;   // factor about middle grey
    double saturation = 1; // factor, 0 grey
    double sepia = 0;      // 0...1
    double temperature = 0;
    double vignette = 0;    // 0...100
    double fadeOpacity = 1; // 1: no fade
    static PreviewEffectiveImageLook of(const ImageLook& look);
};

// Sizes are the box in points; the dots keep their size in points on any device.
namespace PreviewGrainOverlay {

qint64 sampleCount(QSizeF size, double amount);
quint64 seed(QSizeF size, double amount, double grainSize, double roughness);
double baseAlpha(double amount);
double dotDiameter(double grainSize);
// The dots on a clear layer in the painter's user space, which spans the box.
void drawDots(QPainter& painter, QSizeF size, double amount, double grainSize, double roughness);

} // namespace PreviewGrainOverlay

namespace PreviewImageLookOverlays {

// The temperature tint's opacity and whether it multiplies (cool) or soft-lights (warm).
double temperatureOpacity(double temperature);
double sepiaOpacity(double sepia);
// The outer black of the vignette; its middle stop is 0.34 of it.
double vignetteOpacity(double amount);
inline constexpr double kVignetteReach = 620; // points, whatever the box

} // namespace PreviewImageLookOverlays

namespace PreviewImageLookDrawing {

// Applies the approximation in place to `content`, which shows a box of boxSize points (its
// pixels may be denser); the look's blur and fade act on the picture only, the overlays lie
// above it, and the creative effect's factors act on both.
void apply(QImage& content, QSizeF boxSize, const ImageLook& look);
// The creative effect's part alone.
void applyCreativeEffect(QImage& content, QSizeF boxSize,
                         const std::optional<CreativeEffectPreviewStyle>& style);

} // namespace PreviewImageLookDrawing
