// Every bitmap of a slide in two passes: the picture and the objects under the first text, then
// sharpening, then the text and what lies above it, the looks and the border.
#include <QStringList>

#include <utility>

#include "rendering/ImageLookRenderer.h"
#include "rendering/KeptPictureLayers.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/RenderBitmap.h"
#include "rendering/SlideBackgroundDrawing.h"
#include "rendering/SlideBorderDrawing.h"
#include "rendering/SlideDrawnObjectIndex.h"
#include "rendering/SlideRenderPlan.h"
#include "rendering/SlideRenderer.h"

namespace {

bool showsPlaceholder(const Slide& slide, bool drewPicture)
{
    return !drewPicture && slide.layout != SlideLayout::singleImage &&
           slide.sourceType != SlideSourceType::generated;
}

void clipToFrame(QPainter& painter, const SlideRenderPlan::Frame& frame)
{
    if (frame.border.width > 0)
        painter.setClipPath(
            SlideBorderDrawing::roundedRectPath(frame.window, frame.cornerRadius, frame.corners));
    else
        painter.setClipRect(frame.window);
    painter.translate(frame.origin);
}

// Draws what is laid out over the plan's strip, seen through its window where it has one.
template <typename Draw>
void drawThroughWindow(QPainter& painter, const SlideRenderPlan& plan, Draw&& draw)
{
    if (!plan.windowOffset) {
        draw();
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), plan.drawingSize), Qt::IntersectClip);
    painter.translate(-*plan.windowOffset, 0);
    draw();
    painter.restore();
}

} // namespace

bool SlideRenderer::startPainter(QPainter& painter, QImage& bitmap, Pass pass) const
{
    return m_passPainterStart ? m_passPainterStart(painter, bitmap, pass) : painter.begin(&bitmap);
}

Expected<QImage, RenderingError>
SlideRenderer::renderPanel(const Slide& slide, const Project& project, const RenderOptions& options,
                           qint64 panelIndex, qint64 panelCount,
                           const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    if (slide.layout == SlideLayout::splitFocus && panelCount >= 2)
        return renderSplitFocusPanel(slide, project, options, panelIndex, panelCount, frameResolver,
                                     mediaTime);
    return renderPlan(SlideRenderPlan::panel(slide, project, options, panelIndex, panelCount),
                      slide, project, frameResolver, mediaTime);
}

Expected<QImage, RenderingError> SlideRenderer::renderPanoramaStrip(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelCount,
    const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    return renderPlan(SlideRenderPlan::panoramaStrip(slide, project, options, panelCount), slide,
                      project, frameResolver, mediaTime);
}

Expected<QImage, RenderingError> SlideRenderer::renderSplitFocusPanel(
    const Slide& slide, const Project& project, const RenderOptions& options, qint64 panelIndex,
    qint64 panelCount, const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    return renderPlan(
        SlideRenderPlan::splitFocusPanel(slide, project, options, panelIndex, panelCount), slide,
        project, frameResolver, mediaTime);
}

