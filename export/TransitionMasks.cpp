/*
 * Turns a transition's progress into masks, each a path with an opacity, and draws one image
 * through them over the other. The mask builders work in up space, where y grows toward the top,
 * and return which image lies inside; drawMaskedImages then draws the outside image whole and the
 * inside one through the masks. For that, the paths are flipped into frame pixels, rasterised into
 * one 8-bit coverage image and composited, straight into the frame where possible and through a
 * layer otherwise. Coverage and layer borrow scratch buffers reused from frame to frame, so a
 * coverage must be drawn before the next is made. Pixelize, the grey fade and the blur use no
 * masks.
 */
#include "export/TransitionMasks.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "export/FrameScratch.h"
#include "export/MaskCoverage.h"
#include "rendering/Filters.h"

namespace {

// One less than the divisor in featherAlpha, so the outermost step still has an opacity of 0.5 /
// 64, about 0.008; an eighth step would have none.
constexpr int kFeatherSteps = 7;

// NaN and both infinities become 0, so an infinite progress shows the start of a transition and
// not its end.
double clamped01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Expects p in 0...1 and keeps both ends, with no slope there: 0.25 gives 0.0625 * 2.5 = 0.156.
double smoothstep(double p)
{
    return p * p * (3 - 2 * p);
}

// Negative sizes count as empty, as do NaN sizes, since both comparisons fail for them.
bool hasArea(const QRectF& rect)
{
    return rect.width() > 0 && rect.height() > 0;
}

QRectF grown(const QRectF& rect, double by)
{
    return rect.adjusted(-by, -by, by, by);
}

QPainterPath disc(const QPointF& centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath polygonPath(const QList<QPointF>& points)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Half the diagonal, the radius at which a centred disc reaches the corners: about 1101 for 1920 x
// 1080.
double maximumRadius(const QRectF& rect)
{
    return std::hypot(rect.width() / 2, rect.height() / 2);
}

using Mask = UpFramePainter::Mask;

// The disc of the mask and ever wider discs around it, fainter each step.
QList<Mask> discWithFeather(const QRectF& frame, double radius)
{
    // Without this the feather discs would still be added around a disc of no size and leave a
    // soft spot in the centre. An empty list makes drawMaskedImages show the outside image alone.
    if (radius <= 0)
        return {};
    QList<Mask> masks{{disc(frame.center(), radius), 1}};
    const double feather = TransitionMasks::featherWidth(frame);
    // The discs are nested, so a pixel just outside the solid disc lies under all seven. Painted
    // over one another they add up to about 0.72 there, though the strongest alone is 0.38.
    for (int k = 1; k <= kFeatherSteps; ++k)
        masks.append({disc(frame.center(), radius + k * feather / kFeatherSteps),
                      TransitionMasks::featherAlpha(k)});
    return masks;
}

// The rectangle of the mask and ever larger copies of it inside the frame.
QList<Mask> rectWithFeather(const QRectF& frame, const QRectF& mask)
{
    if (!hasArea(mask))
        return {};
    QList<Mask> masks{{UpFramePainter::rectPath(mask), 1}};
    const double feather = TransitionMasks::featherWidth(frame);
    for (int k = 1; k <= kFeatherSteps; ++k) {
        // Cutting each copy at the frame leaves no feather along a side where the mask already
        // touches the frame's edge.
        const QRectF step = grown(mask, k * feather / kFeatherSteps) & frame;
        if (hasArea(step))
            masks.append({UpFramePainter::rectPath(step), TransitionMasks::featherAlpha(k)});
    }
    return masks;
}

// Blocks of about blockSize pixels: the image shrunk, then enlarged without interpolation.
void drawBlocks(UpFramePainter& frame, const QImage& image, qint64 blockSize, double alpha)
{
    const QRectF& rect = frame.frame();
    if (blockSize > 1) {
        // Whole division gives the number of blocks: 1920 x 1080 with blocks of 60 is 32 x 18. The
        // minimum of 1 keeps an image narrower than a block from asking for a null QImage.
        const int width = int(std::max<qint64>(qint64(rect.width()) / blockSize, 1));
        const int height = int(std::max<qint64>(qint64(rect.height()) / blockSize, 1));
        QImage small(width, height, QImage::Format_ARGB32_Premultiplied);
        // If the small image cannot be allocated, the code falls through to the plain draw below,
        // so the frame shows the image without blocks.
        if (!small.isNull()) {
            small.fill(Qt::transparent);
            {
                QPainter painter(&small);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(QRectF(0, 0, width, height), image);
            }
            frame.painter().save();
            // Enlarging with smoothing would blur the blocks into each other. The save and restore
            // around it give the caller's hint back.
            frame.painter().setRenderHint(QPainter::SmoothPixmapTransform, false);
            frame.draw(small, rect, alpha);
            frame.painter().restore();
            return;
        }
    }
    frame.draw(image, rect, alpha);
}

} // namespace

QRectF UpFramePainter::toPixels(const QRectF& up) const
{
    return toPixels(m_frame, up);
}

// Mirrors the rectangle within the frame, and applied twice returns the original. The height is
// subtracted because the upper edge in up space becomes the pixel rectangle's y: in a frame 100
// high, y 10 with height 20 becomes 100 - 10 - 20 = 70.
QRectF UpFramePainter::toPixels(const QRectF& frame, const QRectF& up)
{
    return {up.x(), 2 * frame.y() + frame.height() - up.y() - up.height(), up.width(), up.height()};
}

// A point has no height to subtract: in a frame 100 high, y 10 becomes 90.
QPointF UpFramePainter::toPixels(const QPointF& up) const
{
    return {up.x(), 2 * m_frame.y() + m_frame.height() - up.y()};
}

void UpFramePainter::draw(const QImage& image, const QRectF& up, double alpha)
{
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(alpha > 0))
        return;
    if (alpha >= 1) {
        m_painter.drawImage(toPixels(up), image);
        return;
    }
    m_painter.save();
    // This replaces the painter's own opacity and does not multiply it; the restore brings the
    // former value back. At alpha 1 and above the painter's opacity stays in force.
    m_painter.setOpacity(alpha);
    m_painter.drawImage(toPixels(up), image);
    m_painter.restore();
}

