#pragma once

#include <QImage>

// Frame-sized pictures a drawing thread keeps from one frame to the next while its frames use
// them, so that a run of transition frames does not fault fresh pages in for every frame. Each
// is let go at the end of the first frame that does not use it: kept from one transition to the
// next, the two sides and a mask's buffers of every drawing thread would lie idle beside the
// encoder's buffers through all the Ken Burns and still frames between.
namespace FrameScratch {

enum class Slot { canvas, outgoingSide, incomingSide, maskCoverage, maskLayer };

// This thread's picture for the slot, as the last frame left it (null at first or after it was
// let go): the caller makes it at the size and format it needs.
QImage& image(Slot slot);

// Ends this thread's frame: the pictures it did not ask for go.
void endFrame();

} // namespace FrameScratch
