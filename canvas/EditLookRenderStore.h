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
// Of the same inputs, for what a whole-panel render draws before the objects: the slide without
// its objects and its panel looks, which reach only what is drawn over the picture.
QString pictureKey(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
                   QSizeF contentSize, double devicePixelRatio, qint64 panelCount);

} // namespace EditLookRenderFingerprint

// Renders the picture layer off the main thread once a request has stood unchanged for the
// settle delay (by default none: the next turn of the event loop); a newer request restarts the
// wait. At most one render runs, and requests made meanwhile wait for it, the newest alone
// kept; an outcome is kept only while its key is still the one asked for. Main thread only.
class KeptPictureLayers;

class EditLookRenderStore
{
public:
    static constexpr std::chrono::milliseconds kSettleDelay{0};
    // Renders from a kept picture layer this quick are drawn within the frame of the edit.
    static constexpr std::chrono::milliseconds kAtOnceBudget{8};

    struct Request
    {
        QString key;
        Project project;
        Slide slide;
        ManagedFileMap managedFiles;
        QSizeF contentSize;
        double devicePixelRatio = 1;
        qint64 panelCount = 1;
        // With coversObjects: EditLookRenderFingerprint::pictureKey of the same inputs, and the
        // layers the render starts from and keeps under it (the store's own unless set).
        QString pictureKey;
        std::shared_ptr<KeptPictureLayers> pictureLayers;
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
    // Whether the request is drawn quickly enough to be drawn on this thread: a whole-panel
    // render whose picture layer is kept, with no object picture to decode, while such renders
    // take less than kAtOnceBudget.
    bool rendersAtOnce(const Request& request) const;
    // Renders the request here and now, in place of any render asked for before; false when
    // it failed, as request would have.
    bool renderAtOnce(Request request);
    // The last render of the slide moved by what the request changes under its creative effect
    // and grain, drawn here from the kept picture layer: what the canvas shows of an object edit
    // until the request's own render arrives. Null where that cannot be drawn quickly (no such
    // render, another picture, several panels, object pictures to decode).
    QImage approximation(const Request& request);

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
    // The same of a whole panel without its creative effect and grain: what they are applied to.
    static Expected<QImage, RenderingError> renderBeforePanelLooks(const Request& request);

private:
    void settled(quint64 generation);
    void start(Request request);
    struct Outcome
    {
        Expected<QImage, RenderingError> image;
        QImage beforeLooks;
        std::chrono::steady_clock::duration took;
    };
    static Expected<QImage, RenderingError> renderWithLooks(const Request& request,
                                                            bool panelLooks);
    bool composesHere(const Request& request) const;
    bool renderHere(Request request, bool notify);
    void finish(const QString& key, Outcome outcome, bool fromKept);
    void keep(const QString& key, Outcome outcome, bool fromKept, bool notify);
    void withLayers(Request& request) const;

    Renderer m_renderer;
    std::chrono::milliseconds m_settleDelay;
    QImage m_image;
    QImage m_imageBeforeLooks; // with a kept picture layer: m_image before the panel looks
    QString m_imagePictureKey;
    QString m_approximatedKey; // the last approximation's, and what it drew under the looks
    QImage m_approximatedBeforeLooks;
    QString m_finishingPictureKey;
    std::chrono::steady_clock::duration m_keptRenderTime =
        std::chrono::steady_clock::duration::max();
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
    std::shared_ptr<KeptPictureLayers> m_pictureLayers;
    PreviewRenderRunner m_runner;
};
