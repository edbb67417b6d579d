/*
 * Gathers the lines a moving object can snap to and finds the closest one. The collector turns the
 * slide's visible objects into unturned rectangles, and each rectangle into three positions per
 * axis; axisCandidates puts the canvas and safe-zone lines in front of them, and bestSnap compares
 * the result with the anchors of whatever is moving. A vertical line is an x position and a
 * horizontal line a y position throughout. The engine functions keep no state and do not read the
 * snapping preference, so a caller has to check that switch itself.
 */
#include "canvas/CanvasSnapping.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

#include "canvas/CanvasHitTarget.h"
#include "canvas/TextBlockPreviewTypography.h"
#include "model/ValueClamping.h"

namespace {

// Serves the kinds whose box follows from the frame and canvas size alone; text goes through the
// measurer instead. The kind is part of the exclusion, so an equal id on another kind of object is
// not skipped.
template <class Object>
void appendPlainRects(const QList<Object>& objects, CanvasSnapCandidateKind kind,
                      const QSet<CanvasSnapExclusion>& excluding, QSizeF size, QList<QRectF>& out)
{
    for (const Object& object : objects)
        if (object.isVisible && !excluding.contains({kind, object.id}))
            out.append(canvasPointRect(object.frame, size));
}

QSet<CanvasSnapExclusion> exclusionSet(const QList<CanvasSnapExclusion>& excluding)
{
    return QSet<CanvasSnapExclusion>(excluding.begin(), excluding.end());
}

// Selections that name no object drop out, so the result can be shorter than the input, or empty,
// which excludes nothing.
QList<CanvasSnapExclusion> exclusions(const QList<CanvasSelection>& selections)
{
    QList<CanvasSnapExclusion> result;
    for (const CanvasSelection& selection : selections)
        if (auto exclusion = CanvasSnapExclusion::from(selection))
            result.append(*exclusion);
    return result;
}

// A rectangle from x 10 to x 50 gives 10, 30, 50 on the vertical axis. The rectangles' order
// carries over to the lines and so settles ties in bestSnap.
QList<double> lines(const QList<QRectF>& rects, SnapGuideAxis axis)
{
    QList<double> result;
    result.reserve(rects.size() * 3);
    for (const QRectF& rect : rects) {
        if (axis == SnapGuideAxis::vertical)
            result << rect.left() << rect.center().x() << rect.right();
        else
            result << rect.top() << rect.center().y() << rect.bottom();
    }
    return result;
}

} // namespace

QString rawValue(SnapGuideAxis axis)
{
    return axis == SnapGuideAxis::vertical ? QStringLiteral("vertical")
                                           : QStringLiteral("horizontal");
}

// Positions 119.6 and 120.4 both give "vertical-120", so uniqueGuides treats them as one guide
// although operator== tells them apart. Values that are not finite are handled first because they
// have no integer to round to.
QString SnapGuide::id() const
{
    QString rounded;
    if (std::isnan(position))
        rounded = QStringLiteral("nan");
    else if (std::isinf(position))
        rounded = position > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    else
        rounded = QString::number(roundedSaturatedInteger(position));
    return rawValue(axis) + u'-' + rounded;
}

std::optional<CanvasSnapExclusion> CanvasSnapExclusion::from(const CanvasSelection& selection)
{
    using Kind = CanvasSelection::Kind;
    switch (selection.kind) {
    case Kind::textBlock:
        return CanvasSnapExclusion{CanvasSnapCandidateKind::textBlock, selection.objectId};
    case Kind::richTextBlock:
        return CanvasSnapExclusion{CanvasSnapCandidateKind::richTextBlock, selection.objectId};
    case Kind::shapeOverlay:
        return CanvasSnapExclusion{CanvasSnapCandidateKind::shapeOverlay, selection.objectId};
    case Kind::mediaOverlay:
        return CanvasSnapExclusion{CanvasSnapCandidateKind::mediaOverlay, selection.objectId};
    case Kind::iconOverlay:
        return CanvasSnapExclusion{CanvasSnapCandidateKind::iconOverlay, selection.objectId};
    // Listed by name instead of under a default, so that a compiler can warn when a new selection
    // kind is not handled here.
    case Kind::none:
    case Kind::collageCell:
        break;
    }
    return std::nullopt;
}

// The collector keeps its own slide, so later edits to the caller's slide do not reach it; a
// changed slide or canvas size needs a new collector.
CanvasSnapCandidateCollector::CanvasSnapCandidateCollector(Slide slide, QSizeF canvasSize,
                                                           const CollagePresetRegistry& registry)
    : m_slide(std::move(slide))
    , m_canvasSize(canvasSize)
    , m_measurer(CarouselPanelLayout(registry))
{}

QList<QRectF>
CanvasSnapCandidateCollector::snapRects(const QSet<CanvasSnapExclusion>& excluding) const
{
    QList<QRectF> rects;
    // Blocks without text are left out, even if visible, so an empty block attracts nothing. The
    // others are measured on each call, with the slide and canvas size as further input.
    for (const TextBlock& block : m_slide.textBlocks)
        if (block.isVisible && !block.text.isEmpty() &&
            !excluding.contains({CanvasSnapCandidateKind::textBlock, block.id}))
            rects.append(m_measurer.visibleBox(block, m_slide, m_canvasSize));
    for (const RichTextBlock& block : m_slide.richTextBlocks)
        if (block.isVisible && !block.text.isEmpty() &&
            !excluding.contains({CanvasSnapCandidateKind::richTextBlock, block.id}))
            rects.append(m_measurer.visibleBox(block, m_slide, m_canvasSize));
    appendPlainRects(m_slide.shapeOverlays, CanvasSnapCandidateKind::shapeOverlay, excluding,
                     m_canvasSize, rects);
    appendPlainRects(m_slide.iconOverlays, CanvasSnapCandidateKind::iconOverlay, excluding,
                     m_canvasSize, rects);
    appendPlainRects(m_slide.mediaOverlays, CanvasSnapCandidateKind::mediaOverlay, excluding,
                     m_canvasSize, rects);
    return rects;
}

