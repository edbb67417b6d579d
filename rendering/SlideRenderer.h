#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <span>

#include "model/Expected.h"
#include "model/Project.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/AssetImageResolving.h"
#include "rendering/CollagePresetRegistry.h"
#include "rendering/RenderOptions.h"
#include "rendering/RenderingError.h"

class KeptPictureLayers;
class SlideDrawnObjectIndex;
struct SlideRenderPlan;

using RenderProgressHandler = std::function<void(const RenderedCarouselProgress&)>;

// Draws slides off-screen into finished images: border, background, picture, backdrops, canvas
// objects, sharpening, layout text, watermark, creative effect, grain and the border again.
// A multi-panel slide is drawn over the width of all its panels and each panel shows its own
// window of it. Holds no mutable state; any thread may render at any time.
class SlideRenderer
{
public:
    // Without a resolver, assets resolve through DefaultAssetImageResolver.
    explicit SlideRenderer(std::shared_ptr<const AssetImageResolving> assetResolver = nullptr,
                           CollagePresetRegistry collageRegistry = CollagePresetRegistry::shared());

    const AssetImageResolving& assetResolver() const { return *m_assetResolver; }

    const CollagePresetRegistry& collageRegistry() const { return m_collageRegistry; }

    // Draws a picture filling `rect` through its look, the caller's clip in place. Without
    // one, the export's look pipeline runs; the live canvas sets a cheaper approximation.
    using LookedImageDrawer =
        std::function<void(QPainter& painter, const QImage& image, const ImageLook& look,
                           const CropSettings& crop, QRectF rect)>;
    void setLookedImageDrawer(LookedImageDrawer drawer) { m_lookedImageDrawer = std::move(drawer); }

    // Starts the painter of a render pass on its bitmap; QPainter::begin unless set. A pass whose
    // painter does not start fails the render with contextCreationFailed.
    enum class Pass { first, second };
    using PassPainterStart = std::function<bool(QPainter& painter, QImage& bitmap, Pass pass)>;
    void setPassPainterStart(PassPainterStart start) { m_passPainterStart = std::move(start); }

    // Unframed bitmaps start from the picture layers kept under `key` and keep the ones they
    // draw: the key must name all the layer is drawn from (the slide without its objects, the
    // project's assets and the sizes), so that renders changing only the objects or the panel
    // looks never draw the picture again.
    // Without the panel looks (creative effect and grain) a render is of what they reach.
    void setAppliesPanelLooks(bool applies) { m_appliesPanelLooks = applies; }

    void setKeptPictureLayers(std::shared_ptr<KeptPictureLayers> layers, QString key)
    {
        m_pictureLayers = std::move(layers);
        m_pictureLayersKey = std::move(key);
    }

    // The picture's crop placed to fill `destination`.
    static void drawImageFilling(QPainter& painter, const QImage& image, const CropSettings& crop,
                                 QRectF destination);

    // One image per panel of the slide.
    Expected<QList<RenderedPanel>, RenderingError>
    renderSlide(const Slide& slide, const Project& project, const RenderOptions& options) const;

    // Every panel of every slide in order; the handler hears of each frame once it is kept.
    // The first failure ends the run and nothing of it is returned.
    Expected<QList<RenderedCarouselFrame>, RenderingError>
    renderCarouselFrames(const Project& project, const RenderOptions& options,
                         const RenderProgressHandler& progressHandler = {}) const;

    // The same frames, handed one by one to `consume` on this thread in order as soon as each is
    // rendered, before the handler hears of it, so a caller can start on them while later ones
    // render. A consumer that returns false stops the run: no later frame starts.
    using CarouselFrameConsumer = std::function<bool(RenderedCarouselFrame&&)>;
    Expected<void, RenderingError>
    forEachCarouselFrame(const Project& project, const RenderOptions& options,
                         const CarouselFrameConsumer& consume,
                         const RenderProgressHandler& progressHandler = {}) const;

    // Every panel of every slide in order, without its image yet, and one of them rendered.
    QList<RenderedCarouselFrame> carouselFrames(const Project& project) const;
    Expected<QImage, RenderingError> renderCarouselFrame(const Project& project,
                                                         const RenderOptions& options,
                                                         const RenderedCarouselFrame& frame) const;

    Expected<QImage, RenderingError>
    renderPanel(const Slide& slide, const Project& project, const RenderOptions& options,
                qint64 panelIndex, qint64 panelCount,
                const MediaOverlayFrameResolving* frameResolver = nullptr,
                double mediaTime = 0) const;

    // All panels side by side inside the border, without the border itself.
    Expected<QImage, RenderingError> renderPanoramaStrip(
        const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelCount,
        const MediaOverlayFrameResolving* frameResolver = nullptr, double mediaTime = 0) const;

    // One panel's window of a split-focus strip; the border frames the strip as a whole.
    Expected<QImage, RenderingError>
    renderSplitFocusPanel(const Slide& slide, const Project& project, const RenderOptions& options,
                          qint64 panelIndex, qint64 panelCount,
                          const MediaOverlayFrameResolving* frameResolver = nullptr,
                          double mediaTime = 0) const;

