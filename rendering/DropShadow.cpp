#include "rendering/DropShadow.h"

#include <QPaintDevice>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Shadows wider than this add nothing visible but cost a lot.
constexpr double kMaximumSigma = 512;

// Box widths whose three passes approximate a Gaussian of this sigma.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round(
        (12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3 * 3) / (-4.0 * lower - 4));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along lines of `count` values `stride` apart, edges treated as transparent.
void boxPass(const quint8* in, quint8* out, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        const int entering = i + radius;
        const int leaving = i - radius - 1;
        if (entering < count)
            sum += in[entering * stride];
        if (leaving >= 0)
            sum -= in[leaving * stride];
        out[i * stride] = quint8((sum + window / 2) / window);
    }
}

} // namespace

namespace DropShadow {

double sigma(double blur)
{
    return std::clamp(blur / 2, 0.0, kMaximumSigma);
}

void blurAlpha(std::vector<quint8>& alpha, int width, int height, double sigmaValue)
{
    if (!(sigmaValue > 0) || width < 1 || height < 1)
        return;
    std::vector<quint8> scratch(alpha.size());
    for (const int radius : boxRadii(sigmaValue)) {
        if (radius < 1)
            continue;
        for (int y = 0; y < height; ++y)
            boxPass(alpha.data() + std::size_t(y) * width, scratch.data() + std::size_t(y) * width,
                    width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxPass(scratch.data() + x, alpha.data() + x, height, width, radius);
    }
}

void draw(QPainter& painter, const QImage& image, const QRectF& target, const QColor& color,
          QPointF deviceOffset, double blur)
{
    if (!(blur > 0) || color.alpha() == 0 || image.isNull() || target.isEmpty())
        return;
    const double spread = sigma(blur);
    const int pad = int(std::ceil(3 * spread)) + 1;
    const QTransform toDevice = painter.combinedTransform();
    QRect bounds = toDevice.mapRect(target).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    // Only what can land on the device is needed.
    if (const QPaintDevice* device = painter.device()) {
        const QRect visible = QRect(0, 0, device->width(), device->height())
                                  .translated(-deviceOffset.toPoint())
                                  .adjusted(-pad, -pad, pad, pad);
        bounds = bounds.intersected(visible);
    }
    if (bounds.isEmpty())
        return;

    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        maskPainter.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        maskPainter.drawImage(target, image);
    }

    const int width = mask.width();
    const int height = mask.height();
    std::vector<quint8> alpha(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = quint8(qAlpha(row[x]));
    }
    blurAlpha(alpha, width, height, spread);
    const QRgb premultiplied = color.rgba();
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha[std::size_t(y) * width + x] * qAlpha(premultiplied) / 255;
            row[x] = qPremultiply(
                qRgba(qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied), a));
        }
    }

    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(bounds.topLeft()) + deviceOffset, mask);
    painter.restore();
}

} // namespace DropShadow
