#include "canvas/LayeredPreviewPainter.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "canvas/CanvasExportSpace.h"
#include "canvas/CanvasObjectChanges.h"
#include "canvas/DamagedPicturePlaceholder.h"
#include "canvas/EditLookRenderStore.h"
#include "canvas/EditTextBackdropStore.h"
#include "canvas/LegacyCopyPreviewLayer.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewBackgroundGradient.h"
#include "canvas/PreviewImageLook.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideDrawnObjectIndex.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SlideTextDrawing.h"

namespace {

const QColor kControlBackground(0xFF, 0xFF, 0xFF);

// Hands the renderer the store's preview images; a missing one starts its decode and draws as
// absent until the store announces it, and a damaged one draws as the card that says so.
class PreviewStoreImageResolver final : public AssetImageResolving
{
public:
    explicit PreviewStoreImageResolver(PreviewAssetStore& store)
        : m_store(store)
    {}

    AssetImageResult image(const Asset& asset) const override
    {
        if (asset.mediaType == MediaType::video)
            return std::optional<QImage>();
        QImage image = m_store.image(asset);
        if (image.isNull()) {
            const std::optional<RenderingError> failure = m_store.failure(asset);
            if (failure && failure->reason == RenderingError::Reason::imageDamaged)
                return std::optional<QImage>(placeholder(asset));
            return std::optional<QImage>();
        }
        return std::optional<QImage>(std::move(image));
    }

private:
    // One card per proportion, made once: the same image each paint keeps the layers cached.
    QImage placeholder(const Asset& asset) const
    {
        const QString key = QString::number(asset.width.value_or(0)) + u'x' +
                            QString::number(asset.height.value_or(0));
        auto found = m_placeholders.constFind(key);
        if (found == m_placeholders.cend())
            found = m_placeholders.insert(
                key, DamagedPicturePlaceholder::image(asset, m_store.maxPixelSize()));
        return found.value();
    }

    PreviewAssetStore& m_store;
    mutable QHash<QString, QImage> m_placeholders; // main thread only, as the store
};

// Pictures are drawn through the quick look approximation, so a look edit shows at once.
void drawPreviewLookedImage(QPainter& painter, const QImage& image, const ImageLook& look,
                            const CropSettings& crop, QRectF rect)
{
    if (look.isNeutral()) {
        SlideRenderer::drawImageFilling(painter, image, crop, rect);
        return;
    }
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const auto pixels = RenderBitmap::pixelSize(rect.size(), std::isfinite(scale) ? scale : 1);
    if (!pixels)
        return;
    QImage box = RenderBitmap::make(*pixels);
    if (box.isNull())
        return;
    {
        QPainter boxPainter(&box);
        boxPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        boxPainter.scale(box.width() / rect.width(), box.height() / rect.height());
        boxPainter.translate(-rect.topLeft());
        SlideRenderer::drawImageFilling(boxPainter, image, crop, rect);
    }
    PreviewImageLookDrawing::apply(box, rect.size(), look);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, box);
    painter.restore();
}

// The slide without its canvas objects and copy: what the base layer is drawn from.
Slide baseLayerSlide(const Slide& slide)
{
    Slide base = CanvasObjectChanges::withoutObjects(slide);
    base.title.clear();
    base.caption.reset();
    base.timing = {};
    return base;
}

