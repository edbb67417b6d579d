/*
 * Finds which cells and objects of a slide lie under a point, in front-to-back order, and resolves
 * selections, resize handles and cycling from that. Cell targets are made on each call, while
 * object targets are kept in a memo for one slide state and size, and patched in place when only
 * values changed. Text is hit by its measured geometry, other objects by their frame. The export
 * project feeds the text measurement, so it must be set before targets are asked for if they are
 * to match that export.
 */
#include "canvas/CanvasHitTestResolver.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "model/CanvasObjectKinds.h"
#include "model/Slide.h"
#include "model/ValueClamping.h"
#include "rendering/CanvasObjectHitTesting.h"

namespace {

// Builds two rectangles from one measurement: the selection box, at the layout width and the
// visual height, and a narrower hit area around the text itself. The box's top is the frame's top
// moved by the top of the visual bounds, so it can differ from the frame.
template <class Block>
CanvasTextHitGeometry computeTextGeometry(const Block& block, const TextStyle& style,
                                          const Slide& slide, QSizeF size,
                                          const CanvasTextMeasurer& measurer)
{
    const TextBlockPreviewTypography::Layout layout = measurer.layout(block, slide, size);
    const double width = CanvasTextMeasurer::layoutWidth(block.frame, size);
    CanvasTextHitGeometry geometry;
    geometry.selectionRect = QRectF(block.frame.x * size.width(),
                                    block.frame.y * size.height() + layout.visualBounds.top(),
                                    width, std::max(layout.visualBounds.height(), 1.0));
    const QRectF& selection = geometry.selectionRect;
    // The layout was measured at the selection width, so its line-fragment size is the
    // measured text.
    const double contentWidth = std::min(layout.lineFragmentSize.width(), selection.width());
    const double contentHeight = std::min(layout.lineFragmentSize.height(), selection.height());
    // Leading alignment keeps this value; the other two shift the text inside the selection box.
    double contentX = selection.left();
    if (style.alignment == TextAlignment::center)
        contentX = selection.center().x() - contentWidth / 2;
    else if (style.alignment == TextAlignment::trailing)
        contentX = selection.right() - contentWidth;
    const QRectF content(contentX, selection.top(), contentWidth, contentHeight);
    // The 8 points of slack never reach outside the selection box. Centred text 100 wide in a box
    // from 0 to 300 spans 100 to 200 and takes hits from 92 to 208; text as wide as the box gains
    // nothing sideways.
    geometry.hitRect = content.adjusted(-8, -8, 8, 8).intersected(selection);
    return geometry;
}

} // namespace

// With y pointing down, positive degrees turn clockwise on screen: 90 degrees about the origin
// takes (10, 0) to (0, 10), which is below the centre.
QPointF rotatedPoint(QPointF point, QPointF centre, double degrees)
{
    const double theta = degrees * M_PI / 180;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return QPointF(centre.x() + c * dx - s * dy, centre.y() + s * dx + c * dy);
}

// Lowers cells by 1000 so that they sort behind objects, whose z indexes are list positions from 0
// up; an area at 3 becomes -997. The check comes before the subtraction because signed overflow is
// undefined.
qint64 cellTargetZIndex(double areaZIndex)
{
    const qint64 rounded = roundedSaturatedInteger(areaZIndex);
    if (rounded < std::numeric_limits<qint64>::min() + 1000)
        return std::numeric_limits<qint64>::min();
    return rounded - 1000;
}

// The text cache may be null; text geometry is then computed on each request.
CanvasHitTestResolver::CanvasHitTestResolver(const CollagePresetRegistry& collageRegistry,
                                             CanvasTextHitGeometryCache* textGeometryCache)
    : m_collageRegistry(collageRegistry)
    , m_measurer(CarouselPanelLayout(collageRegistry))
    , m_textGeometryCache(textGeometryCache)
{}

void CanvasHitTestResolver::setExportProject(const Project& project)
{
    // Text is measured in the export's space: another resolution or border moves its targets.
    if (m_orderedTargets &&
        (m_exportResolution != project.resolution || m_exportBorder != project.border))
        m_orderedTargets.reset();
    // Stored only after the comparison above, which needs the previous values to notice a change.
    m_exportResolution = project.resolution;
    m_exportBorder = project.border;
    m_measurer.setExportProject(project);
}

