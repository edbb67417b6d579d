#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

#include "canvas/CanvasHitTarget.h"
#include "canvas/CanvasTextHitGeometry.h"
#include "canvas/CanvasTextMeasurer.h"
#include "rendering/CollagePresetRegistry.h"

struct Slide;

// Turns a point on a slide's canvas into the cells and objects under it, front first, and
// answers the canvas's pointer questions on that list. Each call rebuilds the targets from the
// slide it is given; only the text geometry cache, which the canvas owns, outlives a call.
class CanvasHitTestResolver
{
public:
    static constexpr double kResizeHandleSide = 44;

    explicit CanvasHitTestResolver(
        const CollagePresetRegistry& collageRegistry = CollagePresetRegistry::shared(),
        CanvasTextHitGeometryCache* textGeometryCache = nullptr);

    // Every target whose rotated rect holds the point: higher zIndex first, then higher layer
    // priority; cells of equal z in drawing order (later area first), other ties by the greater
    // id.
    QList<CanvasHitTarget> targets(QPointF point, const Slide& slide, QSizeF size) const;
    // The target one step toward the back (next) or front (previous) of the selected one among
    // the targets at the point, wrapping; the front one when the selection is not there.
    std::optional<CanvasHitTarget> cycledTarget(QPointF point, const Slide& slide, QSizeF size,
                                                const CanvasSelection& selection,
                                                CanvasObjectCycleDirection direction) const;
    bool contains(QPointF point, CanvasHitTargetKind kind, const Slide& slide, QSizeF size) const;
    // The point lies in the 44-point square about a corner of the selected, unlocked object.
    bool containsSelectedResizeHandle(QPointF point, const Slide& slide, QSizeF size,
                                      const CanvasSelection& selection) const;
    // Cell targets in area order, then object targets from back to front.
    QList<CanvasHitTarget> allTargets(const Slide& slide, QSizeF size) const;
    std::optional<CanvasHitTarget> selectedTarget(const Slide& slide, QSizeF size,
                                                  const CanvasSelection& selection) const;
    static std::optional<CanvasHitTarget> selectedTarget(const QList<CanvasHitTarget>& targets,
                                                         const CanvasSelection& selection);
    static bool targetContains(const CanvasHitTarget& target, QPointF point);

    CanvasTextHitGeometry textGeometry(const TextBlock& block, const Slide& slide,
                                       QSizeF size) const;
    CanvasTextHitGeometry richTextGeometry(const RichTextBlock& block, const Slide& slide,
                                           QSizeF size) const;

    const CanvasTextMeasurer& textMeasurer() const { return m_measurer; }
    // Text is then measured in the export's space, as the canvas draws it.
    void setExportProject(const Project& project) { m_measurer.setExportProject(project); }
    const CollagePresetRegistry& collageRegistry() const { return m_collageRegistry; }

private:
    QList<CanvasHitTarget> cellTargets(const Slide& slide, QSizeF size) const;
    QList<CanvasHitTarget> orderedObjectTargets(const Slide& slide, QSizeF size) const;
    template <class Block>
    CanvasTextHitGeometry cachedTextGeometry(const Block& block, const TextStyle& style,
                                             const Slide& slide, QSizeF size) const;

    CollagePresetRegistry m_collageRegistry;
    CanvasTextMeasurer m_measurer;
    CanvasTextHitGeometryCache* m_textGeometryCache = nullptr;
};

// Rotates a point about a centre by degrees, clockwise on screen for positive angles.
QPointF rotatedPoint(QPointF point, QPointF centre, double degrees);
// The area z as a cell target's zIndex: rounded, minus 1000, saturated; not a number gives -1000.
qint64 cellTargetZIndex(double areaZIndex);
