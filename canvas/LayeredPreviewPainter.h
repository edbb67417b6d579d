#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>

#include "model/Project.h"

class PreviewAssetStore;
class SlideRenderer;

// Draws the live edit preview of one slide inside its border: background, picture with its
// look, collage cells and layout backdrops from a cached layer; canvas objects below the first
// visible text, the layout's title and caption, and the remaining objects on top, every paint.
// The renderer's own drawing is used throughout, so the canvas looks like the export; images
// come from the asset store and are asked for when missing. Main thread only.
class LayeredPreviewPainter
{
public:
    explicit LayeredPreviewPainter(PreviewAssetStore& store);
    ~LayeredPreviewPainter();

    // contentSize is the whole strip of the slide's panels in points; devicePixelRatio sizes
    // the cached layers.
    void paint(QPainter& painter, const Slide& slide, const Project& project, QSizeF contentSize,
               qint64 panelCount, double devicePixelRatio);

    // What does not move with the canvas objects, as text: a change makes a new base layer.
    static QString baseLayerKey(const Slide& slide, QSizeF contentSize, double devicePixelRatio);
    int baseLayerBuildCount() const { return m_baseBuilds; }

private:
    const QImage& baseLayer(const Slide& slide, const Project& project, QSizeF contentSize,
                            qint64 panelCount, double devicePixelRatio);

    PreviewAssetStore& m_store;
    std::unique_ptr<SlideRenderer> m_renderer;
    QString m_baseKey;
    quint64 m_baseRevision = 0;
    QImage m_base;
    int m_baseBuilds = 0;
};
