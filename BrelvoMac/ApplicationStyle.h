#pragma once

class QStyle;

namespace ApplicationStyle {

// Fusion as the application draws it: disabled texts are drawn once, in their grey, without
// the light etched copy that doubles their glyphs on a dark window.
QStyle* create();

} // namespace ApplicationStyle
