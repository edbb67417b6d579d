/*
 * Decides from the split view's width which side columns show, and divides that width among the
 * columns. `shown` comes first and its answer goes into `widths`, which takes the choice as given.
 */
#include "BrelvoMac/WorkspaceColumns.h"

#include <algorithm>

namespace WorkspaceColumns {

int fullWidth(int handle)
{
    return kSidebar.minimum + kContent.minimum + kInspector.minimum + 2 * handle;
}

int minimumWidth(int handle)
{
    return kContent.minimum + std::max(kSidebar.minimum, kInspector.minimum) + handle;
}

Shown shown(const Choice& choice, int width, int handle)
{
    // A column hidden by the user settles the matter before the width is looked at.
    if (choice.sidebarHidden || choice.inspectorHidden)
        return {!choice.sidebarHidden, !choice.inspectorHidden};
    if (width >= fullWidth(handle))
        return {true, true};
    if (choice.sidebarBeforeInspector)
        return {true, false};
    return {false, true};
}

QList<int> widths(Shown shown, int width, int handle)
{
    int sidebar = shown.sidebar ? kSidebar.ideal : 0;
    int inspector = shown.inspector ? kInspector.ideal : 0;
    const int handles = (int(shown.sidebar) + int(shown.inspector)) * handle;
    int content = width - handles - sidebar - inspector;
    // Short of room, both side columns give up the same share down to their minimums.
    int missing = kContent.minimum - content;
    if (missing > 0) {
        const int sidebarSpare = shown.sidebar ? kSidebar.ideal - kSidebar.minimum : 0;
        const int inspectorSpare = shown.inspector ? kInspector.ideal - kInspector.minimum : 0;
        const int spare = sidebarSpare + inspectorSpare;
        const int taken = std::min(missing, spare);
        // With both columns, handle 1 and width 1080, content would get 478, so 42 is missing of a
        // spare 80. The sidebar gives 42 * 40 / 80 = 21 and the inspector 21, leaving 259, 520 and
        // 299.
        const int fromSidebar = spare > 0 ? taken * sidebarSpare / spare : 0;
        sidebar -= fromSidebar;
        inspector -= taken - fromSidebar;
        content = width - handles - sidebar - inspector;
    }
    return {sidebar, std::max(content, 0), inspector};
}

} // namespace WorkspaceColumns
