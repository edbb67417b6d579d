/*
 * Works out how large a slide's preview canvas is drawn, and the border, zoom steps, slider
 * positions and header texts that go with it. In the sizing chain, panelSpan feeds both
 * aspectRatio and maxWidth, fitWidth fits the canvas into the viewport, and displayedSize
 * multiplies that width by the clamped zoom. The functions keep no state between calls: each
 * result follows from its arguments. Sizes are in points until canvasPixelSize turns them into
 * whole pixels.
 */
#include "canvas/StoryboardPreview.h"

#include <algorithm>
#include <cmath>

#include "canvas/PreviewProjectContext.h"
#include "rendering/ColorParsing.h"
#include "rendering/SlideBorderGeometry.h"
#include "rendering/SystemColors.h"

namespace PreviewCanvasSizing {

double formatAspectRatio(CanvasFormat format)
{
    switch (format) {
    case CanvasFormat::square:
        return 1;
    case CanvasFormat::portraitThreeFour:
        return 0.75;
    case CanvasFormat::portraitFourFive:
        return 0.8;
    case CanvasFormat::story:
        return 0.5625;
    case CanvasFormat::landscapeFourThree:
        return 4.0 / 3.0;
    case CanvasFormat::landscapeThreeTwo:
        return 1.5;
    case CanvasFormat::landscapeSixteenNine:
        return 16.0 / 9.0;
    }
    // Reached only by a value outside the enumerators above, which is then drawn like
    // portraitFourFive.
    return 0.8;
}

qint64 panelSpan(const PreviewProjectContext& context, const Slide* slide)
{
    if (!slide)
        return 1;
    const std::optional<CarouselPanelPosition> position = context.position(slide->id);
    if (!position)
        return 1;
    // Both ends are inclusive, so panels 3 to 4 span 4 - 3 + 1 = 2. A reversed range is raised to
    // 1, which keeps the ratio and the width limit above zero.
    return std::max<qint64>(position->end - position->start + 1, 1);
}

double aspectRatio(const PreviewProjectContext& context, const Slide* slide)
{
    // Panels lie side by side, so the span widens the ratio: two panels of 0.8 give 1.6.
    return formatAspectRatio(context.format) * double(panelSpan(context, slide));
}

double maxWidth(const PreviewProjectContext& context, const Slide* slide)
{
    // One panel may take 520 points; two would take 1040 and are held at 860, as is every longer
    // span.
    return std::min(kPointsPerPanel * double(panelSpan(context, slide)), kMaximumWidth);
}

double fitWidth(QSizeF viewport, double aspectRatio, double maxWidth)
{
    const double width = viewport.width();
    const double height = viewport.height();
    if (!(std::isfinite(width) && std::isfinite(height) && width > 1 && height > 1))
        return maxWidth;
    const double usableWidth = std::max(width - kViewportMargin, kMinimumWidth);
    const double usableHeight = std::max(height - kViewportMargin, kMinimumWidth);
    const double widthFromHeight = usableHeight * aspectRatio;
    // A 1000 x 640 viewport leaves 960 x 600; at ratio 0.8 the height allows 480, which wins over
    // a maximum of 520. The floor of 120 is applied last, so in a very low viewport the canvas can
    // be larger than the room it has.
    return std::max(kMinimumWidth, std::min({widthFromHeight, usableWidth, maxWidth}));
}

double clampedZoom(double zoom)
{
    // Tested before the clamp because comparisons with NaN are false and would let it through.
    // Infinity also gives the minimum here, not the maximum.
    if (!std::isfinite(zoom))
        return kMinimumZoom;
    return std::clamp(zoom, kMinimumZoom, kMaximumZoom);
}

QSizeF displayedSize(QSizeF viewport, double zoom, const PreviewProjectContext& context,
                     const Slide* slide)
{
    const double ratio = aspectRatio(context, slide);
    const double width = fitWidth(viewport, ratio, maxWidth(context, slide)) * clampedZoom(zoom);
    // The zoom comes after the fit, so the result may exceed the viewport: a fitted width of 480
    // at zoom 2 and ratio 0.8 gives 960 x 1200.
    return {width, width / ratio};
}

QSize canvasPixelSize(QSizeF size)
{
    const auto side = [](double value) {
        if (!std::isfinite(value) || value < 1)
            return 1;
        // The cap comes before the conversion, since converting a double beyond the range of int
        // is undefined.
        return int(std::min(std::round(value), 1.0e6));
    };
    return {side(size.width()), side(size.height())};
}

} // namespace PreviewCanvasSizing

PreviewBorderInForce PreviewBorderInForce::make(const Slide& slide, const Project& project,
                                                QSizeF canvasSize)
{
    const BorderSettings stored = SlideBorderGeometry::effectiveBorder(slide, project);
    const QSizeF exportSize(double(project.resolution.width), double(project.resolution.height));
    PreviewBorderInForce result;
    // The content rectangle needs the scaled border and the inner radius needs both, so these
    // three steps must keep their order.
    result.border = SlideBorderGeometry::scaledBorder(stored, exportSize, canvasSize);
    result.contentRect = SlideBorderGeometry::contentRect(result.border, canvasSize);
    result.innerCornerRadius =
        SlideBorderGeometry::innerCornerRadius(result.border, result.contentRect);
    // Read as the renderer reads it, so canvas and export agree on which texts are colours.
    result.color = ColorParsing::fromHex(stored.colorHex).value_or(SystemColors::secondaryLabel());
    result.isBackdropVisible = stored.width > 0;
    return result;
}

