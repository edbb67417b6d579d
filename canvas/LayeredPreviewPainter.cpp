#include "canvas/LayeredPreviewPainter.h"

#include <QGuiApplication>
#include <QJsonDocument>

#include <cmath>
#include <cstring>

#include "canvas/EditTextBackdropStore.h"
#include "canvas/LegacyCopyPreviewLayer.h"
#include "canvas/PreviewAssetStore.h"
#include "canvas/PreviewBackgroundGradient.h"
#include "canvas/PreviewImageLook.h"
#include "model/StableHash.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideRenderer.h"
#include "rendering/SlideTextDrawing.h"

namespace {

const QColor kControlBackground(0xFF, 0xFF, 0xFF);

// Hands the renderer the store's preview images; a missing one starts its decode and draws as
// absent until the store announces it.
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
        if (image.isNull())
            return std::optional<QImage>();
        return std::optional<QImage>(std::move(image));
    }

private:
    PreviewAssetStore& m_store;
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

// The project values besides its assets that the frame or the frosted-text backdrop depend on.
QString projectSettingsKey(const Project& project)
{
    const WatermarkSettings& watermark = project.watermark;
    return project.id + u'|' + rawValue(project.format) + u'|' +
           QString::number(project.resolution.width) + u'x' +
           QString::number(project.resolution.height) + u'|' +
           QString::number(project.sharpening, 'g', 17) + u'|' +
           QString::number(int(watermark.isEnabled)) + u'|' + watermark.text.value_or(QString()) +
           u'|' + QString::number(watermark.opacity, 'g', 17);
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
                                             std::unique_ptr<EditTextBackdropStore> backdropStore)
    : m_store(store)
    , m_renderer(
          std::make_unique<SlideRenderer>(std::make_shared<PreviewStoreImageResolver>(store)))
    , m_backdropStore(backdropStore ? std::move(backdropStore)
                                    : std::make_unique<EditTextBackdropStore>())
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

QString LayeredPreviewPainter::baseLayerKey(const Slide& slide, QSizeF contentSize,
                                            double devicePixelRatio)
{
    // The slide without its canvas objects and copy: what the base layer is drawn from.
    Slide base = slide;
    base.textBlocks.clear();
    base.richTextBlocks.clear();
    base.shapeOverlays.clear();
    base.iconOverlays.clear();
    base.mediaOverlays.clear();
    base.objectGroups.clear();
    base.canvasObjectOrder.clear();
    base.title.clear();
    base.caption.reset();
    base.timing = {};
    const QJsonValue encoded = JsonCodec<Slide>::encode(base);
    const QByteArray bytes = QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact);
    return StableHash::stableHash(QByteArrayView(bytes)) + u'|' +
           QString::number(contentSize.width(), 'g', 17) + u'x' +
           QString::number(contentSize.height(), 'g', 17) + u'@' +
           QString::number(devicePixelRatio, 'g', 17);
}

const QImage& LayeredPreviewPainter::baseLayer(const Slide& slide, const Project& project,
                                               QSizeF contentSize, qint64 panelCount,
                                               double devicePixelRatio)
{
    const QString key = baseLayerKey(slide, contentSize, devicePixelRatio);
    if (key == m_baseKey && m_baseRevision == m_store.revision() && !m_base.isNull())
        return m_base;
    const auto pixels = RenderBitmap::pixelSize(contentSize, devicePixelRatio);
    m_base = pixels ? RenderBitmap::make(*pixels) : QImage();
    m_baseKey = key;
    if (m_base.isNull())
        return m_base;
    ++m_baseBuilds;
    {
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
    const QString projectKey = projectSettingsKey(project);
    const bool unchanged = m_frameSlide && *m_frameSlide == slide &&
                           m_frameAssets == project.assets && m_frameProject == projectKey;
    if (!unchanged || m_backdropSize != contentSize || m_backdropPanels != panels)
        requestBackdrop(slide, project, contentSize, panels);
    const QString key = QString::number(contentSize.width(), 'g', 17) + u'x' +
                        QString::number(contentSize.height(), 'g', 17) + u'@' +
                        QString::number(ratio, 'g', 17) + u'/' + QString::number(panels) + u'/' +
                        QString::number(m_backdropStore->image().cacheKey());
    if (!m_frame.isNull() && key == m_frameKey && m_frameRevision == m_store.revision() &&
        unchanged)
        return m_frame;
    const auto pixels = RenderBitmap::pixelSize(contentSize, ratio);
    if (!pixels) {
        m_frame = QImage();
        return m_frame;
    }
    // The base layer first: building it may start decodes, which must not count as a change
    // of this frame.
    const QImage base = baseLayer(slide, project, contentSize, panels, ratio);
    m_frame = base.isNull() ? RenderBitmap::make(*pixels) : pooledCopy(base);
    if (m_frame.isNull())
        return m_frame;
    // Drawn in pixels scaled by the painter, as the base layer was.
    m_frame.setDevicePixelRatio(1);
    ++m_frameBuilds;
    {
        QPainter painter(&m_frame);
        RenderBitmap::prepare(painter, ratio);
        const CanvasObjectOrderSegments segments =
            slide.canvasObjectOrderSegmentsAtFirstVisibleText();
        const double fontReferenceWidth = contentSize.width() / double(panels);
        // Frosted text shows the backdrop render, never the layers composed so far.
        const SlideTextDrawing::ScopedBackdrop backdrop(m_backdropStore->image(),
                                                        QRectF(QPointF(0, 0), contentSize));
        const SlideTextDrawing::ScopedTextLayoutCache layouts(*m_layoutCache);
        m_renderer->drawStripObjects(painter, segments.beforeFirstVisibleText, slide, project,
                                     contentSize, fontReferenceWidth, nullptr, 0);
        LegacyCopyPreviewLayer::draw(painter, slide, contentSize);
        m_renderer->drawStripObjects(painter, segments.fromFirstVisibleText, slide, project,
                                     contentSize, fontReferenceWidth, nullptr, 0);
    }
    m_frame.setDevicePixelRatio(ratio);
    m_frameKey = key;
    m_frameSlide = slide;
    m_frameAssets = project.assets;
    m_frameProject = projectKey;
    m_frameRevision = m_store.revision();
    return m_frame;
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