    qint64 panelCount(const Slide& slide) const;

    // The picture of a panel: slide image, collage cells or one panel's part of a split-focus
    // image. Whether anything was drawn decides the placeholder.
    Expected<bool, RenderingError> drawVisualContent(QPainter& painter, const Slide& slide,
                                                     const Project& project, QSizeF size,
                                                     qint64 panelIndex, qint64 panelCount) const;
    Expected<bool, RenderingError> drawAsset(QPainter& painter, const Slide& slide,
                                             const Project& project, QSizeF size) const;
    // The cells of a collage laid out for renderSize and seen through a visibleSize window
    // starting xOffset points in.
    Expected<bool, RenderingError> drawCollageContent(QPainter& painter, const Slide& slide,
                                                      const Project& project, QSizeF visibleSize,
                                                      QSizeF renderSize, double xOffset) const;
    // The area's own shadow, or the default one of a stacked frame.
    static void drawCollageShadowIfNeeded(QPainter& painter, const CollageArea& area);
    Expected<bool, RenderingError> drawPanoramaVisualContent(QPainter& painter, const Slide& slide,
                                                             const Project& project,
                                                             QSizeF stripSize,
                                                             qint64 panelCount) const;

    // A run of the canvas order over a strip of the given size, fonts sized for
    // fontReferenceWidth.
    void drawStripObjects(QPainter& painter, const QList<CanvasObjectReference>& references,
                          const Slide& slide, const Project& project, QSizeF stripSize,
                          double fontReferenceWidth,
                          const MediaOverlayFrameResolving* frameResolver, double mediaTime) const;
    // The same with the slide's objects looked up in an index built once for the whole paint.
    void drawStripObjects(QPainter& painter, std::span<const CanvasObjectReference> references,
                          const SlideDrawnObjectIndex& objects, const Project& project,
                          QSizeF stripSize, double fontReferenceWidth,
                          const MediaOverlayFrameResolving* frameResolver, double mediaTime) const;

    // Where drawStripObjects may paint the object over a strip of that size: empty when it draws
    // nothing, none when its painting has no known bounds (rich text, text with an effect).
    static std::optional<QRectF> objectPaintBounds(const Slide& slide,
                                                   const CanvasObjectReference& reference,
                                                   QSizeF stripSize, double fontReferenceWidth);

    // "<id>-panel-<index>-of-<count>" and "<id>-panorama-strip-<count>".
    static QString panelSeedKey(const Slide& slide, qint64 panelIndex, qint64 panelCount);
    static QString panoramaStripSeedKey(const Slide& slide, qint64 panelCount);

    // The looks that reach a whole finished panel or strip: the slide's creative effect, then its
    // plain-look grain, both seeded by seedKey.
    // With grain memories (the effect's, the look's), each grain takes what it can of the last.
    static QImage imageByApplyingPanelLooks(const Slide& slide, const QImage& image,
                                            const QString& seedKey, double mediaTime,
                                            AnalogFilmGrain::GrainMemory* effectGrain = nullptr,
                                            AnalogFilmGrain::GrainMemory* lookGrain = nullptr);

    // Whether anything is drawn after sharpening: a layout title, a visible text object or a
    // watermark.
    static bool needsSecondPass(const Slide& slide, const Project& project);

private:
    std::shared_ptr<const AssetImageResolving> m_assetResolver;
    CollagePresetRegistry m_collageRegistry;
    LookedImageDrawer m_lookedImageDrawer;
    PassPainterStart m_passPainterStart;
    std::shared_ptr<KeptPictureLayers> m_pictureLayers;
    QString m_pictureLayersKey;
    bool m_appliesPanelLooks = true;

    bool startPainter(QPainter& painter, QImage& bitmap, Pass pass) const;
    Expected<QImage, RenderingError> renderPlan(const SlideRenderPlan& plan, const Slide& slide,
                                                const Project& project,
                                                const MediaOverlayFrameResolving* frameResolver,
                                                double mediaTime) const;

    // `image` by value: a decoded photo handed over alone takes its look in place.
    void drawLookedImage(QPainter& painter, QImage image, const ImageLook& look,
                         const CropSettings& crop, QRectF rect, const QString& grainSeedKey,
                         bool appliesGrain) const;

    // Where a picture is drawn: filling rect through crop at scale device pixels a point.
    struct DrawnFill
    {
        double scale = 1;
        QRectF rect;
        CropSettings crop;
    };
    // The device pixels per point of the painter's transform (1 when it has none).
    static double deviceScale(const QPainter& painter);
    // The picture of the asset with the id, decoded no larger than its fill needs where the
    // resolver can.
    Expected<std::optional<QImage>, RenderingError> resolveImage(const Project& project,
                                                                 const std::optional<QString>& id,
                                                                 const DrawnFill& fill) const;
    // The error of a damaged picture among the slide's visible media overlays and image-filled
    // shapes: those are drawn without reporting, and a slide must not come out with one left
    // out.
    std::optional<RenderingError> damagedObjectPicture(const Slide& slide,
                                                       const Project& project) const;
};