// The bounding rectangle of the pixels that are not fully transparent.
QRect paintedPixels(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return image.rect();
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The pixels an object may cover before and after an edit, or the whole image when its
// painting has no known bounds.
QRect redrawnPixels(const Slide& before, const Slide& after, const CanvasObjectReference& reference,
                    const CanvasExportSpace& space, double ratio, QSize pixels)
{
    const QRect all(QPoint(0, 0), pixels);
    const std::optional<QRectF> bounds = CanvasObjectChanges::repaintedBounds(
        before, after, reference, space.strip, space.fontReferenceWidth);
    if (!bounds)
        return all;
    const QRectF points = space.toCanvas(*bounds);
    if (points.isEmpty())
        return {};
    const QRectF scaled(points.topLeft() * ratio, points.size() * ratio);
    // A pixel of room for the smoothing at the edges.
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(all);
}

// The base layer's pixels in a buffer of the renderer's pool: each edit composes a new frame,
// and a fresh allocation of that size would fault in every page again.
QImage pooledCopy(const QImage& base)
{
    QImage copy = RenderBitmap::uninitialized(base.size());
    if (copy.isNull() || copy.format() != base.format())
        return base.copy();
    const qsizetype rowBytes = qsizetype(base.width()) * 4;
    for (int y = 0; y < base.height(); ++y)
        std::memcpy(copy.scanLine(y), base.constScanLine(y), size_t(rowBytes));
    copy.setDotsPerMeterX(base.dotsPerMeterX());
    copy.setDotsPerMeterY(base.dotsPerMeterY());
    return copy;
}

} // namespace

LayeredPreviewPainter::LayeredPreviewPainter(PreviewAssetStore& store)
    : LayeredPreviewPainter(store, std::make_unique<EditTextBackdropStore>())
{}

LayeredPreviewPainter::LayeredPreviewPainter(PreviewAssetStore& store,
                                             std::unique_ptr<EditTextBackdropStore> backdropStore,
                                             std::unique_ptr<EditLookRenderStore> lookStore)
    : m_store(store)
    , m_renderer(
          std::make_unique<SlideRenderer>(std::make_shared<PreviewStoreImageResolver>(store)))
    , m_backdropStore(backdropStore ? std::move(backdropStore)
                                    : std::make_unique<EditTextBackdropStore>())
    , m_lookStore(lookStore ? std::move(lookStore) : std::make_unique<EditLookRenderStore>())
    , m_layoutCache(std::make_unique<SlideTextDrawing::TextLayoutCache>())
{
    m_renderer->setLookedImageDrawer(&drawPreviewLookedImage);
    // A font added or removed changes how the same text lays out.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        SlideTextDrawing::TextLayoutCache* cache = m_layoutCache.get();
        m_fontsChanged = QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app,
                                          [cache] { cache->clear(); });
    }
}

LayeredPreviewPainter::~LayeredPreviewPainter()
{
    QObject::disconnect(m_fontsChanged);
}

