#include "export/MaskCoverage.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Below this radius a circle's tangent no longer stands for its edge within a pixel; such a
// circle is small, and filled by the raster engine.
constexpr double kSmallestCircle = 2;

// A polygon of less area than this (in square pixels) is a sliver whose edges' directions come
// from differences near rounding: it shows at most a level or two anywhere, and the raster
// engine fills it as it fills the other degenerate shapes.
constexpr double kSmallestPolygonArea = 1.0 / 64;

// The raster engine's 8-bit product, rounded as it rounds.
uint byteProduct(uint value, uint factor)
{
    const uint t = value * factor;
    return (t + (t >> 8) + 0x80) >> 8;
}

// How much of pixel `at` lies between `low` and `high` along one axis.
double overlap(double low, double high, int at)
{
    return std::clamp(std::min(high, at + 1.0) - std::max(low, double(at)), 0.0, 1.0);
}

// The area of a pixel on the inside of a straight edge `t` from its centre (negative outside),
// the edge's normal (nx, ny) of unit length.
double halfPlaneArea(double t, double nx, double ny)
{
    const double a = std::max(std::abs(nx), std::abs(ny));
    const double b = std::min(std::abs(nx), std::abs(ny));
    const double half = (a + b) / 2;
    if (t >= half)
        return 1;
    if (t <= -half)
        return 0;
    const double straight = (a - b) / 2;
    if (t < -straight)
        return (t + half) * (t + half) / (2 * a * b);
    if (t > straight)
        return 1 - (half - t) * (half - t) / (2 * a * b);
    return 0.5 + t / a;
}

// The pixels of a row that a shape touches, and those among them it covers whole.
struct RowSpan
{
    int left = 0, right = 0;         // touched: [left, right)
    int fullLeft = 0, fullRight = 0; // covered whole: [fullLeft, fullRight), within the touched
};

struct Edge
{
    QPointF from;
    double nx = 0, ny = 0; // unit normal, pointing inside
};

// A polygon with more corners is filled by the raster engine: a pixel's square cut by every
// edge then has room for all its corners without allocating.
constexpr size_t kMostCorners = 12;

struct Corners
{
    std::array<QPointF, kMostCorners + 4> points;
    size_t size = 0;
};

struct Shape
{
    enum class Kind { rect, circle, polygon };
    Kind kind = Kind::rect;
    QRectF box; // pixels
    double radius = 0;
    std::vector<QPointF> points; // polygon, without the closing point
    std::vector<Edge> edges;
    uint alpha = 255;

    RowSpan span(int y) const;
    double covered(int x, int y) const; // a pixel the row's span touches but does not cover whole
};

// Where the polygon crosses the line at height y: its leftmost and rightmost points there.
std::optional<std::pair<double, double>> chord(const std::vector<QPointF>& points, double y)
{
    double left = INFINITY, right = -INFINITY;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF& p = points[i];
        const QPointF& q = points[(i + 1) % points.size()];
        if ((p.y() - y) * (q.y() - y) > 0)
            continue;
        // An edge along the line lies on it whole.
        const double from = p.y() == q.y()
                                ? std::min(p.x(), q.x())
                                : p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
        const double to = p.y() == q.y() ? std::max(p.x(), q.x()) : from;
        left = std::min(left, from);
        right = std::max(right, to);
    }
    if (left > right)
        return std::nullopt;
    return std::make_pair(left, right);
}

RowSpan Shape::span(int y) const
{
    const double top = y, bottom = y + 1.0;
    if (box.bottom() <= top || box.top() >= bottom)
        return {};
    RowSpan span;
    switch (kind) {
    case Kind::rect: {
        span.left = int(std::floor(box.left()));
        span.right = int(std::ceil(box.right()));
        if (box.top() <= top && box.bottom() >= bottom) {
            span.fullLeft = int(std::ceil(box.left()));
            span.fullRight = int(std::floor(box.right()));
        }
        break;
    }
    case Kind::circle: {
        const QPointF centre = box.center();
        const double nearest =
            centre.y() >= top && centre.y() <= bottom
                ? 0
                : std::min(std::abs(top - centre.y()), std::abs(bottom - centre.y()));
        if (nearest >= radius)
            return {};
        const double widest = std::sqrt(radius * radius - nearest * nearest);
        span.left = int(std::floor(centre.x() - widest));
        span.right = int(std::ceil(centre.x() + widest));
        const double farthest = std::max(std::abs(top - centre.y()), std::abs(bottom - centre.y()));
        if (farthest < radius) {
            const double narrowest = std::sqrt(radius * radius - farthest * farthest);
            span.fullLeft = int(std::ceil(centre.x() - narrowest));
            span.fullRight = int(std::floor(centre.x() + narrowest));
        }
        break;
    }
    case Kind::polygon: {
        double left = INFINITY, right = -INFINITY;
        for (const QPointF& p : points)
            if (p.y() >= top && p.y() <= bottom) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
            }
        const auto atTop = chord(points, std::max(top, box.top()));
        const auto atBottom = chord(points, std::min(bottom, box.bottom()));
        for (const auto& at : {atTop, atBottom})
            if (at) {
                left = std::min(left, at->first);
                right = std::max(right, at->second);
            }
        if (left > right)
            return {};
        span.left = int(std::floor(left));
        span.right = int(std::ceil(right));
        if (box.top() <= top && box.bottom() >= bottom && atTop && atBottom) {
            span.fullLeft = int(std::ceil(std::max(atTop->first, atBottom->first)));
            span.fullRight = int(std::floor(std::min(atTop->second, atBottom->second)));
        }
        break;
    }
    }
    if (span.fullLeft >= span.fullRight)
        span.fullLeft = span.fullRight = span.left;
    return span;
}

