#include "rendering/SlideRenderer.h"

#include <utility>

#include "model/OrderedWork.h"
#include "model/ThreadBudget.h"
#include "rendering/AllocatorBudget.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/CarouselPanelLayout.h"
#include "rendering/CreativeEffectRenderer.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideBorderDrawing.h"
#include "rendering/SlideBorderGeometry.h"

namespace {

bool showsPlaceholder(const Slide& slide, bool drewPicture)
{
    return !drewPicture && slide.layout != SlideLayout::singleImage &&
           slide.sourceType != SlideSourceType::generated;
}

void clipToContent(QPainter& painter, const BorderSettings& border, QRectF content, double radius)
{
    if (border.width > 0)
        painter.setClipPath(
            SlideBorderDrawing::roundedRectPath(content, radius, BorderRoundedCorners::all()));
    else
        painter.setClipRect(content);
}

} // namespace

SlideRenderer::SlideRenderer(std::shared_ptr<const AssetImageResolving> assetResolver,
                             CollagePresetRegistry collageRegistry)
    : m_assetResolver(assetResolver ? std::move(assetResolver)
                                    : std::make_shared<DefaultAssetImageResolver>())
    , m_collageRegistry(std::move(collageRegistry))
{
    // Rendering allocates picture-sized buffers on many threads: bound what the heaps keep.
    AllocatorBudget::apply();
}

QString SlideRenderer::panelSeedKey(const Slide& slide, qint64 panelIndex, qint64 panelCount)
{
    return slide.id + QStringLiteral("-panel-") + QString::number(panelIndex) +
           QStringLiteral("-of-") + QString::number(panelCount);
}

QString SlideRenderer::panoramaStripSeedKey(const Slide& slide, qint64 panelCount)
{
    return slide.id + QStringLiteral("-panorama-strip-") +
           QString::number(std::max<qint64>(panelCount, 1));
}

QImage SlideRenderer::imageByApplyingPanelLooks(const Slide& slide, const QImage& image,
                                                const QString& seedKey, double mediaTime)
{
    const ImageLook& look = slide.imageLook;
    const QImage effected = CreativeEffectRenderer::imageByApplyingCreativeEffect(
        look.creativeEffect, image, seedKey, mediaTime);
    return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(look.grainAmount, look.grainSize,
                                                           look.grainRoughness, effected, seedKey,
                                                           AnalogGrainStyle::classic);
}

bool SlideRenderer::needsSecondPass(const Slide& slide, const Project& project)
{
    if (LayoutTextDrawing::layoutDrawsTitle(slide))
        return true;
    for (const TextBlock& block : slide.textBlocks)
        if (block.isVisible)
            return true;
    for (const RichTextBlock& block : slide.richTextBlocks)
        if (block.isVisible)
            return true;
    return LayoutTextDrawing::chosenWatermark(slide, project).has_value();
}

qint64 SlideRenderer::panelCount(const Slide& slide) const
{
    return CarouselPanelLayout(m_collageRegistry).panelCount(slide);
}

Expected<QList<RenderedPanel>, RenderingError>
SlideRenderer::renderSlide(const Slide& slide, const Project& project,
                           const RenderOptions& options) const
{
    const qint64 count = panelCount(slide);
    QList<RenderedPanel> panels;
    panels.reserve(count);
    for (qint64 index = 0; index < count; ++index) {
        auto image = renderPanel(slide, project, options, index, count);
        if (!image)
            return Unexpected(image.error());
        panels.append(RenderedPanel{std::move(image).value(), index});
    }
    return panels;
}

Expected<QList<RenderedCarouselFrame>, RenderingError>
SlideRenderer::renderCarouselFrames(const Project& project, const RenderOptions& options,
                                    const RenderProgressHandler& progressHandler) const
{
    QList<RenderedCarouselFrame> frames;
    const auto rendered = forEachCarouselFrame(
        project, options,
        [&](RenderedCarouselFrame&& frame) {
            frames.append(std::move(frame));
            return true;
        },
        progressHandler);
    if (!rendered)
        return Unexpected(rendered.error());
    return frames;
}

QList<RenderedCarouselFrame> SlideRenderer::carouselFrames(const Project& project) const
{
    QList<RenderedCarouselFrame> frames;
    for (qsizetype slideIndex = 0; slideIndex < project.slides.size(); ++slideIndex) {
        const Slide& slide = project.slides[slideIndex];
        const qint64 count = panelCount(slide);
        for (qint64 panel = 0; panel < count; ++panel)
            frames.append(RenderedCarouselFrame{QImage(), qint64(frames.size()), slide.id,
                                                slideIndex, panel, count});
    }
    return frames;
}

Expected<QImage, RenderingError>
SlideRenderer::renderCarouselFrame(const Project& project, const RenderOptions& options,
                                   const RenderedCarouselFrame& frame) const
{
    return renderPanel(project.slides[frame.slideIndex], project, options, frame.panelIndex,
                       frame.panelCount);
}

