#pragma once

#include <QImage>
#include <QSize>

#include "rendering/Filters.h"

namespace FiltersExtra {

// Blends count foreground pixels over count background pixels with the formulas of
// Filters::composite: the row kernels behind it.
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

} // namespace FiltersExtra