double Shape::covered(int x, int y) const
{
    const QPointF centre(x + 0.5, y + 0.5);
    switch (kind) {
    case Kind::rect:
        return overlap(box.left(), box.right(), x) * overlap(box.top(), box.bottom(), y);
    case Kind::circle: {
        const QPointF away = centre - box.center();
        const double distance = std::hypot(away.x(), away.y());
        if (distance <= 0)
            return 1;
        return halfPlaneArea(radius - distance, away.x() / distance, away.y() / distance);
    }
    case Kind::polygon: {
        // The pixel's square cut by each edge in turn; what is left is inside them all. Each cut
        // adds at most one corner to what stays convex.
        Corners square;
        for (const QPointF& corner :
             {QPointF(x, y), QPointF(x + 1, y), QPointF(x + 1, y + 1), QPointF(x, y + 1)})
            square.points[square.size++] = corner;
        Corners cut;
        for (const Edge& edge : edges) {
            const auto inside = [&edge](const QPointF& p) {
                return edge.nx * (p.x() - edge.from.x()) + edge.ny * (p.y() - edge.from.y());
            };
            cut.size = 0;
            for (size_t i = 0; i < square.size; ++i) {
                const QPointF& p = square.points[i];
                const QPointF& q = square.points[(i + 1) % square.size];
                const double a = inside(p), b = inside(q);
                if (a >= 0)
                    cut.points[cut.size++] = p;
                if ((a >= 0) != (b >= 0))
                    cut.points[cut.size++] = p + (q - p) * (a / (a - b));
            }
            square = cut;
            if (square.size < 3)
                return 0;
        }
        double area = 0;
        for (size_t i = 0; i < square.size; ++i) {
            const QPointF& p = square.points[i];
            const QPointF& q = square.points[(i + 1) % square.size];
            area += p.x() * q.y() - q.x() * p.y();
        }
        return std::clamp(std::abs(area) / 2, 0.0, 1.0);
    }
    }
    return 0;
}

// Whether the path is nothing but the rectangle `box`, its edges along the axes.
bool isAxisAlignedRect(const QPainterPath& path, const QRectF& box)
{
    if (path.elementCount() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo() != (i == 0) || (i > 0 && !element.isLineTo()) ||
            (element.x != box.left() && element.x != box.right()) ||
            (element.y != box.top() && element.y != box.bottom()))
            return false;
        if (i > 0) {
            const QPainterPath::Element before = path.elementAt(i - 1);
            if (element.x != before.x && element.y != before.y)
                return false;
        }
    }
    return QPointF(path.elementAt(4)) == QPointF(path.elementAt(0));
}

// A circle as QPainterPath::addEllipse draws one: four quarter arcs around a square.
bool isCircle(const QPainterPath& path, const QRectF& box)
{
    if (path.elementCount() != 13 || !path.elementAt(0).isMoveTo() ||
        std::abs(box.width() - box.height()) > 1e-9 * std::max(box.width(), 1.0))
        return false;
    const double radius = box.width() / 2;
    for (int i = 1; i < 13; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.type !=
            (i % 3 == 1 ? QPainterPath::CurveToElement : QPainterPath::CurveToDataElement))
            return false;
    }
    for (int i = 0; i < 13; i += 3) {
        const QPointF away = QPointF(path.elementAt(i)) - box.center();
        if (std::abs(std::hypot(away.x(), away.y()) - radius) > 1e-6 * std::max(radius, 1.0))
            return false;
    }
    return true;
}

// The corners of a convex polygon made of straight lines only, its closing corner left out.
std::optional<std::vector<QPointF>> convexPolygon(const QPainterPath& path)
{
    const int count = path.elementCount();
    if (count < 4 || !path.elementAt(0).isMoveTo())
        return std::nullopt;
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (i > 0 && !element.isLineTo())
            return std::nullopt;
        const QPointF point(element);
        if (points.empty() || point != points.back())
            points.push_back(point);
    }
    if (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    if (points.size() < 3 || points.size() > kMostCorners)
        return std::nullopt;
    double sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF a = points[(i + 1) % points.size()] - points[i];
        const QPointF b = points[(i + 2) % points.size()] - points[(i + 1) % points.size()];
        const double turn = a.x() * b.y() - a.y() * b.x();
        if (turn == 0)
            continue;
        if (sign != 0 && (turn > 0) != (sign > 0))
            return std::nullopt;
        sign = turn;
    }
    if (sign == 0)
        return std::nullopt;
    return points;
}

