#include "rendering/SlideRenderer.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "rendering/AllocatorBudget.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/CarouselPanelLayout.h"
#include "rendering/CreativeEffectRenderer.h"
#include "rendering/DefaultAssetImageResolver.h"
#include "rendering/LayoutTextDrawing.h"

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

Expected<void, RenderingError>
SlideRenderer::forEachCarouselFrame(const Project& project, const RenderOptions& options,
                                    const CarouselFrameConsumer& consume,
                                    const RenderProgressHandler& progressHandler) const
{
    struct Job
    {
        qsizetype slideIndex;
        qint64 panel;
        qint64 count;
    };
    std::vector<Job> jobs;
    for (qsizetype slideIndex = 0; slideIndex < project.slides.size(); ++slideIndex) {
        const qint64 count = panelCount(project.slides[slideIndex]);
        for (qint64 panel = 0; panel < count; ++panel)
            jobs.push_back(Job{slideIndex, panel, count});
    }
    const qint64 totalFrames = qint64(jobs.size());

    // Frames render on one thread per core, taken in order; they are kept and reported in
    // order on this thread. After a failure no later frame starts, and the earliest failure is
    // returned.
    std::vector<std::optional<Expected<QImage, RenderingError>>> results(jobs.size());
    std::vector<std::exception_ptr> exceptions(jobs.size());
    std::vector<char> finished(jobs.size(), 0);
    std::mutex lock;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    std::atomic<size_t> firstFailure{jobs.size()};
    const auto work = [&] {
        for (;;) {
            const size_t index = next.fetch_add(1);
            if (index >= jobs.size() || index > firstFailure.load())
                return;
            const Job& job = jobs[index];
            std::optional<Expected<QImage, RenderingError>> image;
            std::exception_ptr exception;
            try {
                image = renderPanel(project.slides[job.slideIndex], project, options, job.panel,
                                    job.count);
            } catch (...) {
                exception = std::current_exception();
            }
            if (exception || !*image) {
                size_t failure = firstFailure.load();
                while (index < failure && !firstFailure.compare_exchange_weak(failure, index)) {
                }
            }
            std::lock_guard guard(lock);
            results[index] = std::move(image);
            exceptions[index] = exception;
            finished[index] = true;
            done.notify_all();
        }
    };
    const size_t threadCount =
        std::min<size_t>(std::max(std::thread::hardware_concurrency(), 1u), jobs.size());
    std::vector<std::thread> workers;
    const struct Joiner
    {
        std::vector<std::thread>& threads;
        ~Joiner()
        {
            for (std::thread& thread : threads)
                thread.join();
        }
    } joiner{workers};
    for (size_t i = 0; i < threadCount; ++i)
        workers.emplace_back(work);

    for (size_t index = 0; index < jobs.size(); ++index) {
        std::optional<Expected<QImage, RenderingError>> image;
        {
            std::unique_lock guard(lock);
            done.wait(guard, [&] { return finished[index] != 0; });
            if (exceptions[index])
                std::rethrow_exception(exceptions[index]);
            image = std::exchange(results[index], std::nullopt);
        }
        if (!*image)
            return Unexpected(image->error());
        const Job& job = jobs[index];
        const qint64 globalIndex = qint64(index);
        if (!consume(RenderedCarouselFrame{std::move(*image).value(), globalIndex,
                                           project.slides[job.slideIndex].id, job.slideIndex,
                                           job.panel, job.count})) {
            // No later frame starts; those under way finish before the workers are joined.
            size_t failure = firstFailure.load();
            while (index < failure && !firstFailure.compare_exchange_weak(failure, index)) {
            }
            return {};
        }
        if (progressHandler)
            progressHandler(RenderedCarouselProgress{globalIndex + 1, totalFrames, job.slideIndex,
                                                     job.panel, job.count});
    }
    return {};
}