const QImage& LayeredPreviewPainter::baseLayer(const Slide& slide, const Project& project,
                                               QSizeF contentSize, qint64 panelCount,
                                               double devicePixelRatio)
{
    // Compared field by field: the text key costs more than the comparison on every edit.
    Slide baseSlide = baseLayerSlide(slide);
    const bool sameKey = m_baseSlide && *m_baseSlide == baseSlide && m_baseSize == contentSize &&
                         m_baseRatio == devicePixelRatio;
    // A look is shown through the quick approximation until the export's own render of it
    // arrives for exactly this picture layer.
    m_lookKey = EditLookRenderFingerprint::needsRender(slide)
                    ? EditLookRenderFingerprint::key(project, slide, m_managedFiles, contentSize,
                                                     devicePixelRatio, panelCount)
                    : QString();
    QImage approximation;
    if (!m_lookKey.isEmpty()) {
        EditLookRenderStore::Request request{m_lookKey,      project,     slide,
                                             m_managedFiles, contentSize, devicePixelRatio,
                                             panelCount,     QString(),   nullptr};
        // Under a covering look the picture below the objects stays as it was rendered: an
        // edit of the objects is then drawn over it here, in the frame of the edit.
        if (EditLookRenderFingerprint::coversObjects(slide))
            request.pictureKey = EditLookRenderFingerprint::pictureKey(
                project, slide, m_managedFiles, contentSize, devicePixelRatio, panelCount);
        const bool rendered = !m_lookStore->image(m_lookKey).isNull();
        if (!rendered && m_lookStore->rendersAtOnce(request)) {
            m_lookStore->renderAtOnce(std::move(request));
        } else {
            if (!rendered)
                approximation = m_lookStore->approximation(request);
            m_lookStore->request(std::move(request));
        }
    }
    QImage settledLook = m_lookStore->image(m_lookKey);
    bool settledHoldsObjects = EditLookRenderFingerprint::coversObjects(slide);
    if (settledLook.isNull() && !approximation.isNull())
        settledLook = std::move(approximation);
    // Until the render of this edit arrives the last one of the slide stays, moved by the edit
    // where the store can: a different approximation in between would flash.
    if (settledLook.isNull() && !m_lookKey.isEmpty())
        settledLook = m_lookStore->lastImage(slide.id, settledHoldsObjects);
    const qint64 settledLookKey = settledLook.isNull() ? 0 : settledLook.cacheKey();
    if (sameKey && m_baseRevision == m_store.revision() && m_baseLook == settledLookKey &&
        !m_base.isNull())
        return m_base;
    const auto pixels = RenderBitmap::pixelSize(contentSize, devicePixelRatio);
    m_base = pixels ? RenderBitmap::make(*pixels) : QImage();
    m_baseSlide = std::move(baseSlide);
    m_baseSize = contentSize;
    m_baseRatio = devicePixelRatio;
    m_baseLook = settledLookKey;
    m_baseHoldsObjects = false;
    if (m_base.isNull())
        return m_base;
    ++m_baseBuilds;
    if (!settledLook.isNull() && settledLook.size() == m_base.size()) {
        m_baseHoldsObjects = settledHoldsObjects;
        QPainter painter(&m_base);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), settledLook);
        ++m_settledLookBuilds;
    } else {
        QPainter painter(&m_base);
        RenderBitmap::prepare(painter, devicePixelRatio);
        if (const auto preset = slide.background.gradientPreset())
            BackgroundGradientPreview::draw(painter, *preset, contentSize);
        else
            SlideBackgroundDrawing::drawBackground(painter, slide.background, contentSize);
        // Decode failures draw as a missing picture: the canvas never stops on them.
        const auto drew =
            panelCount > 1
                ? m_renderer->drawPanoramaVisualContent(painter, slide, project, contentSize,
                                                        panelCount)
                : m_renderer->drawVisualContent(painter, slide, project, contentSize, 0, 1);
        // A picture still decoding (or one that cannot be) shows the control background.
        if (slide.assetId && slide.layout != SlideLayout::collage && !(drew && *drew))
            painter.fillRect(QRectF(QPointF(0, 0), contentSize), kControlBackground);
        SlideBackgroundDrawing::drawLayoutBackdrop(painter, slide, contentSize);
    }
    m_base.setDevicePixelRatio(devicePixelRatio);
    // Reading the images may have started decodes and changed the revision: take it now.
    m_baseRevision = m_store.revision();
    return m_base;
}