CanvasTextHitGeometry CanvasHitTestResolver::textGeometry(const TextBlock& block,
                                                          const Slide& slide, QSizeF size) const
{
    return cachedTextGeometry(block, block.style, slide, size);
}

CanvasTextHitGeometry CanvasHitTestResolver::richTextGeometry(const RichTextBlock& block,
                                                              const Slide& slide, QSizeF size) const
{
    return cachedTextGeometry(block, block.baseStyle, slide, size);
}

// The closure refers to this call's arguments and must not outlive it. The font reference width is
// part of the key because it can differ for the same block, slide id and size.
template <class Block>
CanvasTextHitGeometry
CanvasHitTestResolver::cachedTextGeometry(const Block& block, const TextStyle& style,
                                          const Slide& slide, QSizeF size) const
{
    const auto compute = [&] { return computeTextGeometry(block, style, slide, size, m_measurer); };
    if (!m_textGeometryCache)
        return compute();
    return m_textGeometryCache->geometry(
        CanvasTextHitGeometryCache::Key(block, slide.id, size,
                                        m_measurer.fontReferenceWidth(slide, size)),
        compute);
}

// Pairs areas with cells by index and drops whatever is left over: four areas and three cells give
// three targets. A slide without the collage layout has none.
QList<CanvasHitTarget> CanvasHitTestResolver::cellTargets(const Slide& slide, QSizeF size) const
{
    QList<CanvasHitTarget> result;
    if (slide.layout != SlideLayout::collage)
        return result;
    const CollageLayoutID layout = m_collageRegistry.layoutID(slide.collagePreset, slide.span);
    const QList<CollageArea> areas = m_collageRegistry.areas(slide.collagePreset, layout, size);
    const qsizetype count = std::min(areas.size(), slide.cells.size());
    for (qsizetype i = 0; i < count; ++i) {
        const CollageArea& area = areas.at(i);
        CanvasHitTarget target;
        target.id = slide.cells.at(i).id;
        target.kind = CanvasHitTargetKind::collageCell;
        target.slideId = slide.id;
        target.rect = CollagePresetRegistry::visibleImageRect(area, slide.collagePreset);
        target.selectionRect = target.rect;
        // Cell and area angles add up and are already clockwise, unlike object angles, which
        // objectTarget negates.
        target.rotationDegrees = slide.cells.at(i).rotationDegrees + area.rotationDegrees;
        target.zIndex = cellTargetZIndex(area.zIndex);
        // Puts a cell behind an object when their z indexes are equal, since objects have priority
        // 0.
        target.layerPriority = -1;
        result.append(target);
    }
    return result;
}

// Gives no target for a hidden object or an empty text, so neither can be hit or selected through
// the target list. The z index stays 0 here; the callers that fill the ordered list set it.
template <class Object>
std::optional<CanvasHitTarget>
CanvasHitTestResolver::objectTarget(const Object& object, const Slide& slide, QSizeF size) const
{
    constexpr CanvasObjectReferenceKind kind = canvasObjectKindOf<Object>();
    if (!object.isVisible)
        return std::nullopt;
    if constexpr (std::is_same_v<Object, TextBlock> || std::is_same_v<Object, RichTextBlock>) {
        if (object.text.isEmpty())
            return std::nullopt;
        CanvasTextHitGeometry geometry;
        if constexpr (std::is_same_v<Object, TextBlock>)
            geometry = textGeometry(object, slide, size);
        else
            geometry = richTextGeometry(object, slide, size);
        // The angle changes sign because targets turn clockwise on screen while the object's
        // stored angle counts the other way.
        return CanvasHitTarget{object.id,
                               hitTargetKind(kind),
                               slide.id,
                               geometry.hitRect,
                               geometry.selectionRect,
                               -object.rotationDegrees,
                               0,
                               0,
                               object.isLocked};
    } else {
        CanvasHitTarget target;
        target.id = object.id;
        target.kind = hitTargetKind(kind);
        target.slideId = slide.id;
        target.rect = canvasPointRect(object.frame, size);
        target.selectionRect = target.rect;
        target.rotationDegrees = -object.rotationDegrees;
        target.isLocked = object.isLocked;
        return target;
    }
}

