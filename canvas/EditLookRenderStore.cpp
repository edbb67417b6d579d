/*
 * Draws slides with looks into images for the edit canvas and decides when, and on which thread,
 * each one is drawn. A request waits out the settle delay and reaches settled, which either draws
 * it on the store's own thread over a kept picture layer or hands it to the runner; both routes
 * store their result through keep. Each render belongs to a key: m_requestedKey names the one
 * wanted now, and a worker's outcome under another key is dropped. The pending request, the
 * generation and the m_finishing fields have no lock, so the worker never touches them and works
 * from its own request.
 */
#include "canvas/EditLookRenderStore.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QPainter>
#include <QStringList>

#include <algorithm>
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
#include "rendering/KeptPictureLayers.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideBorderGeometry.h"
#include "rendering/SlideRenderer.h"

namespace {

const QColor kControlBackground(0xFF, 0xFF, 0xFF);

} // namespace

namespace EditLookRenderFingerprint {

// An effect counts only if the catalog knows its id, and grain only if its amount is finite and
// above zero, so 0, a negative amount or NaN leaves the slide on the picture-layer route. The
// answer decides what lookSlide keeps and whether renderWithLooks draws whole panels.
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
    // Cells are checked whatever the slide's layout, so a look on one stored cell is enough.
    for (const CollageCell& cell : slide.cells)
        if (!cell.imageLook.isNeutral())
            return true;
    return false;
}

// Keys and renders both start from this reduced copy, so a field kept here but never drawn would
// only cause needless renders.
Slide lookSlide(const Slide& slide)
{
    Slide look = slide;
    if (!coversObjects(slide)) {
        look = CanvasObjectChanges::withoutObjects(slide);
        // The looks do not reach the copy on this route, so typing in the title or caption leaves
        // the encoded slide as it was.
        look.title.clear();
        look.caption.reset();
    }
    // Cleared on both routes: editing the timing or the watermark mode does not change the encoded
    // slide.
    look.timing = {};
    look.watermarkMode = WatermarkMode::hidden;
    look.border.reset();
    return look;
}

namespace {

// Size and ratio go in separately, so 640 by 360 at ratio 2 and 1280 by 720 at ratio 1 get
// different keys although both cover 1280 by 720 pixels. The kind keeps a look key from ever
// equalling a picture key of the same inputs.
QString keyOf(const QString& kind, const Project& project, const Slide& drawn,
              const ManagedFileMap& managedFiles, QSizeF contentSize, double devicePixelRatio,
              qint64 panelCount)
{
    const Slide& slide = drawn;
    QStringList assets;
    assets.reserve(project.assets.size());
    // All the project's assets count, not only those the slide uses, so a new fingerprint for any
    // of them renews the key.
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
    const QJsonValue encoded = JsonCodec<Slide>::encode(drawn);
    const QString slidePart =
        encoded.isObject() ? StableHash::stableHash(QByteArrayView(
                                 QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact)))
                           : QStringLiteral("encoding-failed");
    return QStringList{kind,
                       defaultNumberText(contentSize.width()) + u'x' +
                           defaultNumberText(contentSize.height()) + u'@' +
                           defaultNumberText(devicePixelRatio),
                       QStringLiteral("panels:") + QString::number(panelCount),
                       StableHash::stableHash(projectPart),
                       slidePart,
                       StableHash::stableHash(previewManagedFilesFingerprint(managedFiles))}
        .join(QStringLiteral("::"));
}

} // namespace

QString key(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
            QSizeF contentSize, double devicePixelRatio, qint64 panelCount)
{
    return keyOf(QStringLiteral("edit-look"), project, lookSlide(slide), managedFiles, contentSize,
                 devicePixelRatio, panelCount);
}

QString pictureKey(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
                   QSizeF contentSize, double devicePixelRatio, qint64 panelCount)
{
    Slide picture = CanvasObjectChanges::withoutObjects(lookSlide(slide));
    // With the effect and grain cleared, slides that differ only in them share a key: raising the
    // grain from 0.2 to 0.5 still finds the picture layer kept before. The other look settings
    // stay in, because they shape the picture itself.
    picture.imageLook.creativeEffect.reset();
    picture.imageLook.grainAmount = 0;
    picture.imageLook.grainSize = 0;
    picture.imageLook.grainRoughness = 0;
    return keyOf(QStringLiteral("edit-picture"), project, picture, managedFiles, contentSize,
                 devicePixelRatio, panelCount);
}

} // namespace EditLookRenderFingerprint

