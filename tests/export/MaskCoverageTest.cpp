#include "export/MaskCoverage.h"

#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>

namespace {

QPainterPath polygon(const QList<QPointF>& corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

QImage rasterised(const QPainterPath& path, QSize size)
{
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    QPainter painter(&alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QColor(0, 0, 0, 255));
    return alpha;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest,
                               std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return largest;
}

} // namespace

// Whatever the coverage takes on draws as the raster engine would; a sliver narrower than any
// rounding of its edges is left to the raster engine, which shows it as nothing.
TEST(MaskCoverage, PolygonsMatchTheRasterEngineAndSliversAreLeftToIt)
{
    const double x = 10;
    const double ulp = std::nextafter(x, 11.0) - x;
    // Three corners one ulp apart across the sliver: their edges point every way at once.
    const double across = 31.774655875568889;
    const double step = std::nextafter(across, 32.0) - across;
    const double down = 3.6971102092073247;
    const double stepDown = std::nextafter(down, 4.0) - down;
    struct Case
    {
        const char* name;
        QList<QPointF> corners;
    };
    const Case cases[] = {
        {"triangle", {{2.5, 3.25}, {27.75, 9.5}, {8.125, 28.5}}},
        {"quad", {{4, 4}, {26, 6.5}, {24.5, 27}, {3.5, 22.25}}},
        {"thin wedge", {{1, 2}, {30, 2.25}, {30, 2.5}}},
        {"sliver, corners one ulp apart", {{x, 5}, {x + ulp, 5}, {x + 3e-6, 25}}},
        {"sliver, upwards", {{x + 3e-6, 5}, {x + ulp, 25}, {x, 25}}},
        {"sliver, across", {{5, x}, {25, x + 3e-6}, {5, x + ulp}}},
        {"corners one ulp apart, upright",
         {{across, 9.4133614407068951},
          {across + step, 18.833553200734361},
          {across + 2 * step, 48.614337824824695}}},
        {"corners one ulp apart, lying",
         {{2.2745601338547461, down},
          {14.368153637209309, down + stepDown},
          {13.115167705458962, down + 2 * stepDown}}},
    };
    const QSize size(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = polygon(c.corners);
        QImage alpha(size, QImage::Format_Alpha8);
        alpha.fill(0);
        if (!MaskCoverage::cover(alpha, QPoint(0, 0), {path}, {QColor(0, 0, 0, 255)}))
            continue; // the raster engine fills it
        EXPECT_LE(largestDifference(alpha, rasterised(path, size)), 2);
    }
}
