/*
 * Produces the image that frosted text shows through and keeps it until the inputs that shape it
 * change. The namespace functions reduce those inputs to a text key and build the stripped slide
 * and project that are drawn. render() records the wanted key, then starts a run or parks the
 * request; finish() takes the outcome, keeps it only if its key is still wanted, and starts what
 * was parked. m_renderedKey names what was last asked for, even before it is drawn, while
 * m_runningKey names what is being drawn now.
 */
#include "canvas/EditTextBackdropStore.h"

#include <QJsonDocument>
#include <QStringList>

#include <cmath>

#include "canvas/FinalRenderPreview.h"
#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewLogging.h"
#include "model/StableHash.h"
#include "model/TextUtilities.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace EditTextBackdropFingerprint {

namespace {

// Far beyond any laid-out view; keeps the integer conversion defined.
constexpr double kLargestSide = 1 << 20;

} // namespace

bool needsBackdrop(const Slide& slide)
{
    for (const TextBlock& block : slide.textBlocks)
        if (block.isVisible && block.effect == TextEffect::frostedGlass)
            return true;
    for (const RichTextBlock& block : slide.richTextBlocks)
        if (block.isVisible && block.effect == TextEffect::frostedGlass)
            return true;
    return false;
}

// Both key() and renderBackdrop() go through this function, so what the key ignores is what the
// drawing leaves out. A field cleared in only one of the two places would give either needless
// renders or an outdated image.
Slide backdropSlide(const Slide& slide)
{
    Slide backdrop = slide;
    backdrop.textBlocks.clear();
    backdrop.richTextBlocks.clear();
    backdrop.watermarkMode = WatermarkMode::hidden;
    backdrop.border.reset();
    return backdrop;
}

// key() does not include the project border. That holds only because the width and radius are
// zeroed here before drawing.
Project backdropProject(const Project& project)
{
    Project backdrop = project;
    backdrop.border.width = 0;
    backdrop.border.cornerRadius = 0;
    return backdrop;
}

qint64 roundedSide(double value)
{
    // The finite test is needed because NaN compares false with 0 and would otherwise reach the
    // integer conversion. So 390.5 gives 391, 0.4 gives 0, infinity gives 0 rather than the cap,
    // and 2000000 gives 1048576.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return qint64(std::round(std::min(value, kLargestSide)));
}

QString key(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
            QSizeF size, qint64 panelCount)
{
    // Without frosted text the key depends on the slide id alone, so other edits to such a slide
    // leave it unchanged and the encoding below is skipped.
    if (!needsBackdrop(slide))
        return QStringLiteral("no-frosted-glass|") + slide.id;
    // The project's whole asset list enters in its order, so a change to an asset that this slide
    // does not use, or a reordering, also gives a new key.
    QStringList assets;
    assets.reserve(project.assets.size());
    for (const Asset& asset : project.assets)
        assets.append(FinalPreviewRenderFingerprint::assetFingerprint(asset));
    const WatermarkSettings& watermark = project.watermark;
    const QString projectPart =
        QStringList{project.id,
                    rawValue(project.format),
                    QString::number(project.resolution.width) + u'x' +
                        QString::number(project.resolution.height),
                    defaultNumberText(project.sharpening),
                    (watermark.isEnabled ? QStringLiteral("true") : QStringLiteral("false")) +
                        u'|' + watermark.text.value_or(QString()) + u'|' +
                        defaultNumberText(watermark.opacity),
                    assets.join(QStringLiteral("||"))}
            .join(QStringLiteral("::"));
    const QJsonValue encoded = JsonCodec<Slide>::encode(backdropSlide(slide));
    const QString slidePart =
        encoded.isObject() ? StableHash::stableHash(QByteArrayView(
                                 QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact)))
                           : QStringLiteral("encoding-failed");
    // Sides enter rounded, so widths of 390.1 and 390.4 share a key and a tiny resize does not ask
    // for a new image.
    return QStringList{QStringLiteral("frosted-backdrop"),
                       QString::number(roundedSide(size.width())) + u'x' +
                           QString::number(roundedSide(size.height())),
                       QStringLiteral("panels:") + QString::number(panelCount),
                       StableHash::stableHash(projectPart),
                       slidePart,
                       StableHash::stableHash(previewManagedFilesFingerprint(managedFiles))}
        .join(QStringLiteral("::"));
}

} // namespace EditTextBackdropFingerprint

