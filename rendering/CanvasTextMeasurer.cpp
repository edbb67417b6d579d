#include "rendering/CanvasTextMeasurer.h"

#include <algorithm>

#include "rendering/AttributedTextLayout.h"
#include "rendering/RichTextAttributedStringBuilder.h"

namespace {

double layoutWidth(const UnitRect& frame, QSizeF canvasSize)
{
    return std::max(frame.width * std::max(canvasSize.width(), 1.0), 1.0);
}

} // namespace

CanvasTextMeasurer::CanvasTextMeasurer(CarouselPanelLayout layout)
    : m_layout(std::move(layout))
{}

double CanvasTextMeasurer::fontReferenceWidth(const Slide& slide, QSizeF canvasSize) const
{
    const double width = std::max(canvasSize.width(), 1.0);
    const qint64 panels = m_layout.panelCount(slide);
    return panels >= 1 ? width / double(panels) : width;
}

double CanvasTextMeasurer::textHeight(const TextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    const AttributedString text = RichTextAttributedStringBuilder::attributedString(
        block, fontReferenceWidth(slide, canvasSize), false);
    return AttributedTextLayout(text, layoutWidth(block.frame, canvasSize)).height();
}

double CanvasTextMeasurer::textHeight(const RichTextBlock& block, const Slide& slide,
                                      QSizeF canvasSize) const
{
    const AttributedString text = RichTextAttributedStringBuilder::attributedString(
        block, fontReferenceWidth(slide, canvasSize), false);
    return AttributedTextLayout(text, layoutWidth(block.frame, canvasSize)).height();
}