QList<double>
CanvasSnapCandidateCollector::verticalCandidates(const QList<CanvasSnapExclusion>& excluding) const
{
    // Walks the slide and measures its text again on each call; candidateLists does that once for
    // both axes.
    return lines(snapRects(exclusionSet(excluding)), SnapGuideAxis::vertical);
}

QList<double> CanvasSnapCandidateCollector::horizontalCandidates(
    const QList<CanvasSnapExclusion>& excluding) const
{
    return lines(snapRects(exclusionSet(excluding)), SnapGuideAxis::horizontal);
}

QList<double>
CanvasSnapCandidateCollector::verticalCandidates(const QList<CanvasSelection>& excluding) const
{
    return verticalCandidates(exclusions(excluding));
}

QList<double>
CanvasSnapCandidateCollector::horizontalCandidates(const QList<CanvasSelection>& excluding) const
{
    return horizontalCandidates(exclusions(excluding));
}

std::pair<QList<double>, QList<double>>
CanvasSnapCandidateCollector::candidateLists(const QList<CanvasSnapExclusion>& excluding) const
{
    const QList<QRectF> rects = snapRects(exclusionSet(excluding));
    return {lines(rects, SnapGuideAxis::vertical), lines(rects, SnapGuideAxis::horizontal)};
}

std::pair<QList<double>, QList<double>>
CanvasSnapCandidateCollector::candidateLists(const QList<CanvasSelection>& excluding) const
{
    return candidateLists(exclusions(excluding));
}

namespace CanvasSnapEngine {

// The offset lets a caller place the whole rectangle: position minus offset is its new minimum
// edge. With anchors at 95 (offset 0) and 143 (offset 48) and lines at 100 and 146, the distances
// are 5 and 3, so the second pair wins and the minimum edge goes to 146 - 48 = 98. A distance of
// exactly 8 still snaps; empty input on either side gives no snap.
std::optional<AxisSnap> bestSnap(const QList<SnapAnchor>& anchors, const QList<double>& candidates)
{
    std::optional<AxisSnap> best;
    for (const SnapAnchor& anchor : anchors) {
        for (double candidate : candidates) {
            const double distance = std::abs(anchor.position - candidate);
            if (!(distance <= kSnapDistance)) // also skips a distance that is not a number
                continue;
            // The strict comparison keeps the earlier pair on a tie, which makes the order of both
            // lists matter.
            if (!best || distance < best->distance)
                best = AxisSnap{candidate, anchor.offset, distance};
        }
    }
    return best;
}

QList<SnapGuide> uniqueGuides(const QList<SnapGuide>& guides)
{
    QList<SnapGuide> result;
    QSet<QString> seen;
    for (const SnapGuide& guide : guides) {
        const QString id = guide.id();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        result.append(guide);
    }
    return result;
}

// The insets are shares of the canvas: on a width of 1000 with 0.1 left and right, the zone starts
// at 100 and is 800 wide. The floor of 1 keeps the size positive when the insets use up the whole
// canvas.
QRectF safeZoneRect(SafeZonePreset preset, CanvasFormat format, QSizeF canvasSize)
{
    const SafeZoneInsetRatios insets = insetRatios(preset, format);
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    return QRectF(insets.left * w, insets.top * h,
                  std::max(w - insets.left * w - insets.right * w, 1.0),
                  std::max(h - insets.top * h - insets.bottom * h, 1.0));
}

QList<double> axisCandidates(SnapGuideAxis axis, QSizeF canvasSize, GuideMode mode,
                             CanvasFormat format, SafeZonePreset preset,
                             const QList<double>& objectCandidates)
{
    const bool vertical = axis == SnapGuideAxis::vertical;
    const double extent = vertical ? canvasSize.width() : canvasSize.height();
    QList<double> result;
    result.reserve(6 + objectCandidates.size());
    // These come first so that, for one anchor, a canvas line wins over a safe-zone or object line
    // at the same distance.
    result << 0 << extent * 0.5 << extent;
    if (mode == GuideMode::safe) {
        const QRectF safe = safeZoneRect(preset, format, canvasSize);
        if (vertical)
            result << safe.left() << safe.center().x() << safe.right();
        else
            result << safe.top() << safe.center().y() << safe.bottom();
    }
    result.append(objectCandidates);
    return result;
}

// A rectangle at x 40 with width 100 gives positions 40, 90, 140 with offsets 0, 50, 100.
QList<SnapAnchor> rectAnchors(SnapGuideAxis axis, const QRectF& rect)
{
    if (axis == SnapGuideAxis::vertical)
        return {{rect.left(), 0},
                {rect.center().x(), rect.width() * 0.5},
                {rect.right(), rect.width()}};
    return {
        {rect.top(), 0}, {rect.center().y(), rect.height() * 0.5}, {rect.bottom(), rect.height()}};
}

} // namespace CanvasSnapEngine

namespace CanvasSnappingPreferences {

bool isEnabled(const QSettings& settings)
{
    return settings.value(QLatin1String(kKey), true).toBool();
}

void setEnabled(QSettings& settings, bool enabled)
{
    settings.setValue(QLatin1String(kKey), enabled);
}

} // namespace CanvasSnappingPreferences
