/*
 * Turns everything the key covers into text and runs the export render of a slide in the
 * background once changes pause. A request passes from request() through a delay to
 * startOrQueue(), then start() and finish(). Each request that is not ignored raises m_generation,
 * and later steps carry the number they began with, so outdated timers and outcomes recognise
 * themselves. m_isRendering is what observers see, while m_isRunning says whether a render really
 * occupies the runner; the two can differ while a stale render ends.
 */
#include "canvas/FinalRenderPreview.h"

#include <QJsonDocument>
#include <QStringList>

#include "model/StableHash.h"
#include "model/TextUtilities.h"
#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

namespace FinalPreviewRenderFingerprint {

QString sourceFingerprint(const AssetSource& source)
{
    switch (source.kind) {
    case AssetSource::Kind::embeddedDataURL:
        // Embedded data can be large, so its length and both ends stand for it: a value of 5000
        // characters adds 192 of them. A value of up to 96 characters appears whole, twice.
        return QStringList{QStringLiteral("embedded"), QString::number(source.value.size()),
                           source.value.left(96), source.value.right(96)}
            .join(u':');
    case AssetSource::Kind::fileReference:
        return QStringLiteral("file:") + source.value;
    case AssetSource::Kind::managedFile:
        return QStringLiteral("managed:") + source.value;
    case AssetSource::Kind::remoteURL:
        return QStringLiteral("remote:") + source.value;
    }
    // Reached only if kind holds a value outside the enumeration.
    return {};
}

// Also used by the backdrop key of the edit canvas, so a change here alters both keys. A missing
// width or height reads as 0.
QString assetFingerprint(const Asset& asset)
{
    return QStringList{asset.id, rawValue(asset.mediaType),
                       QString::number(asset.width.value_or(0)) + u'x' +
                           QString::number(asset.height.value_or(0)),
                       asset.filename.value_or(QString()), sourceFingerprint(asset.source)}
        .join(u'|');
}

QString key(const Project& project, const Slide& slide)
{
    QStringList assets;
    assets.reserve(project.assets.size());
    for (const Asset& asset : project.assets)
        assets.append(assetFingerprint(asset));
    // The slide is encoded whole, text included, so each typed letter gives a new key here, unlike
    // in the backdrop key.
    const QJsonValue encoded = JsonCodec<Slide>::encode(slide);
    const QByteArray slideBytes =
        encoded.isObject() ? QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact)
                           : QByteArray();
    const WatermarkSettings& watermark = project.watermark;
    // The corner radius is part of the key: the render rounds the border by it.
    return QStringList{
        project.id,
        QString::number(project.resolution.width) + u'x' +
            QString::number(project.resolution.height),
        rawValue(project.format),
        defaultNumberText(project.border.width) + u'|' + project.border.colorHex + u'|' +
            defaultNumberText(project.border.cornerRadius),
        (watermark.isEnabled ? QStringLiteral("true") : QStringLiteral("false")) + u'|' +
            watermark.text.value_or(QString()) + u'|' + defaultNumberText(watermark.opacity),
        StableHash::stableHash(assets.join(QStringLiteral("||"))),
        StableHash::stableHash(QByteArrayView(slideBytes)),
    }
        .join(QStringLiteral("::"));
}

} // namespace FinalPreviewRenderFingerprint

FinalRenderPreviewStore::FinalRenderPreviewStore(Renderer renderer,
                                                 std::shared_ptr<PreviewTaskScheduler> scheduler)
    : m_renderer(renderer ? std::move(renderer) : Renderer(&FinalRenderPreviewStore::renderPanels))
    , m_runner(std::move(scheduler))
{}

