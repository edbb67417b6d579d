#include "BrelvoMac/WorkspaceFocus.h"

#include <QListWidget>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WorkspaceContentView.h"

namespace WorkspaceFocus {

void focusSelectedSlideRow(NativeWorkspaceView& window)
{
    QListWidget* list = window.sidebarView()->slideList();
    if (!list->isVisibleTo(&window) || !list->currentItem())
        return;
    list->scrollToItem(list->currentItem());
    list->setFocus(Qt::OtherFocusReason);
}

void focusCanvas(NativeWorkspaceView& window)
{
    StoryboardView* storyboard = window.contentView()->storyboard();
    InteractiveSlideCanvas* canvas = storyboard ? storyboard->canvas() : nullptr;
    if (canvas && canvas->isVisibleTo(&window))
        canvas->setFocus(Qt::OtherFocusReason);
}

bool canvasHasFocus(const NativeWorkspaceView& window)
{
    StoryboardView* storyboard = window.contentView()->storyboard();
    const InteractiveSlideCanvas* canvas = storyboard ? storyboard->canvas() : nullptr;
    return canvas && canvas->hasFocus() && canvas->mode() == StoryboardPreviewMode::edit;
}

} // namespace WorkspaceFocus
