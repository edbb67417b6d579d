/*
 * Pairs a collage slide's cells with their placed areas, then draws outlines and resolves clicks
 * from that one list, so what is outlined is what can be hit. Drawing walks the list from the
 * bottom up and hit testing from the top down. The input class remembers a press and, if the
 * release comes close enough, passes the release point to the overlay's click. Slides with another
 * layout draw nothing and take no press.
 */
#include "canvas/CellSelectionOverlay.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <numeric>

#include "canvas/CanvasAccent.h"
#include "canvas/CanvasHitTestResolver.h"
#include "rendering/CanvasObjectHitTesting.h"

CellSelectionOverlay::CellSelectionOverlay(Slide slide, QSizeF size,
                                           const CollagePresetRegistry& registry)
    : m_slide(std::move(slide))
    , m_size(size)
    , m_registry(registry)
{}

QList<CellTarget> CellSelectionOverlay::cellTargets() const
{
    const CollageLayoutID layout = m_registry.layoutID(m_slide.collagePreset, m_slide.span);
    const QList<CollageArea> areas = m_registry.areas(m_slide.collagePreset, layout, m_size);
    // Indices are sorted instead of the areas because an area's index is also the index of its
    // cell.
    QList<qsizetype> order(areas.size());
    std::iota(order.begin(), order.end(), 0);
    // Areas whose z is not a number sort as 0, so the order stays strict.
    const auto z = [&](qsizetype i) {
        const double value = areas.at(i).zIndex;
        return std::isnan(value) ? 0.0 : value;
    };
    // Stable sorting keeps equal z in area order; z values 1, 0, 1 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return z(a) < z(b); });
    QList<CellTarget> targets;
    for (qsizetype position : order) {
        // An area without a cell gives no target, so a slide with fewer cells than the preset has
        // areas is fine.
        if (position >= m_slide.cells.size())
            continue;
        const CollageArea& area = areas.at(position);
        targets.append({m_slide.cells.at(position), area,
                        CollagePresetRegistry::visibleImageRect(area, m_slide.collagePreset)});
    }
    return targets;
}

std::optional<CellTarget> CellSelectionOverlay::cellTarget(QPointF point) const
{
    const QList<CellTarget> targets = cellTargets();
    // The list runs bottom first, so walking it backwards finds the topmost cell where several
    // overlap.
    for (auto it = targets.crbegin(); it != targets.crend(); ++it) {
        // The cell's and the area's turns add up, here as in draw(); the two sums must stay alike
        // or clicks would miss the outlines.
        const double turn = it->cell.rotationDegrees + it->area.rotationDegrees;
        if (CanvasObjectHitTesting::contains(point, it->visibleRect, turn))
            return *it;
    }
    return std::nullopt;
}

void CellSelectionOverlay::draw(QPainter& painter, const std::optional<QString>& selectedCellId,
                                const QColor& accent, const QColor& foreground) const
{
    if (!isActive())
        return;
    for (const CellTarget& target : cellTargets()) {
        const QRectF& visible = target.visibleRect;
        const QSizeF size(std::max(visible.width(), 1.0), std::max(visible.height(), 1.0));
        // With no selection the optional is empty and equals no id, so no cell is highlighted.
        const bool selected = selectedCellId == target.cell.id;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Moving the origin to the rectangle's centre makes the rotation turn about that centre.
        // Save and restore keep one cell's transform from adding to the next one's.
        painter.translate(visible.center());
        painter.rotate(target.cell.rotationDegrees + target.area.rotationDegrees);
        const QRectF local(QPointF(-size.width() / 2, -size.height() / 2), size);
        if (selected)
            painter.fillRect(local, withOpacity(accent, 0.14));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(selected ? canvasPen(accent, 3)
                                : canvasPen(withOpacity(foreground, 0.28), 1));
        painter.drawRect(local);
        painter.restore();
    }
}

bool CellSelectionOverlay::click(QPointF point, const CellSelectionBindings& bindings) const
{
    if (!isActive())
        return false;
    const std::optional<CellTarget> target = cellTarget(point);
    if (!target)
        return false;
    const auto set = [](const std::function<void(std::optional<QString>)>& setter,
                        std::optional<QString> value) {
        // Bindings may be left unset; calling an empty std::function would throw.
        if (setter)
            setter(std::move(value));
    };
    set(bindings.setSelectedCellId, target->cell.id);
    set(bindings.setSelectedTextBlockId, std::nullopt);
    set(bindings.setSelectedShapeOverlayId, std::nullopt);
    set(bindings.setSelectedMediaOverlayId, std::nullopt);
    set(bindings.setSelectedIconOverlayId, std::nullopt);
    return true;
}

// Takes the press anywhere on a collage slide, over a cell or not; which cell is meant is settled
// on release.
bool CellSelectionOverlayInput::press(const CanvasPointerEvent& event,
                                      const CellSelectionOverlay& overlay)
{
    // Clearing first drops a press that never got its release, even when this one is refused.
    m_pressed.reset();
    if (!overlay.isActive())
        return false;
    m_pressed = event.position;
    return true;
}

bool CellSelectionOverlayInput::release(const CanvasPointerEvent& event,
                                        const CellSelectionOverlay& overlay,
                                        const CellSelectionBindings& bindings)
{
    // The press is used up whatever follows, so a second release without a new press does nothing.
    // A travel of 3 across and 4 down is 5 points and still a click; exactly 6 counts too.
    const std::optional<QPointF> pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed || QLineF(*pressed, event.position).length() > kClickSlop)
        return false;
    return overlay.click(event.position, bindings);
}
