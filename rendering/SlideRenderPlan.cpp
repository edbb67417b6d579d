/*
 * Works out what one bitmap of a slide looks like without drawing anything. Each builder resolves
 * the slide's effective border, derives the content rectangle or the strip geometry from it, and
 * fills in the bitmap size, the drawing space, the text layout space and the seed key. Ordinary
 * and split-focus panels carry a frame; the panorama strip leaves it unset and so comes out
 * unframed and unclipped. Fields a builder does not touch keep the defaults of the struct.
 */
#include "rendering/SlideRenderPlan.h"

#include <algorithm>

#include "rendering/SlideBorderGeometry.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SplitFocusGeometry.h"

SlideRenderPlan SlideRenderPlan::panel(const Slide& slide, const Project& project,
                                       const RenderOptions& options, qint64 panelIndex,
                                       qint64 panelCount)
{
    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const QRectF content = SlideBorderGeometry::contentRect(border, options.size);
    const QSizeF contentSize = content.size();
    const double cw = contentSize.width();

    SlideRenderPlan plan;
    plan.size = options.size;
    plan.scale = options.scale;
    plan.frame = Frame{border,
                       content,
                       SlideBorderGeometry::innerCornerRadius(border, content),
                       BorderRoundedCorners::all(),
                       BorderRestorationEdges::all(),
                       content.topLeft()};
    plan.drawingSize = contentSize;
    plan.picture = Picture::panel;
    plan.panelIndex = panelIndex;
    plan.panelCount = panelCount;
    plan.fontReferenceWidth = cw;
    // Counts of 1, 0 or less leave windowOffset unset, and text is then laid out over the panel
    // itself.
    if (panelCount < 2) {
        plan.stripSize = contentSize;
    } else {
        // Laid out over the canvas of all panels and shown through this panel's window.
        plan.stripSize = QSizeF(cw * double(panelCount), contentSize.height());
        // With content 1000 wide and three panels the strip is 3000 wide and panel 1 looks in at
        // 1000. Panel 0 gets an offset of 0, which is still set and not the same as none.
        plan.windowOffset = cw * double(panelIndex);
    }
    plan.seedKey = SlideRenderer::panelSeedKey(slide, panelIndex, panelCount);
    return plan;
}

SlideRenderPlan SlideRenderPlan::panoramaStrip(const Slide& slide, const Project& project,
                                               const RenderOptions& options, qint64 panelCount)
{
    const qint64 n = std::max<qint64>(panelCount, 1);
    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const QRectF content = SlideBorderGeometry::contentRect(border, options.size);
    const QSizeF strip(content.width() * double(n), content.height());

    SlideRenderPlan plan;
    // No room for the border: with three panels of 1080 whose content is 1000 wide, the bitmap is
    // 3000 wide, not 3240.
    plan.size = strip;
    plan.scale = options.scale;
    plan.drawingSize = strip;
    plan.picture = Picture::strip;
    plan.panelCount = n;
    plan.stripSize = strip;
    plan.fontReferenceWidth = content.width();
    // A strip has no placeholder: whether a picture was drawn does not matter here.
    plan.mayShowPlaceholder = false;
    plan.seedKey = SlideRenderer::panoramaStripSeedKey(slide, n);
    return plan;
}

SlideRenderPlan SlideRenderPlan::splitFocusPanel(const Slide& slide, const Project& project,
                                                 const RenderOptions& options, qint64 panelIndex,
                                                 qint64 panelCount)
{
    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const SplitFocusGeometry g =
        SplitFocusGeometry::make(options.size, border, panelIndex, panelCount);
    const QSizeF strip = g.stripContentSize();

    SlideRenderPlan plan;
    plan.size = options.size;
    plan.scale = options.scale;
    // Neighbouring windows join up to one frame, so corner rounding and the first two edges are on
    // only at the strip's ends, while the last two edges are restored on every panel.
    plan.frame = Frame{border,
                       g.window,
                       g.windowCornerRadius,
                       BorderRoundedCorners{g.isFirst, g.isLast, g.isLast, g.isFirst},
                       BorderRestorationEdges{g.isFirst, g.isLast, true, true},
                       g.shift};
    plan.drawingSize = strip;
    plan.picture = Picture::strip;
    plan.panelIndex = panelIndex;
    // The geometry's own count, where the seed key below takes the count as asked.
    plan.panelCount = g.panelCount;
    plan.stripSize = strip;
    plan.fontReferenceWidth = g.fontReferenceWidth;
    // The seed keeps the index as asked, so an out-of-range panel has its own grain.
    plan.seedKey = SlideRenderer::panelSeedKey(slide, panelIndex, panelCount);
    return plan;
}
