#pragma once

// A top-level window made from a plain widget (Settings, the export progress, a popover) is a
// "filler" to screen readers unless told otherwise. Once this has run, such a window is a dialog
// when its window type is one and a window otherwise, named by its title. Once per process,
// before the first accessibility event.
namespace AccessibleWindow {
void installFactory();
} // namespace AccessibleWindow
