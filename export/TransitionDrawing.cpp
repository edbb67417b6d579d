/*
 * Draws one frame of a slide transition from two images and a progress value. drawTransition
 * clamps the progress and asks mixOf, placementOf and maskedOf in turn; the first that returns a
 * value decides how the frame is drawn, and a final switch handles the transitions none of them
 * describes. Those three methods compute a description without painting. Fades in and out at a
 * boundary go through drawBoundaryTransition, which either blends one image by opacity or runs a
 * full transition against a black image. Nothing is kept between calls, so frames can be drawn in
 * any order.
 */
#include "export/TransitionDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "export/TransitionMasks.h"

namespace {

using T = SlideTransition;
using namespace TransitionMasks;

// Eases p with zero slope at both ends: 0.25 gives 0.15625, 0.5 gives 0.5. The curve stays within
// 0 to 1 just for p in that range (p = 2 would give -4), so callers clamp first.
double smoothstep(double p)
{
    return p * p * (3 - 2 * p);
}

// NaN and both infinities become 0, the start of the transition. The finiteness test is needed
// because std::clamp passes NaN through.
double clamped01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Black or white, then the current image fading out before the middle and the next fading in
// after it; `speed` 2 meets at the middle, higher values hold the colour for a while.
TransitionDrawing::TransitionMix throughColour(double p, const QColor& colour, double speed)
{
    // With speed 2.4 and p = 0.25 the current image has opacity 0.4. It reaches 0 near p = 0.417,
    // and the max keeps it from going negative up to 0.5. The next image starts at 0 at exactly p
    // = 0.5 and is full near 0.917.
    if (p < 0.5)
        return {false, std::max(1 - speed * p, 0.0), colour};
    return {true, std::max(speed * (p - 0.5), 0.0), colour};
}

void drawMix(UpFramePainter& frame, const QImage& current, const QImage& next,
             const TransitionDrawing::TransitionMix& mix)
{
    // A colour replaces the lower image altogether, so the two images are never visible together
    // in a fade through colour. Without one, the image that is not on top forms the base.
    if (mix.colour)
        frame.painter().fillRect(frame.toPixels(frame.frame()), *mix.colour);
    else
        frame.draw(mix.topIsNext ? current : next, frame.frame());
    frame.draw(mix.topIsNext ? next : current, frame.frame(), mix.opacity);
}

// Cross-fades from the current image to a blurred next image, then from that to the sharp one. If
// blurring fails the sharp next image stands in, so the transition still completes.
void drawBlurFadeStandard(UpFramePainter& frame, const QImage& current, const QImage& next,
                          double p)
{
    const QRectF& r = frame.frame();
    const QImage blurredNext = blurredImage(next, r, 0.018).value_or(next);
    if (p < 0.5) {
        // Each half has its own easing over its doubled progress: p = 0.25 gives smoothstep(0.5) =
        // 0.5.
        const double s = smoothstep(std::min(2 * p, 1.0));
        frame.draw(current, r);
        frame.draw(blurredNext, r, s);
        return;
    }
    // At p = 0.5 this s is 0, so the blurred image has full weight, which is where the first half
    // ends; the halves meet without a jump.
    const double s = smoothstep(clamped01(2 * (p - 0.5)));
    frame.draw(blurredNext, r, 1 - s);
    frame.draw(next, r, s);
}

// Lays a plain cross-fade first, then adds blurred copies of both images on top, so the blur
// swells and recedes over it.
void drawBlurFade(UpFramePainter& frame, const QImage& current, const QImage& next, double p,
                  double e)
{
    const QRectF& r = frame.frame();
    frame.draw(current, r);
    frame.draw(next, r, e);
    // The total blur weight is a half sine peaking at 0.58 when p = 0.5. There e is also 0.5, so
    // each blurred image gets 0.29.
    const double b = std::sin(std::numbers::pi * p) * 0.58;
    if (!(b > 0))
        return;
    // The weight is tested before blurring so that no blurred copy is computed for a layer that
    // would not show.
    if (b * (1 - e) > 0)
        frame.draw(blurredImage(current, r, 0.026).value_or(current), r, b * (1 - e));
    if (b * e > 0)
        frame.draw(blurredImage(next, r, 0.026).value_or(next), r, b * e);
}

} // namespace

