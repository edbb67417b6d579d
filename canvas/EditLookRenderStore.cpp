#include "canvas/EditLookRenderStore.h"

#include <QJsonDocument>
#include <QPainter>
#include <QStringList>

#include <cmath>

#include "canvas/CanvasExportSpace.h"
#include "canvas/CanvasObjectChanges.h"
#include "canvas/FinalRenderPreview.h"
#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewLogging.h"
#include "model/StableHash.h"
#include "model/TextUtilities.h"
#include "rendering/CreativeEffectCatalog.h"
#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideBorderGeometry.h"
#include "rendering/SlideRenderer.h"

namespace {

const QColor kControlBackground(0xFF, 0xFF, 0xFF);

} // namespace

namespace EditLookRenderFingerprint {

bool coversObjects(const Slide& slide)
{
    const ImageLook& look = slide.imageLook;
    const bool effect =
        look.creativeEffect && CreativeEffectCatalog::definition(look.creativeEffect->id);
    return effect || (std::isfinite(look.grainAmount) && look.grainAmount > 0);
}

bool needsRender(const Slide& slide)
{
    if (!slide.imageLook.isNeutral())
        return true;
    for (const CollageCell& cell : slide.cells)
        if (!cell.imageLook.isNeutral())
            return true;
    return false;
}

Slide lookSlide(const Slide& slide)
{
    Slide look = slide;
    if (!coversObjects(slide)) {
        look = CanvasObjectChanges::withoutObjects(slide);
        look.title.clear();
        look.caption.reset();
    }
    look.timing = {};
    look.watermarkMode = WatermarkMode::hidden;
    look.border.reset();
    return look;
}

QString key(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
            QSizeF contentSize, double devicePixelRatio, qint64 panelCount)
{
    QStringList assets;
    assets.reserve(project.assets.size());
    for (const Asset& asset : project.assets)
        assets.append(FinalPreviewRenderFingerprint::assetFingerprint(asset));
    // Drawn in the export's space, inside the border in force.
    const QRectF exportContent = SlideBorderGeometry::contentRect(
        SlideBorderGeometry::effectiveBorder(slide, project),
        QSizeF(double(project.resolution.width), double(project.resolution.height)));
    const QString space =
        defaultNumberText(exportContent.width()) + u'x' + defaultNumberText(exportContent.height());
    const QString projectPart = QStringList{project.id, defaultNumberText(project.sharpening),
                                            space, assets.join(QStringLiteral("||"))}
                                    .join(QStringLiteral("::"));
    const QJsonValue encoded = JsonCodec<Slide>::encode(lookSlide(slide));
    const QString slidePart =
        encoded.isObject() ? StableHash::stableHash(QByteArrayView(
                                 QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact)))
                           : QStringLiteral("encoding-failed");
    return QStringList{QStringLiteral("edit-look"),
                       defaultNumberText(contentSize.width()) + u'x' +
                           defaultNumberText(contentSize.height()) + u'@' +
                           defaultNumberText(devicePixelRatio),
                       QStringLiteral("panels:") + QString::number(panelCount),
                       StableHash::stableHash(projectPart),
                       slidePart,
                       StableHash::stableHash(previewManagedFilesFingerprint(managedFiles))}
        .join(QStringLiteral("::"));
}

} // namespace EditLookRenderFingerprint

EditLookRenderStore::EditLookRenderStore(Renderer renderer,
                                         std::shared_ptr<PreviewTaskScheduler> scheduler,
                                         std::chrono::milliseconds settleDelay)
    : m_renderer(renderer ? std::move(renderer) : Renderer(&EditLookRenderStore::renderLook))
    , m_settleDelay(settleDelay)
    , m_runner(std::move(scheduler))
{}

QImage EditLookRenderStore::image(const QString& key) const
{
    return !key.isEmpty() && key == m_imageKey ? m_image : QImage();
}

QImage EditLookRenderStore::lastImage(const QString& slideId, bool& holdsObjects) const
{
    holdsObjects = m_imageHoldsObjects;
    return !slideId.isEmpty() && slideId == m_imageSlideId ? m_image : QImage();
}

void EditLookRenderStore::request(Request request)
{
    if (request.key == m_requestedKey)
        return; // already shown, rendering or waiting to settle
    m_requestedKey = request.key;
    m_pending = std::move(request);
    const quint64 generation = ++m_generation;
    m_runner.runAfter(m_settleDelay, [this, generation] { settled(generation); });
}

void EditLookRenderStore::settled(quint64 generation)
{
    if (generation != m_generation || !m_pending)
        return; // a later request waits on its own
    if (m_running) {
        m_startWhenDone = true;
        return;
    }
    Request request = std::move(*m_pending);
    m_pending.reset();
    start(std::move(request));
}

