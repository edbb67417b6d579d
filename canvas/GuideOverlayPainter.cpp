/*
 * Paints the helper lines that lie over the canvas: the preview frame, the safe zone, thirds,
 * panel joints and snap guides. Coordinates run from 0,0 to the given size in the painter's own
 * units. Path functions hold the geometry without painting, and the draw functions stroke the
 * result through strokePath(), which leaves the painter's state as it was. Only the preview frame
 * keeps something between calls: an image per thread, reused while size, scale and accent stay the
 * same.
 */
#include "canvas/GuideOverlayPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "canvas/CanvasAccent.h"
#include "rendering/SystemColors.h"

namespace {

// The brush is switched off because drawPath() would otherwise fill the shape with whatever brush
// the caller had set.
void strokePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(path);
    painter.restore();
}

QColor yellow(double opacity)
{
    return withOpacity(SystemColors::systemYellow(), opacity);
}

} // namespace

namespace GuideOverlayPainter {

void drawPreviewBounds(QPainter& painter, QSizeF size, const QColor& accent)
{
    const QRectF bounds(QPointF(0, 0), size);
    // The frame lies along the edges and in the corners: a repaint clipped clear of them does
    // not stroke it, which is most of its cost.
    constexpr double kReach = 12;
    // The corners have radius 8 and the inner line starts 1 further in, so the curves end 9 from
    // the edge, which leaves 3 for the pen. A larger radius, inset or pen needs a larger kReach,
    // or this test and the bands below would cut the frame. At 400 x 800, a clip within 12 to 388
    // and 12 to 788 is skipped.
    if (painter.hasClipping() &&
        bounds.adjusted(kReach, kReach, -kReach, -kReach).contains(painter.clipBoundingRect()))
        return;
    // Stroked once into an image at the device's scale, then copied band by band along the
    // edges: the canvas repaints it on every edit. Only where the image lands on whole pixels.
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    const QSize pixels = (size * scale).toSize();
    // Rotation, mirroring, unequal scales and fractional positions are stroked directly, since
    // copying the image would then blur or distort it. A width of 333.5 passes at scale 2, being
    // 667 pixels, but not at scale 1.
    if (device.type() > QTransform::TxScale || !(scale > 0) || device.m22() != scale ||
        !whole(device.dx()) || !whole(device.dy()) || !whole(size.width() * scale) ||
        !whole(size.height() * scale) || pixels.isEmpty()) {
        strokePreviewBounds(painter, size, accent);
        return;
    }
    static thread_local QImage frame;
    static thread_local QRgb frameAccent = 0;
    // The pixel size alone is not enough: 200 x 100 at scale 2 and 400 x 200 at scale 1 both need
    // 400 x 200 pixels, but their lines differ in thickness.
    if (frame.size() != pixels || frame.devicePixelRatio() != scale ||
        frameAccent != accent.rgba()) {
        frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            // The painter scales by itself here because the image has no pixel ratio yet; with the
            // ratio set first, the scale would apply twice. The block ends the painter before the
            // image is changed and copied.
            QPainter layer(&frame);
            layer.scale(scale, scale);
            strokePreviewBounds(layer, size, accent);
        }
        frame.setDevicePixelRatio(scale);
        frameAccent = accent.rgba();
    }
    // Limited to half of each side so that bands do not overlap, which would blend the translucent
    // frame twice. At a height of 20 the top and bottom bands are 10 each and meet in the middle.
    const double band = std::min({kReach, size.width() / 2, size.height() / 2});
    const QRectF bands[] = {QRectF(0, 0, size.width(), band),
                            QRectF(0, size.height() - band, size.width(), band),
                            QRectF(0, band, band, size.height() - 2 * band),
                            QRectF(size.width() - band, band, band, size.height() - 2 * band)};
    // The target is in painter units but the source is in image pixels, hence the scale: at scale
    // 2, a band starting at 788 is read from row 1576.
    for (const QRectF& rect : bands)
        painter.drawImage(rect, frame, QRectF(rect.topLeft() * scale, rect.size() * scale));
}

