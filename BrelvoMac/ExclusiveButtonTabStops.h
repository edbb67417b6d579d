#pragma once

// In a segmented control or a group of radio buttons, Tab stops at the checked button, not at
// the one that last had the focus (which Qt keeps as the group's only Tab stop, or the first
// one when none had it). Before each Tab or Shift+Tab, every exclusive group of the focused
// window makes its checked button its Tab stop. Installed on the application once.
namespace ExclusiveButtonTabStops {
void install();
} // namespace ExclusiveButtonTabStops
