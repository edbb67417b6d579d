#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include "model/MediaOverlay.h"
#include "model/Project.h"
#include "model/ShapeOverlay.h"
#include "rendering/AssetImageResolving.h"

// Drawing of media overlays and shapes. The painter's user space is the canvas area in
// points, origin at its top-left corner, y down; `size` is that area (for a multi-panel slide
// all panels together). Lists are drawn visible objects only, by ascending zIndex, ties by
// ascending id. Positive rotation turns an object counter-clockwise about its frame's centre.
// Nothing here fails: missing assets and failing resolvers skip the object or its fill image.
namespace SlideOverlayDrawing {

// The visible objects in drawing order (a stable sort).
QList<MediaOverlay> orderedForDrawing(const QList<MediaOverlay>& overlays);
QList<ShapeOverlay> orderedForDrawing(const QList<ShapeOverlay>& shapes);

// (frame.x × W, frame.y × H, max(frame.width × W, 1), max(frame.height × H, 1)).
QRectF frameRect(const UnitRect& frame, QSizeF size);

// Each overlay's picture (the frame at mediaTime when the frame resolver has one, else the
// still image), gifs and stickers trimmed to their visible pixels, fitted whole into the
// frame.
void drawMediaOverlays(QPainter& painter, const QList<MediaOverlay>& overlays,
                       const Project& project, QSizeF size, const AssetImageResolving& assets,
                       const MediaOverlayFrameResolving* frames = nullptr, double mediaTime = 0);

// One shape rasterised through its own image with room for its stroke, blur and shadow.
void drawShapeOverlay(QPainter& painter, const ShapeOverlay& shape, const Project& project,
                      QSizeF size, const AssetImageResolving& assets);

// Each shape as drawShapeOverlay draws it, in their drawing order.
void drawShapeOverlays(QPainter& painter, const QList<ShapeOverlay>& shapes, const Project& project,
                       QSizeF size, const AssetImageResolving& assets);

// The fill of one shape (and the outline of a heart) into the shape's own image, whose user
// space is in canvas units; frame is the shape's rectangle there.
void drawShapeFill(QPainter& painter, const ShapeOverlay& shape, const QPainterPath& path,
                   const QRectF& frame, const Project& project, QSizeF canvasSize,
                   const AssetImageResolving& assets);

// Gaussian blur of the given radius (sigma), the image's own size; the image itself when the
// radius is not above 0.
QImage blurredShapeOverlayImage(const QImage& image, double radius);

// The room a shape's image needs around its frame: stroke margin plus blur margin.
double shapeMargin(const ShapeOverlay& shape, QSizeF canvasSize);

} // namespace SlideOverlayDrawing