namespace StoryboardZoom {

double changed(double zoom, double step)
{
    double value = std::isfinite(zoom) ? zoom + step : 1.0;
    // Rounding to tenths stops binary errors from adding up over repeated steps: 1.1 + 0.1 is
    // slightly above 1.2 and becomes 1.2 again.
    value = std::round(value * 10.0) / 10.0;
    // Written as a negation so that a NaN, from a step that is not a number, also ends at 1.
    if (!(value > 1.0))
        value = 1.0;
    if (value > 4.0)
        value = 4.0;
    return value;
}

bool canZoomIn(double zoom)
{
    // False for NaN, as is canZoomOut, because every ordered comparison with NaN is false.
    return zoom < 4.0;
}

bool canZoomOut(double zoom)
{
    return zoom > 1.0;
}

bool canReset(double zoom)
{
    // The tolerance treats a zoom such as 1.005 as already reset, while a single step to 1.1 can
    // be reset.
    return std::isfinite(zoom) && std::abs(zoom - 1.0) >= 0.01;
}

static qint64 percent(double zoom)
{
    return qint64(std::round((std::isfinite(zoom) ? zoom : 1.0) * 100.0));
}

QString percentText(double zoom)
{
    return QString::number(percent(zoom)) + u'%';
}

QString accessibilityValue(double zoom)
{
    return QString::number(percent(zoom)) + QStringLiteral(" percent");
}

} // namespace StoryboardZoom

namespace PreviewZoomSliderGeometry {

double trackWidth(double sliderWidth)
{
    // The centre stays half a thumb away from either end, so a slider 116 wide has a track of 100.
    return std::max(sliderWidth - kThumbDiameter, 1.0);
}

double thumbCentreX(double value, double lower, double upper, double sliderWidth)
{
    const double half = kThumbDiameter / 2;
    if (!(upper > lower))
        return half;
    // Value 2.5 in 1...4 on a slider 116 wide is the fraction 0.5, so the centre lies at 100 * 0.5
    // + 8 = 58.
    const double fraction = (std::clamp(value, lower, upper) - lower) / (upper - lower);
    return trackWidth(sliderWidth) * fraction + half;
}

double value(double locationX, double trackWidth, double lower, double upper, double step)
{
    if (!(upper > lower))
        return lower;
    // Undoes thumbCentreX, but takes the track width rather than the slider width: x = 58 on a
    // track of 100 is 50 along it, which gives 2.5 in 1...4.
    const double x = std::min(std::max(locationX - kThumbDiameter / 2, 0.0), trackWidth);
    const double fraction = x / std::max(trackWidth, 1.0);
    const double raw = lower + fraction * (upper - lower);
    // Steps are counted from zero, not from the lower bound, so snapping can leave the range: with
    // step 0.3 in 1...4, a raw 1 becomes 0.9 and the clamp below returns it to 1. A step of 0 or
    // less turns snapping off.
    const double snapped = step > 0 ? step * std::round(raw / step) : raw;
    return std::clamp(snapped, lower, upper);
}

} // namespace PreviewZoomSliderGeometry

namespace StoryboardHeaderText {

static const QString kSeparator = QStringLiteral(" \u00B7 ");

bool isCompact(double availableWidth)
{
    return availableWidth < kCompactBreakpoint;
}

double titleScale(double naturalWidth, double availableWidth)
{
    if (!(naturalWidth > availableWidth))
        return 1;
    const double scale = availableWidth / naturalWidth;
    // A title of 500 in a room of 450 shrinks to 0.9; in a room of 300 it would need 0.6 and stays
    // at 0.82.
    return scale > kTitleMinimumScale ? scale : kTitleMinimumScale;
}

bool stacksControls(double availableWidth, double titleNaturalWidth, double metadataWidth,
                    double controlsWidth, double spacing)
{
    // The metadata line does not shrink, so it can decide the room. A title of 200 shrinks to 164,
    // but metadata of 180 needs 180; with spacing 12 and controls 300, the controls go below the
    // title under 492.
    const double titleRoom = std::max(titleNaturalWidth * kTitleMinimumScale, metadataWidth);
    return availableWidth < titleRoom + spacing + controlsWidth;
}

QString baseMetadata(const PreviewProjectContext& context)
{
    return rawValue(context.format) + kSeparator + QString::number(context.resolution.width) +
           u'x' + QString::number(context.resolution.height);
}

QString compactMetadata(const PreviewProjectContext& context,
                        const std::optional<CarouselPanelPosition>& position)
{
    if (!position)
        return baseMetadata(context);
    return baseMetadata(context) + kSeparator + QStringLiteral("Position ") +
           position->rangeLabel() + u'/' + QString::number(context.totalPanelCount);
}

QString badge(const PreviewProjectContext& context, const CarouselPanelPosition& position)
{
    return position.displayLabel(context.totalPanelCount);
}

} // namespace StoryboardHeaderText
