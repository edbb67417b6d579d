#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

#include "canvas/StoryboardPreview.h"
#include "model/Project.h"

// The rich-text block edited in place, as saved, with its area in the canvas's content
// rectangle and the panel width its font sizes scale with.
struct RichTextCanvasEditingTarget
{
    RichTextBlock richTextBlock;
    QRectF rect;
    double fontReferenceWidth = 0;

    bool operator==(const RichTextCanvasEditingTarget&) const = default;
};

// Where the island editor goes over a canvas of size w × h: the island is max(w, 602) wide and
// h high, centred on the canvas; the text sits exactly over the block, the 586 × 40 toolbar 8
// points above it but never nearer than 8 points to the canvas's top edge or 48 to its bottom.
struct RichTextEditorIslandLayout
{
    RichTextCanvasEditingTarget target;
    QRectF islandRect;  // in canvas points, top-left origin; x is negative when it overhangs
    QRectF textRect;    // in island points, top-left origin
    QRectF toolbarRect; // in island points, top-left origin
    // The same two rectangles with the origin at the island's bottom left, y growing upwards,
    // as the editor island takes them.
    QRectF textFrame;
    QRectF toolbarFrame;

    bool operator==(const RichTextEditorIslandLayout&) const = default;
};

namespace RichTextCanvasEditorIsland {

constexpr double kMinimumIslandWidth = 602;
constexpr double kToolbarWidth = 586;
constexpr double kToolbarHeight = 40;
constexpr double kToolbarGap = 8;
constexpr double kToolbarMargin = 8;
constexpr double kExitMargin = 8;
constexpr double kRotationTolerance = 0.001;

// The height the block's text needs at a width: the larger of the laid-out height and the
// editor's line fragments. Tests give their own.
using TextHeightMeasure =
    std::function<double(const RichTextBlock& block, double width, double fontReferenceWidth)>;
TextHeightMeasure canvasTextHeight();

// None without an id, for a block not on the slide, a turned block, or a block that lies
// wholly outside the canvas (the cut leaves nothing to edit).
std::optional<RichTextCanvasEditingTarget>
editingTarget(const std::optional<QString>& editingId, const Slide& slide, QSizeF contentSize,
              qint64 panelCount, const TextHeightMeasure& measure = canvasTextHeight());

// The island for the saved selected slide at the canvas size (the border's content rectangle
// inside it holds the block); none in final mode, without a slide or without a target.
std::optional<RichTextEditorIslandLayout>
islandLayout(const std::optional<QString>& editingId, StoryboardPreviewMode mode,
             const std::optional<Slide>& slide, const Project& project, qint64 panelCount,
             QSizeF canvasSize, const TextHeightMeasure& measure = canvasTextHeight());

// Whether a point in the content rectangle's coordinates lies on the toolbar that the island
// of that slide shows.
bool containsToolbar(QPointF contentPoint, const std::optional<QString>& editingId,
                     const Slide& slide, const Project& project, qint64 panelCount,
                     QSizeF canvasSize, const TextHeightMeasure& measure = canvasTextHeight());

} // namespace RichTextCanvasEditorIsland
