#pragma once

// Screen readers on this desktop hear a pop-up menu by its current choice alone: Qt names a combo
// box after its text there. Once this has run, every combo box is named as other controls are
// (its accessible name, else the text of the label whose buddy it is, else its tooltip) and
// speaks its choice as its value, keeping the list it opens and its actions. Once per process,
// before the first accessibility event.
namespace AccessibleComboBox {
void installFactory();
} // namespace AccessibleComboBox
