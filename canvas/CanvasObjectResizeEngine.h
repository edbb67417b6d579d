#pragma once

#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>

#include "canvas/CanvasHitTarget.h"
#include "canvas/CanvasTextResizeEngine.h"
#include "model/Asset.h"
#include "model/Slide.h"

// The running corner drag on the selected object; its translation is replaced on every move.
struct CanvasObjectResizeState
{
    CanvasHitTarget target;
    UnitRect startFrame;
    CanvasResizeCorner corner = CanvasResizeCorner::bottomTrailing;
    QSizeF translation; // canvas points along the canvas axes, since the drag began

    bool operator==(const CanvasObjectResizeState&) const = default;
};

struct CanvasObjectResizeResult
{
    UnitRect frame;
    QList<SnapGuide> guides;
    std::optional<double> textFontSize;         // text blocks that were found
    std::optional<double> richTextBaseFontSize; // rich-text blocks that were found

    bool operator==(const CanvasObjectResizeResult&) const = default;
};

// What the engine needs besides the slide. The caller reads the two switches from each pointer
// event: snapping is the preference without Alt held, the aspect lock is Shift.
struct CanvasObjectResizeContext
{
    GuideMode guideMode = GuideMode::off;
    CanvasFormat canvasFormat = CanvasFormat::square;
    SafeZonePreset safeZonePreset = SafeZonePreset::square;
    bool isSnapEnabled = true;
    bool isAspectLockRequested = false;
    std::function<std::optional<Asset>(const MediaOverlay&)> assetForMediaOverlay;
    CanvasTextHeightMeasure measuredTextHeight;
    std::function<double(const RichTextBlock&, double width)> measuredRichTextHeight;
};

// Turns one corner drag into the dragged object's new frame, guides and, for text, font size;
// each kind by its own rule, always recomputed from the start frame.
namespace CanvasObjectResizeEngine {

constexpr double kMinimumSizeRatio = 0.03;
constexpr double kMinimumTextWidthRatio = 0.05;

CanvasObjectResizeResult resizeResult(const CanvasObjectResizeState& state, const Slide& slide,
                                      QSizeF canvasSize, const CanvasObjectResizeContext& context);

// A point rectangle as a frame of at least 0.03 a side inside the slide.
UnitRect unitNormalized(const QRectF& rect, QSizeF canvasSize);

} // namespace CanvasObjectResizeEngine