Expected<void, RenderingError>
SlideRenderer::forEachCarouselFrame(const Project& project, const RenderOptions& options,
                                    const CarouselFrameConsumer& consume,
                                    const RenderProgressHandler& progressHandler) const
{
    QList<RenderedCarouselFrame> frames = carouselFrames(project);
    const qint64 totalFrames = frames.size();
    const int threads = ThreadBudget::threads(ThreadUse::carouselRendering);
    return runOrdered<QImage, RenderingError>(
        frames.size(), threads, 2 * threads,
        [&](qsizetype index) { return renderCarouselFrame(project, options, frames.at(index)); },
        [&](qsizetype index, QImage&& image) {
            RenderedCarouselFrame frame = std::move(frames[index]);
            frame.image = std::move(image);
            const RenderedCarouselProgress progress{frame.globalIndex + 1, totalFrames,
                                                    frame.slideIndex, frame.panelIndex,
                                                    frame.panelCount};
            if (!consume(std::move(frame)))
                return false;
            if (progressHandler)
                progressHandler(progress);
            return true;
        });
}

Expected<QImage, RenderingError> SlideRenderer::renderVideoPanel(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelIndex,
    qint64 panelCount, const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    return renderPanel(slide, project, options, panelIndex, panelCount, frameResolver, mediaTime);
}

Expected<QImage, RenderingError>
SlideRenderer::renderPanel(const Slide& slide, const Project& project, const RenderOptions& options,
                           qint64 panelIndex, qint64 panelCount,
                           const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    if (slide.layout == SlideLayout::splitFocus && panelCount >= 2)
        return renderSplitFocusPanel(slide, project, options, panelIndex, panelCount, frameResolver,
                                     mediaTime);

    const double s = options.scale;
    const auto pixels = RenderBitmap::pixelSize(options.size, s);
    if (!pixels)
        return Unexpected(pixels.error());
    QImage image = RenderBitmap::make(*pixels);
    if (image.isNull())
        return Unexpected(RenderingError::contextCreationFailed());

    const BorderSettings border = SlideBorderGeometry::effectiveBorder(slide, project);
    const QRectF content = SlideBorderGeometry::contentRect(border, options.size);
    const double radius = SlideBorderGeometry::innerCornerRadius(border, content);
    const QSizeF contentSize = content.size();
    const CanvasObjectOrderSegments segments = slide.canvasObjectOrderSegmentsAtFirstVisibleText();

    {
        QPainter painter(&image);
        if (!painter.isActive())
            return Unexpected(RenderingError::contextCreationFailed());
        RenderBitmap::prepare(painter, s);
        SlideBorderDrawing::drawBorderBackground(painter, border, options.size);
        painter.save();
        clipToContent(painter, border, content, radius);
        painter.translate(content.topLeft());
        SlideBackgroundDrawing::drawBackground(painter, slide.background, contentSize);
        const auto drew =
            drawVisualContent(painter, slide, project, contentSize, panelIndex, panelCount);
        if (!drew)
            return Unexpected(drew.error());
        if (showsPlaceholder(slide, *drew))
            SlideBackgroundDrawing::drawPlaceholder(painter, contentSize);
        SlideBackgroundDrawing::drawLayoutBackdrop(painter, slide, contentSize);
        drawCanvasObjectStack(painter, segments.beforeFirstVisibleText, slide, project, contentSize,
                              panelIndex, panelCount, frameResolver, mediaTime);
        painter.restore();
    }

    // Sharpening reaches the picture and the objects under the first text, never the text.
    image = ImageLookRenderer::imageByApplyingProjectSharpening(project.sharpening, image);

    if (needsSecondPass(slide, project)) {
        // Drawn straight over the sharpened pixels: nothing else holds them, so no copy is made.
        QImage second = RenderBitmap::normalized(std::exchange(image, QImage()));
        QPainter painter(&second);
        if (painter.isActive()) {
            RenderBitmap::prepare(painter, s);
            clipToContent(painter, border, content, radius);
            painter.translate(content.topLeft());
            if (LayoutTextDrawing::layoutDrawsTitle(slide)) {
                const double cw = contentSize.width();
                if (panelCount < 2) {
                    LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, cw, cw,
                                                             contentSize.height());
                } else {
                    painter.save();
                    painter.setClipRect(QRectF(QPointF(0, 0), contentSize), Qt::IntersectClip);
                    painter.translate(-cw * double(panelIndex), 0);
                    LayoutTextDrawing::drawLayoutTextOverlay(
                        painter, slide, cw * double(panelCount), cw, contentSize.height());
                    painter.restore();
                }
            }
            drawCanvasObjectStack(painter, segments.fromFirstVisibleText, slide, project,
                                  contentSize, panelIndex, panelCount, frameResolver, mediaTime);
            LayoutTextDrawing::drawWatermark(painter, slide, project, contentSize.width(),
                                             contentSize.height());
            painter.end();
        }
        image = std::move(second);
    }

    image = imageByApplyingPanelLooks(slide, image, panelSeedKey(slide, panelIndex, panelCount),
                                      mediaTime);

    // Painted again over the finished panel, so that no look ever tints the border.
    return SlideBorderDrawing::imageByRestoringExternalBorder(
        image, border, s, content, BorderRoundedCorners::all(), BorderRestorationEdges::all());
}
