#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/CanvasMultiSelectionGeometry.h"
#include "model/ProjectGuides.h"
#include "model/SlideRole.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"

// The commands of one document window as its menu bar sees them: enable flags, the current
// values the menus mark, and the actions. The window builds the record from its live state;
// every action reads that state again when it runs and does nothing when its precondition no
// longer holds. An action left empty is inert. Records are built, read and called on the main
// thread and must not outlive the window that built them.
struct WorkspaceCommandActions
{
    using Action = std::function<void()>;

    bool canEditSelectedSlide = false;
    bool canDeleteSelectedSlide = false;
    bool canMoveSelectedSlideUp = false;
    bool canMoveSelectedSlideDown = false;
    bool canEditSelectedObject = false;
    bool canDeleteSelectedObject = false;
    bool canAlignSelectedObjects = false;
    bool canDistributeSelectedObjects = false;
    bool canDistributeSelectedObjectsHorizontally = false;
    bool canDistributeSelectedObjectsVertically = false;
    bool canCreateObjectGroup = false;
    // Why Create Group is off where the selection is exactly one group already.
    std::optional<QString> createObjectGroupDisabledReason;
    bool canEditSelectedObjectGroup = false;
    bool canCreateComponentFromSelectedObjectGroup = false;
    bool canConvertSelectedTextBlockToRichText = false;
    bool canExportProjectComponents = false;
    bool selectedObjectIsLocked = false;
    bool selectedObjectGroupMembersAreLocked = false;
    bool canDeselectObject = false;
    bool canShowObjectGroupsPanel = false;
    // The canvas has the keyboard in its edit preview and the slide shows an object.
    bool canSelectAllObjects = false;
    bool isSidebarShown = true;
    // The canvas's objects on the clipboard: copy and cut take the selected objects, paste puts
    // what the clipboard holds on the shown slide; `pasteTitle` says what that is when it
    // cannot be pasted.
    bool canCopySelectedObjects = false;
    bool canPasteOnSlide = false;
    QString pasteTitle;
    // Hide (or Show, when every unlocked selected object is hidden) and its reason when off.
    bool canToggleSelectedObjectsVisibility = false;
    bool selectedObjectsAreHidden = false;
    std::optional<QString> visibilityDisabledReason;
    // The arrange commands move something on the selected objects.
    bool canBringSelectedObjectsToFront = false;
    bool canBringSelectedObjectsForward = false;
    bool canSendSelectedObjectsBackward = false;
    bool canSendSelectedObjectsToBack = false;
    // A text or rich-text block alone is selected: Edit Text edits its words.
    bool canEditSelectedText = false;
    bool isInspectorShown = true;
    // Sidebar and inspector fit side by side; else showing one hides the other.
    bool sideColumnsFitTogether = true;

    std::optional<SlideLayoutPreset> selectedSlideLayoutPreset;
    GuideMode guideMode = GuideMode::off;
    SlideTransition globalEntryTransition = SlideTransition::none;
    SlideTransition globalExitTransition = SlideTransition::none;
    VideoPanDirection globalPanDirection = VideoPanDirection::leftToRight;
    bool hasAudioTrack = false;

