#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

#include "rendering/Filters.h"

namespace CreativeEffectRenderer {

// Work on a band of whole rows of the picture; band.region() places it. Only pointwise or
// row-local work belongs here (colour operations, generated layers, horizontal shifts).
using BandOperation = std::function<void(FilterImage& band)>;

// A copy of the picture as it stands at this point, prepared pixel by pixel, blurred, finished
// and blended back over the picture. The copy is blurred at a reduced resolution wherever the
// radius allows, which keeps wide glows cheap and small on long strips.
struct BlurredLayerOperation
{
    // Applied to count premultiplied pixels before the blur; empty means the picture itself.
    std::function<void(float* pixels, int count)> prepare;
    double radius = 0; // Gaussian sigma in pixels; 0 or below: no blur
    // Applied to the blurred copy (at whatever resolution it is kept); empty means nothing.
    std::function<void(FilterImage& layer)> finish;
    BlendMode blend = BlendMode::screen;
};

// A per-channel cubic followed by colour controls (saturation, then brightness added, then
// contrast about 0.5), the arithmetic of Filters::colorPolynomial and Filters::colorControls.
struct ColourOperation
{
    ColorPolynomial polynomial; // the identity when only the controls are wanted
    double saturation = 1;
    double brightness = 0;
    double contrast = 1;

    bool hasPolynomial() const;
    bool hasControls() const { return saturation != 1 || brightness != 0 || contrast != 1; }
    // Controls that do what these do and then `next` (exact but for rounding); nothing when
    // this contrast is 0, which no single set can undo.
    std::optional<ColourOperation> followedBy(const ColourOperation& next) const;
};

// A lazily evaluated picture: the source of a given extent followed by a chain of operations,
// rendered once at the end. Copies share the chain; adding an operation makes a new image and
// leaves this one as it was, so a stage that changes nothing can hand back its input itself.
//
// Positions follow the picture's pixel grid with the origin at the top-left corner; point()
// converts fractions measured from the lower-left corner (y up) once.
class CreativeImage
{
public:
    explicit CreativeImage(QSize extent);

    QSize extent() const { return m_extent; }
    int width() const { return m_extent.width(); }
    int height() const { return m_extent.height(); }
    // The longer side, D.
    double longerSide() const;
    // (fx, fy) of the extent, y measured upwards from the lower edge, in picture coordinates.
    QPointF point(double fx, double fy) const;

    CreativeImage applying(BandOperation operation) const;
    CreativeImage applying(BlurredLayerOperation operation) const;
    // Colour controls right after another colour operation join it in one pass.
    CreativeImage applying(const ColourOperation& operation) const;

    // Same chain: nothing was added.
    bool isSameImage(const CreativeImage& other) const
    {
        return m_extent == other.m_extent && m_last == other.m_last;
    }
    int operationCount() const;

    // Float32 bytes a render may hold for the whole picture between passes; a larger picture
    // is kept in half floats and worked a band at a time (467 MB of float32 for a 20-panel strip
    // of 1080 x 1350 panels, 233 MB in half floats).
    static constexpr qint64 kFloat32WorkingLimit = 256LL * 1024 * 1024;

    // Runs the chain on `source` (of this extent) into a new ARGB32_Premultiplied image. With
    // a mix opacity below 1 the result lies at that opacity over the untouched source. A null
    // image when the source does not match or memory runs out.
    QImage render(const QImage& source, double mixOpacity = 1,
                  qint64 float32WorkingLimit = kFloat32WorkingLimit) const;

private:
    struct Node;
    CreativeImage(QSize extent, std::shared_ptr<const Node> last);

    QSize m_extent;
    std::shared_ptr<const Node> m_last;
};

} // namespace CreativeEffectRenderer
