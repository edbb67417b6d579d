/*
 * Builds a slide of rectangles placed by index alone, then makes it the sole, selected slide of an
 * otherwise empty project.
 */
#include "tools/bench/ManyShapesFixture.h"

#include "model/ProjectMutationsSlides.h"

namespace ManyShapesFixture {

Slide slide(int count)
{
    Slide slide = ProjectMutations::newSlide(kSlideId, QStringLiteral("Slide 1"));
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        ShapeOverlay shape;
        shape.id = QStringLiteral("shape-%1").arg(i);
        shape.kind = ShapeOverlayKind::rectangle;
        // The column is i % 100 and the row i / 100 % 100, so shape 10,234 lands at (0.34, 0.02),
        // exactly over shape 234.
        shape.frame = UnitRect{0.01 * (i % side), 0.01 * (i / side % side), 0.008, 0.008};
        slide.shapeOverlays.append(shape);
    }
    slide.normalizeCanvasObjectOrder();
    return slide;
}

ProjectEnvelope envelope(int count)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Bench"));
    envelope.state.project.slides = {slide(count)};
    envelope.state.selectedSlideId = kSlideId;
    return envelope;
}

} // namespace ManyShapesFixture
