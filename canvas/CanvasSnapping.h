#pragma once

#include <QHashFunctions>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

#include "canvas/CanvasTextMeasurer.h"
#include "model/CanvasSelection.h"
#include "model/ProjectGuides.h"
#include "model/ProjectPreset.h"
#include "model/Slide.h"

class QSettings;

enum class SnapGuideAxis { vertical, horizontal };
QString rawValue(SnapGuideAxis axis);

// One snap line shown while a gesture snaps, in canvas points.
struct SnapGuide
{
    SnapGuideAxis axis = SnapGuideAxis::vertical;
    double position = 0; // always the candidate snapped to

    // "vertical-120": the axis and the position rounded (halves away from zero), saturated;
    // a position that is not finite gives "nan", "inf" or "-inf".
    QString id() const;

    bool operator==(const SnapGuide&) const = default; // axis and exact position
};

// One line of a moving rectangle that may snap; offset is its distance from the minimum edge.
struct SnapAnchor
{
    double position = 0;
    double offset = 0;
};

struct AxisSnap
{
    double position = 0;
    double offset = 0;
    double distance = 0;

    bool operator==(const AxisSnap&) const = default;
};

enum class CanvasSnapCandidateKind {
    textBlock,
    richTextBlock,
    shapeOverlay,
    mediaOverlay,
    iconOverlay
};

struct CanvasSnapExclusion
{
    CanvasSnapCandidateKind kind = CanvasSnapCandidateKind::shapeOverlay;
    QString id;

    // Object selections only; cells and none exclude nothing.
    static std::optional<CanvasSnapExclusion> from(const CanvasSelection& selection);

    bool operator==(const CanvasSnapExclusion&) const = default;
};

inline size_t qHash(const CanvasSnapExclusion& exclusion, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(exclusion.kind), exclusion.id);
}

// The snap lines of a slide's objects as currently shown: edges and centres of every visible
// object's unrotated box (text by its visible box), locked ones included, cells never.
class CanvasSnapCandidateCollector
{
public:
    CanvasSnapCandidateCollector(
        Slide slide, QSizeF canvasSize,
        const CollagePresetRegistry& registry = CollagePresetRegistry::shared());

    // minX, midX, maxX of every snap rectangle, in order.
    QList<double> verticalCandidates(const QList<CanvasSnapExclusion>& excluding) const;
    QList<double> horizontalCandidates(const QList<CanvasSnapExclusion>& excluding) const;
    QList<double> verticalCandidates(const QList<CanvasSelection>& excluding) const;
    QList<double> horizontalCandidates(const QList<CanvasSelection>& excluding) const;
    // Both lists from one pass over the slide: first vertical, then horizontal.
    std::pair<QList<double>, QList<double>>
    candidateLists(const QList<CanvasSnapExclusion>& excluding) const;
    std::pair<QList<double>, QList<double>>
    candidateLists(const QList<CanvasSelection>& excluding) const;
    // Text, rich text, shapes, icons, media, each in array order.
    QList<QRectF> snapRects(const QSet<CanvasSnapExclusion>& excluding) const;

private:
    Slide m_slide;
    QSizeF m_canvasSize;
    CanvasTextMeasurer m_measurer;
};

namespace CanvasSnapEngine {

constexpr double kSnapDistance = 8.0;

// The nearest anchor-candidate pair within 8 points; ties go to the earlier anchor, then the
// earlier candidate. Pairs whose distance is not a number never snap.
std::optional<AxisSnap> bestSnap(const QList<SnapAnchor>& anchors, const QList<double>& candidates);
// The first guide of each id, in order.
QList<SnapGuide> uniqueGuides(const QList<SnapGuide>& guides);

// The safe-zone rectangle in canvas points, at least 1 by 1; the guide overlay draws the same.
QRectF safeZoneRect(SafeZonePreset preset, CanvasFormat format, QSizeF canvasSize);
// The full candidate list of one axis: the canvas lines, the safe-zone lines in guide mode
// "safe", then the objects' lines.
QList<double> axisCandidates(SnapGuideAxis axis, QSizeF canvasSize, GuideMode mode,
                             CanvasFormat format, SafeZonePreset preset,
                             const QList<double>& objectCandidates);
// The three anchors of a whole rectangle on one axis: minimum, centre, maximum.
QList<SnapAnchor> rectAnchors(SnapGuideAxis axis, const QRectF& rect);

} // namespace CanvasSnapEngine

// The user's snapping switch under "canvasSnappingEnabled", on when never set. The View menu
// toggle writes it through here; gestures read it afresh on every pointer move.
namespace CanvasSnappingPreferences {

inline constexpr char kKey[] = "canvasSnappingEnabled";

bool isEnabled(const QSettings& settings);
void setEnabled(QSettings& settings, bool enabled);

} // namespace CanvasSnappingPreferences