// Without a renderer the store uses renderLook, which is static and so needs nothing from the
// store when it runs on the worker.
EditLookRenderStore::EditLookRenderStore(Renderer renderer,
                                         std::shared_ptr<PreviewTaskScheduler> scheduler,
                                         std::chrono::milliseconds settleDelay)
    : m_renderer(renderer ? std::move(renderer) : Renderer(&EditLookRenderStore::renderLook))
    , m_settleDelay(settleDelay)
    , m_pictureLayers(std::make_shared<KeptPictureLayers>())
    , m_runner(std::move(scheduler))
{}

// Layers set by the caller are left alone, and a request without a picture key gets none. Sharing
// the pointer lets a worker's render fill the same layers that composesHere later asks about.
void EditLookRenderStore::withLayers(Request& request) const
{
    if (!request.pictureLayers && !request.pictureKey.isEmpty())
        request.pictureLayers = m_pictureLayers;
}

bool EditLookRenderStore::composesHere(const Request& request) const
{
    // Callers may ask before withLayers has filled in the request, so the store's own layers stand
    // in for missing ones.
    const std::shared_ptr<KeptPictureLayers>& layers =
        request.pictureLayers ? request.pictureLayers : m_pictureLayers;
    if (request.pictureKey.isEmpty() || !layers->holds(request.pictureKey) ||
        !EditLookRenderFingerprint::coversObjects(request.slide))
        return false;
    // Object pictures would be read and decoded here.
    for (const MediaOverlay& overlay : request.slide.mediaOverlays)
        if (overlay.isVisible)
            return false;
    for (const ShapeOverlay& shape : request.slide.shapeOverlays)
        if (shape.isVisible && shape.fillMode == ShapeOverlayFillMode::image)
            return false;
    return true;
}

bool EditLookRenderStore::rendersAtOnce(const Request& request) const
{
    // m_keptRenderTime starts at the longest duration, so the answer is false until a render from
    // a kept layer has been timed. The bound is strict: against a budget of 8 ms, a last render of
    // 7 ms passes and one of 8 ms does not.
    return m_keptRenderTime < kAtOnceBudget && composesHere(request);
}

// Does not check rendersAtOnce itself; that is left to the caller, whose thread is blocked for the
// whole render.
bool EditLookRenderStore::renderAtOnce(Request request)
{
    // Drawn within the caller's frame: no other frame needs asking for.
    return renderHere(std::move(request), false);
}

// Stores the outcome before returning and records its time as that of a render from a kept layer,
// so it is meant for requests that composesHere accepts.
bool EditLookRenderStore::renderHere(Request request, bool notify)
{
    withLayers(request);
    // Whatever ran or waited before is of an earlier key: its outcome is dropped on arrival.
    m_requestedKey = request.key;
    // With no pending request and a new generation, a settle timer still to fire returns without
    // work, and finish has nothing left to start.
    m_pending.reset();
    m_startWhenDone = false;
    ++m_generation;
    ++m_renderCount;
    // On success keep copies these fields into the state of the shown image, so they must be set
    // before it is called.
    m_finishingSlideId = request.slide.id;
    m_finishingHoldsObjects = EditLookRenderFingerprint::coversObjects(request.slide);
    m_finishingPictureKey = request.pictureKey;
    // Only the renderer is timed. The extra drawing under the looks, further down, must not count
    // against kAtOnceBudget.
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome{m_renderer(request), QImage(), {}};
    outcome.took = std::chrono::steady_clock::now() - started;
    const bool rendered = outcome.image.hasValue();
    // What the next edit is approximated from, unless renders are drawn within its frame.
    if (rendered && notify && m_approximatedKey == request.key)
        outcome.beforeLooks = std::move(m_approximatedBeforeLooks);
    else if (rendered && notify && std::max<qint64>(request.panelCount, 1) == 1)
        if (auto before = renderBeforePanelLooks(request))
            outcome.beforeLooks = std::move(before).value();
    // The stored drawing serves one key at most and is released here whether or not it was used.
    m_approximatedKey.clear();
    m_approximatedBeforeLooks = QImage();
    keep(request.key, std::move(outcome), true, notify);
    return rendered;
}