const QImage& LayeredPreviewPainter::frame(const Slide& slide, const Project& project,
                                           QSizeF contentSize, qint64 panelCount,
                                           double devicePixelRatio)
{
    const double ratio =
        std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qint64 panels = std::max<qint64>(panelCount, 1);
    const ProjectSettings projectSettings{project.id, project.format, project.resolution,
                                          project.sharpening, project.watermark};
    const bool sameSurroundings =
        m_frameSlide && m_frameAssets == project.assets && m_frameProject == projectSettings;
    const bool unchanged = sameSurroundings && *m_frameSlide == slide;
    if (!unchanged || m_backdropSize != contentSize || m_backdropPanels != panels)
        requestBackdrop(slide, project, contentSize, panels);
    const FrameKey key{contentSize, ratio, panels, m_backdropStore->image().cacheKey(),
                       m_lookStore->imageCacheKey()};
    const bool sameFrame =
        !m_frame.isNull() && key == m_frameKey && m_frameRevision == m_store.revision();
    if (sameFrame && unchanged)
        return m_frame;
    const auto pixels = RenderBitmap::pixelSize(contentSize, ratio);
    if (!pixels) {
        m_frame = QImage();
        m_objectLayers.reset();
        return m_frame;
    }
    const DrawSteps steps = drawSteps(slide);
    // An edit of one object while nothing else changed redraws only that object; not where the
    // slide's looks reach its objects, as the base layer asks for their render then.
    const bool redrawn = sameFrame && sameSurroundings && steps == m_frameSteps &&
                         !EditLookRenderFingerprint::coversObjects(slide) &&
                         CanvasObjectChanges::withoutObjects(*m_frameSlide) ==
                             CanvasObjectChanges::withoutObjects(slide) &&
                         redrawObject(slide, steps, project, contentSize, panels, ratio);
    if (!redrawn) {
        m_objectLayers.reset();
        // The base layer first: building it may start decodes, which must not count as a
        // change of this frame.
        const QImage base = baseLayer(slide, project, contentSize, panels, ratio);
        m_frame = base.isNull() ? RenderBitmap::make(*pixels) : pooledCopy(base);
        if (m_frame.isNull())
            return m_frame;
        // Drawn in pixels scaled by the painter, as the base layer was.
        m_frame.setDevicePixelRatio(1);
        ++m_frameBuilds;
        // A settled render of the whole panel already holds the objects and the copy.
        if (!m_baseHoldsObjects) {
            QPainter painter(&m_frame);
            RenderBitmap::prepare(painter, ratio);
            const CanvasExportSpace space =
                CanvasExportSpace::make(slide, project, contentSize, panels);
            // Frosted text shows the backdrop render, never the layers composed so far.
            const SlideTextDrawing::ScopedBackdrop backdrop(m_backdropStore->image(),
                                                            QRectF(QPointF(0, 0), space.strip));
            const SlideTextDrawing::ScopedTextLayoutCache layouts(*m_layoutCache);
            drawSteps(painter, steps, 0, steps.size(), SlideDrawnObjectIndex(slide), slide, project,
                      space);
        }
        m_frame.setDevicePixelRatio(ratio);
    }
    m_frameKey = key;
    // A render drawn within this frame is the one it shows.
    m_frameKey.look = m_lookStore->imageCacheKey();
    m_frameSteps = steps;
    m_frameSlide = slide;
    m_frameAssets = project.assets;
    m_frameProject = projectSettings;
    m_frameRevision = m_store.revision();
    return m_frame;
}

const CanvasObjectReference* LayeredPreviewPainter::DrawSteps::object(qsizetype step) const
{
    const qsizetype copy = copyStep();
    if (step >= 0 && step < copy)
        return &segments.beforeFirstVisibleText[step];
    if (step > copy && step < size())
        return &segments.fromFirstVisibleText[step - copy - 1];
    return nullptr;
}

LayeredPreviewPainter::DrawSteps LayeredPreviewPainter::drawSteps(const Slide& slide)
{
    return DrawSteps{slide.canvasObjectOrderSegmentsAtFirstVisibleText()};
}

void LayeredPreviewPainter::drawSteps(QPainter& painter, const DrawSteps& steps, qsizetype from,
                                      qsizetype to, const SlideDrawnObjectIndex& drawn,
                                      const Slide& slide, const Project& project,
                                      const CanvasExportSpace& space)
{
    // The steps from..to of one segment, drawn straight from it.
    const auto drawObjects = [&](const QList<CanvasObjectReference>& objects, qsizetype first,
                                 qsizetype last) {
        first = std::max<qsizetype>(first, 0);
        last = std::min(last, objects.size());
        if (first >= last)
            return;
        painter.save();
        space.apply(painter);
        m_renderer->drawStripObjects(
            painter, std::span(objects.constData() + first, size_t(last - first)), drawn, project,
            space.strip, space.fontReferenceWidth, nullptr, 0);
        painter.restore();
    };
    const qsizetype copy = steps.copyStep();
    drawObjects(steps.segments.beforeFirstVisibleText, from, to);
    if (from <= copy && copy < to)
        LegacyCopyPreviewLayer::draw(painter, slide, space);
    drawObjects(steps.segments.fromFirstVisibleText, from - copy - 1, to - copy - 1);
}

