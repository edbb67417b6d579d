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
    };
    const QSize size(32, 32);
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
