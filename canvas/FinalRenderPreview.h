#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "canvas/PreviewRenderRunner.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/Expected.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "rendering/RenderOptions.h"
#include "rendering/RenderingError.h"

// The text key of what the export render of one slide depends on; the asset list and the slide
// enter it hashed.
namespace FinalPreviewRenderFingerprint {

QString key(const Project& project, const Slide& slide);
QString assetFingerprint(const Asset& asset);
QString sourceFingerprint(const AssetSource& source);

} // namespace FinalPreviewRenderFingerprint

// The export render of the shown slide, made in the background after a 90 ms pause in the
// changes. At most one render runs and one waits; the latest request wins, and only its outcome
// ends "rendering". Panels are kept no larger than the canvas can show them. Main thread only.
class FinalRenderPreviewStore
{
public:
    struct Request
    {
        QString key;
        Project project;
        Slide slide;
        ManagedFileMap managedFiles;
        QSize panelLimit; // the largest panel the canvas shows; empty: the export size
    };
    using Renderer = std::function<Expected<QList<RenderedPanel>, RenderingError>(const Request&)>;
    using Observer = std::function<void()>;

    static constexpr std::chrono::milliseconds kDebounce{90};

    explicit FinalRenderPreviewStore(Renderer renderer = {},
                                     std::shared_ptr<PreviewTaskScheduler> scheduler = {});
    FinalRenderPreviewStore(const FinalRenderPreviewStore&) = delete;
    FinalRenderPreviewStore& operator=(const FinalRenderPreviewStore&) = delete;

    // Nothing happens for the key already shown.
    void request(Request request);

    const QList<RenderedPanel>& panels() const { return m_panels; }
    bool isRendering() const { return m_isRendering; }
    const std::optional<QString>& renderedKey() const { return m_renderedKey; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The indicator covers the view only while nothing older can be shown.
    bool showsProgressIndicator() const { return m_isRendering && m_panels.isEmpty(); }
    int renderCount() const { return m_renderCount; }

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // Every panel through the slide renderer over the managed files, each scaled down to the
    // limit as soon as it is drawn.
    static Expected<QList<RenderedPanel>, RenderingError> renderPanels(const Request& request);

private:
    void startOrQueue(quint64 generation);
    void start(Request request, quint64 generation);
    void finish(quint64 generation, const QString& key,
                Expected<QList<RenderedPanel>, RenderingError> result);
    void notify();

    Renderer m_renderer;
    QList<RenderedPanel> m_panels;
    bool m_isRendering = false;
    std::optional<QString> m_renderedKey;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_failedKey;
    quint64 m_generation = 0;
    std::optional<Request> m_latest; // the request of m_generation
    bool m_isRunning = false;
    std::optional<std::pair<Request, quint64>> m_pending;
    int m_renderCount = 0;
    Observer m_observer;
    PreviewRenderRunner m_runner;
};