void TransitionDrawing::drawTransition(QPainter& painter, const QImage& current, const QImage& next,
                                       SlideTransition transition, double progress,
                                       const QRectF& rect)
{
    const double p = clamped01(progress);
    const double e = smoothstep(p);
    // Every exit below pairs this with a restore, so the render hint and opacity set here do not
    // leak to the caller. A new early return needs its own restore.
    painter.save();
    UpFramePainter frame(painter, rect);
    const QRectF& r = rect;
    if (const std::optional<TransitionMix> mix = mixOf(transition, p)) {
        drawMix(frame, current, next, *mix);
        painter.restore();
        return;
    }
    // Placements are already in the painter's pixel coordinates, so they are drawn with the
    // painter directly and not through frame. The order under, then top, matters.
    if (const std::optional<TransitionPlacement> placement = placementOf(transition, p, rect)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const TransitionPlacement::Image& image : {placement->under, placement->top}) {
            if (!(image.opacity > 0))
                continue;
            // QPainter::setOpacity replaces the current value instead of multiplying it, so the
            // lower image's opacity does not carry over to the upper one.
            painter.setOpacity(image.opacity);
            painter.drawImage(image.rect, image.isNext ? next : current);
        }
        painter.restore();
        return;
    }
    if (const std::optional<TransitionMasks::MaskedImages> masked = maskedOf(transition, p, rect)) {
        drawMaskedImages(frame, current, next, *masked);
        painter.restore();
        return;
    }
    // p is passed on here because these effects are not expressed as a mix, a placement or masks;
    // a transition of those kinds has already returned.
    switch (transition) {
    case T::none:
        frame.draw(next, r);
        break;
    case T::blurFadeStandard:
        drawBlurFadeStandard(frame, current, next, p);
        break;
    case T::blurFade:
        drawBlurFade(frame, current, next, p, e);
        break;
    case T::pixelize:
        drawPixelize(frame, current, next, p);
        break;
    case T::fadeGrays:
        drawFadeGrays(frame, current, next, p);
        break;
    default:
        break; // mixed, placed or masked, drawn above
    }
    painter.restore();
}

// An entry runs from black to the image and an exit from the image to black. With no transition
// nothing is painted, unlike drawTransition, which then draws the next image.
void TransitionDrawing::drawBoundaryTransition(QPainter& painter, const QImage& image,
                                               const QImage& black, SlideTransition transition,
                                               double progress,
                                               BoundaryTransitionDirection direction,
                                               const QRectF& rect)
{
    const bool entry = direction == BoundaryTransitionDirection::entry;
    if (transition == T::none)
        return;
    // In this branch black is not used: the image is blended over whatever the painter already
    // holds.
    if (const std::optional<double> opacity = boundaryOpacity(transition, progress, direction)) {
        const double alpha = *opacity;
        painter.save();
        painter.setOpacity(alpha);
        painter.drawImage(rect, image);
        painter.restore();
        return;
    }
    drawTransition(painter, entry ? black : image, entry ? image : black, transition, progress,
                   rect);
}

// An empty result means the transition is not a plain mix and the caller should try the next kind.
// The same convention holds for placementOf and maskedOf.
std::optional<TransitionDrawing::TransitionMix> TransitionDrawing::mixOf(SlideTransition transition,
                                                                         double progress)
{
    const double p = clamped01(progress);
    switch (transition) {
    case T::fade:
        return throughColour(p, Qt::black, 2);
    case T::fadeWhite:
        return throughColour(p, Qt::white, 2);
    case T::fadeBlack:
        return throughColour(p, Qt::black, 2.4);
    // The square root runs ahead of linear progress and the square below lags behind it: p = 0.25
    // gives 0.5 here and 0.0625 for fadeSlow.
    case T::fadeFast:
        return TransitionMix{true, std::sqrt(p), std::nullopt};
    case T::fadeSlow:
        return TransitionMix{true, p * p, std::nullopt};
    case T::dissolve:
        return TransitionMix{true, p, std::nullopt};
    default:
        return std::nullopt;
    }
}

// Rounds the edges rather than the size, so rectangles sharing an edge also share the pixel
// boundary. An image from 0.4 to 10.6 becomes 0 to 11, width 11; rounding its width of 10.2 would
// give 10 and leave a gap before a neighbour starting at 11.
QRect TransitionDrawing::TransitionPlacement::Image::pixels() const
{
    const int left = qRound(rect.left()), top = qRound(rect.top());
    return {left, top, qRound(rect.right()) - left, qRound(rect.bottom()) - top};
}

// Converts a y-up rectangle to pixels and rounds its position but not its size, so the image moves
// in whole-pixel steps without being rescaled by the rounding.
TransitionDrawing::TransitionPlacement::Image
TransitionDrawing::movedImage(bool isNext, const QRectF& frame, const QRectF& up)
{
    const QRectF pixels = UpFramePainter::toPixels(frame, up);
    return {isNext, QRectF(QPointF(qRound(pixels.x()), qRound(pixels.y())), up.size())};
}