QImage EditLookRenderStore::approximation(const Request& request)
{
    // The difference between two drawings only makes sense over the same picture, so the last
    // image must be of this slide and this picture key and must have its own drawing from before
    // the looks.
    if (m_image.isNull() || !m_imageHoldsObjects || m_imageBeforeLooks.isNull() ||
        m_imageSlideId != request.slide.id || m_imagePictureKey != request.pictureKey ||
        std::max<qint64>(request.panelCount, 1) != 1 || !composesHere(request))
        return {};
    Request before = request;
    withLayers(before);
    const auto drawn = renderBeforePanelLooks(before);
    // The loop below reads three images at the same coordinates as 32-bit pixels, so sizes and
    // formats must agree first. After a canvas resize they differ, and the result is a null image.
    if (!drawn || drawn->size() != m_image.size() || m_image.size() != m_imageBeforeLooks.size() ||
        drawn->format() != QImage::Format_ARGB32_Premultiplied ||
        m_image.format() != QImage::Format_ARGB32_Premultiplied ||
        m_imageBeforeLooks.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    // What the request's own render will be drawn over, so that it need not be drawn again.
    m_approximatedKey = request.key;
    m_approximatedBeforeLooks = *drawn;
    // The looks change a pixel much as they change its neighbours, and their grain lies over
    // it alike: the last render moved by what the edit changed under the looks.
    QImage result = *drawn;
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        const auto* was = reinterpret_cast<const QRgb*>(m_imageBeforeLooks.constScanLine(y));
        // The first scanLine call detaches result from the drawing it shares pixels with, so
        // m_approximatedBeforeLooks stays as drawn.
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb now = row[x];
            // Nothing changed under the looks here, so the finished pixel is taken over with its
            // effect and grain intact.
            if (now == was[x]) {
                row[x] = shown[x];
                continue;
            }
            // For example, a channel shown as 120 that was 100 under the looks and is now 140
            // becomes 120 + 140 - 100 = 160.
            const auto moved = [&](int shownPart, int wasPart, int nowPart, int ceiling) {
                return std::clamp(shownPart + nowPart - wasPart, 0, ceiling);
            };
            // Alpha comes first because it is the ceiling for the colours: in a premultiplied
            // format no channel may exceed it. With an alpha of 200, a red moved to 220 is cut to
            // 200.
            const int alpha = moved(qAlpha(shown[x]), qAlpha(was[x]), qAlpha(now), 255);
            row[x] = qRgba(moved(qRed(shown[x]), qRed(was[x]), qRed(now), alpha),
                           moved(qGreen(shown[x]), qGreen(was[x]), qGreen(now), alpha),
                           moved(qBlue(shown[x]), qBlue(was[x]), qBlue(now), alpha), alpha);
        }
    }
    return result;
}

QImage EditLookRenderStore::image(const QString& key) const
{
    // After a failed render m_imageKey is empty, and the first test keeps an empty key from
    // matching it.
    return !key.isEmpty() && key == m_imageKey ? m_image : QImage();
}

QImage EditLookRenderStore::lastImage(const QString& slideId, bool& holdsObjects) const
{
    // Written even when the returned image is null, so it means something only together with an
    // image.
    holdsObjects = m_imageHoldsObjects;
    return !slideId.isEmpty() && slideId == m_imageSlideId ? m_image : QImage();
}

void EditLookRenderStore::request(Request request)
{
    // The key stays noted after a failed render too, so asking again with the same key starts
    // nothing until another key has come between.
    if (request.key == m_requestedKey)
        return; // already shown, rendering or waiting to settle
    m_requestedKey = request.key;
    withLayers(request);
    m_pending = std::move(request);
    // An earlier timer carries an older number and gives up in settled, which is how a newer
    // request restarts the wait.
    const quint64 generation = ++m_generation;
    m_runner.runAfter(m_settleDelay, [this, generation] { settled(generation); });
}

