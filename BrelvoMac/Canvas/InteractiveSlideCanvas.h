#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "canvas/PreviewProjectContext.h"
#include "canvas/StoryboardPreview.h"
#include "model/ProjectPackage.h"

class FinalRenderPreviewStore;
class LayeredPreviewPainter;
class PreviewAssetStore;
class QProgressBar;
class QLabel;

// The slide canvas of the storyboard: the live layered preview of the selected slide in edit
// mode, the export render in final mode, on a card sized from the viewport, the format, the
// slide's panel span and the zoom. It owns its asset store (960 pixels) and, in final mode, the
// final render store.
class InteractiveSlideCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kAssetPixelSize = 960;
    static constexpr int kCardMargin = 10;
    static constexpr int kShadowRoom = 20; // around the card, for its shadow

    explicit InteractiveSlideCanvas(QWidget* parent = nullptr);
    ~InteractiveSlideCanvas() override;

    void refresh(const Project& project, const PreviewProjectContext& context,
                 const std::optional<Slide>& slide, const ManagedFileMap& managedFiles,
                 StoryboardPreviewMode mode, double zoom, QSizeF viewportSize);

    // The slide's drawn size in points, without the card around it.
    QSizeF canvasSize() const { return m_canvasSize; }
    StoryboardPreviewMode mode() const { return m_mode; }
    PreviewAssetStore& assetStore() { return *m_assetStore; }
    const FinalRenderPreviewStore* finalStore() const { return m_finalStore.get(); }
    // What the canvas shows, drawn into an image of its canvas size (tests and screenshots).
    QImage renderCanvasImage(double devicePixelRatio = 1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCanvas(QPainter& painter, double devicePixelRatio);
    void paintEdit(QPainter& painter, double devicePixelRatio);
    void paintFinal(QPainter& painter);
    void paintEmpty(QPainter& painter);
    void syncAssetStore();
    void requestFinalRender();
    void updateFinalOverlays();

    std::unique_ptr<PreviewAssetStore> m_assetStore;
    std::unique_ptr<LayeredPreviewPainter> m_painter;
    std::unique_ptr<FinalRenderPreviewStore> m_finalStore;
    QWidget* m_progress = nullptr;

    Project m_project;
    PreviewProjectContext m_context;
    std::optional<Slide> m_slide;
    ManagedFileMap m_managedFiles;
    StoryboardPreviewMode m_mode = StoryboardPreviewMode::edit;
    double m_zoom = 1;
    QSizeF m_canvasSize;
    QSizeF m_fitSize;
    std::optional<QString> m_syncedFilesKey;
    std::optional<QString> m_syncedAssetKey;
};
