/*
 * Runs the loops over panels and slides, and holds the steps around the drawing itself: seed keys,
 * the looks laid over a finished bitmap and the test for a second pass. A carousel is first listed
 * as frames without images, which settles order and global index before anything renders. An
 * ordered runner then renders these frames within a thread budget and hands each back in sequence.
 * Collecting a whole carousel is that same run with a consumer that appends, and both the slide
 * and the carousel path end in renderPanel.
 */
#include "rendering/SlideRenderer.h"

#include <utility>

#include "model/OrderedWork.h"
#include "model/ThreadBudget.h"
#include "rendering/AllocatorBudget.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/CarouselPanelLayout.h"
#include "rendering/CreativeEffectRenderer.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/LayoutTextDrawing.h"

// A null resolver is replaced here, so m_assetResolver always points to something and
// assetResolver() can dereference it unchecked.
SlideRenderer::SlideRenderer(std::shared_ptr<const AssetImageResolving> assetResolver,
                             CollagePresetRegistry collageRegistry)
    : m_assetResolver(assetResolver ? std::move(assetResolver)
                                    : std::make_shared<DefaultAssetImageResolver>())
    , m_collageRegistry(std::move(collageRegistry))
{
    // Rendering allocates picture-sized buffers on many threads: bound what the heaps keep.
    AllocatorBudget::apply();
}

// The count is part of the key: panel 0 of slide "abc" is "abc-panel-0-of-3" with three panels and
// gets another key once the slide has four.
QString SlideRenderer::panelSeedKey(const Slide& slide, qint64 panelIndex, qint64 panelCount)
{
    return slide.id + QStringLiteral("-panel-") + QString::number(panelIndex) +
           QStringLiteral("-of-") + QString::number(panelCount);
}

QString SlideRenderer::panoramaStripSeedKey(const Slide& slide, qint64 panelCount)
{
    // Clamped as SlideRenderPlan::panoramaStrip clamps its count, so 0 and 1 give one key for the
    // same one-panel strip.
    return slide.id + QStringLiteral("-panorama-strip-") +
           QString::number(std::max<qint64>(panelCount, 1));
}

QImage SlideRenderer::imageByApplyingPanelLooks(const Slide& slide, const QImage& image,
                                                const QString& seedKey, double mediaTime,
                                                AnalogFilmGrain::GrainMemory* effectGrain,
                                                AnalogFilmGrain::GrainMemory* lookGrain)
{
    const ImageLook& look = slide.imageLook;
    // The effect runs first and the grain goes over its result; swapped, the effect would also
    // work on the grain.
    const QImage effected = CreativeEffectRenderer::imageByApplyingCreativeEffect(
        look.creativeEffect, image, seedKey, mediaTime, effectGrain);
    // The grain function takes its memory by reference, so a null pointer needs the call without
    // one. The effect above takes the pointer as it is.
    if (lookGrain)
        return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            look.grainAmount, look.grainSize, look.grainRoughness, effected, seedKey,
            AnalogGrainStyle::classic, *lookGrain);
    return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(look.grainAmount, look.grainSize,
                                                           look.grainRoughness, effected, seedKey,
                                                           AnalogGrainStyle::classic);
}

// Visibility alone counts for text objects, even when their text is empty, so true does not
// promise that the second pass leaves any pixels.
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
    // Counted once and passed to every panel, so that all of them share one strip layout and one
    // "-of-" part in their seed keys.
    const qint64 count = panelCount(slide);
    QList<RenderedPanel> panels;
    panels.reserve(count);
    for (qint64 index = 0; index < count; ++index) {
        auto image = renderPanel(slide, project, options, index, count);
        // A failing panel drops the ones already rendered; the caller gets the error alone.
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
    // This consumer never stops the run, so only a failure can end it early. Frames arrive in
    // order, so appending keeps the list sorted by global index.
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
        // The list's size before the append is the global index: after a slide of three panels,
        // the next slide's first panel gets global index 3, slide index 1 and panel index 0.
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
    // The slide index is not checked, so the frame must come from carouselFrames of a project with
    // the same slides.
    return renderPanel(project.slides[frame.slideIndex], project, options, frame.panelIndex,
                       frame.panelCount);
}

Expected<void, RenderingError>
SlideRenderer::forEachCarouselFrame(const Project& project, const RenderOptions& options,
                                    const CarouselFrameConsumer& consume,
                                    const RenderProgressHandler& progressHandler) const
{
    // Keep this list unshared: with a second copy alive, the non-const frames[index] in the
    // consumer would detach it while other threads read from it.
    QList<RenderedCarouselFrame> frames = carouselFrames(project);
    const qint64 totalFrames = frames.size();
    const int threads = ThreadBudget::threads(ThreadUse::carouselRendering);
    return runOrdered<QImage, RenderingError>(
        frames.size(), threads, 2 * threads,
        [&](qsizetype index) { return renderCarouselFrame(project, options, frames.at(index)); },
        [&](qsizetype index, QImage&& image) {
            RenderedCarouselFrame frame = std::move(frames[index]);
            frame.image = std::move(image);
            // Taken before the frame is moved into the consumer, which may leave nothing to read.
            // Progress counts from 1, so the first of five frames reports 1 of 5.
            const RenderedCarouselProgress progress{frame.globalIndex + 1, totalFrames,
                                                    frame.slideIndex, frame.panelIndex,
                                                    frame.panelCount};
            // A frame whose consumer stops the run is not reported as progress.
            if (!consume(std::move(frame)))
                return false;
            if (progressHandler)
                progressHandler(progress);
            return true;
        });
}
