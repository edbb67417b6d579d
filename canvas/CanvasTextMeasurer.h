#pragma once

#include <QRectF>

#include "canvas/TextBlockPreviewTypography.h"
#include "model/CanvasMultiSelectionGeometry.h"
#include "model/Project.h"
#include "rendering/CarouselPanelLayout.h"

// Measures text objects as the canvas lays them out: at max(frame width × canvas width, 1)
// points wide, with font sizes scaled to one panel of the slide (the canvas width divided by
// the slide's panel count). Answers come from the shared typography cache.
class CanvasTextMeasurer : public CanvasTextMeasuring
{
public:
    explicit CanvasTextMeasurer(CarouselPanelLayout layout = CarouselPanelLayout());

    // The laid-out height in whole points, at least 1.
    double textHeight(const TextBlock& block, const Slide& slide, QSizeF canvasSize) const override;
    double textHeight(const RichTextBlock& block, const Slide& slide,
                      QSizeF canvasSize) const override;

    // With the project's resolution and border, text is measured as the canvas draws it: laid
    // out in the export's space and scaled to the canvas, so boxes break lines as the export.
    void setExportProject(const Project& project);

    // In the export's space once a project is set.
    double fontReferenceWidth(const Slide& slide, QSizeF canvasSize) const;
    // The height at a given layout width, as the resize engines ask for it.
    static double textHeight(const TextBlock& block, double width, double fontReferenceWidth);
    static double textHeight(const RichTextBlock& block, double width, double fontReferenceWidth);
    static double layoutWidth(const UnitRect& frame, QSizeF canvasSize);

    TextBlockPreviewTypography::Layout layout(const TextBlock& block, const Slide& slide,
                                              QSizeF canvasSize) const;
    TextBlockPreviewTypography::Layout layout(const RichTextBlock& block, const Slide& slide,
                                              QSizeF canvasSize) const;

    // The block's visible box in canvas points: the frame's left edge and width, the ink's
    // vertical extent below the frame's top. The stored frame height plays no part.
    QRectF visibleBox(const TextBlock& block, const Slide& slide, QSizeF canvasSize) const;
    QRectF visibleBox(const RichTextBlock& block, const Slide& slide, QSizeF canvasSize) const;

private:
    template <class Block>
    TextBlockPreviewTypography::Layout measured(const Block& block, const Slide& slide,
                                                QSizeF canvasSize) const;

    CarouselPanelLayout m_layout;
    std::optional<Project> m_exportProject; // its resolution and border only
};
