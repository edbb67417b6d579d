#pragma once

#include <QList>
#include <QSizeF>

#include <functional>

#include "canvas/CanvasResizeCorner.h"
#include "model/TextBlock.h"

using TextResizeCorner = CanvasResizeCorner;

struct TextResizeResult
{
    UnitRect frame;
    double fontSize = 0; // the block's new style.fontSize
    QList<SnapGuide> guides;

    bool operator==(const TextResizeResult&) const = default;
};

// The height in points that a block's text takes when laid out at a width in points.
using CanvasTextHeightMeasure = std::function<double(const TextBlock& block, double width)>;

// A corner drag on a text block scales its width and font size by one factor; the height is
// whatever the text then takes, and the opposite corner stays. Snapping steers the factor only
// while the block is not turned.
namespace CanvasTextResizeEngine {

constexpr double kMinimumFontSize = 12;
constexpr double kMaximumFontSize = 320;
constexpr double kMinimumHeightRatio = 0.01;

// visualRotationDegrees is the block's x axis as drawn, from the canvas x axis toward y (the
// negated stored rotation); minimumTextWidthRatio is a fraction of the canvas width (0.05).
TextResizeResult resize(const UnitRect& frame, const TextBlock& textBlock, TextResizeCorner corner,
                        QSizeF translation, QSizeF canvasSize, double visualRotationDegrees,
                        double minimumTextWidthRatio, bool snapEnabled,
                        const CanvasSnapLines& lines,
                        const CanvasTextHeightMeasure& measuredTextHeight);

} // namespace CanvasTextResizeEngine