void strokePreviewBounds(QPainter& painter, QSizeF size, const QColor& accent)
{
    const QRectF bounds(QPointF(0, 0), size);
    QPainterPath frame;
    frame.addRoundedRect(bounds, 8, 8);
    // The order matters: the black line of 1.5 lies over the white one of 4 and leaves 1.25 of
    // white on either side, so the edge shows on dark and light content.
    strokePath(painter, frame, canvasPen(withOpacity(Qt::white, 0.95), 4));
    strokePath(painter, frame, canvasPen(withOpacity(Qt::black, 0.55), 1.5));
    QPainterPath inset;
    inset.addRoundedRect(bounds.adjusted(1, 1, -1, -1), 8, 8);
    strokePath(painter, inset, canvasPen(withOpacity(accent, 0.75), 1));
}

QPainterPath safeZoneMaskPath(const QRectF& bounds, const QRectF& safeRect)
{
    QPainterPath path;
    // With odd-even filling, a point inside both rectangles counts twice and stays clear, so only
    // the area around the safe zone is shaded.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(bounds);
    path.addRect(safeRect);
    return path;
}

void drawSafeZone(QPainter& painter, const QRectF& safeRect, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(safeZoneMaskPath(QRectF(QPointF(0, 0), size), safeRect),
                     withOpacity(Qt::black, 0.18));
    painter.restore();
    QPainterPath outline;
    outline.addRect(safeRect);
    // Stroked after the shading, so the dark fill does not dim the inner half of the line.
    strokePath(painter, outline, canvasPen(yellow(0.95), 2.2, {8, 5}));
}

QPainterPath thirdsPath(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    path.moveTo(w / 3, 0);
    path.lineTo(w / 3, h);
    path.moveTo(2 * w / 3, 0);
    path.lineTo(2 * w / 3, h);
    path.moveTo(0, h / 3);
    path.lineTo(w, h / 3);
    path.moveTo(0, 2 * h / 3);
    path.lineTo(w, 2 * h / 3);
    return path;
}

void drawThirds(QPainter& painter, QSizeF size)
{
    strokePath(painter, thirdsPath(size), canvasPen(yellow(0.85), 1.4, {7, 6}));
}

QPainterPath panelJointPath(qint64 span, QSizeF size)
{
    QPainterPath path;
    if (span < 2)
        return path;
    // More joints than points would only paint the canvas solid.
    const qint64 drawn = std::min<qint64>(span, std::max<qint64>(qint64(size.width()), 2));
    for (qint64 i = 1; i < drawn; ++i) {
        const double x = double(i) * size.width() / double(drawn);
        path.moveTo(x, 0);
        path.lineTo(x, size.height());
    }
    return path;
}

void drawPanelJoints(QPainter& painter, qint64 span, QSizeF size)
{
    strokePath(painter, panelJointPath(span, size), canvasPen(yellow(0.9), 1.8, {9, 5}));
}

void drawGuides(QPainter& painter, GuideMode mode, CanvasFormat format, SafeZonePreset preset,
                const Slide& slide, QSizeF size)
{
    switch (mode) {
    case GuideMode::off:
        return;
    case GuideMode::safe:
        drawSafeZone(painter, CanvasSnapEngine::safeZoneRect(preset, format, size), size);
        return;
    case GuideMode::thirds:
        drawThirds(painter, size);
        return;
    case GuideMode::joints:
        // A span below 1 counts as a single panel, which has no joints, so nothing is drawn.
        drawPanelJoints(painter, std::max<qint64>(slide.span, 1), size);
        return;
    }
}

QPainterPath snapGuidePath(const SnapGuide& guide, QSizeF size)
{
    QPainterPath path;
    // The axis names the direction of the line, so position is an x for a vertical guide and a y
    // otherwise. It is not limited to the canvas here.
    if (guide.axis == SnapGuideAxis::vertical) {
        path.moveTo(guide.position, 0);
        path.lineTo(guide.position, size.height());
    } else {
        path.moveTo(0, guide.position);
        path.lineTo(size.width(), guide.position);
    }
    return path;
}

void drawSnapGuide(QPainter& painter, const SnapGuide& guide, QSizeF size, const QColor& accent)
{
    strokePath(painter, snapGuidePath(guide, size), canvasPen(withOpacity(accent, 0.9), 1, {5, 4}));
}

} // namespace GuideOverlayPainter
