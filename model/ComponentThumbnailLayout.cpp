/*
 * Turns a component's objects into a slide of thumbnail size. slide() calls normalizedObjects(),
 * which measures the objects' joint box in source pixels, fits that box into the target and
 * rewrites each object's frame as fractions of the target. fittedTargetBounds() and targetScale()
 * apply the same proportion test, so the scale from one suits the rectangle from the other. The
 * functions share no state and leave the given objects unchanged.
 */
#include "model/ComponentThumbnailLayout.h"

#include <algorithm>

#include "model/Project.h"

namespace ComponentThumbnailLayout {

namespace {

constexpr double kInset = 0.12;
constexpr double kStretchMismatch = 1.8;

// Each payload type an object can hold needs a frame of the same type, as the visitor must have a
// single return type.
UnitRect frameOf(const CanvasComponentObject& object)
{
    return std::visit([](const auto& payload) { return payload.frame; }, object.payload());
}

// Scales a unit frame to canvas pixels. The floor of 1 pixel keeps flat objects, such as a
// horizontal line of height 0, from having an empty rectangle.
QRectF pixelRect(const UnitRect& frame, QSizeF canvas)
{
    return QRectF(frame.x * canvas.width(), frame.y * canvas.height(),
                  std::max(frame.width * canvas.width(), 1.0),
                  std::max(frame.height * canvas.height(), 1.0));
}

// A height below 1 counts as 1, so 200 by 0.5 has the aspect 200 rather than 400.
double aspect(double width, double height)
{
    return height >= 1 ? width / height : width;
}

// How many times the larger aspect exceeds the smaller, in either order: 4 against 1.333 gives 3,
// and so does 1.333 against 4. The 0.001 floor prevents division by zero.
double mismatch(double a, double b)
{
    return std::max(a / std::max(b, 0.001), b / std::max(a, 0.001));
}

} // namespace

QRectF boundingRect(const QList<CanvasComponentObject>& objects, QSizeF sourceCanvasSize)
{
    QRectF bounds;
    for (const CanvasComponentObject& object : objects) {
        const QRectF rect = pixelRect(frameOf(object), sourceCanvasSize);
        // Just the start value is null here, since pixelRect gives sides of at least 1: the first
        // object sets the bounds and later ones widen them.
        bounds = bounds.isNull() ? rect : bounds.united(rect);
    }
    return bounds;
}

QRectF fittedTargetBounds(QSizeF s, QSizeF t)
{
    const double insetX = kInset * t.width();
    const double insetY = kInset * t.height();
    const QRectF box(insetX, insetY, std::max(t.width() - 2 * insetX, 1.0),
                     std::max(t.height() - 2 * insetY, 1.0));
    // For an 88 by 66 target the box is 66.88 by 50.16, aspect 1.333. A 400 by 100 source has
    // aspect 4, a mismatch of 3, so it gets the whole box and is stretched.
    if (mismatch(aspect(s.width(), s.height()), aspect(box.width(), box.height())) >=
        kStretchMismatch)
        return box;
    // The tighter side decides: a 100 by 100 source in that box takes k = min(0.6688, 0.5016) and
    // becomes 50.16 square, centred at x 18.92, y 7.92.
    const double k =
        std::min(box.width() / std::max(s.width(), 1.0), box.height() / std::max(s.height(), 1.0));
    return QRectF((t.width() - k * s.width()) / 2, (t.height() - k * s.height()) / 2, k * s.width(),
                  k * s.height());
}

QSizeF targetScale(QSizeF s, QRectF b)
{
    const double sourceAspect = s.width() / std::max(s.height(), 1.0);
    // Must use the same threshold as fittedTargetBounds(). Bounds that kept the source's
    // proportions give a mismatch near 1 and one common scale; the full box gives separate scales,
    // 0.1672 and 0.5016 for the 400 by 100 source.
    if (mismatch(sourceAspect, aspect(b.width(), b.height())) >= kStretchMismatch)
        return QSizeF(b.width() / std::max(s.width(), 1.0), b.height() / std::max(s.height(), 1.0));
    const double k = std::min(s.height() < 1 ? b.height() : b.height() / s.height(),
                              b.width() / std::max(s.width(), 1.0));
    return QSizeF(k, k);
}

NormalizedObjects normalizedObjects(const QList<CanvasComponentObject>& objects,
                                    QSizeF sourceCanvasSize, QSizeF targetSize)
{
    NormalizedObjects result;
    const QRectF r = boundingRect(objects, sourceCanvasSize);
    if (objects.isEmpty() || r.isNull() || r.width() <= 0 || r.height() <= 0)
        return result;
    const QSizeF t(std::max(targetSize.width(), 1.0), std::max(targetSize.height(), 1.0));
    const QRectF f = fittedTargetBounds(r.size(), t);
    const QSizeF scale = targetScale(r.size(), f);

    for (const CanvasComponentObject& object : objects) {
        const QRectF p = pixelRect(frameOf(object), sourceCanvasSize);
        // Moves the object relative to the group's corner, scales it, shifts it to the fitted
        // place and divides by the target. With the 100 by 100 source, x 50 becomes 18.92 + 25.08
        // = 44, or 0.5 of 88. Sizes stay at least one target pixel.
        const UnitRect frame{(f.x() + scale.width() * (p.x() - r.x())) / t.width(),
                             (f.y() + scale.height() * (p.y() - r.y())) / t.height(),
                             std::max(scale.width() * p.width(), 1.0) / t.width(),
                             std::max(scale.height() * p.height(), 1.0) / t.height()};
        // The payload is taken by value, so the new frame goes into a copy. The last branch takes
        // whatever the others did not, so a new payload type needs its own branch before it.
        std::visit(
            [&](auto payload) {
                payload.frame = frame;
                using T = decltype(payload);
                if constexpr (std::is_same_v<T, TextBlock>)
                    result.textBlocks.append(payload);
                else if constexpr (std::is_same_v<T, RichTextBlock>)
                    result.richTextBlocks.append(payload);
                else if constexpr (std::is_same_v<T, ShapeOverlay>)
                    result.shapeOverlays.append(payload);
                else if constexpr (std::is_same_v<T, MediaOverlay>)
                    result.mediaOverlays.append(payload);
                else
                    result.iconOverlays.append(payload);
            },
            object.payload());
        // The typed lists lose the order between objects of different types; this list keeps it.
        result.canvasObjectOrder.append(object.reference());
    }
    return result;
}

Slide slide(const CanvasComponent& component, QSizeF sourceCanvasSize, QSizeF targetSize)
{
    NormalizedObjects objects = normalizedObjects(component.objects, sourceCanvasSize, targetSize);
    Slide slide;
    // Built from the component's id alone, so the same component gets the same slide id each time.
    slide.id = QStringLiteral("component-thumbnail-") + component.id;
    slide.title = component.name;
    slide.layout = SlideLayout::singleImage;
    slide.sourceType = SlideSourceType::generated;
    slide.background = SlideBackground();
    slide.textBlocks = std::move(objects.textBlocks);
    slide.richTextBlocks = std::move(objects.richTextBlocks);
    slide.shapeOverlays = std::move(objects.shapeOverlays);
    slide.iconOverlays = std::move(objects.iconOverlays);
    slide.mediaOverlays = std::move(objects.mediaOverlays);
    slide.canvasObjectOrder = std::move(objects.canvasObjectOrder);
    slide.crop = CropSettings{};
    slide.watermarkMode = WatermarkMode::hidden;
    slide.imageLook = ImageLook::neutral();
    return slide;
}

QSizeF sourceCanvasSize(const Project& project)
{
    return QSizeF(std::max(double(project.resolution.width), 1.0),
                  std::max(double(project.resolution.height), 1.0));
}

} // namespace ComponentThumbnailLayout
