#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

#include "rendering/FilterImage.h"

// Compositing of a foreground over a background, premultiplied, in linear light.
enum class BlendMode { sourceOver, sourceAtop, multiply, screen, softLight };

class FilterLayer;

namespace Filters {
// Composites `foreground` over `background` in place with the blend mode:
//   sourceOver  F + B (1 - Fa)
//   sourceAtop  F Ba + B (1 - Fa), alpha Ba
//   multiply    F B + F (1 - Ba) + B (1 - Fa)
//   screen      F + B - F B
//   softLight   the separable soft-light function of the unpremultiplied colours, weighted
//               by Fa Ba, plus F (1 - Ba) + B (1 - Fa)
// Only the pixels where the layer may be visible are touched: every mode keeps the background
// where the foreground is transparent.
void composite(FilterImage& background, const FilterLayer& foreground, BlendMode mode);
} // namespace Filters

// Source of a layer's pixels, evaluated a run of pixels at a time: count premultiplied linear
// pixels (4 floats each) of picture row y starting at picture column x. Pixel centres sit at
// (x + 0.5, y + 0.5) in picture coordinates: origin at the top-left corner, y down. Generated
// kinds compute their pixels a row at a time and skip the runs of a row where they are
// transparent, so chains can lay many of them over large pictures.
class FilterLayer
{
public:
    using RunFunction = std::function<void(int x, int y, int count, float* pixels)>;

    FilterLayer() = default; // transparent everywhere
    explicit FilterLayer(RunFunction run);

    // One colour everywhere.
    static FilterLayer constant(LinearColor color);
    // The pixels of `image` at their region's position, transparent elsewhere. The image is
    // referenced, not copied: it must outlive the layer.
    static FilterLayer image(const FilterImage& image);
    // The image mapped by `transform` (image picture coordinates to layer picture coordinates),
    // sampled bilinearly at pixel centres, transparent outside the image. Referenced as above.
    static FilterLayer image(const FilterImage& image, const QTransform& transform);
    // color0 inside radius0, color1 from radius1 on, mixed linearly (premultiplied) between.
    static FilterLayer radialGradient(QPointF centre, double radius0, double radius1,
                                      LinearColor color0, LinearColor color1);
    // color0 before point0, color1 after point1 along the line between them, mixed linearly.
    static FilterLayer linearGradient(QPointF point0, QPointF point1, LinearColor color0,
                                      LinearColor color1);
    // Vertical stripes `width` pixels wide, color0 first from the centre's column to the right,
    // alternating with color1; sharpness 1 gives hard edges, lower values soften each edge over
    // (1 - sharpness) of a stripe width. `transform` maps the pattern into the picture (rotate
    // it to tilt the stripes).
    static FilterLayer stripes(QPointF centre, LinearColor color0, LinearColor color1, double width,
                               double sharpness, const QTransform& transform = QTransform());

    // The same layer, transparent outside `rect` (picture coordinates, pixel centres tested).
    FilterLayer croppedTo(const QRectF& rect) const;

    void run(int x, int y, int count, float* pixels) const;

    struct Generator;

private:
    friend void Filters::composite(FilterImage&, const FilterLayer&, BlendMode);
    explicit FilterLayer(std::shared_ptr<const Generator> generator);

    std::shared_ptr<const Generator> m_generator;
    std::optional<QRectF> m_crop;
};
