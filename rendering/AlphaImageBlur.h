#pragma once

#include <QImage>

// A Gaussian blur of a premultiplied image, approximated by three box passes (cost independent
// of the radius). Pixels outside the image count as transparent; the result has the input's
// size and is premultiplied ARGB.
namespace AlphaImageBlur {

QImage gaussianBlurred(const QImage& image, double sigma);

} // namespace AlphaImageBlur