void EditLookRenderStore::start(Request request)
{
    m_running = true;
    ++m_renderCount;
    const QString key = request.key;
    m_finishingSlideId = request.slide.id;
    m_finishingHoldsObjects = EditLookRenderFingerprint::coversObjects(request.slide);
    m_runner.run(
        [renderer = m_renderer, request = std::move(request)] { return renderer(request); },
        [this, key](Expected<QImage, RenderingError> result) { finish(key, std::move(result)); });
}

void EditLookRenderStore::finish(const QString& key, Expected<QImage, RenderingError> result)
{
    m_running = false;
    if (key == m_requestedKey) {
        if (result) {
            m_image = std::move(result).value();
            m_imageKey = key;
            m_imageSlideId = m_finishingSlideId;
            m_imageHoldsObjects = m_finishingHoldsObjects;
        } else {
            qCDebug(lcPreview, "Edit look render failed: %s",
                    qUtf8Printable(result.error().description()));
            m_image = QImage();
            m_imageKey.clear();
            m_imageSlideId.clear();
        }
        if (m_observer)
            m_observer();
    }
    if (m_startWhenDone && m_pending) {
        m_startWhenDone = false;
        Request pending = std::move(*m_pending);
        m_pending.reset();
        start(std::move(pending));
    }
}

namespace {

// Every panel as the export draws it in its own space, inside the border, side by side in the
// canvas's pixels: the panel looks reach each finished panel, so they are seeded and applied
// panel by panel as there.
Expected<QImage, RenderingError> renderWholePanels(const SlideRenderer& renderer,
                                                   const EditLookRenderStore::Request& request,
                                                   QImage image)
{
    const qint64 panels = std::max<qint64>(request.panelCount, 1);
    const CanvasExportSpace space =
        CanvasExportSpace::make(request.slide, request.project, request.contentSize, panels);
    Project project = request.project;
    project.border.width = 0;
    project.border.cornerRadius = 0;
    const Slide slide = EditLookRenderFingerprint::lookSlide(request.slide);
    // Laid out in the export's space, drawn at the canvas's own pixels: the looks then run on
    // the pixels shown, as they do on the export's.
    const double width = double(image.width()) / double(panels);
    const double scale = width / std::max(space.fontReferenceWidth, 1.0);
    const auto rendered = renderer.renderSlide(
        slide, project,
        RenderOptions{QSizeF(space.fontReferenceWidth, space.strip.height()), scale});
    if (!rendered)
        return Unexpected(rendered.error());
    QPainter painter(&image);
    if (!painter.isActive())
        return Unexpected(RenderingError::contextCreationFailed());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const RenderedPanel& panel : *rendered) {
        const QRectF target(width * double(panel.index), 0, width, image.height());
        if (panel.image.size() == target.size().toSize() && target.x() == std::round(target.x()))
            painter.drawImage(target.topLeft(), panel.image);
        else
            painter.drawImage(target, panel.image);
    }
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

Expected<QImage, RenderingError> EditLookRenderStore::renderLook(const Request& request)
{
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(request.managedFiles));
    const Slide slide = EditLookRenderFingerprint::lookSlide(request.slide);
    const QSizeF size = request.contentSize;
    const double ratio = request.devicePixelRatio;
    const qint64 panels = std::max<qint64>(request.panelCount, 1);
    const auto pixels = RenderBitmap::pixelSize(size, ratio);
    if (!pixels)
        return Unexpected(pixels.error());
    QImage image = RenderBitmap::make(*pixels);
    if (image.isNull())
        return Unexpected(RenderingError::contextCreationFailed());
    if (EditLookRenderFingerprint::coversObjects(request.slide))
        return renderWholePanels(renderer, request, std::move(image));
    {
        QPainter painter(&image);
        if (!painter.isActive())
            return Unexpected(RenderingError::contextCreationFailed());
        RenderBitmap::prepare(painter, ratio);
        // Laid out in the export's space, so collage cells and their looks fall on the same
        // pixels as in the export drawn at this size.
        const CanvasExportSpace space =
            CanvasExportSpace::make(request.slide, request.project, size, panels);
        space.apply(painter);
        const QSizeF strip = space.strip;
        SlideBackgroundDrawing::drawBackground(painter, slide.background, strip);
        const auto drew =
            panels > 1
                ? renderer.drawPanoramaVisualContent(painter, slide, request.project, strip, panels)
                : renderer.drawVisualContent(painter, slide, request.project, strip, 0, 1);
        if (!drew)
            return Unexpected(drew.error());
        // As the quick layer does: a picture that cannot be read shows the control background.
        if (slide.assetId && slide.layout != SlideLayout::collage && !*drew)
            painter.fillRect(QRectF(QPointF(0, 0), strip), kControlBackground);
        SlideBackgroundDrawing::drawLayoutBackdrop(painter, slide, strip);
    }
    image = ImageLookRenderer::imageByApplyingProjectSharpening(request.project.sharpening, image);
    image = SlideRenderer::imageByApplyingPanelLooks(
        slide, image, SlideRenderer::panelSeedKey(slide, 0, panels), 0);
    image.setDevicePixelRatio(1);
    return image;
}