void EditLookRenderStore::settled(quint64 generation)
{
    if (generation != m_generation || !m_pending)
        return; // a later request waits on its own
    // Over a kept picture layer only the objects and the looks over them are drawn: quicker
    // here, with the filters' threads to itself, than on a worker, and a frame showing the
    // edit is already on screen. A render still running on the worker is then of an older key.
    // While a button is held (a drag) the next step's quick frame matters more than this one's
    // exact picture, so that goes to the worker and the pointer is followed without a pause.
    if (composesHere(*m_pending) && QGuiApplication::mouseButtons() == Qt::NoButton) {
        Request request = std::move(*m_pending);
        m_pending.reset();
        renderHere(std::move(request), true);
        return;
    }
    if (m_running) {
        // finish starts whatever is pending by then. If a newer request has replaced this one,
        // that one is started without waiting out its own delay, and its timer later finds nothing
        // pending.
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
    // Copied before the request is moved into the worker's function, since finish needs it to
    // recognise the outcome.
    const QString key = request.key;
    m_finishingSlideId = request.slide.id;
    m_finishingHoldsObjects = EditLookRenderFingerprint::coversObjects(request.slide);
    m_finishingPictureKey = request.pictureKey;
    // Asked before the render, which may itself add the layer: a first render that also draws the
    // picture must not be timed as a quick one.
    const bool fromKept = composesHere(request);
    m_runner.run(
        [renderer = m_renderer, request = std::move(request)] {
            const auto started = std::chrono::steady_clock::now();
            Outcome outcome{renderer(request), QImage(), {}};
            outcome.took = std::chrono::steady_clock::now() - started;
            // What the looks were applied to, so that the next edit can be shown by what it
            // changes under them until its own render arrives.
            if (outcome.image && request.pictureLayers &&
                request.pictureLayers->holds(request.pictureKey) &&
                std::max<qint64>(request.panelCount, 1) == 1)
                if (auto before = renderBeforePanelLooks(request))
                    outcome.beforeLooks = std::move(before).value();
            return outcome;
        },
        [this, key, fromKept](Outcome outcome) { finish(key, std::move(outcome), fromKept); });
}

void EditLookRenderStore::finish(const QString& key, Outcome outcome, bool fromKept)
{
    // Cleared even when the outcome is dropped; otherwise settled would keep deferring every later
    // worker render.
    m_running = false;
    if (key == m_requestedKey)
        keep(key, std::move(outcome), fromKept, true);
    if (m_startWhenDone && m_pending) {
        m_startWhenDone = false;
        Request pending = std::move(*m_pending);
        m_pending.reset();
        start(std::move(pending));
    }
}

void EditLookRenderStore::keep(const QString& key, Outcome outcome, bool fromKept, bool notify)
{
    if (fromKept)
        m_keptRenderTime = outcome.took;
    if (outcome.image) {
        // The image, its key, slide id, picture key and drawing under the looks are replaced
        // together, because approximation relies on all of them describing the same render.
        m_image = std::move(outcome.image).value();
        m_imageBeforeLooks = std::move(outcome.beforeLooks);
        m_imageKey = key;
        m_imageSlideId = m_finishingSlideId;
        m_imageHoldsObjects = m_finishingHoldsObjects;
        m_imagePictureKey = m_finishingPictureKey;
    } else {
        qCDebug(lcPreview, "Edit look render failed: %s",
                qUtf8Printable(outcome.image.error().description()));
        // A failure also drops the previous image, so image, lastImage and approximation all
        // return null until a render succeeds.
        m_image = QImage();
        m_imageBeforeLooks = QImage();
        m_imageKey.clear();
        m_imageSlideId.clear();
        m_imagePictureKey.clear();
    }
    // Failures are announced as well, so an observer must expect to find no image.
    if (notify && m_observer)
        m_observer();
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
    // The space is made from the request's own slide and project, border included. Only afterwards
    // is the border taken off the copies that are drawn.
    const CanvasExportSpace space =
        CanvasExportSpace::make(request.slide, request.project, request.contentSize, panels);
    Project project = request.project;
    project.border.width = 0;
    project.border.cornerRadius = 0;
    const Slide slide = EditLookRenderFingerprint::lookSlide(request.slide);
    // Laid out in the export's space, drawn at the canvas's own pixels: the looks then run on
    // the pixels shown, as they do on the export's.
    const double width = double(image.width()) / double(panels);
    // Three panels in an image 1200 pixels wide get 400 each; with a reference width of 1000 the
    // scale is 0.4. The lower bound of 1 prevents a division by zero.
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
    // Replaces the pixels instead of blending, so a transparent part of a panel ends up
    // transparent in the image.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const RenderedPanel& panel : *rendered) {
        const QRectF target(width * double(panel.index), 0, width, image.height());
        // A panel that fits whole pixels is copied unscaled, which keeps it sharp. Three panels
        // over 1000 pixels are 333.33 wide, so the second starts at 333.33 and is drawn smoothly
        // scaled into its target.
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
    return renderWithLooks(request, true);
}

Expected<QImage, RenderingError> EditLookRenderStore::renderBeforePanelLooks(const Request& request)
{
    // Without an effect or grain there is no whole panel to draw. The callers here ignore which
    // error it is and go on without the drawing.
    if (!EditLookRenderFingerprint::coversObjects(request.slide))
        return Unexpected(RenderingError::contextCreationFailed());
    return renderWithLooks(request, false);
}

Expected<QImage, RenderingError> EditLookRenderStore::renderWithLooks(const Request& request,
                                                                      bool panelLooks)
{
    SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(request.managedFiles));
    renderer.setAppliesPanelLooks(panelLooks);
    if (request.pictureLayers && !request.pictureKey.isEmpty()) {
        request.pictureLayers->use(request.pictureKey);
        renderer.setKeptPictureLayers(request.pictureLayers, request.pictureKey);
    }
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
        // The block ends the painter before the image it paints on is replaced by the sharpened
        // one.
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
        // An error ends the render, while a value of false only means that no picture was drawn,
        // which is handled below.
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
    // The result is handed over in plain device pixels; with a larger ratio QPainter would draw it
    // at a smaller logical size.
    image.setDevicePixelRatio(1);
    return image;
}
