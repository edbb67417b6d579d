#pragma once

class QSize;
class QWidget;

// The application's own windows beside the documents (About, Settings, Help, the start
// window): Escape and Ctrl+W close them, and they open centred over the active document window.
namespace SecondaryWindow {

void installClosingShortcuts(QWidget* window);
// Centres the window over the active document window (else on its screen), keeps it on that
// screen and brings it to the front.
void present(QWidget* window);
// Sizes a window or sheet to `preferred`, shrunk to fit the available area of its parent's
// screen with room for the frame; its minimum size shrinks with it where the screen is smaller.
void fitToScreen(QWidget* window, const QSize& preferred, const QSize& minimum);

} // namespace SecondaryWindow
