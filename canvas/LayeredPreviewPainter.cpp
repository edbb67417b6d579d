#include "canvas/LayeredPreviewPainter.h"

#include <QJsonDocument>

#include <cmath>

#include "canvas/PreviewAssetStore.h"
#include "model/StableHash.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideRenderer.h"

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

} // namespace

LayeredPreviewPainter::LayeredPreviewPainter(PreviewAssetStore& store)
    : m_store(store)
    , m_renderer(
          std::make_unique<SlideRenderer>(std::make_shared<PreviewStoreImageResolver>(store)))
{}

LayeredPreviewPainter::~LayeredPreviewPainter() = default;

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
    // The picture carries the slide's creative look and grain as it will in the export.
    m_base = SlideRenderer::imageByApplyingPanelLooks(
        slide, m_base, SlideRenderer::panoramaStripSeedKey(slide, panelCount), 0);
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
    const QString key = QString::number(contentSize.width(), 'g', 17) + u'x' +
                        QString::number(contentSize.height(), 'g', 17) + u'@' +
                        QString::number(ratio, 'g', 17) + u'/' + QString::number(panels) + u'/' +
                        project.id;
    if (!m_frame.isNull() && key == m_frameKey && m_frameRevision == m_store.revision() &&
        m_frameSlide && *m_frameSlide == slide && m_frameAssets == project.assets)
        return m_frame;
    const auto pixels = RenderBitmap::pixelSize(contentSize, ratio);
    if (!pixels) {
        m_frame = QImage();
        return m_frame;
    }
    // The base layer first: building it may start decodes, which must not count as a change
    // of this frame.
    const QImage base = baseLayer(slide, project, contentSize, panels, ratio);
    m_frame = base.isNull() ? RenderBitmap::make(*pixels) : base.copy();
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
        m_renderer->drawStripObjects(painter, segments.beforeFirstVisibleText, slide, project,
                                     contentSize, fontReferenceWidth, nullptr, 0);
        if (LayoutTextDrawing::layoutDrawsTitle(slide))
            LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, contentSize.width(),
                                                     fontReferenceWidth, contentSize.height());
        m_renderer->drawStripObjects(painter, segments.fromFirstVisibleText, slide, project,
                                     contentSize, fontReferenceWidth, nullptr, 0);
    }
    m_frame.setDevicePixelRatio(ratio);
    m_frameKey = key;
    m_frameSlide = slide;
    m_frameAssets = project.assets;
    m_frameRevision = m_store.revision();
    return m_frame;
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