Expected<QImage, RenderingError>
SlideRenderer::renderPlan(const SlideRenderPlan& plan, const Slide& slide, const Project& project,
                          const MediaOverlayFrameResolving* frameResolver, double mediaTime) const
{
    const double s = plan.scale;
    const auto pixels = RenderBitmap::pixelSize(plan.size, s);
    if (!pixels)
        return Unexpected(pixels.error());
    if (std::optional<RenderingError> damaged = damagedObjectPicture(slide, project))
        return Unexpected(*damaged);
    QImage image = RenderBitmap::make(*pixels);
    if (image.isNull())
        return Unexpected(RenderingError::contextCreationFailed());
    const CanvasObjectOrderSegments segments = slide.canvasObjectOrderSegmentsAtFirstVisibleText();
    const SlideDrawnObjectIndex drawn(slide);
    const auto drawObjects = [&](QPainter& painter, const QList<CanvasObjectReference>& objects) {
        if (objects.isEmpty())
            return;
        drawThroughWindow(painter, plan, [&] {
            drawStripObjects(painter, std::span(objects.constData(), size_t(objects.size())), drawn,
                             project, plan.stripSize, plan.fontReferenceWidth, frameResolver,
                             mediaTime);
        });
    };

    // Background, picture, placeholder and layout backdrop.
    const auto drawPicture = [&](QPainter& painter) -> Expected<void, RenderingError> {
        SlideBackgroundDrawing::drawBackground(painter, slide.background, plan.drawingSize);
        const auto drew = plan.picture == SlideRenderPlan::Picture::panel
                              ? drawVisualContent(painter, slide, project, plan.drawingSize,
                                                  plan.panelIndex, plan.panelCount)
                              : drawPanoramaVisualContent(painter, slide, project, plan.drawingSize,
                                                          plan.panelCount);
        if (!drew)
            return Unexpected(drew.error());
        if (plan.mayShowPlaceholder && showsPlaceholder(slide, *drew))
            SlideBackgroundDrawing::drawPlaceholder(painter, plan.drawingSize);
        SlideBackgroundDrawing::drawLayoutBackdrop(painter, slide, plan.drawingSize);
        return {};
    };
    // The border's background and the picture: all the first pass draws before the objects,
    // on transparent pixels, so a layer of them drawn apart once is the same pixels copied in.
    const auto drawLayer = [&](QPainter& painter) -> Expected<void, RenderingError> {
        RenderBitmap::prepare(painter, s);
        if (plan.frame)
            SlideBorderDrawing::drawBorderBackground(painter, plan.frame->border, plan.size);
        painter.save();
        if (plan.frame)
            clipToFrame(painter, *plan.frame);
        auto drew = drawPicture(painter);
        painter.restore(); // the painter ends with the state it began with
        return drew;
    };
    const bool keepsPicture = m_pictureLayers != nullptr;
    const QString part =
        keepsPicture
            ? QStringList{QString::number(int(plan.picture)), QString::number(plan.panelIndex),
                          QString::number(plan.panelCount),   QString::number(pixels->width()),
                          QString::number(pixels->height()),  QString::number(s, 'g', 17)}
                  .join(u'/')
            : QString();
    QImage keptPicture = keepsPicture ? m_pictureLayers->layer(m_pictureLayersKey, part) : QImage();
    if (keepsPicture && keptPicture.size() != *pixels) {
        keptPicture = RenderBitmap::make(*pixels);
        QPainter painter;
        if (keptPicture.isNull() || !startPainter(painter, keptPicture, Pass::first))
            return Unexpected(RenderingError::contextCreationFailed());
        if (const auto drew = drawLayer(painter); !drew)
            return Unexpected(drew.error());
        painter.end();
        m_pictureLayers->keep(m_pictureLayersKey, part, keptPicture);
    }
    {
        QPainter painter;
        if (!startPainter(painter, image, Pass::first))
            return Unexpected(RenderingError::contextCreationFailed());
        if (keepsPicture) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), keptPicture);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            RenderBitmap::prepare(painter, s);
        } else if (const auto drew = drawLayer(painter); !drew)
            return Unexpected(drew.error());
        painter.save();
        if (plan.frame)
            clipToFrame(painter, *plan.frame);
        drawObjects(painter, segments.beforeFirstVisibleText);
        painter.restore();
    }

    // Sharpening reaches the picture and the objects under the first text, never the text.
    image = ImageLookRenderer::imageByApplyingProjectSharpening(project.sharpening, image);

    if (needsSecondPass(slide, project)) {
        // Drawn straight over the sharpened pixels: nothing else holds them, so no copy is made.
        QImage second = RenderBitmap::normalized(std::exchange(image, QImage()));
        QPainter painter;
        // Without it the text would be missing from a render that looks finished.
        if (!startPainter(painter, second, Pass::second))
            return Unexpected(RenderingError::contextCreationFailed());
        RenderBitmap::prepare(painter, s);
        if (plan.frame)
            clipToFrame(painter, *plan.frame);
        if (LayoutTextDrawing::layoutDrawsTitle(slide))
            drawThroughWindow(painter, plan, [&] {
                LayoutTextDrawing::drawLayoutTextOverlay(painter, slide, plan.stripSize.width(),
                                                         plan.fontReferenceWidth,
                                                         plan.stripSize.height());
            });
        drawObjects(painter, segments.fromFirstVisibleText);
        LayoutTextDrawing::drawWatermark(painter, slide, project, plan.drawingSize.width(),
                                         plan.drawingSize.height());
        painter.end();
        image = std::move(second);
    }

    if (m_appliesPanelLooks && keepsPicture) {
        AnalogFilmGrain::GrainMemory effectGrain =
            m_pictureLayers->grain(m_pictureLayersKey, part + QStringLiteral("/effect"));
        AnalogFilmGrain::GrainMemory lookGrain =
            m_pictureLayers->grain(m_pictureLayersKey, part + QStringLiteral("/look"));
        image = imageByApplyingPanelLooks(slide, image, plan.seedKey, mediaTime, &effectGrain,
                                          &lookGrain);
        m_pictureLayers->rememberGrain(m_pictureLayersKey, part + QStringLiteral("/effect"),
                                       std::move(effectGrain));
        m_pictureLayers->rememberGrain(m_pictureLayersKey, part + QStringLiteral("/look"),
                                       std::move(lookGrain));
    } else if (m_appliesPanelLooks) {
        image = imageByApplyingPanelLooks(slide, image, plan.seedKey, mediaTime);
    }
    if (!plan.frame)
        return image;
    // Painted again over the finished image, so that no look ever tints the border.
    return SlideBorderDrawing::imageByRestoringExternalBorder(
        image, plan.frame->border, s, plan.frame->window, plan.frame->corners, plan.frame->edges);
}