// The path stays in up space; coverage flips it later, so it must not be passed through toPixels
// first.
QPainterPath UpFramePainter::rectPath(const QRectF& up)
{
    QPainterPath path;
    path.addRect(up);
    return path;
}

namespace {

// A view of `size` at the top left of a scratch buffer kept on this thread from frame to frame
// while a transition runs, made at once as large as the frame: the masks' bounds grow frame after
// frame, and a buffer regrown to each would be faulted in anew every time.
QImage scratchView(QImage& store, QSize frame, QSize size, QImage::Format format)
{
    // The buffer only ever grows, in each direction to the larger of the frame and its old size.
    // Its format is set just here, so all callers sharing a slot must ask for the same format.
    if (store.width() < size.width() || store.height() < size.height())
        store = QImage(frame.expandedTo(store.size()), format);
    if (store.isNull())
        return QImage();
    // The view borrows the store's memory and row stride, and still holds the pixels of the last
    // use until the caller overwrites them. It is valid only until the store is reallocated, and
    // the next view of the same store writes over it.
    return QImage(store.bits(), size.width(), size.height(), store.bytesPerLine(), format);
}

} // namespace

// Returns the masks' combined alpha together with the frame pixel of its top left corner, or
// nothing when no mask touches the frame or no buffer can be made.
std::optional<UpFramePainter::Coverage> UpFramePainter::coverage(const QRectF& frame,
                                                                 const QList<Mask>& masks)
{
    // The same mirroring as toPixels, y to 2 * frame.y() + height - y, written as a matrix so that
    // whole paths can be mapped.
    const QTransform flip(1, 0, 0, -1, 0, 2 * frame.y() + frame.height());
    QRectF area;
    QList<QPainterPath> paths;
    QList<QColor> colours;
    for (const Mask& mask : masks) {
        if (!(mask.alpha > 0))
            continue;
        paths.append(flip.map(mask.path));
        // Only the alpha reaches an Alpha8 image, so the black is arbitrary. The cap at 1 matters
        // because fromRgbF returns an invalid colour for an alpha above it.
        colours.append(QColor::fromRgbF(0, 0, 0, float(std::min(mask.alpha, 1.0))));
        area |= paths.last().boundingRect();
    }
    const QRect pixels = toPixels(frame, frame).toAlignedRect();
    // toAlignedRect rounds outward, so pixels an edge covers only in part stay within the bounds.
    // The intersection keeps the view no larger than the frame-sized buffer.
    const QRect bounds = area.toAlignedRect() & pixels;
    if (bounds.isEmpty())
        return std::nullopt;
    // Alpha alone, a quarter of a colour buffer.
    QImage alpha = scratchView(FrameScratch::image(FrameScratch::Slot::maskCoverage), pixels.size(),
                               bounds.size(), QImage::Format_Alpha8);
    if (alpha.isNull())
        return std::nullopt;
    if (MaskCoverage::cover(alpha, bounds.topLeft(), paths, colours))
        return Coverage{alpha, bounds.topLeft()};
    // The painter blends onto what is there, so leftovers of an earlier mask in the scratch buffer
    // have to be cleared first.
    alpha.fill(Qt::transparent);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Moves the frame pixel at the bounds' corner to the view's 0, 0, since the view covers
        // the bounds and not the whole frame.
        painter.translate(-bounds.topLeft());
        for (qsizetype index = 0; index < paths.size(); ++index)
            painter.fillPath(paths.at(index), colours.at(index));
    }
    return Coverage{alpha, bounds.topLeft()};
}

