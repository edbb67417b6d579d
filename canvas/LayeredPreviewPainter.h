#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

#include "model/Project.h"
#include "model/ProjectPackage.h"

class EditTextBackdropStore;
class PreviewAssetStore;
class SlideRenderer;
namespace SlideTextDrawing {
class TextLayoutCache;
}

// Draws the live edit preview of one slide inside its border: background, picture with its
// look, collage cells and layout backdrops from a cached layer; canvas objects below the first
// visible text, the layout's title and caption, and the remaining objects on top. The
// renderer's drawing is used for the objects, so they look as in the export; looks, gradients
// and the layout copy take the canvas's quicker forms, and frosted text shows the backdrop
// store's render of the slide without its text. Images come from the asset store and are
// asked for when missing. Main thread only.
class LayeredPreviewPainter
{
public:
    // With a backdrop store rendering on its own thread.
    explicit LayeredPreviewPainter(PreviewAssetStore& store);
    LayeredPreviewPainter(PreviewAssetStore& store,
                          std::unique_ptr<EditTextBackdropStore> backdropStore);
    ~LayeredPreviewPainter();

    // contentSize is the whole strip of the slide's panels in points; devicePixelRatio sizes
    // the cached layers. The layers are composed into an image; an unchanged slide is not
    // composed again.
    void paint(QPainter& painter, const Slide& slide, const Project& project, QSizeF contentSize,
               qint64 panelCount, double devicePixelRatio);
    // The composed layers at that size (null for an empty size).
    const QImage& frame(const Slide& slide, const Project& project, QSizeF contentSize,
                        qint64 panelCount, double devicePixelRatio);
    int frameBuildCount() const { return m_frameBuilds; }

    // What does not move with the canvas objects, as text: a change makes a new base layer.
    static QString baseLayerKey(const Slide& slide, QSizeF contentSize, double devicePixelRatio);
    int baseLayerBuildCount() const { return m_baseBuilds; }

    // The document's media, for the frosted-text backdrop render.
    void setManagedFiles(const ManagedFileMap& managedFiles);
    EditTextBackdropStore& backdropStore() { return *m_backdropStore; }

private:
    void requestBackdrop(const Slide& slide, const Project& project, QSizeF contentSize,
                         qint64 panelCount);

    const QImage& baseLayer(const Slide& slide, const Project& project, QSizeF contentSize,
                            qint64 panelCount, double devicePixelRatio);

    PreviewAssetStore& m_store;
    std::unique_ptr<SlideRenderer> m_renderer;
    std::unique_ptr<EditTextBackdropStore> m_backdropStore;
    // The text layouts of the last frame: an edit lays out only the text it changed.
    std::unique_ptr<SlideTextDrawing::TextLayoutCache> m_layoutCache;
    QMetaObject::Connection m_fontsChanged;
    ManagedFileMap m_managedFiles;
    QSizeF m_backdropSize;
    qint64 m_backdropPanels = 0;
    QString m_baseKey;
    quint64 m_baseRevision = 0;
    QImage m_base;
    int m_baseBuilds = 0;

    QImage m_frame;
    std::optional<Slide> m_frameSlide;
    QList<Asset> m_frameAssets;
    QString m_frameProject;
    QString m_frameKey;
    quint64 m_frameRevision = 0;
    int m_frameBuilds = 0;
};
