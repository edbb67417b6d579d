#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

#include "canvas/EditLookRenderStore.h"
#include "model/CanvasObjectReference.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

struct CanvasExportSpace;
class EditTextBackdropStore;
class PreviewAssetStore;
class SlideDrawnObjectIndex;
class SlideRenderer;
namespace SlideTextDrawing {
class TextLayoutCache;
}

// Draws the live edit preview of one slide inside its border: background, picture with its
// look, collage cells and layout backdrops from a cached layer; canvas objects below the first
// visible text, the layout's title and caption, and the remaining objects on top. The
// renderer draws the objects and the layout's copy laid out at the export's size and scaled
// down, so they sit and break lines as in the export; gradients take the canvas's quicker form,
// looks the look store's export render of the picture layer (of the whole panel, objects and
// copy included, under a creative effect or grain, which reach them in the export): its last
// render of the slide stays until the one of the edit arrives, and the quick approximation shows
// only before the first. Frosted text shows the backdrop store's render of the slide without
// its text.
// Images come from the asset store and are asked for when missing. Main thread only.
class LayeredPreviewPainter
{
public:
    // With a backdrop store rendering on its own thread.
    explicit LayeredPreviewPainter(PreviewAssetStore& store);
    LayeredPreviewPainter(PreviewAssetStore& store,
                          std::unique_ptr<EditTextBackdropStore> backdropStore,
                          std::unique_ptr<EditLookRenderStore> lookStore = nullptr);
    ~LayeredPreviewPainter();

    // contentSize is the whole strip of the slide's panels in points; devicePixelRatio sizes
    // the cached layers. The layers are composed into an image; an unchanged slide is not
    // composed again.
    void paint(QPainter& painter, const Slide& slide, const Project& project, QSizeF contentSize,
               qint64 panelCount, double devicePixelRatio);
    // The composed layers at that size (null for an empty size).
    const QImage& frame(const Slide& slide, const Project& project, QSizeF contentSize,
                        qint64 panelCount, double devicePixelRatio);
    // Draws the layers below and above the object ahead of its first edit, when the canvas has
    // time after a selection; only for the frame last composed of those same arguments.
    void prepareObjectLayers(const CanvasObjectReference& object, const Slide& slide,
                             const Project& project, QSizeF contentSize, qint64 panelCount,
                             double devicePixelRatio);
    int frameBuildCount() const { return m_frameBuilds; }
    // Frames redrawn from the layers below and above one edited object.
    int objectRedrawCount() const { return m_objectRedraws; }
    // Builds of those two layers: once per edited object while nothing else changes.
    int objectLayerBuildCount() const { return m_objectLayerBuilds; }

    // What does not move with the canvas objects (the slide without them and its copy, the
    // size) makes the base layer; a change of it builds a new one.
    int baseLayerBuildCount() const { return m_baseBuilds; }

    // The document's media, for the frosted-text backdrop render.
    void setManagedFiles(const ManagedFileMap& managedFiles);
    EditTextBackdropStore& backdropStore() { return *m_backdropStore; }
    // The export's render of the slide's looks, shown once an edit settles.
    EditLookRenderStore& lookStore() { return *m_lookStore; }
    // Base layers drawn from that render instead of the quick approximation.
    int settledLookBuildCount() const { return m_settledLookBuilds; }
    // Whether the last frame was of this slide, and with its looks' own render where it has
    // any: the picture the export draws, no earlier one or approximation.
    bool showsFinalPicture(const Slide& slide) const;

private:
    // What the frame draws over the base layer, in order: the objects below the first visible
    // text, the layout's copy, then the other objects. Shares the slide's order, so a slide of
    // many objects is not copied reference by reference on each frame.
    struct DrawSteps
    {
        CanvasObjectOrderSegments segments;

        qsizetype copyStep() const { return segments.beforeFirstVisibleText.size(); }
        qsizetype size() const { return copyStep() + 1 + segments.fromFirstVisibleText.size(); }
        // The object a step draws; none for the copy.
        const CanvasObjectReference* object(qsizetype step) const;
        bool operator==(const DrawSteps&) const = default;
    };
    // The frame's objects drawn apart from one of them: below it (with the base layer) and
    // above it (transparent), in device pixels.
    struct ObjectLayers
    {
        CanvasObjectReference object;
        QImage below;
        QImage above;
        QRect aboveBounds; // where the layer above holds any pixel
    };

    static DrawSteps drawSteps(const Slide& slide);
    void drawSteps(QPainter& painter, const DrawSteps& steps, qsizetype from, qsizetype to,
                   const SlideDrawnObjectIndex& drawn, const Slide& slide, const Project& project,
                   const CanvasExportSpace& space);
    bool redrawObject(const Slide& slide, const DrawSteps& steps, const Project& project,
                      QSizeF contentSize, qint64 panels, double ratio);
    bool buildObjectLayers(const Slide& slide, const DrawSteps& steps, const Project& project,
                           QSizeF contentSize, qint64 panels, double ratio, qsizetype edited,
                           const SlideDrawnObjectIndex& drawn, const CanvasExportSpace& space);
    void requestBackdrop(const Slide& slide, const Project& project, QSizeF contentSize,
                         qint64 panelCount);

    const QImage& baseLayer(const Slide& slide, const Project& project, QSizeF contentSize,
                            qint64 panelCount, double devicePixelRatio);

    PreviewAssetStore& m_store;
    std::unique_ptr<SlideRenderer> m_renderer;
    std::unique_ptr<EditTextBackdropStore> m_backdropStore;
    std::unique_ptr<EditLookRenderStore> m_lookStore;
    QString m_lookKey;
    qint64 m_baseLook = 0;
    int m_settledLookBuilds = 0;
    // The text layouts of the last frame: an edit lays out only the text it changed.
    std::unique_ptr<SlideTextDrawing::TextLayoutCache> m_layoutCache;
    QMetaObject::Connection m_fontsChanged;
    ManagedFileMap m_managedFiles;
    QSizeF m_backdropSize;
    qint64 m_backdropPanels = 0;
    std::optional<Slide> m_baseSlide;
    QSizeF m_baseSize;
    double m_baseRatio = 0;
    quint64 m_baseRevision = 0;
    QImage m_base;
    bool m_baseHoldsObjects = false; // a settled whole-panel render
    int m_baseBuilds = 0;

    QImage m_frame;
    std::optional<Slide> m_frameSlide;
    DrawSteps m_frameSteps;
    QList<Asset> m_frameAssets;
    // The project values besides its assets that the frame or the frosted-text backdrop use.
    struct ProjectSettings
    {
        QString id;
        CanvasFormat format{};
        ExportResolution resolution;
        double sharpening = 0;
        WatermarkSettings watermark;
        bool operator==(const ProjectSettings&) const = default;
    };
    struct FrameKey
    {
        QSizeF contentSize;
        double ratio = 0;
        qint64 panels = 0;
        qint64 backdrop = 0;
        qint64 look = 0;
        bool operator==(const FrameKey&) const = default;
    };
    ProjectSettings m_frameProject;
    FrameKey m_frameKey;
    quint64 m_frameRevision = 0;
    int m_frameBuilds = 0;
    std::optional<ObjectLayers> m_objectLayers;
    int m_objectRedraws = 0;
    int m_objectLayerBuilds = 0;
};
