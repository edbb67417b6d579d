/*
 * Works out where an in-place text editor and its toolbar go over a canvas; it draws nothing and
 * keeps no state. A layout starts from the border's content rectangle, finds the edited block
 * inside it, grows the block's area to the height of its text, and shifts the result into the
 * coordinates of an island that may be wider than the canvas. The toolbar hit test runs the same
 * layout again, so it agrees with the shown toolbar only when given the same inputs.
 */
#include "canvas/RichTextCanvasEditorIsland.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasTextMeasurer.h"
#include "canvas/TextBlockPreviewTypography.h"

namespace RichTextCanvasEditorIsland {

TextHeightMeasure canvasTextHeight()
{
    return [](const RichTextBlock& block, double width, double fontReferenceWidth) {
        const double measured = CanvasTextMeasurer::textHeight(block, width, fontReferenceWidth);
        const double fragments =
            TextBlockPreviewTypography::layout(block, width, fontReferenceWidth)
                .lineFragmentSize.height();
        // Taking the larger height leaves room for the text whichever of the two layouts comes out
        // taller.
        return std::max(measured, fragments);
    };
}

std::optional<RichTextCanvasEditingTarget> editingTarget(const std::optional<QString>& editingId,
                                                         const Slide& slide, QSizeF contentSize,
                                                         qint64 panelCount,
                                                         const TextHeightMeasure& measure)
{
    if (!editingId)
        return std::nullopt;
    const auto found =
        std::find_if(slide.richTextBlocks.cbegin(), slide.richTextBlocks.cend(),
                     [&](const RichTextBlock& block) { return block.id == *editingId; });
    if (found == slide.richTextBlocks.cend())
        return std::nullopt;
    // The target carries no angle, so an upright rectangle could not cover a turned block.
    if (std::abs(found->rotationDegrees) >= kRotationTolerance)
        return std::nullopt;
    const double W = contentSize.width();
    const double H = contentSize.height();
    // Fonts scale with one panel, not the whole content: 1080 points over 3 panels give 360. The
    // floor of 1 keeps a zero count from dividing by zero.
    const double referenceWidth = W / double(std::max<qint64>(1, panelCount));
    const UnitRect& frame = found->frame;
    QRectF rect(frame.x * W, frame.y * H, std::max(frame.width * W, 1.0),
                std::max(frame.height * H, 1.0));
    // Measured at the uncut width, before the intersection below. An empty measure gives 1, which
    // leaves the frame's own height in force.
    const double needed = measure ? measure(*found, rect.width(), referenceWidth) : 1;
    rect.setHeight(std::max({rect.height(), needed, 1.0}));
    // The cut comes after the growth, so long text cannot push the area past the canvas. With W =
    // 400, a block from 360 to 440 keeps 360 to 400.
    rect = rect.intersected(QRectF(0, 0, W, H));
    // Nothing of the block shows on the canvas: there is nothing to lay the editor over.
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return RichTextCanvasEditingTarget{*found, rect, referenceWidth};
}

std::optional<RichTextEditorIslandLayout>
islandLayout(const std::optional<QString>& editingId, StoryboardPreviewMode mode,
             const std::optional<Slide>& slide, const Project& project, qint64 panelCount,
             QSizeF canvasSize, const TextHeightMeasure& measure)
{
    if (mode == StoryboardPreviewMode::final || !slide || !editingId)
        return std::nullopt;
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    const QRectF content = PreviewBorderInForce::make(*slide, project, canvasSize).contentRect;
    const std::optional<RichTextCanvasEditingTarget> target =
        editingTarget(editingId, *slide, content.size(), panelCount, measure);
    if (!target)
        return std::nullopt;
    // On a canvas 400 wide the island is 602, so its left edge lies at -101 and block positions
    // shift right by 101.
    const double I = std::max(w, kMinimumIslandWidth);
    const QRectF text((I - w) / 2 + content.left() + target->rect.left(),
                      content.top() + target->rect.top(), target->rect.width(),
                      target->rect.height());
    // The outer maximum wins: a block at 20 would put the toolbar at -28, so it goes to 8 and may
    // overlap the text.
    const double toolbarTop =
        std::max(kToolbarMargin, std::min(text.top() - kToolbarHeight - kToolbarGap,
                                          h - kToolbarHeight - kToolbarMargin));
    const QRectF toolbar((I - kToolbarWidth) / 2, toolbarTop, kToolbarWidth, kToolbarHeight);
    RichTextEditorIslandLayout layout;
    layout.target = *target;
    layout.islandRect = QRectF((w - I) / 2, 0, I, h);
    layout.textRect = text;
    layout.toolbarRect = toolbar;
    // Flips the vertical axis: with h = 500, text from 100 to 160 gets y = 340, the distance from
    // its bottom edge to the canvas's.
    layout.textFrame = QRectF(text.left(), h - text.bottom(), text.width(), text.height());
    layout.toolbarFrame =
        QRectF(toolbar.left(), h - toolbar.bottom(), toolbar.width(), toolbar.height());
    return layout;
}

bool containsToolbar(QPointF contentPoint, const std::optional<QString>& editingId,
                     const Slide& slide, const Project& project, qint64 panelCount,
                     QSizeF canvasSize, const TextHeightMeasure& measure)
{
    const std::optional<RichTextEditorIslandLayout> layout = islandLayout(
        editingId, StoryboardPreviewMode::edit, slide, project, panelCount, canvasSize, measure);
    if (!layout)
        return false;
    // The toolbar as drawn, taken into the content rectangle's coordinates.
    const QRectF content = PreviewBorderInForce::make(slide, project, canvasSize).contentRect;
    // Adding the island's origin leads to canvas points, subtracting the content's leads to
    // content points: toolbar left 8, island -101 and content 20 give -113.
    const QRectF toolbar =
        layout->toolbarRect.translated(layout->islandRect.topLeft() - content.topLeft());
    return toolbar.contains(contentPoint);
}

} // namespace RichTextCanvasEditorIsland
