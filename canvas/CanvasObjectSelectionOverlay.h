#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

#include "canvas/CanvasInteractionController.h"
#include "canvas/CanvasMoveGeometry.h"
#include "canvas/CanvasObjectResizeEngine.h"
#include "canvas/CanvasPointerEvent.h"
#include "model/ProjectDocumentEditor.h"

// The three kinds that have a selection overlay of their own; rich text and icons have none.
enum class CanvasOverlayMember { shape, text, mediaOverlay };

// One object an overlay offers: its id and the rectangle that takes hits (text by its laid-out
// height), unturned, in canvas points.
struct CanvasOverlayTarget
{
    QString id;
    QRectF rect;
    double rotationDegrees = 0; // as stored: positive turns counter-clockwise on screen
    qint64 zIndex = 0;
    bool isLocked = false;

    bool operator==(const CanvasOverlayTarget&) const = default;
};

struct CanvasOverlayResizeHandle
{
    QString objectId;
    CanvasResizeCorner corner = CanvasResizeCorner::topLeading;
    QPointF position;

    // The object's id, a hyphen and the corner's case name.
    QString id() const;
    bool operator==(const CanvasOverlayResizeHandle&) const = default;
};

// What the overlay reads at each event. The canvas builds it afresh from its own state.
struct CanvasOverlayInputs
{
    Slide slide;
    QSizeF size;
    std::optional<QString> selectedId; // the member's own selection
    CanvasLiveFrameSet liveFrames;
    GuideMode guideMode = GuideMode::off;
    CanvasFormat canvasFormat = CanvasFormat::square;
    SafeZonePreset safeZonePreset = SafeZonePreset::square;
    qint64 panelCount = 1;
    bool snappingPreference = true;
};

// What the overlay calls back: the canvas decides whether a press may start, owns the selection,
// the live frames and the canvas-wide interaction, and holds the editor.
struct CanvasOverlayBindings
{
    std::function<std::optional<CanvasObjectDragStart>(QPointF, const QString&)> beginInteractionAt;
    std::function<void(const CanvasSelection&)> setCanvasSelection;
    std::function<void(const std::optional<CanvasLiveEdit>&, const QList<SnapGuide>&)>
        onLiveEditChanged;
    std::function<std::optional<CanvasInteractionKind>()> activeInteraction;
    std::function<void(std::optional<CanvasInteractionKind>)> setActiveInteraction;
    std::function<std::optional<ProjectDocumentEditor>()> editor;
    std::function<std::optional<Asset>(const MediaOverlay&)> assetForOverlay;
};

// A selection overlay of one kind of canvas object: the objects it offers with their live
// rectangles and accessibility texts, and its own move and corner-resize roads, driven by
// drag records, with snapping, live feedback and one commit per gesture. The slide canvas mounts
// the three members without pointer input for their accessibility elements; the roads serve a
// host that gives an overlay the pointer.
class CanvasObjectSelectionOverlay
{
public:
    static constexpr double kMinimumSizeRatio = 0.03;      // shapes and media
    static constexpr double kMinimumTextWidthRatio = 0.05; // text
    static constexpr qsizetype kTextLabelLength = 48;      // grapheme clusters

    CanvasObjectSelectionOverlay(CanvasOverlayMember member, CanvasOverlayBindings bindings = {});

    void setInputs(CanvasOverlayInputs inputs) { m_inputs = std::move(inputs); }
    const CanvasOverlayInputs& inputs() const { return m_inputs; }
    CanvasOverlayMember member() const { return m_member; }
    CanvasInteractionKind interactionKind() const;

    // Visible objects back to front (zIndex, then id); text blocks need text.
    QList<CanvasOverlayTarget> targets() const;
    QRectF displayRect(const CanvasOverlayTarget& target) const;
    QList<CanvasOverlayTarget> selectedTargets() const;
    // Four per selected object, at its turned display corners; locked shapes and media get none.
    QList<CanvasOverlayResizeHandle> selectedResizeHandles() const;
    // Shapes and media put the selected object first; text takes the front-most.
    std::optional<CanvasOverlayTarget> targetAt(QPointF point) const;
    QList<SnapGuide> activeSnapGuides() const;
    // Whether the target's input area takes presses (media: only the selected one).
    bool acceptsInput(const CanvasOverlayTarget& target) const;

    QString accessibilityLabel(const CanvasOverlayTarget& target) const;
    QString accessibilityValue(const CanvasOverlayTarget& target) const;
    QString accessibilityHint(const CanvasOverlayTarget& target) const;
    QString handleAccessibilityLabel(const CanvasOverlayResizeHandle& handle) const;
    QString handleAccessibilityHint() const;

    // The move road of an object's input area and the resize road of its handles.
    void dragChanged(const CanvasDragValue& value, const CanvasOverlayTarget& target,
                     Qt::KeyboardModifiers modifiers);
    void dragEnded(const CanvasDragValue& value, const CanvasOverlayTarget& target,
                   Qt::KeyboardModifiers modifiers);
    void resizeChanged(const CanvasDragValue& value, const CanvasOverlayResizeHandle& handle,
                       Qt::KeyboardModifiers modifiers);
    void resizeEnded(const CanvasDragValue& value, const CanvasOverlayResizeHandle& handle,
                     Qt::KeyboardModifiers modifiers);

    CanvasFrameMoveResult moveResult(const UnitRect& frame, const QString& objectId,
                                     QSizeF translation, Qt::KeyboardModifiers modifiers) const;
    CanvasObjectResizeResult resizeResult(const CanvasObjectResizeState& state,
                                          Qt::KeyboardModifiers modifiers) const;

    bool isMoving() const { return m_drag.has_value(); }
    bool isResizing() const { return m_resize.has_value(); }

private:
    struct DragState
    {
        QString objectId;
        UnitRect startFrame;
        QSizeF translation;
        Qt::KeyboardModifiers modifiers;
    };

    CanvasSelection selectionOf(const QString& id) const;
    CanvasHitTarget hitTarget(const QString& id) const;
    std::optional<UnitRect> storedFrame(const QString& id) const;
    std::optional<double> storedRotation(const QString& id) const;
    bool isLocked(const QString& id) const;
    QRectF rectOf(const QString& id, const UnitRect& frame,
                  std::optional<double> fontSize = std::nullopt) const;
    bool ownedByOtherKind() const;
    void cleanUp();

    CanvasOverlayMember m_member;
    CanvasOverlayBindings m_bindings;
    CanvasOverlayInputs m_inputs;
    CanvasTextMeasurer m_measurer;
    std::optional<DragState> m_drag;
    std::optional<CanvasObjectResizeState> m_resize;
    Qt::KeyboardModifiers m_resizeModifiers;
};
