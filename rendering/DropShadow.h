#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <vector>

// Drop shadows as blurred alpha masks drawn under the shape. Offsets and blur are in device
// pixels, the way the other platform applies shadow parameters: they are not turned by the
// painter's rotation nor scaled by its transform.
namespace DropShadow {

// The Gaussian standard deviation of a shadow blur value: its half, as the platform's shadows
// spread.
double sigma(double blur);

// Blurs one 8-bit alpha plane in place with three box passes approximating a Gaussian.
void blurAlpha(std::vector<quint8>& alpha, int width, int height, double sigma);

// Draws the shadow of `image` as it would be drawn stretched into `target` with the painter's
// current transform: its coverage in `color`, blurred by `blur`, moved by `deviceOffset`. The
// painter's opacity applies. Draws nothing for a blur not above 0 or a fully transparent colour.
void draw(QPainter& painter, const QImage& image, const QRectF& target, const QColor& color,
          QPointF deviceOffset, double blur);

} // namespace DropShadow