// Works in two passes: the first collects a target for each drawable object, kind by kind, and the
// second arranges them by the slide's object order. It also records where each object ended up,
// which lets updateOrderedTargets replace single entries later.
CanvasHitTestResolver::OrderedTargets
CanvasHitTestResolver::buildOrderedTargets(const Slide& slide, QSizeF size,
                                           double fontReferenceWidth) const
{
    struct Collected
    {
        CanvasHitTarget target;
        CanvasObjectReferenceKind kind;
        qsizetype place; // in its kind's list
    };
    QList<Collected> collected;
    OrderedTargets result{slide, size, fontReferenceWidth, {}, {}};
    // Hit testing collects shapes, icons and media before text: the first of an id wins.
    const auto collect = [&](auto row) {
        using Row = decltype(row);
        const auto& objects = Row::objects(slide);
        // Starts at -1, meaning no place in the ordered list; objects that are not drawn or lose
        // to an earlier one of the same id keep it.
        result.placeInOrder[std::size_t(Row::kind)] = QList<qsizetype>(objects.size(), -1);
        for (qsizetype i = 0; i < objects.size(); ++i)
            if (std::optional<CanvasHitTarget> target = objectTarget(objects.at(i), slide, size))
                collected.append({std::move(*target), Row::kind, i});
    };
    using Rows = CanvasObjectKindRows;
    collect(std::tuple_element_t<std::size_t(CanvasObjectReferenceKind::shapeOverlay), Rows>{});
    collect(std::tuple_element_t<std::size_t(CanvasObjectReferenceKind::iconOverlay), Rows>{});
    collect(std::tuple_element_t<std::size_t(CanvasObjectReferenceKind::mediaOverlay), Rows>{});
    collect(std::tuple_element_t<std::size_t(CanvasObjectReferenceKind::textBlock), Rows>{});
    collect(std::tuple_element_t<std::size_t(CanvasObjectReferenceKind::richTextBlock), Rows>{});

    QHash<CanvasObjectReference, qsizetype> byReference;
    byReference.reserve(collected.size());
    // insert() keeps the last; walk backwards so that the first collected stays.
    for (qsizetype i = collected.size() - 1; i >= 0; --i)
        byReference.insert({collected.at(i).kind, collected.at(i).target.id}, i);

    QList<CanvasHitTarget>& ordered = result.ordered;
    ordered.reserve(collected.size());
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    for (qsizetype position = 0; position < order.size(); ++position) {
        // References without a target are skipped but still use up a position. With the order A,
        // B, C and B hidden, A gets z index 0 and C gets 2, while their list places are 0 and 1.
        const auto found = byReference.constFind(order.at(position));
        if (found == byReference.constEnd())
            continue;
        const Collected& entry = collected.at(found.value());
        result.placeInOrder[std::size_t(entry.kind)][entry.place] = ordered.size();
        CanvasHitTarget target = entry.target;
        target.zIndex = position;
        target.layerPriority = 0;
        ordered.append(std::move(target));
    }
    return result;
}

