#pragma once

#include <QPainter>

#include "model/Slide.h"

struct CanvasExportSpace;

// The slide's own title and caption on the edit canvas: the cover copy at the lower left for
// "cover" and "credits", the editorial column for "title". Laid out by the export's own rule in
// its space and drawn scaled down, so that the lines sit and break where the export puts them
// at every canvas size and device pixel ratio.
namespace LegacyCopyPreviewLayer {

// Nothing for the layouts without copy.
void draw(QPainter& painter, const Slide& slide, const CanvasExportSpace& space);

} // namespace LegacyCopyPreviewLayer
