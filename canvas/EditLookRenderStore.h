#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "canvas/PreviewRenderRunner.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/Expected.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "rendering/RenderingError.h"

// The edit canvas shows the slide's picture layer (background, picture, collage, layout
// backdrop) drawn by the export's own look pipeline, laid out in the export's space at the
// canvas's pixel size, so that no look is judged from a picture the export contradicts; a quick
// approximation shows only before the first such render of the slide. A creative effect or panel
// grain reaches the whole finished panel in the export, so then the render is of the whole
// panel: picture, canvas objects and layout copy, as the export draws them.
namespace EditLookRenderFingerprint {

// A look on the slide or on one of its collage cells, or its panel looks.
bool needsRender(const Slide& slide);
// The slide's creative effect or grain, which reach its canvas objects and copy too.
bool coversObjects(const Slide& slide);
// The layers the slide's looks reach: the picture layer, and with coversObjects its canvas
// objects and copy as well; never its timing, watermark or border of its own.
Slide lookSlide(const Slide& slide);

QString key(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
            QSizeF contentSize, double devicePixelRatio, qint64 panelCount);

} // namespace EditLookRenderFingerprint

// Renders the picture layer off the main thread once a request has stood unchanged for the
// settle delay (by default none: the next turn of the event loop); a newer request restarts the
// wait. At most one render runs, and requests made meanwhile wait for it, the newest alone
// kept; an outcome is kept only while its key is still the one asked for. Main thread only.
class EditLookRenderStore
{
public:
    static constexpr std::chrono::milliseconds kSettleDelay{0};

    struct Request
    {
        QString key;
        Project project;
        Slide slide;
        ManagedFileMap managedFiles;
        QSizeF contentSize;
        double devicePixelRatio = 1;
        qint64 panelCount = 1;
    };
    using Renderer = std::function<Expected<QImage, RenderingError>(const Request&)>;
    using Observer = std::function<void()>;

    explicit EditLookRenderStore(Renderer renderer = {},
                                 std::shared_ptr<PreviewTaskScheduler> scheduler = {},
                                 std::chrono::milliseconds settleDelay = kSettleDelay);
    EditLookRenderStore(const EditLookRenderStore&) = delete;
    EditLookRenderStore& operator=(const EditLookRenderStore&) = delete;

    // `key` is EditLookRenderFingerprint::key of the same inputs.
    void request(Request request);

    // The render of `key`, or a null image while there is none.
    QImage image(const QString& key) const;
    qint64 imageCacheKey() const { return m_image.cacheKey(); }
    // The last render kept for the slide, whatever its key: the canvas shows it until the one
    // asked for arrives. holdsObjects tells whether it is of the whole panel.
    QImage lastImage(const QString& slideId, bool& holdsObjects) const;
    int renderCount() const { return m_renderCount; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The look slide through the slide renderer over the managed files, with the export's
    // looks, sharpening, creative effect and grain, in device pixels of the ratio; a whole panel
    // is laid out in the export's space, as its text lays out there, at the canvas's pixels.
    static Expected<QImage, RenderingError> renderLook(const Request& request);

private:
    void settled(quint64 generation);
    void start(Request request);
    void finish(const QString& key, Expected<QImage, RenderingError> result);

    Renderer m_renderer;
    std::chrono::milliseconds m_settleDelay;
    QImage m_image;
    QString m_imageKey;
    QString m_imageSlideId;
    bool m_imageHoldsObjects = false;
    QString m_finishingSlideId;
    bool m_finishingHoldsObjects = false;
    QString m_requestedKey;
    std::optional<Request> m_pending;
    bool m_running = false;
    bool m_startWhenDone = false;
    quint64 m_generation = 0;
    int m_renderCount = 0;
    Observer m_observer;
    PreviewRenderRunner m_runner;
};