std::optional<Shape> shapeOf(const QPainterPath& path, uint alpha)
{
    Shape shape;
    shape.alpha = alpha;
    shape.box = path.boundingRect();
    // Pixel indices are whole numbers: anything not finite, or far past any frame, is left to the
    // raster engine.
    constexpr double kFarthest = 1 << 24;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (!(std::abs(element.x) < kFarthest) || !(std::abs(element.y) < kFarthest))
            return std::nullopt;
    }
    if (isAxisAlignedRect(path, shape.box)) {
        shape.kind = Shape::Kind::rect;
        return shape;
    }
    if (isCircle(path, shape.box)) {
        shape.kind = Shape::Kind::circle;
        shape.radius = shape.box.width() / 2;
        if (shape.radius < kSmallestCircle)
            return std::nullopt;
        return shape;
    }
    const auto points = convexPolygon(path);
    if (!points)
        return std::nullopt;
    // Taken from the first corner, so that far from the origin the products keep their digits.
    double twiceArea = 0;
    for (size_t i = 1; i + 1 < points->size(); ++i) {
        const QPointF p = (*points)[i] - points->front();
        const QPointF q = (*points)[i + 1] - points->front();
        twiceArea += p.x() * q.y() - q.x() * p.y();
    }
    if (!(std::abs(twiceArea) / 2 >= kSmallestPolygonArea))
        return std::nullopt;
    shape.kind = Shape::Kind::polygon;
    shape.points = *points;
    QPointF middle;
    for (const QPointF& p : shape.points)
        middle += p / double(shape.points.size());
    for (size_t i = 0; i < shape.points.size(); ++i) {
        const QPointF& from = shape.points[i];
        const QPointF along = shape.points[(i + 1) % shape.points.size()] - from;
        const double length = std::hypot(along.x(), along.y());
        if (!(length > 0))
            continue;
        Edge edge{from, -along.y() / length, along.x() / length};
        if (edge.nx * (middle.x() - from.x()) + edge.ny * (middle.y() - from.y()) < 0) {
            edge.nx = -edge.nx;
            edge.ny = -edge.ny;
        }
        shape.edges.push_back(edge);
    }
    return shape;
}

// One pixel under another shape at `source` (8 bits), as painting it over would leave it.
void paintOver(uchar& pixel, uint source)
{
    pixel = uchar(source + byteProduct(pixel, 255 - source));
}

} // namespace

bool MaskCoverage::cover(QImage& alpha, QPoint at, const QList<QPainterPath>& paths,
                         const QList<QColor>& colours)
{
    if (alpha.format() != QImage::Format_Alpha8 || paths.size() != colours.size())
        return false;
    std::vector<Shape> shapes;
    bool onlyRects = true;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto shape = shapeOf(paths[i], uint(colours[i].alpha()));
        if (!shape)
            return false;
        onlyRects = onlyRects && shape->kind == Shape::Kind::rect;
        shapes.push_back(std::move(*shape));
    }
    const int width = alpha.width();
    // Rows the rectangles cross alike come out alike: those are copied.
    std::vector<double> rowOverlap(shapes.size()), before;
    for (int y = 0; y < alpha.height(); ++y) {
        const int py = at.y() + y;
        uchar* row = alpha.scanLine(y);
        if (onlyRects) {
            for (size_t k = 0; k < shapes.size(); ++k)
                rowOverlap[k] = overlap(shapes[k].box.top(), shapes[k].box.bottom(), py);
            if (y > 0 && rowOverlap == before) {
                std::memcpy(row, alpha.constScanLine(y - 1), size_t(width));
                continue;
            }
            before = rowOverlap;
        }
        std::memset(row, 0, size_t(width));
        for (const Shape& shape : shapes) {
            const RowSpan span = shape.span(py);
            const int left = std::max(span.left, at.x());
            const int right = std::min(span.right, at.x() + width);
            const int fullLeft = std::clamp(span.fullLeft, left, std::max(left, right));
            const int fullRight = std::clamp(span.fullRight, fullLeft, std::max(fullLeft, right));
            for (int px = left; px < fullLeft; ++px)
                paintOver(row[px - at.x()],
                          byteProduct(shape.alpha, uint(std::lround(shape.covered(px, py) * 255))));
            uchar* whole = row + (fullLeft - at.x());
            for (int i = 0; i < fullRight - fullLeft; ++i)
                paintOver(whole[i], shape.alpha);
            for (int px = fullRight; px < right; ++px)
                paintOver(row[px - at.x()],
                          byteProduct(shape.alpha, uint(std::lround(shape.covered(px, py) * 255))));
        }
    }
    return true;
}
