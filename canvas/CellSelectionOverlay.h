#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

#include "canvas/CanvasPointerEvent.h"
#include "model/Slide.h"
#include "rendering/CollagePresetRegistry.h"

class QPainter;

// One clickable collage cell: the slide's cell, its placed area and where its image shows.
struct CellTarget
{
    CollageCell cell;
    CollageArea area;
    QRectF visibleRect;

    bool operator==(const CellTarget&) const = default;
};

// The selection a cell click writes, in this order: the cell, then the text block, shape,
// media overlay and icon selections are cleared. Rich text is not the overlay's to touch.
struct CellSelectionBindings
{
    std::function<void(std::optional<QString>)> setSelectedCellId;
    std::function<void(std::optional<QString>)> setSelectedTextBlockId;
    std::function<void(std::optional<QString>)> setSelectedShapeOverlayId;
    std::function<void(std::optional<QString>)> setSelectedMediaOverlayId;
    std::function<void(std::optional<QString>)> setSelectedIconOverlayId;
};

// Outlines every collage cell where the renderer draws its image, highlights the selected one
// and turns a click on a cell into its selection. Draws nothing on slides that are no collage.
class CellSelectionOverlay
{
public:
    CellSelectionOverlay(Slide slide, QSizeF size,
                         const CollagePresetRegistry& registry = CollagePresetRegistry::shared());

    bool isActive() const { return m_slide.layout == SlideLayout::collage; }
    // Drawing order, bottom first: by area z, equal z in area order.
    QList<CellTarget> cellTargets() const;
    // The topmost cell whose turned visible rectangle holds the point.
    std::optional<CellTarget> cellTarget(QPointF point) const;

    void draw(QPainter& painter, const std::optional<QString>& selectedCellId, const QColor& accent,
              const QColor& foreground) const;
    // Selects the cell under the point; false, with nothing changed, when there is none.
    bool click(QPointF point, const CellSelectionBindings& bindings) const;

private:
    Slide m_slide;
    QSizeF m_size;
    CollagePresetRegistry m_registry;
};

// A single click: a press and a release close together, forwarded from the canvas widget.
class CellSelectionOverlayInput
{
public:
    static constexpr double kClickSlop = 6; // points the pointer may travel in a click

    bool press(const CanvasPointerEvent& event, const CellSelectionOverlay& overlay);
    // Ends a click; true when it selected a cell.
    bool release(const CanvasPointerEvent& event, const CellSelectionOverlay& overlay,
                 const CellSelectionBindings& bindings);

private:
    std::optional<QPointF> m_pressed;
};
