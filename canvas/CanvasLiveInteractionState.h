#pragma once

#include <QList>

#include <optional>

#include "canvas/CanvasSnapping.h"
#include "model/CanvasSelection.h"
#include "model/Slide.h"
#include "model/UnitRect.h"

// One live change of one object while a gesture runs; nothing is written to the document yet.
struct CanvasLiveEdit
{
    CanvasSelection selection;
    UnitRect frame;
    std::optional<double> textFontSize;         // a text block's live font size
    std::optional<double> richTextBaseFontSize; // a rich-text block's live base size

    bool operator==(const CanvasLiveEdit&) const = default;
};

struct CanvasLiveFrame
{
    CanvasSelection selection;
    UnitRect frame;

    bool operator==(const CanvasLiveFrame&) const = default;
};

struct CanvasLiveFrameSet
{
    QList<CanvasLiveFrame> frames;

    bool operator==(const CanvasLiveFrameSet&) const = default;
};

// The live edits and guides of the gesture in progress; the canvas replaces it whole on every
// change and empties it when the gesture ends.
struct CanvasLiveInteractionState
{
    QList<CanvasLiveEdit> edits;
    QList<SnapGuide> snapGuides;

    bool isEmpty() const { return edits.isEmpty() && snapGuides.isEmpty(); }
    CanvasLiveFrameSet liveFrames() const;
    // A copy of the slide with this slide's edits applied in order; a later edit of the same
    // object wins, cells and objects not on the slide are left alone.
    Slide applying(const Slide& slide) const;

    bool operator==(const CanvasLiveInteractionState&) const = default;
};

// Which family of editing overlay owns a running object gesture; cells have none.
enum class CanvasInteractionKind { text, shape, iconOverlay, mediaOverlay };

// Whether the canvas's object layer draws the objects or the selected objects' affordances.
enum class CanvasObjectInteractionLayerMode { objects, selectedAffordances };
