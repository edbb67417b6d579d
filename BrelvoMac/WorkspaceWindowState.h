#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/CanvasMultiSelectionGeometry.h"
#include "model/CanvasSelection.h"
#include "model/ProjectEnvelope.h"
#include "model/RichTextInlineStyleEngine.h"

// The objects panel's tabs, stored by these names.
enum class ObjectFloatingPanelMode { objects, groups, components, globalComponents };
QString rawValue(ObjectFloatingPanelMode mode);
std::optional<ObjectFloatingPanelMode> objectFloatingPanelModeFromRawValue(QStringView raw);

// What one document window keeps apart from its document: the selected slide, the sidebar
// destination, the canvas selection and the objects panel's tab. Everything is kept as the
// strings a restored window would bring back, and every read parses them and checks them
// against the current project, so stale strings read as no selection.
class WorkspaceWindowState
{
public:
    using EnvelopeSource = std::function<const ProjectEnvelope&()>;

    explicit WorkspaceWindowState(EnvelopeSource envelope);

    // The stored strings.
    std::optional<QString> sidebarSelectionRawValue;
    QString objectFloatingPanelModeRawValue = QStringLiteral("objects");
    std::optional<QString> selectedSlideId;
    std::optional<QString> canvasSelectionRawValue;
    std::optional<QString> canvasObjectSelectionSetRawValue;
    // The rich-text block edited in place on the canvas, and the text selected in it.
    std::optional<QString> editingRichTextBlockId;
    std::optional<RichTextInlineSelection> richTextInlineSelection;
    // The storyboard's on-screen zoom ("storyboardPreviewZoom"), 1...4; a new window starts at 1.
    double storyboardPreviewZoom = 1.0;
    // The inspector's scope ("inspectorScope"); a new window starts with the slide scope.
    QString inspectorScopeRawValue = QStringLiteral("slide");

    // Readers, recomputed on every call.
    std::optional<QString> resolvedSelectedSlideId() const;
    const Slide* selectedSlide() const; // valid until the envelope changes
    std::optional<qsizetype> selectedSlideIndex() const;
    WorkspaceSidebarSelection resolvedSidebarSelection() const;
    std::optional<QString> storedSidebarSelectedSlideId() const;
    bool storedSidebarSelectionIsValid() const;
    CanvasSelection canvasSelection() const;
    // The stored set pruned against the selected slide, without the primary fallback.
    CanvasObjectSelectionSet storedObjectSelectionSet() const;
    QList<CanvasSelection> activeObjectSelectionSet() const;

    std::optional<TextBlock> selectedTextBlock() const;
    std::optional<RichTextBlock> selectedRichTextBlock() const;
    std::optional<ShapeOverlay> selectedShapeOverlay() const;
    std::optional<MediaOverlay> selectedMediaOverlay() const;
    std::optional<IconOverlay> selectedIconOverlay() const;
    bool canEditSelectedObject() const;
    std::optional<CanvasObjectGroup> selectedObjectGroup(const Slide& slide) const;
    bool selectedObjectIsLocked() const;
    bool selectedObjectGroupMembersAreLocked() const;

    bool canDeleteSelectedSlide() const;
    bool canMoveSelectedSlideUp() const;
    bool canMoveSelectedSlideDown() const;
    // The objects of the active selection found on the selected slide (0 without a slide).
    qsizetype selectedGeometryObjectCount() const;
    bool canAlignSelectedObjects() const;
    bool canDistributeSelectedObjects(CanvasMultiSelectionDistribution axis) const;

    ObjectFloatingPanelMode objectFloatingPanelMode() const;
    void setObjectFloatingPanelMode(ObjectFloatingPanelMode mode);

    // Writers; none touches the document.
    void setPrimaryCanvasSelection(const CanvasSelection& selection);
    void setCanvasObjectSelectionSet(const QList<CanvasSelection>& selections);
    void setSelectedTextBlockId(const std::optional<QString>& id);
    void setSelectedRichTextBlockId(const std::optional<QString>& id);
    void setSelectedShapeOverlayId(const std::optional<QString>& id);
    void setSelectedMediaOverlayId(const std::optional<QString>& id);
    void setSelectedIconOverlayId(const std::optional<QString>& id);
    void setSelectedCellId(const std::optional<QString>& id);
    // The per-kind writers above in one.
    void setSelectedObjectId(CanvasObjectReferenceKind kind, const std::optional<QString>& id);
    void selectSlide(const std::optional<QString>& id);
    void setSidebarSelection(const std::optional<WorkspaceSidebarSelection>& selection);
    // The primary selection as absent, then the empty set.
    void clearCanvasSelection();
    // These objects leave the set and the primary selection; a collage cell stays selected.
    void deselectCanvasObjects(const QList<CanvasSelection>& selections);
    // An object joins the set at the front or leaves it; a cell or none is selected alone.
    void toggleCanvasSelection(const CanvasSelection& selection);
    // Clears the edited block's id and its inline selection.
    void endRichTextEditing();

private:
    const ProjectEnvelope& envelope() const { return m_envelope(); }
    const Project& project() const { return envelope().state.project; }
    void storePrimary(const CanvasSelection& selection);

    EnvelopeSource m_envelope;
};