std::optional<TransitionDrawing::TransitionPlacement>
TransitionDrawing::placementOf(SlideTransition transition, double progress, const QRectF& rect)
{
    using Image = TransitionPlacement::Image;
    const double p = clamped01(progress);
    const double e = smoothstep(p);
    const double w = rect.width();
    const double h = rect.height();
    // Offsets are in the frame's y-up convention: a positive dy moves the image toward the top.
    const auto moved = [&rect](bool isNext, double dx, double dy) {
        return movedImage(isNext, rect, rect.translated(dx, dy));
    };
    const auto whole = [&rect](bool isNext, double opacity = 1) {
        return Image{isNext, rect, opacity};
    };
    switch (transition) {
    case T::pushLeft:
    case T::smoothLeft: {
        // The push and smooth variants share one layout and differ in timing alone: linear p
        // against eased e.
        const double t = transition == T::pushLeft ? p : e;
        // Both images move by the same amount and stay edge to edge. With w = 1920 and t = 0.25
        // the current image is shifted by -480 and the next by 1440, exactly where the current one
        // ends.
        return TransitionPlacement{moved(false, -t * w, 0), moved(true, (1 - t) * w, 0)};
    }
    case T::pushRight:
    case T::smoothRight: {
        const double t = transition == T::pushRight ? p : e;
        return TransitionPlacement{moved(false, t * w, 0), moved(true, -(1 - t) * w, 0)};
    }
    // In the cover cases the current image stays put and the next slides over it; its offset
    // shrinks to 0 as e reaches 1.
    case T::coverLeft:
        return TransitionPlacement{whole(false), moved(true, (1 - e) * w, 0)};
    case T::coverRight:
        return TransitionPlacement{whole(false), moved(true, -(1 - e) * w, 0)};
    case T::coverUp:
        return TransitionPlacement{whole(false), moved(true, 0, (1 - e) * h)};
    case T::coverDown:
        return TransitionPlacement{whole(false), moved(true, 0, -(1 - e) * h)};
    // In the reveal cases the layers swap: the next image lies still underneath while the current
    // one slides off by a full width or height.
    case T::revealLeft:
        return TransitionPlacement{whole(true), moved(false, -e * w, 0)};
    case T::revealRight:
        return TransitionPlacement{whole(true), moved(false, e * w, 0)};
    case T::revealUp:
        return TransitionPlacement{whole(true), moved(false, 0, -e * h)};
    case T::revealDown:
        return TransitionPlacement{whole(true), moved(false, 0, e * h)};
    case T::zoomIn: {
        // The next image grows in from 118 % over the current one, which dims a little.
        const double u = 1 - std::min(e, 1.0);
        // The growth factor settles quickly: e = 0 gives 1.18, e = 0.5 gives 1.045 and e = 1 gives
        // 1.
        const double scale = 1.18 + (1.0 - 1.18) * (1 - u * u);
        const QSizeF size(scale * w, scale * h);
        // Centring on the frame makes the enlarged image overhang all four sides equally until the
        // scale reaches 1.
        const QRectF zoomed(rect.center().x() - size.width() / 2,
                            rect.center().y() - size.height() / 2, size.width(), size.height());
        return TransitionPlacement{whole(false, 1 - 0.25 * e),
                                   Image{true, zoomed, e > 0 ? std::min(e, 1.0) : 0.0}};
    }
    case T::squeezeHorizontal:
    case T::squeezeVertical: {
        // The current image shrinks onto the frame's middle line over the next one.
        const double f = std::max(1 - e, 0.001);
        // Just one dimension shrinks. At e = 0.75 a 1920 wide frame starting at 0 leaves a strip
        // 480 wide, from 720 to 1200. The lower bound on f keeps the strip from becoming empty.
        const QRectF squeezed = transition == T::squeezeHorizontal
                                    ? QRectF(rect.center().x() - f * w / 2, rect.top(), f * w, h)
                                    : QRectF(rect.left(), rect.center().y() - f * h / 2, w, f * h);
        return TransitionPlacement{whole(true), Image{false, squeezed}};
    }
    default:
        return std::nullopt;
    }
}

