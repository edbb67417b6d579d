#include "rendering/TextEffectLayers.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <utility>

#include "rendering/DropShadow.h"
#include "rendering/SystemColors.h"

namespace {

// The image's coverage in one colour, for a shadow that is not blurred.
QImage tinted(const QImage& image, const QColor& color)
{
    QImage result = image.copy();
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(), image.deviceIndependentSize()), color);
    return result;
}

// Qt's FreeType engine lets the sub-pixel offset of the last glyph it rendered shift the
// outlines it extracts by up to a font unit, so one glyph's outline depends on what was drawn
// before it. The first outline of each glyph is kept (per thread, as font engines are), so that
// a stroke comes out the same on every draw.
QPainterPath glyphOutline(const QRawFont& font, quint32 glyph)
{
    constexpr qsizetype kMaximumCachedOutlines = 8192;
    thread_local QHash<std::pair<QRawFont, quint32>, QPainterPath> outlines;
    const auto key = std::make_pair(font, glyph);
    if (const auto found = outlines.constFind(key); found != outlines.cend())
        return *found;
    if (outlines.size() >= kMaximumCachedOutlines)
        outlines.clear();
    const QPainterPath outline = font.pathForGlyph(glyph);
    outlines.insert(key, outline);
    return outline;
}

void strokeGlyphs(QPainter& painter, const AttributedTextLayout& layout, QPointF topLeft,
                  const TextEffectLayers::Stroke& stroke)
{
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const double width = stroke.width / 100 * font.pixelSize();
        if (!(width > 0) || !std::isfinite(width))
            continue;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QPainterPath outline;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outline.addPath(glyphOutline(font, glyphs[i]).translated(topLeft + positions[i]));
        painter.strokePath(outline,
                           QPen(stroke.color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
}

void paintCopy(QPainter& painter, const TextEffectDrawing& drawing,
               const TextEffectLayers::Copy& copy)
{
    const QPointF topLeft = drawing.rect.topLeft() + copy.offset;
    if (copy.stroke)
        strokeGlyphs(painter, drawing.layout, topLeft, *copy.stroke);
    else
        drawing.layout.draw(painter, topLeft, copy.foreground);
}

} // namespace

namespace TextEffectLayers {

QColor withAlpha(const QColor& color, double alpha)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

QColor calibrated(double red, double green, double blue, double alpha)
{
    const auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

QColor calibratedWhite(double white, double alpha)
{
    return calibrated(white, white, white, alpha);
}

QColor white()
{
    return calibratedWhite(1);
}

QColor black()
{
    return calibratedWhite(0);
}

QPointF downward(const TextEffectDrawing& drawing, double dx, double dy)
{
    return QPointF(dx, dy * drawing.yDirection);
}

QSizeF logicalDeviceSize(const QPaintDevice& device)
{
    if (const auto* image = dynamic_cast<const QImage*>(&device))
        return image->deviceIndependentSize();
    if (const auto* pixmap = dynamic_cast<const QPixmap*>(&device))
        return pixmap->deviceIndependentSize();
    return QSizeF(device.width(), device.height());
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawBlurredBackdrop(const TextEffectDrawing& drawing, const QPainterPath& clip,
                         double blurRadius)
{
    if (!drawing.backdropImage || !drawing.canvasSize)
        return;
    const QRectF target = drawing.backdropDrawRect.value_or(QRectF(QPointF(), *drawing.canvasSize));
    const std::optional<QImage> blurred =
        TextEffectRenderer::blurredImage(*drawing.backdropImage, blurRadius);
    if (!blurred)
        return;
    QPainter& painter = drawing.painter;
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, *blurred);
    painter.restore();
}

TextEffectDrawing onPainter(const TextEffectDrawing& drawing, QPainter& painter)
{
    return TextEffectDrawing{painter,
                             drawing.string,
                             drawing.layout,
                             drawing.rect,
                             drawing.fontSize,
                             drawing.yDirection,
                             drawing.fillColor,
                             drawing.backdropImage,
                             drawing.canvasSize,
                             drawing.backdropDrawRect,
                             drawing.inkRect,
                             drawing.largestFontSize};
}

QRectF copyBounds(const TextEffectDrawing& drawing, QPointF offset, double strokeWidth)
{
    const double size = drawing.largestFontSize;
    const double margin = 0.3 * size + 2 + std::max(strokeWidth, 0.0) / 100 * size / 2;
    return drawing.inkRect.translated(offset).adjusted(-margin, -margin, margin, margin);
}

Layer::Layer(QPainter& target, const QRectF& userBounds)
    : m_target(target)
{
    const QPaintDevice* device = target.device();
    if (!device || !target.isActive())
        return;
    const QRectF visible(QPointF(), logicalDeviceSize(*device));
    // Clipping in floating point first keeps huge bounds from overflowing the integer rect.
    const QRectF mapped = target.combinedTransform().mapRect(userBounds).intersected(visible);
    if (mapped.isEmpty())
        return;
    m_deviceBounds = mapped.toAlignedRect().intersected(visible.toAlignedRect());
    if (m_deviceBounds.isEmpty())
        return;
    const double ratio = std::max(device->devicePixelRatio(), 1.0);
    m_image = QImage(int(std::ceil(m_deviceBounds.width() * ratio)),
                     int(std::ceil(m_deviceBounds.height() * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        return;
    m_image.setDevicePixelRatio(ratio);
    m_image.setDotsPerMeterX(2835); // 72 dpi, as every image that receives text
    m_image.setDotsPerMeterY(2835);
    m_image.fill(Qt::transparent);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHints(target.renderHints());
    m_painter->setTransform(target.combinedTransform() *
                            QTransform::fromTranslate(-m_deviceBounds.x(), -m_deviceBounds.y()));
}

Layer::~Layer() = default;

void Layer::composite(const std::optional<Shadow>& shadow)
{
    if (!m_painter)
        return;
    m_painter.reset();
    const QPointF origin = m_deviceBounds.topLeft();
    m_target.save();
    m_target.resetTransform();
    if (shadow && shadow->color.alpha() > 0) {
        if (shadow->blur > 0)
            DropShadow::draw(m_target, m_image, QRectF(m_deviceBounds), shadow->color,
                             shadow->offset, shadow->blur);
        else
            m_target.drawImage(origin + shadow->offset, tinted(m_image, shadow->color));
    }
    m_target.drawImage(origin, m_image);
    m_target.restore();
}

void drawShadowed(QPainter& painter, const QRectF& userBounds, const Shadow& shadow,
                  const std::function<void(QPainter&)>& paint)
{
    Layer layer(painter, userBounds);
    if (!layer.isValid()) {
        paint(painter);
        return;
    }
    paint(layer.painter());
    layer.composite(shadow);
}

void drawCopy(const TextEffectDrawing& drawing, const Copy& copy)
{
    if (!copy.shadow) {
        paintCopy(drawing.painter, drawing, copy);
        return;
    }
    const double strokeWidth = copy.stroke ? copy.stroke->width : 0;
    drawShadowed(drawing.painter, copyBounds(drawing, copy.offset, strokeWidth), *copy.shadow,
                 [&](QPainter& painter) { paintCopy(painter, drawing, copy); });
}

void drawCopy(const TextEffectDrawing& drawing, const QColor& color, QPointF offset)
{
    drawCopy(drawing, Copy{color, offset, std::nullopt, std::nullopt});
}

void drawGlow(const TextEffectDrawing& drawing, const QColor& color, double blur)
{
    drawCopy(drawing, Copy{color, {}, Shadow{color, {}, blur}, std::nullopt});
}

std::optional<QLinearGradient> linearGradient(const QList<QColor>& colors,
                                              const QList<double>& locations, QPointF start,
                                              QPointF end)
{
    if (colors.isEmpty() || colors.size() != locations.size())
        return std::nullopt;
    QGradientStops stops;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        if (!std::isfinite(locations[i]))
            return std::nullopt;
        const QColor color = colors[i].isValid() ? colors[i].toRgb() : colors[i];
        stops.append({std::clamp(locations[i], 0.0, 1.0), color});
    }
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    QLinearGradient gradient(start, end);
    gradient.setStops(stops);
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

void drawGradientMaskedText(const TextEffectDrawing& drawing, const QList<QColor>& colors,
                            const QList<double>& locations, QPointF start, QPointF end,
                            QPointF offset)
{
    Layer layer(drawing.painter, copyBounds(drawing, offset));
    if (!layer.isValid()) {
        drawCopy(drawing, colors.isEmpty() ? SystemColors::label() : colors.first(), offset);
        return;
    }
    // A gradient that cannot be made leaves the whole layer out.
    const std::optional<QLinearGradient> gradient = linearGradient(colors, locations, start, end);
    if (!gradient)
        return;
    QPainter& painter = layer.painter();
    drawing.layout.draw(painter, drawing.rect.topLeft() + offset, white());
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(copyBounds(drawing, offset), *gradient);
    layer.composite();
}

} // namespace TextEffectLayers