// Brings the memo up to date for the slide if that can be done entry by entry. On false the memo
// has not been touched and the caller must rebuild it; the changes are gathered first and applied
// only once all kinds have passed.
bool CanvasHitTestResolver::updateOrderedTargets(OrderedTargets& memo, const Slide& slide,
                                                 QSizeF size, double fontReferenceWidth) const
{
    if (memo.size != size || memo.fontReferenceWidth != fontReferenceWidth ||
        memo.slide.id != slide.id || memo.slide.canvasObjectOrder != slide.canvasObjectOrder)
        return false;
    // An edit of values keeps the ids, their order and what is drawn: then only the changed
    // objects' targets are made again. Anything else builds the list anew.
    struct Change
    {
        CanvasObjectReferenceKind kind;
        qsizetype place;
    };
    QList<Change> changes;
    bool inPlace = true;
    const auto compare = [&](auto row) {
        using Row = decltype(row);
        const auto& before = Row::objects(memo.slide);
        const auto& after = Row::objects(slide);
        // Lists that still share their data cannot differ, so an edit to one kind costs no element
        // comparison for the others. This works because the memo keeps its own copy of the slide.
        if (!inPlace || before.isSharedWith(after))
            return;
        if (before.size() != after.size()) {
            inPlace = false;
            return;
        }
        for (qsizetype i = 0; i < before.size() && inPlace; ++i) {
            const auto& a = before.at(i);
            const auto& b = after.at(i);
            // A change of id, z index or visibility can alter the order or the set of targets,
            // which patching cannot express.
            if (a.id != b.id || a.zIndex != b.zIndex || a.isVisible != b.isVisible) {
                inPlace = false;
            } else if (!(a == b)) {
                // Text that becomes empty loses its target and text that stops being empty gains
                // one, so either case needs a rebuild. Kinds without a text member skip the test.
                if constexpr (requires { a.text; })
                    inPlace = a.text.isEmpty() == b.text.isEmpty();
                changes.append({Row::kind, i});
            }
        }
    };
    std::apply([&](auto... row) { (compare(row), ...); }, CanvasObjectKindRows{});
    if (!inPlace)
        return false;
    for (const Change& change : changes) {
        const qsizetype at = memo.placeInOrder[std::size_t(change.kind)].value(change.place, -1);
        if (at < 0)
            continue; // not drawn, or hidden behind an earlier object of its id
        visitCanvasObjectKind(change.kind, [&](auto row) {
            using Row = decltype(row);
            const std::optional<CanvasHitTarget> target =
                objectTarget(Row::objects(slide).at(change.place), slide, size);
            CanvasHitTarget& kept = memo.ordered[at];
            if (target) {
                // objectTarget returns z index 0, so the position from the ordered list is carried
                // over; without it the edited object would drop to the back.
                const qint64 zIndex = kept.zIndex;
                kept = *target;
                kept.zIndex = zIndex;
                kept.layerPriority = 0;
            }
        });
    }
    // The next call compares against this state, so it must be the slide the patched targets were
    // made from.
    memo.slide = slide;
    return true;
}

// Although const, this writes the memo. Only one list is kept, so alternating between two slides
// or sizes rebuilds it each time.
QList<CanvasHitTarget> CanvasHitTestResolver::orderedObjectTargets(const Slide& slide,
                                                                   QSizeF size) const
{
    const double fontReferenceWidth = m_measurer.fontReferenceWidth(slide, size);
    if (!m_orderedTargets ||
        !updateOrderedTargets(*m_orderedTargets, slide, size, fontReferenceWidth))
        m_orderedTargets = buildOrderedTargets(slide, size, fontReferenceWidth);
    return m_orderedTargets->ordered;
}

QList<CanvasHitTarget> CanvasHitTestResolver::allTargets(const Slide& slide, QSizeF size) const
{
    QList<CanvasHitTarget> result = cellTargets(slide, size);
    // Without cells the kept list is handed out as it is, not copied target by target.
    if (result.isEmpty())
        return orderedObjectTargets(slide, size);
    result.append(orderedObjectTargets(slide, size));
    return result;
}

bool CanvasHitTestResolver::targetContains(const CanvasHitTarget& target, QPointF point)
{
    return CanvasObjectHitTesting::contains(point, target.rect, target.rotationDegrees);
}

// Returns the hits front to back, which cycledTarget and callers taking the first entry rely on.
// Indexes are sorted instead of targets, so that the comparison can fall back on the original
// order of cells.
QList<CanvasHitTarget> CanvasHitTestResolver::targets(QPointF point, const Slide& slide,
                                                      QSizeF size) const
{
    const QList<CanvasHitTarget> all = allTargets(slide, size);
    QList<qsizetype> hits;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (targetContains(all.at(i), point))
            hits.append(i);
    std::stable_sort(hits.begin(), hits.end(), [&](qsizetype l, qsizetype r) {
        const CanvasHitTarget& a = all.at(l);
        const CanvasHitTarget& b = all.at(r);
        if (a.zIndex != b.zIndex)
            return a.zIndex > b.zIndex;
        if (a.layerPriority != b.layerPriority)
            return a.layerPriority > b.layerPriority;
        // Cells of equal z stack in area order, as drawn: the later one is in front.
        if (a.kind == CanvasHitTargetKind::collageCell &&
            b.kind == CanvasHitTargetKind::collageCell)
            return l > r;
        // Last resort for a full tie, which keeps the order the same from call to call; the
        // greater id comes first.
        return a.id > b.id;
    });
    QList<CanvasHitTarget> result;
    result.reserve(hits.size());
    for (qsizetype index : hits)
        result.append(all.at(index));
    return result;
}

