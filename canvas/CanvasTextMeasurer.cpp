/*
 * Lays out text blocks and reports their heights and visible boxes in canvas points. The members
 * that take a slide get their layouts from one template, which lays text out directly on the
 * canvas until an export project is set. From then on it lays text out in the export's space and
 * scales the result back, so setting the project changes the answers of later calls. The static
 * height functions stand apart: they use only the width and font reference width they are handed.
 */
#include "canvas/CanvasTextMeasurer.h"

#include <algorithm>

#include "canvas/CanvasExportSpace.h"

namespace {

// The top is the frame's top plus the ink's offset: y 0.25 on a canvas 800 high with ink starting
// at 6 gives 206. The height is kept at 1 or more, so a layout without ink still yields a box.
QRectF boxFor(const UnitRect& frame, QSizeF canvasSize, double width,
              const TextBlockPreviewTypography::Layout& layout)
{
    return QRectF(frame.x * canvasSize.width(),
                  frame.y * canvasSize.height() + layout.visualBounds.top(), width,
                  std::max(layout.visualBounds.height(), 1.0));
}

} // namespace

CanvasTextMeasurer::CanvasTextMeasurer(CarouselPanelLayout layout)
    : m_layout(std::move(layout))
{}

// A width of 0.3 on a canvas 400 wide gives 120; a zero or negative product gives 1.
double CanvasTextMeasurer::layoutWidth(const UnitRect& frame, QSizeF canvasSize)
{
    return std::max(frame.width * canvasSize.width(), 1.0);
}

void CanvasTextMeasurer::setExportProject(const Project& project)
{
    // Filling a fresh project keeps the given one's slides and assets from being held here.
    Project kept;
    kept.resolution = project.resolution;
    kept.border = project.border;
    m_exportProject = std::move(kept);
}

template <class Block>
TextBlockPreviewTypography::Layout
CanvasTextMeasurer::measured(const Block& block, const Slide& slide, QSizeF canvasSize) const
{
    if (!m_exportProject)
        return TextBlockPreviewTypography::layout(block, layoutWidth(block.frame, canvasSize),
                                                  fontReferenceWidth(slide, canvasSize));
    const CanvasExportSpace space =
        CanvasExportSpace::make(slide, *m_exportProject, canvasSize, m_layout.panelCount(slide));
    // Lines break at the frame's share of the export strip, not of the canvas, and only the
    // finished layout is scaled.
    const TextBlockPreviewTypography::Layout laid = TextBlockPreviewTypography::layout(
        block, layoutWidth(block.frame, space.strip), space.fontReferenceWidth);
    const double k = space.scaleY;
    // The bounds take the frame's canvas width as it is; only their vertical extent comes from the
    // scaled layout.
    return {
        QSizeF(laid.lineFragmentSize.width() * space.scaleX, laid.lineFragmentSize.height() * k),
        QRectF(0, laid.visualBounds.top() * k, layoutWidth(block.frame, canvasSize),
               laid.visualBounds.height() * k)};
}

double CanvasTextMeasurer::fontReferenceWidth(const Slide& slide, QSizeF canvasSize) const
{
    if (m_exportProject)
        return CanvasExportSpace::make(slide, *m_exportProject, canvasSize,
                                       m_layout.panelCount(slide))
            .fontReferenceWidth;
    // A canvas 1200 wide with 3 panels gives 400. A panel count below 1 uses the whole width,
    // which also avoids a division by zero.
    const double width = std::max(canvasSize.width(), 1.0);
    const qint64 panels = m_layout.panelCount(slide);
    return panels >= 1 ? width / double(panels) : width;
}

TextBlockPreviewTypography::Layout
CanvasTextMeasurer::layout(const TextBlock& block, const Slide& slide, QSizeF canvasSize) const
{
    return measured(block, slide, canvasSize);
}

TextBlockPreviewTypography::Layout
CanvasTextMeasurer::layout(const RichTextBlock& block, const Slide& slide, QSizeF canvasSize) const
{
    return measured(block, slide, canvasSize);
}

double CanvasTextMeasurer::textHeight(const TextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    return layout(block, slide, canvasSize).lineFragmentSize.height();
}

double CanvasTextMeasurer::textHeight(const RichTextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    return layout(block, slide, canvasSize).lineFragmentSize.height();
}

QRectF CanvasTextMeasurer::visibleBox(const TextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    return boxFor(block.frame, canvasSize, layoutWidth(block.frame, canvasSize),
                  layout(block, slide, canvasSize));
}

QRectF CanvasTextMeasurer::visibleBox(const RichTextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    return boxFor(block.frame, canvasSize, layoutWidth(block.frame, canvasSize),
                  layout(block, slide, canvasSize));
}

// Neither the panel layout nor the export project enters here, so the caller must pass a width and
// a reference width of the same space.
double CanvasTextMeasurer::textHeight(const TextBlock& block, double width,
                                      double fontReferenceWidth)
{
    return TextBlockPreviewTypography::layout(block, std::max(width, 1.0), fontReferenceWidth)
        .lineFragmentSize.height();
}

double CanvasTextMeasurer::textHeight(const RichTextBlock& block, double width,
                                      double fontReferenceWidth)
{
    return TextBlockPreviewTypography::layout(block, std::max(width, 1.0), fontReferenceWidth)
        .lineFragmentSize.height();
}
