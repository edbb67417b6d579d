#pragma once

// The slide of many shapes the drawing, export, window and objects panel benchmarks share.

#include <QString>

#include "model/ProjectEnvelope.h"

namespace ManyShapesFixture {

inline const QString kSlideId = QStringLiteral("slide-1");

// Small rectangles on a 100 x 100 grid, the later ones stacked over the earlier.
Slide slide(int count);
// A new document of that slide alone, selected.
ProjectEnvelope envelope(int count);

} // namespace ManyShapesFixture
