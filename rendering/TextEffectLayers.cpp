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

#include "rendering/BoundedMemo.h"
#include "rendering/ColourFontGlyphs.h"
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

// The font's tables as one font file: sfnt header, table directory sorted by tag, each table
// padded to four bytes. Checksums are left at zero; FreeType does not check them.
QByteArray fontFileFromTables(const QRawFont& font)
{
    static constexpr const char* kTags[] = {"CFF ", "GDEF", "GPOS", "GSUB", "OS/2", "cmap", "cvt ",
                                            "fpgm", "gasp", "glyf", "head", "hhea", "hmtx", "kern",
                                            "loca", "maxp", "name", "post", "prep", "vhea", "vmtx"};
    QList<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : kTags)
        if (QByteArray table = font.fontTable(tag); !table.isEmpty())
            tables.append({QByteArray(tag, 4), table});
    const auto put16 = [](QByteArray& out, quint32 v) {
        out.append(char(v >> 8 & 0xff)).append(char(v & 0xff));
    };
    const auto put32 = [&](QByteArray& out, quint32 v) {
        put16(out, v >> 16);
        put16(out, v & 0xffff);
    };
    const bool cff = std::any_of(tables.cbegin(), tables.cend(),
                                 [](const auto& t) { return t.first == "CFF "; });
    const auto count = quint32(tables.size());
    quint32 entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const quint32 searchRange = 16u << entrySelector;
    QByteArray file;
    put32(file, cff ? 0x4F54544Fu : 0x00010000u); // "OTTO" or TrueType
    put16(file, count);
    put16(file, searchRange);
    put16(file, entrySelector);
    put16(file, count * 16 - searchRange);
    quint32 offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        file.append(tag);
        put32(file, 0);
        put32(file, offset);
        put32(file, quint32(table.size()));
        offset += (quint32(table.size()) + 3) & ~3u;
    }
    for (const auto& table : tables) {
        file.append(table.second);
        file.append(QByteArray((4 - table.second.size() % 4) % 4, '\0'));
    }
    return file;
}

// Qt's FreeType engines share one face per font file, and that face keeps the sub-pixel offset
// of the last glyph any of them rendered: the outlines it gives are shifted by up to a font unit,
// so they would depend on what the thread drew before. Outlines are taken from a copy of the
// font in an engine of its own that never renders. A variable font's instance, or a face Qt
// emboldens or slants itself, cannot be rebuilt from its tables: those keep the drawing engine,
// whose first outline of each glyph is kept so that a stroke at least comes out the same on
// every draw of the thread.
QRawFont outlineFont(const QRawFont& font)
{
    constexpr qsizetype kMaximumCopies = 64;
    thread_local QHash<QRawFont, QRawFont> copies;
    return rememberedValue(copies, kMaximumCopies, font, [&] {
        if (font.isValid() && font.fontTable("fvar").isEmpty()) {
            const QRawFont own(fontFileFromTables(font), font.pixelSize(),
                               font.hintingPreference());
            if (own.isValid() && own.familyName() == font.familyName() &&
                own.weight() == font.weight() && own.style() == font.style() &&
                own.unitsPerEm() == font.unitsPerEm())
                return own;
        }
        return font;
    });
}

QPainterPath glyphOutline(const QRawFont& font, quint32 glyph)
{
    constexpr qsizetype kMaximumCachedOutlines = 8192;
    thread_local QHash<std::pair<QRawFont, quint32>, QPainterPath> outlines;
    const auto key = std::make_pair(font, glyph);
    return rememberedValue(outlines, kMaximumCachedOutlines, key,
                           [&] { return outlineFont(font).pathForGlyph(glyph); });
}

bool isColourRun(const TextEffectDrawing& drawing, qsizetype run)
{
    return run < drawing.colourRuns.size() && drawing.colourRuns[run];
}

// Only the runs of plain fonts are stroked: a colour glyph has no outline, and asking for one
// would break its layout on this thread (see ColourFontGlyphs).
void strokeGlyphs(QPainter& painter, const TextEffectDrawing& drawing, QPointF topLeft,
                  const TextEffectLayers::Stroke& stroke)
{
    const QList<QGlyphRun>& runs = drawing.layout.glyphRuns();
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (isColourRun(drawing, r))
            continue;
        const QGlyphRun& run = runs[r];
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

// The runs of plain fonts (colour == false) or of colour fonts, in the painter's pen. Glyph runs
// keep their underlines; colour glyphs ignore the pen.
void drawRuns(QPainter& painter, const TextEffectDrawing& drawing, QPointF topLeft, bool colour)
{
    const QList<QGlyphRun>& runs = drawing.layout.glyphRuns();
    for (qsizetype r = 0; r < runs.size(); ++r)
        if (isColourRun(drawing, r) == colour)
            painter.drawGlyphRun(topLeft, runs[r]);
}

void drawPlainRuns(QPainter& painter, const TextEffectDrawing& drawing, QPointF topLeft,
                   const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color));
    drawRuns(painter, drawing, topLeft, false);
    painter.restore();
}

// The colour glyphs as themselves, at the alpha of `color`; an underline under them takes the
// colour itself.
void drawColourPictures(QPainter& painter, const TextEffectDrawing& drawing, QPointF topLeft,
                        const QColor& color)
{
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(double(color.alphaF()), 0.0, 1.0));
    painter.setPen(QPen(TextEffectLayers::withAlpha(color, 1)));
    drawRuns(painter, drawing, topLeft, true);
    painter.restore();
}

