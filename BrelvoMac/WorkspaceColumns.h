#pragma once

#include <QList>

// The document window's three columns, sidebar, content and inspector: their widths, and which
// side columns show at a width. The content column always shows. Where the three do not fit
// at their minimums the sidebar gives way, unless the user asked for it there: then the
// inspector does. The window is therefore never wider than the content column beside one side
// column needs.
namespace WorkspaceColumns {

struct Widths
{
    int minimum = 0;
    int ideal = 0;
    int maximum = 0;
};

inline constexpr Widths kSidebar{240, 280, 340};
inline constexpr Widths kContent{520, 760, 1 << 24};
inline constexpr Widths kInspector{280, 320, 420};

// What the user asked of the side columns.
struct Choice
{
    bool sidebarHidden = false;
    // Shown on request where the three columns do not fit: it then stands in for the inspector.
    bool sidebarBeforeInspector = false;
    bool inspectorHidden = false;

    bool operator==(const Choice&) const = default;
};

struct Shown
{
    bool sidebar = true;
    bool inspector = true;

    bool operator==(const Shown&) const = default;
};

// `width` is the split view's, `handle` the width of the handle between two columns. A column
// the user hid stays hidden; where both are asked for and do not fit, one gives way.
Shown shown(const Choice& choice, int width, int handle);
// The width all three columns need at their minimums.
int fullWidth(int handle);
// The narrowest split view: the content column beside the wider of the side columns.
int minimumWidth(int handle);
// The widths of sidebar, content and inspector, 0 for a column not shown: the side columns at
// their ideal widths, narrowed towards their minimums where the content column would fall
// below its own, and the content column taking the rest.
QList<int> widths(Shown shown, int width, int handle);

} // namespace WorkspaceColumns