void UpFramePainter::drawMasked(const QImage& image, const QRectF& into, const QList<Mask>& masks)
{
    // The painter's own clips are aliased, so the masks become an antialiased alpha image that
    // the image is composited through, inside the masks' bounds only.
    const std::optional<Coverage> covered = coverage(m_frame, masks);
    // Nothing is drawn in this case, which leaves the outside image as drawMaskedImages painted
    // it.
    if (!covered)
        return;
    drawThrough(image, toPixels(into), *covered);
}

// `target` is in frame pixels, already flipped, unlike the up space rectangle drawMasked receives.
void UpFramePainter::drawThrough(const QImage& image, const QRectF& target, const Coverage& covered)
{
    const QImage& coverage = covered.alpha;
    const QRect bounds(covered.at, coverage.size());
    if (compositeThroughCoverage(image, target, coverage, bounds.topLeft()))
        return;
    // The layer is made only when the image cannot be composited straight into the frame.
    QImage layer = scratchView(FrameScratch::image(FrameScratch::Slot::maskLayer),
                               toPixels(m_frame).toAlignedRect().size(), bounds.size(),
                               QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(m_painter.renderHints());
        painter.translate(-bounds.topLeft());
        painter.drawImage(target, image);
        // The coverage already starts at the bounds' corner, so the shift used for the image must
        // be gone. DestinationIn then multiplies the layer by the coverage's alpha and keeps the
        // layer's colours.
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, coverage);
    }
    m_painter.drawImage(bounds.topLeft(), layer);
}

