// The wide renders: panorama strips and the panels of split-focus slides.
#include <utility>

#include "rendering/ImageLookRenderer.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideBorderDrawing.h"
#include "rendering/SlideBorderGeometry.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SplitFocusGeometry.h"

namespace {} // namespace

Expected<QImage, RenderingError> SlideRenderer::renderPanoramaStrip(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelCount,
    const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    const qint64 n = std::max<qint64>(panelCount, 1);
    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const QRectF content = SlideBorderGeometry::contentRect(border, options.size);
    const QSizeF strip(content.width() * double(n), content.height());
    const double s = options.scale;
    const auto pixels = RenderBitmap::pixelSize(strip, s);
    if (!pixels)
        return Unexpected(pixels.error());
    QImage image = RenderBitmap::make(*pixels);
    if (image.isNull())
        return Unexpected(RenderingError::contextCreationFailed());
    const CanvasObjectOrderSegments segments = slide.canvasObjectOrderSegmentsAtFirstVisibleText();

    {
        QPainter painter(&image);
        if (!painter.isActive())
            return Unexpected(RenderingError::contextCreationFailed());
        RenderBitmap::prepare(painter, s);
        SlideBackgroundDrawing::drawBackground(painter, slide.background, strip);
        // A strip has no placeholder: whether a picture was drawn does not matter here.
        const auto drew = drawPanoramaVisualContent(painter, slide, project, strip, n);
        if (!drew)
            return Unexpected(drew.error());
        SlideBackgroundDrawing::drawLayoutBackdrop(painter, slide, strip);
        drawStripObjects(painter, segments.beforeFirstVisibleText, slide, project, strip,
                         content.width(), frameResolver, mediaTime);
    }

    image = ImageLookRenderer::imageByApplyingProjectSharpening(project.sharpening, image);

    if (needsSecondPass(slide, project)) {
        // Drawn straight over the sharpened pixels: nothing else holds them, so no copy is made.
        QImage second = RenderBitmap::normalized(std::exchange(image, QImage()));
        QPainter painter(&second);
        if (painter.isActive()) {
            RenderBitmap::prepare(painter, s);
            if (LayoutTextDrawing::layoutDrawsTitle(slide))
                LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, strip.width(),
                                                         content.width(), strip.height());
            drawStripObjects(painter, segments.fromFirstVisibleText, slide, project, strip,
                             content.width(), frameResolver, mediaTime);
            LayoutTextDrawing::drawWatermark(painter, slide, project, strip.width(),
                                             strip.height());
            painter.end();
        }
        image = std::move(second);
    }

    return imageByApplyingPanelLooks(slide, image, panoramaStripSeedKey(slide, n), mediaTime);
}

Expected<QImage, RenderingError> SlideRenderer::renderVideoPanoramaStrip(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelCount,
    const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    return renderPanoramaStrip(slide, project, options, panelCount, frameResolver, mediaTime);
}

Expected<QImage, RenderingError> SlideRenderer::renderSplitFocusPanel(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelIndex,
    qint64 panelCount, const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    const double s = options.scale;
    const auto pixels = RenderBitmap::pixelSize(options.size, s);
    if (!pixels)
        return Unexpected(pixels.error());
    QImage image = RenderBitmap::make(*pixels);
    if (image.isNull())
        return Unexpected(RenderingError::contextCreationFailed());

    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const SplitFocusGeometry g =
        SplitFocusGeometry::make(options.size, border, panelIndex, panelCount);
    const QSizeF strip = g.stripContentSize();
    const BorderRoundedCorners corners{g.isFirst, g.isLast, g.isLast, g.isFirst};
    const BorderRestorationEdges edges{g.isFirst, g.isLast, true, true};
    auto clipToWindow = [&](QPainter& painter) {
        if (border.width > 0)
            painter.setClipPath(
                SlideBorderDrawing::roundedRectPath(g.window, g.windowCornerRadius, corners));
        else
            painter.setClipRect(g.window);
        painter.translate(g.shift);
    };
    const CanvasObjectOrderSegments segments = slide.canvasObjectOrderSegmentsAtFirstVisibleText();

    {
        QPainter painter(&image);
        if (!painter.isActive())
            return Unexpected(RenderingError::contextCreationFailed());
        RenderBitmap::prepare(painter, s);
        SlideBorderDrawing::drawBorderBackground(painter, border, options.size);
        painter.save();
        clipToWindow(painter);
        SlideBackgroundDrawing::drawBackground(painter, slide.background, strip);
        const auto drew = drawPanoramaVisualContent(painter, slide, project, strip, g.panelCount);
        if (!drew)
            return Unexpected(drew.error());
        if (!*drew && slide.sourceType != SlideSourceType::generated)
            SlideBackgroundDrawing::drawPlaceholder(painter, strip);
        drawStripObjects(painter, segments.beforeFirstVisibleText, slide, project, strip,
                         g.fontReferenceWidth, frameResolver, mediaTime);
        painter.restore();
    }

    image = ImageLookRenderer::imageByApplyingProjectSharpening(project.sharpening, image);

    if (needsSecondPass(slide, project)) {
        // Drawn straight over the sharpened pixels: nothing else holds them, so no copy is made.
        QImage second = RenderBitmap::normalized(std::exchange(image, QImage()));
        QPainter painter(&second);
        if (painter.isActive()) {
            RenderBitmap::prepare(painter, s);
            clipToWindow(painter);
            drawStripObjects(painter, segments.fromFirstVisibleText, slide, project, strip,
                             g.fontReferenceWidth, frameResolver, mediaTime);
            LayoutTextDrawing::drawWatermark(painter, slide, project, strip.width(),
                                             strip.height());
            painter.end();
        }
        image = std::move(second);
    }

    // The seed keeps the index as asked, so an out-of-range panel has its own grain.
    image = imageByApplyingPanelLooks(slide, image, panelSeedKey(slide, panelIndex, panelCount),
                                      mediaTime);
    return SlideBorderDrawing::imageByRestoringExternalBorder(image, border, s, g.window, corners,
                                                              edges);
}
