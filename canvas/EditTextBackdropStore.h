#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "canvas/PreviewRenderRunner.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/Expected.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "rendering/RenderingError.h"

// What the frosted-glass text of the edit canvas shows through: the slide as the export draws
// it, without its text, watermark and border. The key leaves the text objects out, so typing
// into or moving frosted text never renders again.
namespace EditTextBackdropFingerprint {

// A visible text or rich-text block with the frosted-glass effect.
bool needsBackdrop(const Slide& slide);
// The slide without text and rich-text blocks, watermark hidden, its own border removed.
Slide backdropSlide(const Slide& slide);
// The project with a border of width 0 and corner radius 0, its colour kept.
Project backdropProject(const Project& project);
// A size side rounded half away from zero; 0 for what is not finite or not above 0.
qint64 roundedSide(double value);

QString key(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
            QSizeF size, qint64 panelCount);

} // namespace EditTextBackdropFingerprint

// Renders the backdrop off the main thread when the key changes, only for slides with frosted
// text. At most one render runs and one waits; an outcome is kept only while its key is still
// the current one. Main thread only.
class EditTextBackdropStore
{
public:
    struct Request
    {
        QString key;
        Project project;
        Slide slide;
        ManagedFileMap managedFiles;
        QSize pixelSize;
        qint64 panelCount = 1;
    };
    using Renderer = std::function<Expected<QImage, RenderingError>(const Request&)>;
    using Observer = std::function<void()>;

    explicit EditTextBackdropStore(Renderer renderer = {},
                                   std::shared_ptr<PreviewTaskScheduler> scheduler = {});
    EditTextBackdropStore(const EditTextBackdropStore&) = delete;
    EditTextBackdropStore& operator=(const EditTextBackdropStore&) = delete;

    // `key` is EditTextBackdropFingerprint::key of the same inputs.
    void render(const Project& project, const Slide& slide, const ManagedFileMap& managedFiles,
                QSizeF size, qint64 panelCount, const QString& key);

    // Null while there is none.
    const QImage& image() const { return m_image; }
    const std::optional<QString>& renderedKey() const { return m_renderedKey; }
    int renderCount() const { return m_renderCount; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The backdrop slide through the slide renderer over the managed files at scale 1: one
    // panorama strip for a slide of several panels, else its first panel.
    static Expected<QImage, RenderingError> renderBackdrop(const Request& request);

private:
    void start(Request request);
    void finish(const QString& key, Expected<QImage, RenderingError> result);
    void setImage(QImage image);

    Renderer m_renderer;
    QImage m_image;
    std::optional<QString> m_renderedKey;
    std::optional<QString> m_runningKey;
    std::optional<Request> m_pending;
    int m_renderCount = 0;
    Observer m_observer;
    PreviewRenderRunner m_runner;
};
