#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>

#include "rendering/Filters.h"

// Generated layers composited straight onto a buffer, for chains that lay many layers over
// large pictures. The results equal composing the matching FilterLayer with Filters::composite,
// but each kind computes its pixels a row at a time and leaves alone the pixels where it is
// transparent (every blend mode keeps the background there).
class FastLayer
{
public:
    FastLayer() = default; // transparent everywhere

    static FastLayer constant(LinearColor color);
    // color0 inside radius0, color1 from radius1 on, mixed linearly (premultiplied) between.
    static FastLayer radialGradient(QPointF centre, double radius0, double radius1,
                                    LinearColor color0, LinearColor color1);
    // color0 before point0, color1 after point1 along the line between them.
    static FastLayer linearGradient(QPointF point0, QPointF point1, LinearColor color0,
                                    LinearColor color1);
    // As FilterLayer::stripes.
    static FastLayer stripes(QPointF centre, LinearColor color0, LinearColor color1, double width,
                             double sharpness, const QTransform& transform = QTransform());
    // Count premultiplied pixels of picture row y from column x.
    static FastLayer rows(std::function<void(int x, int y, int count, float* pixels)> run);

    // The same layer, transparent outside `rect` (picture coordinates, pixel centres tested).
    FastLayer croppedTo(const QRectF& rect) const;

    void compositeOnto(FilterImage& background, BlendMode mode) const;
    // The layer's pixels of one row, for tests and for other layers.
    void run(int x, int y, int count, float* pixels) const;

    struct Generator;

private:
    std::shared_ptr<const Generator> m_generator;
    std::optional<QRectF> m_crop;
};

namespace FiltersExtra {

// Blends count foreground pixels over count background pixels with the formulas of
// Filters::composite.
void blendRow(BlendMode mode, const float* foreground, float* background, int count);
// The same with one colour for every foreground pixel.
void blendConstant(BlendMode mode, const LinearColor& color, float* background, int count);

// The per-channel cubic and then the colour controls of Filters::colorPolynomial and
// Filters::colorControls (saturation, brightness, contrast), in one pass over unpremultiplied
// colour. The alpha polynomial is the identity.
void curveAndControls(FilterImage& image, const ColorPolynomial& polynomial, bool withControls,
                      double saturation, double brightness, double contrast);

// The rows and columns of `source` (Format_ARGB32_Premultiplied, the picture the buffer's
// region lies in) decoded into linear light over the buffer's own pixels, exactly as
// FilterImage::fromImage decodes them; lets a buffer be filled again without a new allocation.
void decodeInto(const QImage& source, FilterImage& image);

// The buffer's pixels as 8-bit premultiplied sRGB (Format_ARGB32_Premultiplied words) at their
// region's place in `bits`, clamped as FilterImage::toImage clamps. Opaque pixels go through a
// table of 65536 steps of linear light, finer than any 8-bit step; bands of one picture may be
// written from several threads at once.
void writeInto(const FilterImage& image, uchar* bits, qsizetype bytesPerLine, QSize imageSize);

// Filters::colorMatrix in one vector pass.
void colorMatrix(FilterImage& image, const ColorMatrix& matrix);

// Filters::colorControls in one vector pass.
void colorControls(FilterImage& image, double saturation, double brightness, double contrast);

} // namespace FiltersExtra
