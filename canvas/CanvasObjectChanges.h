#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

#include "model/Slide.h"

// How two states of one slide differ in their canvas objects, for redrawing only what an edit
// changed.
namespace CanvasObjectChanges {

// The slide with its canvas objects, their groups and their order taken out.
Slide withoutObjects(const Slide& slide);

// The objects of the order whose values differ between the slides, in that order; none when
// more than the objects' values differs (the order, the slide's own fields). The orders are the
// slides' sanitized ones, which the caller has at hand.
std::optional<QList<CanvasObjectReference>>
changedObjects(const Slide& before, const Slide& after,
               const QList<CanvasObjectReference>& orderBefore,
               const QList<CanvasObjectReference>& orderAfter);

// The references whose objects differ between the slides (or exist in only one), in the given
// order; linear in the objects.
QList<CanvasObjectReference> differingObjects(const Slide& before, const Slide& after,
                                              const QList<CanvasObjectReference>& references);

// Where the object may paint in either slide, in strip points: the union of its paint bounds
// before and after an edit; none when its painting has no known bounds.
std::optional<QRectF> repaintedBounds(const Slide& before, const Slide& after,
                                      const CanvasObjectReference& reference, QSizeF stripSize,
                                      double fontReferenceWidth);

} // namespace CanvasObjectChanges
