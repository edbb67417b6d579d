#include "icons/IconVectorRenderer.h"

#include <QList>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "icons/IconVectorCatalog.h"
#include "icons/SVGPathParser.h"
#include "model/TextUtilities.h"

namespace {

// Anything larger is a broken size, not an icon; refusing it keeps allocation bounded.
constexpr double kMaximumPixelSide = 16384;

std::optional<double> numberAttribute(const IconVectorNode& node, const QString& name)
{
    const auto found = node.attributes.constFind(name);
    if (found == node.attributes.constEnd())
        return std::nullopt;
    return SVGNumber::parse(found.value());
}

bool hasNumbers(const IconVectorNode& node, std::initializer_list<const char*> names,
                double* values)
{
    for (const char* name : names) {
        const std::optional<double> value = numberAttribute(node, QString::fromLatin1(name));
        if (!value)
            return false;
        *values++ = *value;
    }
    return true;
}

bool paints(const IconVectorNode& node, const QString& attribute)
{
    const auto found = node.attributes.constFind(attribute);
    return found != node.attributes.constEnd() && found.value() != u"none";
}

void drawNode(const IconVectorNode& node, const QColor& color, QPainter& painter)
{
    std::optional<QPainterPath> path = IconVectorRenderer::nodePath(node);
    if (!path)
        return;
    painter.save();
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (const std::optional<double> width = numberAttribute(node, QStringLiteral("stroke-width")))
        pen.setWidthF(std::max(*width, 0.0));
    if (const std::optional<double> opacity = numberAttribute(node, QStringLiteral("opacity")))
        painter.setOpacity(painter.opacity() * std::clamp(*opacity, 0.0, 1.0));

    const bool fill = paints(node, QStringLiteral("fill"));
    const bool stroke = fill ? paints(node, QStringLiteral("stroke")) : true;
    const bool evenOdd = node.attributes.value(QStringLiteral("fill-rule")) == u"evenodd";
    path->setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    if (fill)
        painter.fillPath(*path, color);
    if (stroke)
        painter.strokePath(*path, pen);
    painter.restore();
}

} // namespace

namespace IconVectorRenderer {

QColor fallbackColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.85f);
}

std::optional<QColor> iconColor(QStringView colorHex)
{
    QString text = trimmedWhitespaceAndNewlines(colorHex);
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    for (const QChar c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127)
            return std::nullopt;
    const quint32 value = text.toUInt(nullptr, 16);
    if (text.size() == 6)
        return QColor::fromRgb((value >> 16) & 255, (value >> 8) & 255, value & 255);
    return QColor::fromRgb((value >> 24) & 255, (value >> 16) & 255, (value >> 8) & 255,
                           value & 255);
}

std::optional<QPainterPath> pointListPath(QStringView points, bool close)
{
    QList<double> numbers;
    const QString spaced = points.toString().replace(u',', u' ');
    for (const QStringView piece : QStringView(spaced).split(u' ', Qt::SkipEmptyParts))
        if (const std::optional<double> value = SVGNumber::parse(piece))
            numbers.append(*value);
    if (numbers.size() < 4 || numbers.size() % 2 != 0)
        return std::nullopt;
    QPainterPath path;
    path.moveTo(numbers[0], numbers[1]);
    for (qsizetype i = 2; i < numbers.size(); i += 2)
        path.lineTo(numbers[i], numbers[i + 1]);
    if (close)
        path.closeSubpath();
    return path;
}

std::optional<QPainterPath> nodePath(const IconVectorNode& node)
{
    double v[4] = {};
    QPainterPath path;
    if (node.tag == u"path") {
        const auto data = node.attributes.constFind(QStringLiteral("d"));
        if (data == node.attributes.constEnd())
            return std::nullopt;
        return SVGPathParser::parse(data.value());
    }
    if (node.tag == u"line") {
        if (!hasNumbers(node, {"x1", "y1", "x2", "y2"}, v))
            return std::nullopt;
        path.moveTo(v[0], v[1]);
        path.lineTo(v[2], v[3]);
        return path;
    }
    if (node.tag == u"circle") {
        if (!hasNumbers(node, {"cx", "cy", "r"}, v))
            return std::nullopt;
        path.addEllipse(QRectF(v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]));
        return path;
    }
    if (node.tag == u"ellipse") {
        if (!hasNumbers(node, {"cx", "cy", "rx", "ry"}, v))
            return std::nullopt;
        path.addEllipse(QRectF(v[0] - v[2], v[1] - v[3], 2 * v[2], 2 * v[3]));
        return path;
    }
    if (node.tag == u"rect") {
        if (!hasNumbers(node, {"x", "y", "width", "height"}, v))
            return std::nullopt;
        const QRectF rect(v[0], v[1], v[2], v[3]);
        // Only "rx" rounds the corners, across and down alike.
        const std::optional<double> rx = numberAttribute(node, QStringLiteral("rx"));
        if (rx && *rx > 0)
            path.addRoundedRect(rect, *rx, *rx);
        else
            path.addRect(rect);
        return path;
    }
    if (node.tag == u"polyline" || node.tag == u"polygon") {
        const auto points = node.attributes.constFind(QStringLiteral("points"));
        if (points == node.attributes.constEnd())
            return std::nullopt;
        return pointListPath(points.value(), node.tag == u"polygon");
    }
    return std::nullopt;
}

void draw(const IconVectorDefinition& definition, const QColor& color, QPainter& painter,
          QSizeF size)
{
    const double viewWidth = std::max(definition.viewBoxWidth, 1.0);
    const double viewHeight = std::max(definition.viewBoxHeight, 1.0);
    const double scale =
        std::max(std::min(size.width() / viewWidth, size.height() / viewHeight), 0.0001);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((size.width() - viewWidth * scale) / 2 - definition.viewBoxMinX * scale,
                      (size.height() - viewHeight * scale) / 2 - definition.viewBoxMinY * scale);
    painter.scale(scale, scale);
    for (const IconVectorNode& node : definition.nodes)
        drawNode(node, color, painter);
    painter.restore();
}

void draw(const IconVectorDefinition& definition, QStringView colorHex, QPainter& painter,
          QSizeF size)
{
    draw(definition, iconColor(colorHex).value_or(fallbackColor()), painter, size);
}

std::optional<QImage> renderedImage(const IconVectorDefinition& definition, const QColor& color,
                                    QSizeF size)
{
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) ||
        size.width() > kMaximumPixelSide || size.height() > kMaximumPixelSide)
        return std::nullopt;
    const int pixelWidth = std::max(int(std::ceil(size.width())), 1);
    const int pixelHeight = std::max(int(std::ceil(size.height())), 1);
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (size.width() > 0 && size.height() > 0)
        painter.scale(pixelWidth / size.width(), pixelHeight / size.height());
    draw(definition, color, painter, size);
    painter.end();
    return image;
}

std::optional<QImage> renderedImage(IconOverlayProvider provider, QStringView name,
                                    QStringView colorHex, QSizeF size)
{
    const std::optional<IconVectorDefinition> definition =
        IconVectorCatalog::definition(provider, name);
    if (!definition)
        return std::nullopt;
    return renderedImage(*definition, iconColor(colorHex).value_or(fallbackColor()), size);
}

} // namespace IconVectorRenderer