EditTextBackdropStore::EditTextBackdropStore(Renderer renderer,
                                             std::shared_ptr<PreviewTaskScheduler> scheduler)
    : m_renderer(renderer ? std::move(renderer) : Renderer(&EditTextBackdropStore::renderBackdrop))
    , m_runner(std::move(scheduler))
{}

void EditTextBackdropStore::render(const Project& project, const Slide& slide,
                                   const ManagedFileMap& managedFiles, QSizeF size,
                                   qint64 panelCount, const QString& key)
{
    // The key is stored here too: a run still in flight then finds a different key in finish() and
    // its image is dropped instead of reappearing.
    if (!EditTextBackdropFingerprint::needsBackdrop(slide)) {
        m_renderedKey = key;
        m_pending.reset();
        setImage(QImage());
        return;
    }
    if (m_renderedKey == key && (!m_image.isNull() || m_runningKey == key)) {
        // Already shown or on its way; anything waiting is stale now.
        m_pending.reset();
        return;
    }
    // Stored before the work is done, because finish() compares against it. The previous image
    // stays in place until the new outcome arrives.
    m_renderedKey = key;
    // The request owns copies, since the drawing happens away from the main thread while the
    // originals may change. A side that rounds to 0 becomes 1 pixel, and the cap in roundedSide()
    // keeps the cast to int in range.
    Request request{
        key,
        project,
        slide,
        managedFiles,
        QSize(int(std::max<qint64>(EditTextBackdropFingerprint::roundedSide(size.width()), 1)),
              int(std::max<qint64>(EditTextBackdropFingerprint::roundedSide(size.height()), 1))),
        std::max<qint64>(panelCount, 1)};
    if (m_runningKey) {
        m_pending = std::move(request); // the latest waiting request wins
        return;
    }
    start(std::move(request));
}

void EditTextBackdropStore::start(Request request)
{
    // Set before the run is handed over, so that finish() has a key to clear and render() parks
    // later requests meanwhile.
    m_runningKey = request.key;
    ++m_renderCount;
    // Copied first, because the request is moved into the work below. The work captures its own
    // renderer and request and does not touch the store.
    const QString key = request.key;
    m_runner.run(
        [renderer = m_renderer, request = std::move(request)] { return renderer(request); },
        [this, key](Expected<QImage, RenderingError> result) { finish(key, std::move(result)); });
}

void EditTextBackdropStore::finish(const QString& key, Expected<QImage, RenderingError> result)
{
    m_runningKey.reset();
    // If A was running when B was asked for, A's image or error is ignored here and B starts from
    // m_pending below.
    if (m_renderedKey == key) {
        if (result) {
            setImage(std::move(result).value());
        } else {
            qCDebug(lcPreview, "Edit text backdrop render failed: %s",
                    qUtf8Printable(result.error().description()));
            // A failure also removes the older image. With no image and no run left, the next
            // render() call with the same key tries again.
            setImage(QImage());
        }
    }
    if (m_pending) {
        Request pending = std::move(*m_pending);
        // A moved-from optional still holds a value, so it must be emptied by hand before the next
        // run starts.
        m_pending.reset();
        if (m_renderedKey == pending.key)
            start(std::move(pending));
    }
}

void EditTextBackdropStore::setImage(QImage image)
{
    // Going from no image to no image is silent; any other call notifies the observer.
    if (image.isNull() && m_image.isNull())
        return;
    m_image = std::move(image);
    if (m_observer)
        m_observer();
}

Expected<QImage, RenderingError> EditTextBackdropStore::renderBackdrop(const Request& request)
{
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(request.managedFiles));
    const Slide slide = EditTextBackdropFingerprint::backdropSlide(request.slide);
    const Project project = EditTextBackdropFingerprint::backdropProject(request.project);
    const double width = request.pixelSize.width();
    const double height = request.pixelSize.height();
    // pixelSize covers the whole strip, while the renderer takes the size of one panel. A width of
    // 1000 over 3 panels gives 333 each; a width of 1 over 5 would round to 0 and is raised to 1.
    if (request.panelCount >= 2) {
        const double panelWidth = std::max(std::round(width / double(request.panelCount)), 1.0);
        return renderer.renderPanoramaStrip(
            slide, project, RenderOptions{QSizeF(panelWidth, height), 1.0}, request.panelCount);
    }
    auto panels = renderer.renderSlide(slide, project, RenderOptions{QSizeF(width, height), 1.0});
    if (!panels)
        return Unexpected(panels.error());
    // No panels is not an error: the null image reaches setImage() as "no backdrop". The test must
    // also come before front(), which needs an element.
    if (panels->isEmpty())
        return QImage();
    return panels->front().image;
}
