#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "rendering/RenderOptions.h"
#include "rendering/SlideBorderDrawing.h"

// What sets one bitmap of a slide apart from another: a panel, the panorama strip of all panels
// or one panel's window of a split-focus strip. SlideRenderer runs every plan through the same
// two passes, sharpening between them, then the looks and the border.
struct SlideRenderPlan
{
    // A framed bitmap: the border fills it under everything, the drawing is clipped to the
    // window, and the border is painted again over the finished looks.
    struct Frame
    {
        BorderSettings border;
        QRectF window; // bitmap points
        double cornerRadius = 0;
        BorderRoundedCorners corners = BorderRoundedCorners::all();
        BorderRestorationEdges edges = BorderRestorationEdges::all();
        QPointF origin; // where the drawing space starts, bitmap points
        bool operator==(const Frame&) const = default;
    };
    // The picture of one panel of the slide, or the picture laid over the whole strip.
    enum class Picture { panel, strip };

    QSizeF size; // the bitmap, points
    double scale = 1;
    std::optional<Frame> frame; // none: unframed and unclipped
    // The drawing space: background, picture, placeholder, backdrop and watermark.
    QSizeF drawingSize;
    Picture picture = Picture::panel;
    qint64 panelIndex = 0;
    qint64 panelCount = 1;
    // Text objects and the layout title are laid out over stripSize with fonts sized for
    // fontReferenceWidth; with a window offset they are shown through the drawing space from
    // that far into the strip.
    QSizeF stripSize;
    double fontReferenceWidth = 0;
    std::optional<double> windowOffset;
    bool mayShowPlaceholder = true;
    QString seedKey; // grain and creative effect

    bool operator==(const SlideRenderPlan&) const = default;

    // One panel of an ordinary slide.
    static SlideRenderPlan panel(const Slide& slide, const Project& project,
                                 const RenderOptions& options, qint64 panelIndex,
                                 qint64 panelCount);
    // All panels side by side inside the border, without the border itself.
    static SlideRenderPlan panoramaStrip(const Slide& slide, const Project& project,
                                         const RenderOptions& options, qint64 panelCount);
    // One panel's window of a split-focus strip; the border frames the strip as a whole.
    static SlideRenderPlan splitFocusPanel(const Slide& slide, const Project& project,
                                           const RenderOptions& options, qint64 panelIndex,
                                           qint64 panelCount);
};