    Action toggleSidebar;
    Action toggleInspector;
    Action addSlide;
    Action createSlidesFromFramework;
    Action duplicateSlide;
    Action deleteSlide;
    Action renameSelectedSlide;
    Action moveSelectedSlideUp;
    Action moveSelectedSlideDown;
    std::function<void(SlideLayoutPreset)> setSelectedSlideLayout;
    Action addTextBlock;
    Action addRichTextBlock;
    Action addShapeOverlay;
    Action addIconOverlay;
    Action importImage;
    Action addGIFSticker;
    Action exportCarouselImages;
    Action exportSelectedPNG;
    Action exportMP4;
    Action importComponents;
    Action exportProjectComponents;
    Action deselectObject;
    Action selectAllObjects;
    Action duplicateSelectedObject;
    Action duplicateSelectedObjectGroup;
    Action convertSelectedTextBlockToRichText;
    Action deleteSelectedObject;
    Action toggleSelectedObjectLock;
    Action toggleSelectedObjectGroupMembersLock;
    Action ungroupSelectedObjectGroup;
    Action bringSelectedObjectToFront;
    Action bringSelectedObjectForward;
    Action sendSelectedObjectBackward;
    Action sendSelectedObjectToBack;
    Action resetSelectedObjectTransform;
    std::function<void(CanvasMultiSelectionAlignment)> alignSelectedObjects;
    std::function<void(CanvasMultiSelectionDistribution)> distributeSelectedObjects;
    Action createObjectGroup;
    Action createComponentFromSelectedObjectGroup;
    Action showObjectGroupsPanel;
    Action cutSelectedObjects;
    Action copySelectedObjects;
    Action pasteOnSlide;
    Action toggleSelectedObjectsVisibility;
    Action editSelectedText;
    Action showSlideBackground;
    std::function<void(GuideMode)> setGuideMode;
    std::function<void(SlideTransition)> setGlobalEntryTransition;
    std::function<void(SlideTransition)> setGlobalExitTransition;
    std::function<void(VideoPanDirection)> setGlobalPanDirection;
    Action chooseAudioTrack;
    Action removeAudioTrack;
};

// Published by the storyboard of a document window for the View menu.
struct StoryboardCommandActions
{
    bool isEditPreview = false;
    bool isFinalPreview = false;
    bool canZoomIn = false;
    bool canZoomOut = false;
    bool canResetZoom = false;
    std::function<void()> showEditPreview;
    std::function<void()> showFinalPreview;
    std::function<void()> zoomIn;
    std::function<void()> zoomOut;
    std::function<void()> resetZoom;
};

// Published by the canvas while several targets lie under its last click, for the Object menu.
struct CanvasObjectCycleCommandActions
{
    bool canSelectNextObject = false;
    bool canSelectPreviousObject = false;
    std::function<void()> selectNextObject;
    std::function<void()> selectPreviousObject;
};

// What one window's menu bar reads: the records its window publishes at the moment of asking.
// A provider left empty, or one that answers nothing, makes its commands disabled and inert;
// a window without a document (the start assistant) leaves all three empty.
struct FocusedCommandValues
{
    std::function<std::optional<WorkspaceCommandActions>()> workspaceCommandActions;
    std::function<std::optional<StoryboardCommandActions>()> storyboardCommandActions;
    std::function<std::optional<CanvasObjectCycleCommandActions>()> canvasObjectCycleCommandActions;

    std::optional<WorkspaceCommandActions> workspace() const
    {
        return workspaceCommandActions ? workspaceCommandActions() : std::nullopt;
    }
    std::optional<StoryboardCommandActions> storyboard() const
    {
        return storyboardCommandActions ? storyboardCommandActions() : std::nullopt;
    }
    std::optional<CanvasObjectCycleCommandActions> canvasObjectCycle() const
    {
        return canvasObjectCycleCommandActions ? canvasObjectCycleCommandActions() : std::nullopt;
    }
};

// The commands every window offers, with or without a document: the application, File, Help
// and Project items that read no focused value. The application controller fills it once.
struct ApplicationCommandActions
{
    using Action = std::function<void()>;

    Action newDocument;
    Action newFromStartAssistant;
    Action openDocument; // the document controller's own open
    Action openProject;  // "Open Brelvo Project..."
    Action importWebProject;
    std::function<QStringList()> recentDocuments; // paths, most recent first
    std::function<void(const QString&)> openRecentDocument;
    Action clearRecentDocuments;
    Action showAbout;
    std::function<bool()> canCheckForUpdates;
    Action checkForUpdates;
    Action showHelp;
    Action showStartAssistant;
    Action showSettings;
    std::function<void(const QString&)> openLink; // in the user's browser
    Action quit;
};

// The standard File and Edit items of a document window.
struct DocumentWindowCommandActions
{
    using Action = std::function<void()>;

    Action save;
    Action saveAs;
    Action closeWindow;
    // "Undo <name>" / "Redo <name>"; absent when there is nothing to undo or redo.
    std::function<std::optional<QString>()> undoMenuItemTitle;
    std::function<std::optional<QString>()> redoMenuItemTitle;
    Action undo;
    Action redo;
};