// Builds only the list the kind can appear in, so asking about cells measures no text. Another
// target in front does not matter here: the answer is true even if the one found is covered.
bool CanvasHitTestResolver::contains(QPointF point, CanvasHitTargetKind kind, const Slide& slide,
                                     QSizeF size) const
{
    const QList<CanvasHitTarget> all = kind == CanvasHitTargetKind::collageCell
                                           ? cellTargets(slide, size)
                                           : orderedObjectTargets(slide, size);
    return std::any_of(all.begin(), all.end(), [&](const CanvasHitTarget& target) {
        return target.kind == kind && targetContains(target, point);
    });
}

// Kind, slide and id must all agree, because an id alone may occur in more than one kind.
std::optional<CanvasHitTarget>
CanvasHitTestResolver::selectedTarget(const QList<CanvasHitTarget>& targets,
                                      const CanvasSelection& selection)
{
    if (selection.isNone())
        return std::nullopt;
    for (const CanvasHitTarget& target : targets)
        if (matches(target.kind, selection.kind) && target.slideId == selection.slideId &&
            target.id == selection.objectId)
            return target;
    return std::nullopt;
}

// A selection on another slide is turned away before targets are built.
std::optional<CanvasHitTarget>
CanvasHitTestResolver::selectedTarget(const Slide& slide, QSizeF size,
                                      const CanvasSelection& selection) const
{
    if (selection.isNone() || selection.slideId != slide.id)
        return std::nullopt;
    return selectedTarget(allTargets(slide, size), selection);
}

// Cells and locked objects have no handles to grab. The handles sit on the selection box and not
// on the hit area, so for text they can lie well away from the glyphs.
bool CanvasHitTestResolver::containsSelectedResizeHandle(QPointF point, const Slide& slide,
                                                         QSizeF size,
                                                         const CanvasSelection& selection) const
{
    const std::optional<CanvasHitTarget> target = selectedTarget(slide, size, selection);
    if (!target || target->kind == CanvasHitTargetKind::collageCell || target->isLocked)
        return false;
    const QRectF& box = target->selectionRect;
    const QPointF corners[] = {box.topLeft(), QPointF(box.right(), box.top()),
                               QPointF(box.left(), box.bottom()), box.bottomRight()};
    const double half = kResizeHandleSide / 2;
    // Each corner is a copy, so turning it leaves the array as it was. Only the handle's centre
    // follows the object's rotation; its square stays upright, hence the angle 0 in the test.
    for (QPointF corner : corners) {
        if (target->rotationDegrees != 0)
            corner = rotatedPoint(corner, box.center(), target->rotationDegrees);
        const QRectF handle(corner.x() - half, corner.y() - half, kResizeHandleSide,
                            kResizeHandleSide);
        if (CanvasObjectHitTesting::contains(point, handle, 0))
            return true;
    }
    return false;
}

// Steps through the targets under the point, where next goes towards the back and previous towards
// the front. If the selection is not among them, the frontmost target is returned.
std::optional<CanvasHitTarget>
CanvasHitTestResolver::cycledTarget(QPointF point, const Slide& slide, QSizeF size,
                                    const CanvasSelection& selection,
                                    CanvasObjectCycleDirection direction) const
{
    const QList<CanvasHitTarget> list = targets(point, slide, size);
    if (list.isEmpty())
        return std::nullopt;
    qsizetype index = -1;
    // A list of one target reuses the matching rules of selectedTarget; an empty selection matches
    // nothing and leaves the index at -1.
    for (qsizetype i = 0; i < list.size() && index < 0; ++i)
        if (selectedTarget({list.at(i)}, selection))
            index = i;
    if (index < 0)
        return list.first();
    const qsizetype n = list.size();
    const qsizetype step = direction == CanvasObjectCycleDirection::next ? 1 : -1;
    // Adding n keeps the left side of the remainder from going negative. With three targets, next
    // from 2 gives (2 + 1 + 3) % 3 = 0 and previous from 0 gives (0 - 1 + 3) % 3 = 2; a single
    // target returns itself.
    return list.at((index + step + n) % n);
}