// Each refusal comes before the first pixel is written, so on false drawThrough can start over
// with a layer. True means the job is done, even if there was nothing to draw.
bool UpFramePainter::compositeThroughCoverage(const QImage& image, const QRectF& target,
                                              const QImage& coverage, QPoint at)
{
    // Only an image placed pixel for pixel on a plain premultiplied frame: anything scaled,
    // transformed, clipped or faded goes through the painter.
    QPaintDevice* device = m_painter.device();
    if (!device || device->devType() != QInternal::Image || m_painter.hasClipping() ||
        !m_painter.combinedTransform().isIdentity() || m_painter.opacity() < 1 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* canvas = static_cast<QImage*>(device);
    if (canvas->format() != QImage::Format_ARGB32_Premultiplied ||
        canvas->devicePixelRatio() != 1 || image.devicePixelRatio() != 1)
        return false;
    // The top byte of an RGB32 pixel carries no alpha, so it is forced to 255 when read below;
    // otherwise the blend could take the pixel for a translucent one.
    const bool opaqueWords = image.format() == QImage::Format_RGB32;
    if (!opaqueWords && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QPoint origin(int(std::lround(target.x())), int(std::lround(target.y())));
    // Refuses targets off whole pixels or of another size than the image: x 10.5 rounds to 11 and
    // no longer matches.
    if (target != QRectF(QPointF(origin), QSizeF(image.size())))
        return false;
    // The intersection keeps the reads from image and coverage and the writes to the frame in
    // range. If it is empty the loops do not run.
    const QRect area = QRect(at, coverage.size()) & QRect(origin, image.size()) & canvas->rect();
    uchar* bits = canvas->bits();
    const qsizetype stride = canvas->bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(bits + y * stride);
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y - origin.y()));
        const uchar* alpha = coverage.constScanLine(y - at.y());
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint a = alpha[x - at.x()];
            if (a == 0)
                continue;
            const uint s = in[x - origin.x()] | (opaqueWords ? 0xff000000u : 0u);
            // As the layer did it: the image times the coverage, then over the frame.
            const uint layer = a == 255 ? s : byteMultiplied(s, a);
            const uint over = 255 - qAlpha(layer);
            // Premultiplied source-over. Opaque white at coverage 128 over black gives a layer of
            // 128 in each channel, the black's alpha shrinks to 127, and the sum is 255 alpha with
            // 128 in each colour.
            out[x] = over == 0 ? layer : layer + byteMultiplied(out[x], over);
        }
    }
    return true;
}