// Ignores a key already on its way, and a key that failed last while nothing newer is wanted.
// After a failed A, asking for B and then for A again does retry A, because m_latest then holds B.
void FinalRenderPreviewStore::request(Request request)
{
    // A key that failed is not retried on every redraw; a new store (the view appearing again)
    // or a changed key retries.
    if ((m_latest && m_latest->key == request.key) || (!m_latest && m_failedKey == request.key))
        return;
    // The panels must be checked too: a failure clears them but leaves m_renderedKey naming the
    // last success.
    const bool shown = m_renderedKey == request.key && !m_panels.isEmpty();
    // Raised even when the panels are already right, so that a timer or render begun for another
    // key can no longer take effect.
    ++m_generation;
    m_latest = std::move(request);
    if (shown) {
        // Back to what is shown: whatever runs now is stale.
        m_latest.reset();
        m_pending.reset();
        if (m_isRendering) {
            m_isRendering = false;
            notify();
        }
        return;
    }
    // Worked out before the flags change. A burst of edits notifies once, when rendering begins or
    // an old error disappears, not for each edit.
    const bool changed = !m_isRendering || m_errorMessage;
    m_isRendering = true;
    m_errorMessage.reset();
    const quint64 generation = m_generation;
    // With requests at 0 and 50 ms, a first timer firing at 90 ms carries an old generation and
    // does nothing; the second begins the render at about 140 ms.
    m_runner.runAfter(kDebounce, [this, generation] { startOrQueue(generation); });
    if (changed)
        notify();
}

void FinalRenderPreviewStore::startOrQueue(quint64 generation)
{
    if (generation != m_generation || !m_latest)
        return; // superseded while waiting
    if (m_isRunning) {
        // Copied, not moved: request() compares new keys with m_latest until finish() clears it. A
        // request already waiting is replaced.
        m_pending.emplace(*m_latest, generation);
        return;
    }
    start(*m_latest, generation);
}

void FinalRenderPreviewStore::start(Request request, quint64 generation)
{
    m_isRunning = true;
    ++m_renderCount;
    // Taken before the request is moved into the work, since finish() needs it to record success
    // or failure.
    const QString key = request.key;
    m_runner.run(
        [renderer = m_renderer, request = std::move(request)] { return renderer(request); },
        [this, generation, key](Expected<QList<RenderedPanel>, RenderingError> result) {
            finish(generation, key, std::move(result));
        });
}

void FinalRenderPreviewStore::finish(quint64 generation, const QString& key,
                                     Expected<QList<RenderedPanel>, RenderingError> result)
{
    // Cleared for stale outcomes too; otherwise later requests would queue forever behind a render
    // that has ended.
    m_isRunning = false;
    // A stale outcome changes neither the panels nor the rendering flag, because the newer request
    // is still to come.
    if (generation == m_generation) {
        if (result) {
            m_panels = std::move(result).value();
            m_renderedKey = key;
            m_failedKey.reset();
        } else {
            m_panels.clear();
            m_errorMessage = result.error().description();
            m_failedKey = key;
        }
        // The state is settled before notify(), so an observer that calls request() from there
        // meets finished values.
        m_latest.reset();
        m_isRendering = false;
        notify();
    }
    if (m_pending) {
        auto [request, pendingGeneration] = std::move(*m_pending);
        m_pending.reset();
        // If generation 1 ran, 2 waited and 3 has since been requested, 2 is dropped here. 3
        // starts from its own timer, which now finds the runner free.
        if (pendingGeneration == m_generation)
            start(std::move(request), pendingGeneration);
    }
}

void FinalRenderPreviewStore::notify()
{
    if (m_observer)
        m_observer();
}

Expected<QList<RenderedPanel>, RenderingError>
FinalRenderPreviewStore::renderPanels(const Request& request)
{
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(request.managedFiles));
    // Drawing uses the full export resolution, so layout matches the export; only the finished
    // panel is reduced.
    const RenderOptions options = RenderOptions::forExport(request.project.resolution.width,
                                                           request.project.resolution.height);
    const qint64 count = renderer.panelCount(request.slide);
    QList<RenderedPanel> panels;
    panels.reserve(count);
    for (qint64 index = 0; index < count; ++index) {
        auto image = renderer.renderPanel(request.slide, request.project, options, index, count);
        // The first panel that fails ends the whole render, so a partial list is never returned.
        if (!image)
            return Unexpected(image.error());
        // A panel of 1080 x 1350 under a limit of 540 x 540 becomes 432 x 540. Panels within the
        // limit are left as they are, not enlarged.
        QImage panel = std::move(image).value();
        // Only a copy the canvas can show is kept, so long carousels stay small in memory.
        if (!request.panelLimit.isEmpty() && (panel.width() > request.panelLimit.width() ||
                                              panel.height() > request.panelLimit.height()))
            panel = panel.scaled(request.panelLimit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        panels.append(RenderedPanel{std::move(panel), index});
    }
    return panels;
}
