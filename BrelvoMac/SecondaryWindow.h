#pragma once

class QWidget;

// The application's own windows beside the documents (About, Settings, Help, the start
// window): Escape and Ctrl+W close them, and they open centred over the active document window.
namespace SecondaryWindow {

void installClosingShortcuts(QWidget* window);
// Centres the window over the active document window (else on its screen), keeps it on that
// screen and brings it to the front.
void present(QWidget* window);

} // namespace SecondaryWindow
