#pragma once

#include <QImage>

#include <vector>

// A Gaussian blur of a premultiplied image, approximated by three box passes (cost independent
// of the radius). Pixels outside the image count as transparent; the result has the input's
// size and is premultiplied ARGB.
namespace AlphaImageBlur {

// Passing an image nothing else holds (a moved temporary) blurs it in place, without a copy.
QImage gaussianBlurred(QImage image, double sigma);

// The same blur of one 8-bit plane of width × height samples, in place.
void blurPlane(std::vector<quint8>& plane, int width, int height, double sigma);

} // namespace AlphaImageBlur