uint UpFramePainter::byteMultiplied(uint pixel, uint factor)
{
    // Each of the four 8-bit channels times factor / 255, rounded as the raster engine rounds.
    uint low = (pixel & 0xff00ff) * factor;
    low = ((low + ((low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint high = ((pixel >> 8) & 0xff00ff) * factor;
    // The upper pair was shifted down before the multiplication, so its results already sit in
    // their final bytes and need no shift back.
    high = (high + ((high >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return high | low;
}

double TransitionMasks::featherWidth(const QRectF& rect)
{
    // 2.5 % of the shorter side, held between 3 and 24 pixels: 720 gives 18, 1080 gives 27 and so
    // 24. A NaN size fails the comparison and gets 3.
    const double base = 0.025 * std::min(rect.width(), rect.height());
    return base >= 3 ? std::min(base, 24.0) : 3.0;
}

double TransitionMasks::featherAlpha(int step)
{
    // Falls with the square of the distance: 0.38 at step 1, 0.125 at step 4.
    const double falloff = 1 - double(step) / 8;
    return 0.5 * falloff * falloff;
}

// The direction names the way in from an edge, not always the side itself: `left` starts at the
// left edge, while `up` starts at rect.top(), the picture's lower edge in up space, and grows
// upward. Progress is not clamped here.
QRectF TransitionMasks::wipeRect(const QRectF& rect, double progress, TransitionDirection direction)
{
    const double w = rect.width() * progress;
    const double h = rect.height() * progress;
    switch (direction) {
    case TransitionDirection::left:
        return {rect.left(), rect.top(), w, rect.height()};
    case TransitionDirection::right:
        return {rect.right() - w, rect.top(), w, rect.height()};
    case TransitionDirection::up:
        return {rect.left(), rect.top(), rect.width(), h};
    case TransitionDirection::down:
        return {rect.left(), rect.bottom() - h, rect.width(), h};
    }
    return {};
}

TransitionMasks::MaskedImages TransitionMasks::wipeMasks(const QRectF& r, double progress,
                                                         TransitionDirection direction)
{
    // In this up space rect.top() is minY (the bottom edge) and rect.bottom() is maxY.
    const QRectF band = wipeRect(r, progress, direction);
    const bool horizontal =
        direction == TransitionDirection::left || direction == TransitionDirection::right;
    // Without a band there must be no feather either, so the first frame shows the current image
    // alone.
    if ((horizontal ? band.width() : band.height()) <= 0)
        return {true, {}};
    QList<Mask> masks{{UpFramePainter::rectPath(band), 1}};
    // The strips lie side by side, not nested as in rectWithFeather, so each shows its own
    // featherAlpha with nothing added up. With a feather of 24 each strip is about 3.4 pixels
    // wide.
    const double s = featherWidth(r) / kFeatherSteps;
    for (int k = 1; k <= kFeatherSteps; ++k) {
        QRectF strip;
        switch (direction) {
        case TransitionDirection::left:
            // Once the band has reached the far edge no strip is needed; one that would start
            // beyond the frame is dropped by the intersection below.
            if (band.right() < r.right())
                strip = QRectF(band.right() + s * (k - 1), r.top(), s, r.height());
            break;
        case TransitionDirection::right:
            if (r.left() < band.left())
                strip = QRectF(band.left() - s * (k - 1) - s, r.top(), s, r.height());
            break;
        case TransitionDirection::up:
            if (band.bottom() < r.bottom())
                strip = QRectF(r.left(), band.bottom() + s * (k - 1), r.width(), s);
            break;
        case TransitionDirection::down:
            if (r.top() < band.top())
                strip = QRectF(r.left(), band.top() - s * (k - 1) - s, r.width(), s);
            break;
        }
        strip &= r;
        if (hasArea(strip))
            masks.append({UpFramePainter::rectPath(strip), featherAlpha(k)});
    }
    return {true, masks};
}

TransitionMasks::MaskedImages TransitionMasks::circleMasks(const QRectF& r, double progress,
                                                           TransitionMaskMode mode)
{
    const bool opening = mode == TransitionMaskMode::open;
    // Opening grows a disc of the next image; closing shrinks a disc of the current one, with the
    // next image outside it.
    const double radius = maximumRadius(r) * (opening ? progress : 1 - progress);
    return {opening, discWithFeather(r, radius)};
}

TransitionMasks::MaskedImages TransitionMasks::cropMasks(const QRectF& r, double progress,
                                                         TransitionCropShape shape)
{
    if (shape == TransitionCropShape::circle)
        return circleMasks(r, progress, TransitionMaskMode::close);
    const double w = (1 - progress) * r.width();
    const double h = (1 - progress) * r.height();
    // What is left of the current image, shrinking toward the centre: at progress 0.25, 1920 x
    // 1080 leaves 1440 x 810 at 240, 135 from the frame's corner.
    const QRectF kept(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
    return {false, rectWithFeather(r, kept)};
}

TransitionMasks::MaskedImages TransitionMasks::rectCenterMasks(const QRectF& r, double progress,
                                                               TransitionAxis axis,
                                                               TransitionMaskMode mode)
{
    // A vertical axis keeps the full width and lets the height grow from the middle; the other
    // axis does the reverse.
    const double w = axis == TransitionAxis::vertical ? r.width() : r.width() * progress;
    const double h = axis == TransitionAxis::vertical ? r.height() * progress : r.height();
    const QRectF band(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
    return {mode == TransitionMaskMode::open, rectWithFeather(r, band)};
}

TransitionMasks::MaskedImages TransitionMasks::cornerWipeMasks(const QRectF& r, double progress,
                                                               TransitionCorner corner)
{
    const double w = r.width() * progress;
    const double h = r.height() * progress;
    const bool right =
        corner == TransitionCorner::topRight || corner == TransitionCorner::bottomRight;
    const bool fromMaxY =
        corner == TransitionCorner::bottomLeft || corner == TransitionCorner::bottomRight;
    // `top` in a corner's name means rect.top(), which is minY in up space and so the picture's
    // lower edge. diagonalMaskPoints reads the corners the same way.
    const QRectF mask(right ? r.right() - w : r.left(), fromMaxY ? r.bottom() - h : r.top(), w, h);
    return {true, rectWithFeather(r, mask)};
}

// Cuts the frame with a slanted line and returns the corner points of the part on the starting
// corner's side. Distance is measured along the sides, x plus y, so width plus height reaches the
// opposite corner at progress 1.
QList<QPointF> TransitionMasks::diagonalMaskPoints(const QRectF& rect, double progress,
                                                   TransitionCorner corner)
{
    const double minX = rect.left(), maxX = rect.right();
    const double minY = rect.top(), maxY = rect.bottom(); // up space: top() is minY
    const double d = (rect.width() + rect.height()) * progress;
    const auto distance = [&](const QPointF& p) {
        switch (corner) {
        case TransitionCorner::topLeft:
            return (p.x() - minX) + (p.y() - minY);
        case TransitionCorner::topRight:
            return (maxX - p.x()) + (p.y() - minY);
        case TransitionCorner::bottomLeft:
            return (p.x() - minX) + (maxY - p.y());
        case TransitionCorner::bottomRight:
            return (maxX - p.x()) + (maxY - p.y());
        }
        return 0.0;
    };
    const QPointF corners[] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    QList<QPointF> points;
    // Walks the four sides, keeping corners within d and adding a point where a side crosses the
    // line. For 200 x 100 from topLeft at 0.25, d is 75 and the result is the triangle 0,0, 75,0
    // and 0,75.
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = corners[i];
        const QPointF& q = corners[(i + 1) % 4];
        const double dp = distance(p);
        const double dq = distance(q);
        if (dp <= d) {
            points.append(p);
            if (dq <= d)
                continue;
        }
        // Skips sides wholly beyond the line; unequal distances rule out a division by zero. A
        // corner exactly on the line can be added twice, which changes no area.
        if (!(d < dq && d < dp) && dp != dq)
            points.append(p + (q - p) * ((d - dp) / (dq - dp)));
    }
    return points;
}

TransitionMasks::MaskedImages TransitionMasks::diagonalWipeMasks(const QRectF& r, double progress,
                                                                 TransitionCorner corner)
{
    const QList<QPointF> points = diagonalMaskPoints(r, progress, corner);
    if (points.size() < 3)
        return {true, {}};
    QList<Mask> masks{{polygonPath(points), 1}};
    // At progress 0 a feather would already show the next image in the corner, and at 1 the
    // polygon fills the frame.
    if (progress > 0 && progress < 1) {
        // One step in progress moves the line by a whole feather width along the sides: 24 / 3000
        // = 0.008 for 1920 x 1080. The minimum of 1 avoids dividing by zero for an empty frame.
        const double step = featherWidth(r) / std::max(r.width() + r.height(), 1.0);
        for (int k = 1; k <= kFeatherSteps; ++k) {
            const QList<QPointF> band =
                diagonalMaskPoints(r, clamped01(progress + k * step), corner);
            if (band.size() > 2)
                masks.append({polygonPath(band), featherAlpha(k)});
        }
    }
    return {true, masks};
}

void TransitionMasks::drawMaskedImages(UpFramePainter& frame, const QImage& current,
                                       const QImage& next, const MaskedImages& images)
{
    const QRectF& r = frame.frame();
    // The outside image has to come first and at full opacity, since the inside image is blended
    // onto it wherever a mask is partly transparent.
    frame.draw(images.insideIsNext ? current : next, r);
    if (!images.masks.isEmpty())
        frame.drawMasked(images.insideIsNext ? next : current, images.inside.value_or(r),
                         images.masks);
}

// `imageRect` is where the incoming image stands now, and `direction` names its leading edge, the
// one that is feathered. Unlike the wipes, the feather lies inside the image, as there are no
// pixels beyond its edge to show.
TransitionMasks::MaskedImages TransitionMasks::slideInMasks(const QRectF& bounds,
                                                            const QRectF& imageRect,
                                                            TransitionDirection direction)
{
    MaskedImages slide{true, {}, imageRect};
    const QRectF visible = imageRect & bounds;
    if (!hasArea(visible))
        return slide;
    const double feather = featherWidth(bounds);
    double gap = 0;
    double extent = 0;
    switch (direction) {
    case TransitionDirection::left:
        gap = std::max(imageRect.left() - bounds.left(), 0.0);
        extent = visible.width();
        break;
    case TransitionDirection::right:
        gap = std::max(bounds.right() - imageRect.right(), 0.0);
        extent = visible.width();
        break;
    case TransitionDirection::up:
        gap = std::max(imageRect.top() - bounds.top(), 0.0);
        extent = visible.height();
        break;
    case TransitionDirection::down:
        gap = std::max(bounds.bottom() - imageRect.bottom(), 0.0);
        extent = visible.height();
        break;
    }
    // The feather can be no wider than the distance still to travel or the part already visible,
    // so it narrows to nothing as the image arrives. With 10 pixels to go, a feather of 24 becomes
    // 10.
    const double f = std::min({gap, feather, extent});
    // A landed image has a gap of 0 and comes through here, so the last frame is fully opaque up
    // to its edge.
    if (f < 0.5) {
        slide.masks.append({UpFramePainter::rectPath(visible), 1});
        return slide;
    }
    QRectF solid;
    switch (direction) {
    case TransitionDirection::left:
        solid = QRectF(visible.left() + f, visible.top(), visible.width() - f, visible.height());
        break;
    case TransitionDirection::right:
        solid = QRectF(visible.left(), visible.top(), std::max(visible.width() - f, 0.0),
                       visible.height());
        break;
    case TransitionDirection::up:
        solid = QRectF(visible.left(), visible.top() + f, visible.width(), visible.height() - f);
        break;
    case TransitionDirection::down:
        solid = QRectF(visible.left(), visible.top(), visible.width(),
                       std::max(visible.height() - f, 0.0));
        break;
    }
    solid &= bounds;
    QList<Mask>& masks = slide.masks;
    // While the visible part is no wider than the feather nothing solid remains, and the strips
    // alone show the image.
    if (hasArea(solid))
        masks.append({UpFramePainter::rectPath(solid), 1});
    const double s = f / kFeatherSteps;
    // Strips are counted from the leading edge inward, in a straight ramp from 1/7 to 7/7, so the
    // last one joins the solid part without a step.
    for (int k = 0; k < kFeatherSteps; ++k) {
        QRectF strip;
        switch (direction) {
        case TransitionDirection::left:
            strip = QRectF(visible.left() + s * k, visible.top(), s, visible.height());
            break;
        case TransitionDirection::right:
            strip = QRectF(visible.right() - s * (k + 1), visible.top(), s, visible.height());
            break;
        case TransitionDirection::up:
            strip = QRectF(visible.left(), visible.top() + s * k, visible.width(), s);
            break;
        case TransitionDirection::down:
            strip = QRectF(visible.left(), visible.bottom() - s * (k + 1), visible.width(), s);
            break;
        }
        strip &= bounds;
        if (hasArea(strip))
            masks.append({UpFramePainter::rectPath(strip), double(k + 1) / kFeatherSteps});
    }
    return slide;
}

void TransitionMasks::drawPixelize(UpFramePainter& frame, const QImage& current, const QImage& next,
                                   double progress)
{
    const double p = clamped01(progress);
    const QRectF& r = frame.frame();
    const double largest = std::max(std::min(r.width(), r.height()) / 18, 6.0);
    // The blocks of the current image grow while those of the next shrink, and they meet halfway:
    // for a shorter side of 1080 the largest is 60, and at p 0.5 both are round(30.5) = 31.
    drawBlocks(frame, current, qint64(std::round(p * (largest - 1) + 1)), 1);
    if (p > 0)
        drawBlocks(frame, next, qint64(std::round((1 - p) * (largest - 1) + 1)), p);
}

void TransitionMasks::drawFadeGrays(UpFramePainter& frame, const QImage& current,
                                    const QImage& next, double progress)
{
    const double p = clamped01(progress);
    // The grey share rises from 0 to 1 at the midpoint and falls again. With opaque images the
    // midpoint is three quarters grey: half the next image's grey, a quarter the current's, an
    // eighth of each in colour.
    const double grey = std::sin(std::numbers::pi * p);
    const double s = smoothstep(p);
    const QRectF& r = frame.frame();
    frame.draw(current, r);
    frame.draw(next, r, s);
    // The test spares the conversion when its weight is zero. If the conversion fails, the
    // coloured image is drawn in its place.
    if (grey * (1 - s) > 0)
        frame.draw(monochromeImage(current).value_or(current), r, grey * (1 - s));
    if (grey * s > 0)
        frame.draw(monochromeImage(next).value_or(next), r, grey * s);
}

std::optional<QImage> TransitionMasks::blurredImage(const QImage& image, const QRectF& rect,
                                                    double strength)
{
    if (image.isNull())
        return std::nullopt;
    // `strength` is a share of the shorter side. A strength that is not finite counts as 0, which
    // leaves the minimum radius of 2.
    const double radius = std::max(
        std::min(rect.width(), rect.height()) * (std::isfinite(strength) ? strength : 0), 2.0);
    // Wide blurs run on a smaller copy; the edges are extended by three radii so the blur does
    // not darken the borders.
    const int factor = std::clamp(int(radius / 3), 1, 8);
    const int pad = int(std::ceil(3 * radius));
    const QSize padded(image.width() + 2 * pad, image.height() + 2 * pad);
    QImage extended(padded, QImage::Format_ARGB32_Premultiplied);
    if (extended.isNull())
        return std::nullopt;
    {
        QPainter painter(&extended);
        // The new image's memory is not initialised, so the pixels are copied in and not blended
        // with what is there.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const int w = image.width(), h = image.height();
        painter.drawImage(QRect(pad, pad, w, h), image);
        // The outermost column, one pixel wide, is stretched over the whole margin, and likewise
        // on the right.
        painter.drawImage(QRect(0, pad, pad, h), image, QRect(0, 0, 1, h));
        painter.drawImage(QRect(pad + w, pad, pad, h), image, QRect(w - 1, 0, 1, h));
    }
    const auto bytes = size_t(extended.bytesPerLine());
    // Runs after the side margins are filled and the painter has ended: whole rows are copied, so
    // the corners receive the side margins' pixels as well.
    for (int y = 0; y < pad; ++y) {
        std::memcpy(extended.scanLine(y), extended.constScanLine(pad), bytes);
        std::memcpy(extended.scanLine(pad + image.height() + y),
                    extended.constScanLine(pad + image.height() - 1), bytes);
    }
    const QImage small = factor > 1 ? extended.scaled(padded / factor, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation)
                                    : extended;
    FilterImage pixels = FilterImage::fromImage(small, FilterPrecision::float16);
    if (pixels.isNull())
        return std::nullopt;
    // The radius shrinks with the copy, so the blur keeps its width once enlarged: a radius of 24
    // gives factor 8 and a blur of 3 on the small image.
    Filters::gaussianBlur(pixels, radius / factor);
    const QImage blurredSmall = pixels.toImage();
    if (blurredSmall.isNull())
        return std::nullopt;
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return std::nullopt;
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Taken from the actual sizes and not from `factor`, because the shrunken size was rounded
        // to whole pixels.
        const double scaleX = double(padded.width()) / blurredSmall.width();
        const double scaleY = double(padded.height()) / blurredSmall.height();
        // Starting at -pad puts the extended margins outside the result, which cuts them off and
        // leaves the image at its original place and size.
        painter.drawImage(
            QRectF(-pad, -pad, blurredSmall.width() * scaleX, blurredSmall.height() * scaleY),
            blurredSmall);
    }
    return result;
}

std::optional<QImage> TransitionMasks::monochromeImage(const QImage& image)
{
    QImage grey = Filters::applyPointwise(
        image, [](FilterImage& band) { Filters::colorControls(band, 0, 0, 1); },
        FilterPrecision::float16);
    // A null result from the filter becomes an empty optional, which lets drawFadeGrays fall back
    // with value_or.
    if (grey.isNull())
        return std::nullopt;
    return grey;
}
