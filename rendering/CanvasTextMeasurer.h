#pragma once

#include "model/CanvasMultiSelectionGeometry.h"
#include "rendering/CarouselPanelLayout.h"

// Measures text objects as the canvas lays them out: at max(frame width × canvas width, 1)
// points wide, with font sizes scaled to one panel of the slide (the canvas width divided by
// the slide's panel count).
class CanvasTextMeasurer : public CanvasTextMeasuring
{
public:
    explicit CanvasTextMeasurer(CarouselPanelLayout layout = CarouselPanelLayout());

    double textHeight(const TextBlock& block, const Slide& slide, QSizeF canvasSize) const override;
    double textHeight(const RichTextBlock& block, const Slide& slide,
                      QSizeF canvasSize) const override;

    double fontReferenceWidth(const Slide& slide, QSizeF canvasSize) const;

private:
    CarouselPanelLayout m_layout;
};