// The colour glyphs' shape in one colour, drawn apart at device resolution: their whole
// picture, or with a band width the band of that width centred on the picture's edge, as a
// stroke of its outline would cover. A band is one layer per run, as its width is a percentage
// of the run's font size.
void drawColourSilhouettes(QPainter& painter, const TextEffectDrawing& drawing, QPointF topLeft,
                           const QColor& color, double bandPercent = 0)
{
    if (color.alpha() == 0)
        return;
    const QList<QGlyphRun>& runs = drawing.layout.glyphRuns();
    const auto paint = [&](const QRectF& glyphBounds, double bandWidth, auto&& drawGlyphs) {
        const double margin = bandWidth / 2 + 2;
        TextEffectLayers::Layer layer(painter,
                                      glyphBounds.adjusted(-margin, -margin, margin, margin));
        if (!layer.isValid())
            return;
        drawGlyphs(layer.painter());
        QImage& image = layer.finishedImage();
        if (bandWidth > 0) {
            image = ColourFontGlyphs::edgeBand(image, bandWidth / 2 * layer.pixelsPerUnit());
            if (image.isNull())
                return;
        }
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(QPointF(), image.deviceIndependentSize()), color);
        tint.end();
        layer.composite();
    };
    if (bandPercent <= 0) {
        QRectF bounds;
        for (qsizetype r = 0; r < runs.size(); ++r)
            if (isColourRun(drawing, r))
                bounds |= runs[r].boundingRect().translated(topLeft);
        paint(bounds, 0, [&](QPainter& p) { drawRuns(p, drawing, topLeft, true); });
        return;
    }
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (!isColourRun(drawing, r))
            continue;
        const double width = bandPercent / 100 * runs[r].rawFont().pixelSize();
        if (!(width > 0) || !std::isfinite(width))
            continue;
        paint(runs[r].boundingRect().translated(topLeft), width,
              [&](QPainter& p) { p.drawGlyphRun(topLeft, runs[r]); });
    }
}

void paintCopy(QPainter& painter, const TextEffectDrawing& drawing,
               const TextEffectLayers::Copy& copy)
{
    const QPointF topLeft = drawing.rect.topLeft() + copy.offset;
    if (drawing.colourRuns.isEmpty()) {
        if (copy.stroke)
            strokeGlyphs(painter, drawing, topLeft, *copy.stroke);
        else
            drawing.layout.draw(painter, topLeft, copy.foreground);
        return;
    }
    // The layout would draw its colour glyphs as themselves in every copy, so the runs are
    // drawn one by one: the plain ones in the copy's colour, the colour ones as the copy wants.
    if (copy.stroke) {
        strokeGlyphs(painter, drawing, topLeft, *copy.stroke);
        drawColourSilhouettes(painter, drawing, topLeft, copy.stroke->color, copy.stroke->width);
        return;
    }
    drawPlainRuns(painter, drawing, topLeft, copy.foreground);
    switch (copy.colourGlyphs) {
    case TextEffectLayers::ColourGlyphs::silhouette:
        drawColourSilhouettes(painter, drawing, topLeft, copy.foreground);
        break;
    case TextEffectLayers::ColourGlyphs::picture:
        drawColourPictures(painter, drawing, topLeft, copy.foreground);
        break;
    case TextEffectLayers::ColourGlyphs::omitted:
        break;
    }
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
                             drawing.largestFontSize,
                             drawing.colourRuns};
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
    m_pixelsPerUnit = std::sqrt(std::abs(target.combinedTransform().determinant())) * ratio;
    m_valid = true;
}

Layer::~Layer() = default;

QImage& Layer::finishedImage()
{
    m_painter.reset();
    return m_image;
}

void Layer::composite(const std::optional<Shadow>& shadow)
{
    if (!m_valid)
        return;
    m_valid = false;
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

void drawCopy(const TextEffectDrawing& drawing, const QColor& color, QPointF offset,
              ColourGlyphs colourGlyphs)
{
    drawCopy(drawing, Copy{color, offset, std::nullopt, std::nullopt, colourGlyphs});
}

void drawBody(const TextEffectDrawing& drawing, const QColor& color)
{
    drawCopy(drawing, color, {}, ColourGlyphs::picture);
}

void drawOver(const TextEffectDrawing& drawing, const QColor& color, QPointF offset)
{
    drawCopy(drawing, color, offset, ColourGlyphs::omitted);
}

double aboveBottom(const TextEffectDrawing& drawing, double fraction)
{
    const QRectF& r = drawing.rect;
    // With y growing upwards the bottom edge is the rectangle's smaller y.
    if (drawing.yDirection < 0)
        return r.top() + fraction * r.height();
    return r.bottom() - fraction * r.height();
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
                            QPointF offset, ColourGlyphs colourGlyphs)
{
    Layer layer(drawing.painter, copyBounds(drawing, offset));
    if (!layer.isValid()) {
        drawCopy(drawing, colors.isEmpty() ? SystemColors::label() : colors.first(), offset,
                 colourGlyphs);
        return;
    }
    // A gradient that cannot be made leaves the whole layer out.
    const std::optional<QLinearGradient> gradient = linearGradient(colors, locations, start, end);
    if (!gradient)
        return;
    const QPointF topLeft = drawing.rect.topLeft() + offset;
    QPainter& painter = layer.painter();
    if (drawing.colourRuns.isEmpty()) {
        drawing.layout.draw(painter, topLeft, white());
    } else {
        drawPlainRuns(painter, drawing, topLeft, white());
        if (colourGlyphs == ColourGlyphs::silhouette)
            drawRuns(painter, drawing, topLeft, true);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(copyBounds(drawing, offset), *gradient);
    layer.composite();
    if (!drawing.colourRuns.isEmpty() && colourGlyphs == ColourGlyphs::picture)
        drawColourPictures(drawing.painter, drawing, topLeft, withAlpha(colors.first(), 1));
}

} // namespace TextEffectLayers