bool LayeredPreviewPainter::redrawObject(const Slide& slide, const DrawSteps& steps,
                                         const Project& project, QSizeF contentSize, qint64 panels,
                                         double ratio)
{
    const QList<CanvasObjectReference> references =
        steps.segments.beforeFirstVisibleText + steps.segments.fromFirstVisibleText;
    const QList<CanvasObjectReference> differing =
        CanvasObjectChanges::differingObjects(*m_frameSlide, slide, references);
    if (differing.size() != 1)
        return false; // none or several objects changed
    const CanvasObjectReference object = differing.constFirst();
    qsizetype edited = -1;
    for (qsizetype i = 0; i < steps.size() && edited < 0; ++i)
        if (const CanvasObjectReference* step = steps.object(i); step && *step == object)
            edited = i;
    if (edited < 0)
        return false;
    const CanvasExportSpace space = CanvasExportSpace::make(slide, project, contentSize, panels);
    const SlideDrawnObjectIndex drawn(slide);
    const QSize size = m_frame.size();
    const SlideTextDrawing::ScopedBackdrop backdrop(m_backdropStore->image(),
                                                    QRectF(QPointF(0, 0), space.strip));
    // Text laid out for the layers is kept for the next full frame; a redraw of a shape alone
    // leaves the cache as it is.
    std::optional<SlideTextDrawing::ScopedTextLayoutCache> layouts;
    const bool isText = object.kind == CanvasObjectReferenceKind::textBlock ||
                        object.kind == CanvasObjectReferenceKind::richTextBlock;
    if (isText || !m_objectLayers || m_objectLayers->object != object)
        layouts.emplace(*m_layoutCache);
    if ((!m_objectLayers || m_objectLayers->object != object) &&
        !buildObjectLayers(slide, steps, project, contentSize, panels, ratio, edited, drawn, space))
        return false;
    const QRect dirty = redrawnPixels(*m_frameSlide, slide, object, space, ratio, size);
    m_frame.setDevicePixelRatio(1);
    if (!dirty.isEmpty()) {
        QPainter painter(&m_frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(dirty.topLeft(), m_objectLayers->below, dirty);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRect(dirty);
        painter.save();
        RenderBitmap::prepare(painter, ratio);
        drawSteps(painter, steps, edited, edited + 1, drawn, slide, project, space);
        painter.restore();
        const QRect above = dirty.intersected(m_objectLayers->aboveBounds);
        if (!above.isEmpty())
            painter.drawImage(above.topLeft(), m_objectLayers->above, above);
    }
    m_frame.setDevicePixelRatio(ratio);
    ++m_objectRedraws;
    return true;
}

bool LayeredPreviewPainter::showsFinalPicture(const Slide& slide) const
{
    if (!m_frameSlide || !(*m_frameSlide == slide) || m_frame.isNull())
        return false;
    if (m_lookKey.isEmpty())
        return true;
    const QImage settled = m_lookStore->image(m_lookKey);
    return !settled.isNull() && settled.cacheKey() == m_baseLook;
}

bool LayeredPreviewPainter::buildObjectLayers(const Slide& slide, const DrawSteps& steps,
                                              const Project& project, QSizeF contentSize,
                                              qint64 panels, double ratio, qsizetype edited,
                                              const SlideDrawnObjectIndex& drawn,
                                              const CanvasExportSpace& space)
{
    const CanvasObjectReference* object = steps.object(edited);
    if (!object)
        return false;
    // Everything but the edited object is as in the frame: drawn once into the two layers.
    const QSize size = m_frame.size();
    const QImage base = baseLayer(slide, project, contentSize, panels, ratio);
    if (base.isNull() || base.size() != size)
        return false;
    ObjectLayers layers{*object, pooledCopy(base), QImage(), QRect()};
    if (layers.below.isNull())
        return false;
    layers.below.setDevicePixelRatio(1);
    {
        QPainter painter(&layers.below);
        RenderBitmap::prepare(painter, ratio);
        drawSteps(painter, steps, 0, edited, drawn, slide, project, space);
    }
    if (edited + 1 < steps.size()) {
        layers.above = RenderBitmap::make(size);
        if (layers.above.isNull())
            return false;
        QPainter painter(&layers.above);
        RenderBitmap::prepare(painter, ratio);
        drawSteps(painter, steps, edited + 1, steps.size(), drawn, slide, project, space);
    }
    layers.aboveBounds = paintedPixels(layers.above);
    m_objectLayers = std::move(layers);
    ++m_objectLayerBuilds;
    return true;
}

void LayeredPreviewPainter::prepareObjectLayers(const CanvasObjectReference& object,
                                                const Slide& slide, const Project& project,
                                                QSizeF contentSize, qint64 panelCount,
                                                double devicePixelRatio)
{
    if ((m_objectLayers && m_objectLayers->object == object) || m_frame.isNull() || !m_frameSlide ||
        EditLookRenderFingerprint::coversObjects(slide))
        return;
    const double ratio =
        std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qint64 panels = std::max<qint64>(panelCount, 1);
    // Only for the frame on screen: the layers are the pieces of that very frame.
    const ProjectSettings projectSettings{project.id, project.format, project.resolution,
                                          project.sharpening, project.watermark};
    const FrameKey key{contentSize, ratio, panels, m_backdropStore->image().cacheKey(),
                       m_lookStore->imageCacheKey()};
    if (key != m_frameKey || m_frameRevision != m_store.revision() ||
        m_frameProject != projectSettings || !(m_frameAssets == project.assets) ||
        !(*m_frameSlide == slide))
        return;
    qsizetype edited = -1;
    for (qsizetype i = 0; i < m_frameSteps.size() && edited < 0; ++i)
        if (const CanvasObjectReference* step = m_frameSteps.object(i); step && *step == object)
            edited = i;
    if (edited < 0)
        return;
    const CanvasExportSpace space = CanvasExportSpace::make(slide, project, contentSize, panels);
    const SlideTextDrawing::ScopedBackdrop backdrop(m_backdropStore->image(),
                                                    QRectF(QPointF(0, 0), space.strip));
    const SlideTextDrawing::ScopedTextLayoutCache layouts(*m_layoutCache);
    buildObjectLayers(slide, m_frameSteps, project, contentSize, panels, ratio, edited,
                      SlideDrawnObjectIndex(slide), space);
}

void LayeredPreviewPainter::setManagedFiles(const ManagedFileMap& managedFiles)
{
    m_managedFiles = managedFiles;
    m_backdropSize = QSizeF(); // asks for the backdrop again on the next frame
}

void LayeredPreviewPainter::requestBackdrop(const Slide& slide, const Project& project,
                                            QSizeF contentSize, qint64 panelCount)
{
    m_backdropSize = contentSize;
    m_backdropPanels = panelCount;
    const QString key =
        EditTextBackdropFingerprint::key(project, slide, m_managedFiles, contentSize, panelCount);
    m_backdropStore->render(project, slide, m_managedFiles, contentSize, panelCount, key);
}

void LayeredPreviewPainter::paint(QPainter& painter, const Slide& slide, const Project& project,
                                  QSizeF contentSize, qint64 panelCount, double devicePixelRatio)
{
    if (!(contentSize.width() > 0 && contentSize.height() > 0))
        return;
    const QImage& composed = frame(slide, project, contentSize, panelCount, devicePixelRatio);
    if (composed.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), contentSize), composed);
    painter.restore();
}
