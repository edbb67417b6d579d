#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>
#include <tuple>

#include "canvas/CanvasHitTarget.h"
#include "canvas/CanvasTextHitGeometry.h"
#include "canvas/CanvasTextMeasurer.h"
#include "model/CanvasObjectKinds.h"
#include "model/Slide.h"
#include "rendering/CollagePresetRegistry.h"

// Turns a point on a slide's canvas into the cells and objects under it, front first, and
// answers the canvas's pointer questions on that list. The object targets of the last slide
// asked about are kept, and an edit of some objects' values remakes only theirs, so a slide of
// thousands of objects is not indexed again at every step of a drag. Main thread only, as the
// text geometry cache the canvas owns.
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
    void setExportProject(const Project& project);
    const CollagePresetRegistry& collageRegistry() const { return m_collageRegistry; }

private:
    struct OrderedTargets
    {
        Slide slide;
        QSizeF size;
        double fontReferenceWidth = 0;
        QList<CanvasHitTarget> ordered;
        // For each kind, each object's place in `ordered` by its place in the slide's list;
        // -1 for objects without a target.
        std::array<QList<qsizetype>, std::tuple_size_v<CanvasObjectKindRows>> placeInOrder;
    };

    QList<CanvasHitTarget> cellTargets(const Slide& slide, QSizeF size) const;
    QList<CanvasHitTarget> orderedObjectTargets(const Slide& slide, QSizeF size) const;
    template <class Block>
    CanvasTextHitGeometry cachedTextGeometry(const Block& block, const TextStyle& style,
                                             const Slide& slide, QSizeF size) const;
    template <class Object>
    std::optional<CanvasHitTarget> objectTarget(const Object& object, const Slide& slide,
                                                QSizeF size) const;
    OrderedTargets buildOrderedTargets(const Slide& slide, QSizeF size,
                                       double fontReferenceWidth) const;
    // Brings the kept targets to the slide when only objects' values changed; false when the
    // list must be built anew.
    bool updateOrderedTargets(OrderedTargets& memo, const Slide& slide, QSizeF size,
                              double fontReferenceWidth) const;

    CollagePresetRegistry m_collageRegistry;
    CanvasTextMeasurer m_measurer;
    CanvasTextHitGeometryCache* m_textGeometryCache = nullptr;
    mutable std::optional<OrderedTargets> m_orderedTargets;
    decltype(Project::resolution) m_exportResolution{};
    decltype(Project::border) m_exportBorder{};
};

// Rotates a point about a centre by degrees, clockwise on screen for positive angles.
QPointF rotatedPoint(QPointF point, QPointF centre, double degrees);
// The area z as a cell target's zIndex: rounded, minus 1000, saturated; not a number gives -1000.
qint64 cellTargetZIndex(double areaZIndex);