std::optional<TransitionMasks::MaskedImages>
TransitionDrawing::maskedOf(SlideTransition transition, double progress, const QRectF& rect)
{
    const double e = smoothstep(clamped01(progress));
    const double w = rect.width();
    const double h = rect.height();
    switch (transition) {
    case T::wipeLeft:
        return wipeMasks(rect, e, TransitionDirection::left);
    case T::wipeRight:
        return wipeMasks(rect, e, TransitionDirection::right);
    // smoothUp and smoothDown are wipes, although smoothLeft and smoothRight are moving
    // placements.
    case T::wipeUp:
    case T::smoothUp:
        return wipeMasks(rect, e, TransitionDirection::up);
    case T::wipeDown:
    case T::smoothDown:
        return wipeMasks(rect, e, TransitionDirection::down);
    case T::circleOpen:
        return circleMasks(rect, e, TransitionMaskMode::open);
    case T::circleClose:
        return circleMasks(rect, e, TransitionMaskMode::close);
    case T::circleCrop:
        return cropMasks(rect, e, TransitionCropShape::circle);
    case T::rectCrop:
        return cropMasks(rect, e, TransitionCropShape::rect);
    case T::verticalOpen:
        return rectCenterMasks(rect, e, TransitionAxis::vertical, TransitionMaskMode::open);
    case T::verticalClose:
        // The closing cases pass the remaining share, 0.8 when e is 0.2, while circleMasks takes e
        // itself in both modes. The two helpers' amounts are therefore not interchangeable.
        return rectCenterMasks(rect, 1 - e, TransitionAxis::vertical, TransitionMaskMode::close);
    case T::horizontalOpen:
        return rectCenterMasks(rect, e, TransitionAxis::horizontal, TransitionMaskMode::open);
    case T::horizontalClose:
        return rectCenterMasks(rect, 1 - e, TransitionAxis::horizontal, TransitionMaskMode::close);
    case T::wipeTopLeft:
        return cornerWipeMasks(rect, e, TransitionCorner::topLeft);
    case T::wipeTopRight:
        return cornerWipeMasks(rect, e, TransitionCorner::topRight);
    case T::wipeBottomLeft:
        return cornerWipeMasks(rect, e, TransitionCorner::bottomLeft);
    case T::wipeBottomRight:
        return cornerWipeMasks(rect, e, TransitionCorner::bottomRight);
    case T::diagonalTopLeft:
        return diagonalWipeMasks(rect, e, TransitionCorner::topLeft);
    case T::diagonalTopRight:
        return diagonalWipeMasks(rect, e, TransitionCorner::topRight);
    case T::diagonalBottomLeft:
        return diagonalWipeMasks(rect, e, TransitionCorner::bottomLeft);
    case T::diagonalBottomRight:
        return diagonalWipeMasks(rect, e, TransitionCorner::bottomRight);
    // The second rectangle is where the incoming image stands now, in y-up coordinates. With w =
    // 1920 and e = 0.75 it is still 480 off, and at e = 1 it coincides with the frame.
    case T::slideLeft:
        return slideInMasks(rect, rect.translated((1 - e) * w, 0), TransitionDirection::left);
    case T::slideRight:
        return slideInMasks(rect, rect.translated(-(1 - e) * w, 0), TransitionDirection::right);
    case T::slideUp:
        return slideInMasks(rect, rect.translated(0, (1 - e) * h), TransitionDirection::up);
    case T::slideDown:
        return slideInMasks(rect, rect.translated(0, -(1 - e) * h), TransitionDirection::down);
    default:
        return std::nullopt;
    }
}

std::optional<double> TransitionDrawing::boundaryOpacity(SlideTransition transition,
                                                         double progress,
                                                         BoundaryTransitionDirection direction)
{
    if (transition == T::none || boundaryTransitionDrawsBlack(transition))
        return std::nullopt;
    // Clamping comes after the subtraction, so an exit at progress 1.5 gives 0 rather than -0.5.
    // The opacity is linear, without smoothstep.
    return clamped01(direction == BoundaryTransitionDirection::entry ? progress : 1 - progress);
}

// fade and dissolve need no black image, as boundaryOpacity covers them. That method relies on
// this one, so a transition added to the exceptions here is drawn by opacity alone.
bool TransitionDrawing::boundaryTransitionDrawsBlack(SlideTransition transition)
{
    return transition != T::none && transition != T::fade && transition != T::dissolve;
}

Expected<QImage, VideoExportError> TransitionDrawing::makeBlackImage(qint64 width, qint64 height)
{
    const VideoExportError failure{VideoExportError::Reason::cannotCreatePixelBuffer, {}};
    // The range is checked on the 64-bit values before they are narrowed to int below. Sizes from
    // 1 to 65536 pass.
    if (width < 1 || height < 1 || width > 1 << 16 || height > 1 << 16)
        return Unexpected(failure);
    QImage black(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null, which is returned as the same error as a
    // bad size.
    if (black.isNull())
        return Unexpected(failure);
    // A new QImage has uninitialised pixels, so it must be filled before use.
    black.fill(Qt::black);
    return black;
}
