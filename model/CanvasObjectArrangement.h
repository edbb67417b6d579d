#pragma once

#include <QList>

#include "model/CanvasObjectReference.h"
#include "model/ProjectMutationsCanvas.h"

// The arrange commands on a selection of one or more objects: to the front or back all of them
// go together, keeping their order among themselves; forward or backward each passes one object
// that is not chosen. `order` is back-most first.
namespace CanvasObjectArrangement {

// The slide's new order; empty when nothing would move.
QList<CanvasObjectReference> arranged(const QList<CanvasObjectReference>& order,
                                      const QList<CanvasObjectReference>& chosen,
                                      MediaOverlayLayerMove move);

} // namespace CanvasObjectArrangement
